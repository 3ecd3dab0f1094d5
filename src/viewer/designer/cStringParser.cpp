/*
 * Cuts a text at m_separator into m_fields, which Parse refills on each call and Field reads
 * counting from 1, so Field needs a Parse before it.
 */
#include "viewer/designer/cStringParser.h"

#include "platform/basic/Error.h"

namespace vx::viewer::designer {

void cStringParser::Parse(const QString& text)
{
    m_fields.clear();
    if (text.isEmpty() || m_separator.isEmpty()) {
        m_fields.append(text);
        return;
    }
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype next = text.indexOf(m_separator, start);
        if (next < 0)
            next = text.size();
        // With the separator ";" the text "a;;b" has next equal to start at the second ";", so
        // only "a" and "b" are added.
        if (next > start)
            m_fields.append(text.mid(start, next - start));
        start = next + m_separator.size();
    }
}

QString cStringParser::Field(int index) const
{
    if (index >= 1 && index <= NumberOfFields())
        return m_fields[index - 1];
    services::Guarded(m_errors, QStringLiteral("cStringParser.Field"),
        [] { throw Error(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range")); });
    return {};
}

} // namespace vx::viewer::designer
