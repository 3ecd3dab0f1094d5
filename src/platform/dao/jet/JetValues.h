// Turns the bytes of one Jet field, as VxJetReader sends them, into a
// Variant. Used by JetFile; apart from it so that the encodings can be tested
// on bytes made by hand.
#pragma once

#include "JetFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vx::dao::jet {

// Jet 4 text is UTF-16; a value that starts with FF FE is compressed: one
// byte per character, with a zero byte switching to and from two bytes.
QString DecodeJet4Text(const QByteArray& bytes);

// Jet 3 text is in the file's code page. Throws CannotRead for a code page
// this system has no table for.
QString DecodeJet3Text(const QByteArray& bytes, int codePage);

// Days since 30 December 1899; the fraction is the time of day, also before
// that day, where the whole part counts back and the fraction forward.
QDateTime JetDateToDateTime(double days);

// Throws CannotRead when the bytes cannot be a value of that type.
Variant DecodeJetValue(JetType type, const QByteArray& bytes, JetVersion version, int codePage);

} // namespace vx::dao::jet
