// What every fuzz target shares: a Qt application without a display, a
// scratch folder of the process's own, Qt's messages kept quiet so that a
// run's output shows only what failed, and the seeds a target can write of
// its own making. Each target defines the two functions declared at the end.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace vx::fuzz {

// The input as it came.
inline QByteArray Bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input as text: UTF-16 (little-endian) when it begins with the byte
// order mark, so that lone surrogates and every other code unit can be
// reached; else UTF-8, with what is no UTF-8 replaced.
QString Text(const QByteArray& bytes);

// A folder of this process, removed when it ends.
const QString& Scratch();

// Writes bytes to the scratch folder's file name and gives its path.
QString WriteScratch(const QString& name, const QByteArray& bytes);

// A folder kept between runs (VORLEX_FUZZ_WORK, else the scratch folder), for
// what a target makes once and its seeds rely on, such as a signing key.
QString Work();

// Reports a broken promise of the code under test and aborts, which the fuzzer
// records as a crash with its input.
[[noreturn]] void Fail(const char* what, const QString& detail = {});

// Defined by each target.
bool NeedsGui(); // a QGuiApplication rather than a QCoreApplication
void WriteSeeds(const QString& folder); // inputs of the target's own making; may write none

} // namespace vx::fuzz
