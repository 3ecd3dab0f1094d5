// Text as Vorlex stores it: QString inside, code page 1252 in files and in the
// registry's view of the world, and one case-blind comparison for everything.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vx {

// Every byte maps to one character and back. The five bytes that code page 1252
// leaves undefined (81, 8D, 8F, 90, 9D) map to U+0081 and so on, so any file
// survives a round trip.
QString FromCp1252(const QByteArray& bytes);

// A character outside the code page becomes one "?", so positions hold.
QByteArray ToCp1252(QStringView text);

// True when every character of text has a byte in code page 1252.
bool FitsCp1252(QStringView text);

// The case fold used by every case-blind comparison, index and search.
QChar FoldCase(QChar c);
QString FoldCase(QStringView text);

// Negative, zero or positive, as a case-blind comparison of a and b.
int CompareText(QStringView a, QStringView b);
bool EqualText(QStringView a, QStringView b);

// Line ends: files keep CR LF; these convert where a Part says so.
QString ToCrLf(QStringView text);
bool HasCrLf(QStringView text);

} // namespace vx
