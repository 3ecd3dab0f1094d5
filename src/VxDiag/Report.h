// The diagnosis report as it grows: time-stamped lines joined by CR LF,
// separators of 80 "-", and text appended to the last line. The clock can be
// replaced by a test.
#pragma once

#include <QString>
#include <QTime>
#include <functional>

namespace vx::diag {

class Report {
public:
    const QString& Text() const { return m_text; }
    void Clear() { m_text.clear(); }

    void AddLine(const QString& text);
    void AddText(const QString& text) { m_text += text; }
    void AddSep();

    // The time of day as the system writes it.
    static QString SystemTime(const QTime& time);
    std::function<QTime()> Clock = [] { return QTime::currentTime(); };

private:
    QString m_text;
};

} // namespace vx::diag
