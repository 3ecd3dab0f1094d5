// Addresses of pages inside compiled help files, as pages and programs write them:
// "mk:@MSITStore:C:\Prog\Vorlex.chm::/htm/Page.htm", "ms-its:file.chm::/a.htm#part",
// or "file.chm::/a.htm". Kept as plain strings: the file part holds "\" and ":" and a URL
// parser mangles it.
#pragma once

#include <QString>
#include <optional>

namespace vx::help {

struct ChmAddress {
    QString file; // as written; empty for "::/page.htm" (the current file)
    QString topic; // the page inside, without its leading "/"
    QString fragment; // the part after "#", without it
};

// Nothing when the text is not such an address. The prefixes match in any letter case.
std::optional<ChmAddress> ParseChmAddress(QStringView address);

// "mk:@MSITStore:" file "::/" topic, and "#" fragment when there is one.
QString ComposeChmAddress(const ChmAddress& address);

// A link read on the page topic, resolved to a page of the same file: "../img/a.gif" on
// "htm/b.htm" is "img/a.gif"; a link starting with "/" starts at the top. Either slash.
// The fragment is dropped.
QString ResolveTopic(QStringView pageTopic, QStringView link);

} // namespace vx::help
