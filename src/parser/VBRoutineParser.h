// The state and members of one routine parser object: the module text it was
// given, and TextOut, which runs the scan. The COM server wraps one of these
// per created object; clients own it through COM.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vx::parser {

class VBRoutineParser {
public:
    // Accepted for the interface's sake and ignored: reading TextOut does the work.
    void DoParse(QStringView code);

    // Kept for the clients, which set it per kind of module. The scan needs
    // it not: a module-level Dim is Private, and a procedure without a scope
    // word Public, in every kind of module.
    void SetDefaultPublic(qint32 value);

    // Keeps the text in code page 1252. A null string keeps an empty text, and
    // the text ends at its first NUL character.
    void SetTextIn(QStringView text);

    // The records of the kept text; reading it again gives the same result.
    QString TextOut() const;

private:
    QByteArray m_text;
};

} // namespace vx::parser
