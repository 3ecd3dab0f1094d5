#include "platform/com/Guid.h"

#include "platform/basic/Error.h"

namespace vx::com {

std::optional<Guid> Guid::FromText(QStringView text)
{
    // A character outside Latin-1 becomes '?', which is no hex digit either.
    const QByteArray ascii = text.toLatin1();
    return FromText(std::string_view(ascii.constData(), static_cast<std::size_t>(ascii.size())));
}

Guid Guid::Parse(QStringView text)
{
    if (const auto guid = FromText(text))
        return *guid;
    throw Error(ErrorNumber::InvalidProcedureCall,
        QStringLiteral("Invalid class string: %1").arg(text.toString()), QStringLiteral("Guid"));
}

QString Guid::ToString() const
{
    QString text = QStringLiteral("{%1-%2-%3-")
                       .arg(data1, 8, 16, QLatin1Char('0'))
                       .arg(data2, 4, 16, QLatin1Char('0'))
                       .arg(data3, 4, 16, QLatin1Char('0'));
    for (std::size_t i = 0; i < data4.size(); ++i) {
        if (i == 2)
            text += u'-';
        text += QStringLiteral("%1").arg(data4[i], 2, 16, QLatin1Char('0'));
    }
    text += u'}';
    return text.toUpper();
}

} // namespace vx::com
