// New files that stand in for a file other users share: the compacted or
// repaired file that takes its place, a converted one, a copy or a backup.
// They get that file's permission bits (read and write for the owner always),
// and its owner and group where this user may set them, so that a team keeps its access to a file after one
// of them has maintained it. A file made through QTemporaryFile or by the engine would be this user's alone,
// or follow the umask.
#pragma once

#include <QString>

namespace vx {

// Creates `path`, which must not exist yet, as an empty file with the mode
// (and, where allowed, the owner and group) of `model`. Throws Error: 58 when
// `path` exists, 70 and the like when it cannot be made.
void CreateFileLike(const QString& path, const QString& model);

// Creates an empty file of a free name `beside` + `suffix` + a few characters,
// beside `beside`, as CreateFileLike does; its path.
QString CreateFileBeside(const QString& beside, const QString& suffix, const QString& model);

// Gives the file at `path` the mode (and, where allowed, the owner and group)
// of `model`. Throws Error when the mode cannot be set; a group or owner that
// this user may not give is left as it is.
void GiveModeOf(const QString& model, const QString& path);

} // namespace vx
