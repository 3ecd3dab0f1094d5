// The code pages that help files are written in. A compiled help file says which language
// it is in (a Windows locale id), and pages, contents, index and title that declare no
// charset of their own are in that language's code page.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace vx::help {

inline constexpr int kUtf8CodePage = 65001;

// The ANSI code page of a locale id: 932 for Japanese (0x0411), 1251 for Russian, and so
// on; 1252 for the languages of Western Europe and for any id this table does not know.
int CodePageOfLocale(std::uint32_t locale);

// bytes in the code page: 1252 maps the five bytes it leaves undefined as the rest of the
// program does, 65001 is UTF-8. A code page this system cannot decode is read as 1252.
QString DecodeCodePage(const QByteArray& bytes, int codePage);

// The code page a charset name stands for as far as decoding goes: 65001 for UTF-8, 1252
// for Latin-1 and code page 1252, 0 for any other name (decode by the name itself).
int CodePageOfCharset(QStringView charset);

} // namespace vx::help
