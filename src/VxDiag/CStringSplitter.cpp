#include "VxDiag/CStringSplitter.h"

namespace vx::diag {

void CStringSplitter::Init(const QString& text, const QString& separator)
{
    SetText(text);
    SetSeparator(separator);
}

void CStringSplitter::SetText(const QString& text)
{
    m_text = text;
    m_current = false;
}

void CStringSplitter::SetSeparator(const QString& separator)
{
    m_separator = separator;
    m_current = false;
}

void CStringSplitter::Split() const
{
    if (m_current)
        return;
    if (m_text.isEmpty())
        m_fields.clear();
    else if (m_separator.isEmpty())
        m_fields = QStringList { m_text };
    else
        m_fields = m_text.split(m_separator, Qt::SkipEmptyParts);
    m_current = true;
}

long CStringSplitter::Count() const
{
    Split();
    return static_cast<long>(m_fields.size());
}

QString CStringSplitter::Fields(long index) const
{
    Split();
    return index >= 1 && index <= m_fields.size() ? m_fields[index - 1] : QString();
}

} // namespace vx::diag
