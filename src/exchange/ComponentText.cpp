#include "exchange/ComponentText.h"

#include "exchange/ItemTypes.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

namespace vx::exchange {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString GetDesignerString(const QString& source)
{
    const qsizetype name = source.indexOf(QStringLiteral("Attribute VB_Name"));
    if (name >= 0) {
        qsizetype lineStart = source.lastIndexOf(kCrLf, name);
        lineStart = lineStart < 0 ? 0 : lineStart + 2;
        for (;;) {
            const qsizetype end = source.indexOf(kCrLf, lineStart);
            if (end < 0)
                return source;
            if (QStringView(source).mid(end + 2, 13) != u"Attribute VB_")
                return source.left(end + 2);
            lineStart = end + 2;
        }
    }
    if (source.startsWith(QStringLiteral("VERSION 5.00"))
        || source.startsWith(QStringLiteral("VERSION 4.00"))) {
        const qsizetype begin = source.indexOf(QStringLiteral("\r\nBegin "));
        if (begin < 0)
            return {};
        const qsizetype end = source.indexOf(QStringLiteral("\r\nEnd\r\n"), begin);
        if (end < 0)
            return {};
        return source.left(end + 7);
    }
    return {};
}

ComponentParts SplitComponentText(const QString& text, int type)
{
    if (!IsComponentType(type))
        return { {}, text };
    const QString source = HasCrLf(text) ? text : ToCrLf(text);
    ComponentParts parts;
    parts.designerString = GetDesignerString(source);
    parts.code = source.mid(parts.designerString.size());
    return parts;
}

QString CompanionNameIn(const QString& designerString, const QString& companionExtension)
{
    if (designerString.isEmpty() || companionExtension.isEmpty())
        return {};
    const QString marker = u'.' + companionExtension + QStringLiteral("\":");
    const qsizetype at = designerString.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at <= 0)
        return {};
    const qsizetype quote = designerString.lastIndexOf(u'"', at - 1);
    if (quote < 0)
        return {};
    // The extension as the designer text spells it, so that the stored name
    // matches the reference letter for letter.
    const QString quoted = designerString.mid(quote + 1, at + marker.size() - 2 - quote - 1);
    return SafeLeafName(quoted);
}

QString RewriteBeginProject(
    const QString& designerString, const QString& from, const QString& to, Qt::CaseSensitivity cs)
{
    if (from.isEmpty())
        return designerString;
    QString result = designerString;
    result.replace(QStringLiteral("Begin ") + from + u'.', QStringLiteral("Begin ") + to + u'.', cs);
    return result;
}

} // namespace vx::exchange
