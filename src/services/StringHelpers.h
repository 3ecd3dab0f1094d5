// The path, size and string helpers that nearly every pane and dialog calls.
// They hold no state and raise nothing. Paths split at either separator, so a
// path read from a project ("C:\Data\a.vxb") and a native one both work.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace vx::services::mSupport {

// The text after the last separator (exact search); all of it when there is none.
QString GetLastSubstring(QStringView text, QStringView separator);
// The text before the first separator (exact search); "" when there is none.
QString GetFirstSubstring(QStringView text, QStringView separator);

// The part after the last "\" or "/"; the whole text when there is none.
QString GetFileName(QStringView path);
// The part up to and including the last "\" or "/"; "" when there is none.
QString GetFilePath(QStringView path);

// The path itself when it fits in maximum characters, else ".." and its last
// maximum - 2 characters.
QString GetRestrictedPath(QStringView path, int maximum);

// The text before its first NUL.
QString VarStripTerminator(QStringView text);

// The size texts of the information panes: "512 bytes", "1.50KB (1,536
// bytes)", "2.00MB (2,097,152 bytes)"; "" for 0 or less. Exactly 1024 and
// 1048576 bytes take the KB form. Digits follow the locale's grouping and
// decimal sign.
QString FormatSize(std::int64_t bytes, const QLocale& locale = QLocale());

// The attachments list's size: the nearest whole kilobyte, at least "1KB"
// for anything above 0, "0KB" for 0 or less.
QString FormatSizeExplorer(std::int32_t bytes, const QLocale& locale = QLocale());

} // namespace vx::services::mSupport
