// Every test process runs in a throw-away installation: its own registry
// ($XDG_CONFIG_HOME), cache ($XDG_CACHE_HOME) and program folder ($VORLEX_PREFIX),
// made fresh by the test
// main and removed afterwards. Nothing touches the user's own.
#pragma once

#include <QString>
#include <optional>

namespace vx::test {

// The throw-away root of this test process.
QString ScratchRoot();

// A fresh, empty folder under the scratch root, with a trailing "/".
QString NewFolder(const QString& hint = QStringLiteral("case"));

// The real files of ../shared/fixtures, or nothing when the folder is absent.
std::optional<QString> FixturesFolder();

// The build's bin folder, where the programs and libraries under test lie.
QString BuildBinFolder();

// Writes bytes to a file, creating folders; fails the test when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// A memory line of /proc/self/status ("VmRSS:" now, "VmHWM:" at the peak),
// in kB; -1 when it cannot be read.
qint64 MemoryKb(const char* which);

} // namespace vx::test

// Skips the current test, saying why, when the real fixture files are absent.
#define VX_REQUIRE_FIXTURES(variable)                                                                        \
    const auto variable##Optional = ::vx::test::FixturesFolder();                                            \
    if (!variable##Optional)                                                                                 \
        GTEST_SKIP() << "the fixture folder is absent (set VORLEX_FIXTURES)";                                \
    const QString variable = *variable##Optional
