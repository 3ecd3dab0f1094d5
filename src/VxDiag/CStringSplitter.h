// A text cut into fields at a separator, leaving out the empty pieces, split
// again only when the text or the separator changed.
#pragma once

#include <QString>
#include <QStringList>

namespace vx::diag {

class CStringSplitter {
public:
    void Init(const QString& text, const QString& separator);
    const QString& Text() const { return m_text; }
    void SetText(const QString& text);
    const QString& Separator() const { return m_separator; }
    void SetSeparator(const QString& separator);

    long Count() const;
    QString Fields(long index) const; // 1-based; "" outside the fields

private:
    void Split() const;

    QString m_text;
    QString m_separator = QStringLiteral(" ");
    mutable QStringList m_fields;
    mutable bool m_current = false;
};

} // namespace vx::diag
