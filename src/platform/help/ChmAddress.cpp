/*
 * Takes help page addresses apart, puts them together and resolves links between pages. The
 * functions work on text alone: they share no state and do not look whether the file or page
 * exists.
 */
#include "platform/help/ChmAddress.h"

#include "platform/basic/Path.h"

#include <QStringList>

namespace vx::help {

std::optional<ChmAddress> ParseChmAddress(QStringView address)
{
    QStringView rest = address.trimmed();
    for (QStringView prefix :
        { QStringView(u"mk:@MSITStore:"), QStringView(u"ms-its:"), QStringView(u"its:") }) {
        if (rest.startsWith(prefix, Qt::CaseInsensitive)) {
            rest = rest.mid(prefix.size());
            break;
        }
    }
    // The first "::" ends the file part, and "#" is looked for after it, so a "#" in the file's
    // path stays there.
    const qsizetype separator = rest.indexOf(u"::");
    if (separator < 0)
        return std::nullopt;
    ChmAddress parsed;
    parsed.file = rest.left(separator).toString();
    QStringView topic = rest.mid(separator + 2);
    const qsizetype hash = topic.indexOf(u'#');
    if (hash >= 0) {
        parsed.fragment = topic.mid(hash + 1).toString();
        topic = topic.left(hash);
    }
    while (topic.startsWith(u'/') || topic.startsWith(u'\\'))
        topic = topic.mid(1);
    parsed.topic = topic.toString();
    return parsed;
}

QString ComposeChmAddress(const ChmAddress& address)
{
    // An empty file gives "mk:@MSITStore:::/a.htm", which ParseChmAddress reads back as an empty
    // file.
    QString text = QStringLiteral("mk:@MSITStore:") + address.file + QStringLiteral("::/") + address.topic;
    if (!address.fragment.isEmpty())
        text += u'#' + address.fragment;
    return text;
}

QString ResolveTopic(QStringView pageTopic, QStringView link)
{
    QString target = NativePath(link);
    const qsizetype hash = target.indexOf(u'#');
    if (hash >= 0)
        target.truncate(hash);
    QStringList parts;
    if (!target.startsWith(u'/'))
        parts = FolderOf(NativePath(pageTopic)).split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        // Steps above the top are dropped: "../../a.gif" on "htm/b.htm" is "a.gif".
        if (part == u"..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(u'/');
}

} // namespace vx::help
