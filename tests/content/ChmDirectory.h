// Reads the names that a compiled help file holds, without a help viewer: the tests of the
// shipped help files check their topics against it.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace vx::test {

// Nothing when the data is no readable compiled help file.
std::optional<QStringList> ChmDirectory(const QByteArray& data);

} // namespace vx::test
