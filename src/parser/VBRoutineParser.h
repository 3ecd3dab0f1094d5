// The state and members of one routine parser object: the module text it was
// given, its DefaultPublic value, and TextOut, which runs the scan. The COM
// server wraps one of these per created object; clients own it through COM.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vx::parser {

class VBRoutineParser {
public:
    // Accepted for the interface's sake and ignored: reading TextOut does the work.
    void DoParse(QStringView code);

    // 0 makes "Dim" lines Private, any other value Public.
    void SetDefaultPublic(qint32 value);

    // Keeps the text in code page 1252. A null string keeps an empty text, and
    // the text ends at its first NUL character.
    void SetTextIn(QStringView text);

    // The records of the kept text; reading it again gives the same result.
    QString TextOut() const;

private:
    QByteArray m_text;
    qint32 m_defaultPublic = 0;
};

} // namespace vx::parser
