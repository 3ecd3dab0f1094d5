// Cuts a text into fields at a separator, dropping empty fields; the preview
// splits the designer header into its lines with it. Owned by whoever parses.
#pragma once

#include "services/ErrorSink.h"

#include <QString>
#include <QStringList>

namespace vx::viewer::designer {

class cStringParser {
public:
    explicit cStringParser(services::ErrorSink* errors = nullptr)
        : m_errors(errors)
    {
    }

    const QString& ParseSeparator() const { return m_separator; }
    void SetParseSeparator(const QString& separator) { m_separator = separator; }

    // An empty text gives one empty field; an empty separator one field, the
    // whole text. Otherwise empty pieces (two separators in a row, one at the
    // start) add no field.
    void Parse(const QString& text);

    int NumberOfFields() const { return static_cast<int>(m_fields.size()); }
    // 1-based. An index outside 1 to NumberOfFields is reported and gives "".
    QString Field(int index) const;

private:
    services::ErrorSink* m_errors;
    QString m_separator = QStringLiteral(" ");
    QStringList m_fields;
};

} // namespace vx::viewer::designer
