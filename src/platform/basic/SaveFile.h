// Opening a QSaveFile, which replaces a whole file in one rename, so that a
// disk that refuses the bytes leaves the old file in place. Qt keeps what is
// written in a buffer of its own; when the disk refuses it only as commit()
// flushes it, commit() still renames the shortened file over the old one.
// Unbuffered, each write reaches the disk at once: a refused one fails there
// and commit() gives false. Every writer of a whole file opens it here.
#pragma once

class QSaveFile;

namespace vx {

bool OpenSaveFile(QSaveFile& file);

} // namespace vx
