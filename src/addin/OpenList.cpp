/*
 * Keeps the lists of open and hidden databases in settings sections and turns them into paths to
 * open or dialog entries. PathsToOpen starts a session; SaveOpenList, or CompleteFirstRun after a
 * first run, writes the result back. The dialog goes through DbListEntries and then
 * ApplyDbSelection, which changes the hidden list alone. An empty shared list means a first run
 * only while the FirstRun setting still says so.
 */
#include "addin/OpenList.h"

#include "addin/TreeKeys.h"

#include "platform/basic/Path.h"

#include <QFileInfo>
#include <algorithm>

namespace vx::addin {

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kFirstRun = QStringLiteral("FirstRun");

// Looks in the folder, then in its "Data" folder. When neither has the file, the path in the
// folder itself comes back, so the result is never empty but need not exist.
QString Found(const QString& folder, const QString& file)
{
    QString base = folder;
    if (!base.endsWith(u'/') && !base.endsWith(u'\\'))
        base += u'/';
    QString here = base + file;
    if (QFileInfo::exists(here))
        return here;
    const QString data = base + QStringLiteral("Data/") + file;
    return QFileInfo::exists(data) ? data : here;
}

bool ContainsBlind(const QStringList& list, const QString& path)
{
    return list.contains(path, Qt::CaseInsensitive);
}

} // namespace

QStringList FirstRunPaths(const QString& addinFolder, bool hideLibrary)
{
    QStringList paths;
    if (!hideLibrary)
        paths.append(Found(addinFolder, QStringLiteral("Vorlex Library.vxb")));
    paths.append(Found(addinFolder, QStringLiteral("User Database.vxb")));
    paths.append(Found(addinFolder, QStringLiteral("Samples.vxb")));
    return paths;
}

QStringList SectionPaths(services::CAppSettings& settings, const QString& section)
{
    QStringList keys;
    QStringList paths;
    if (!settings.GetAllSettings(section, keys))
        return paths;
    for (const QString& key : keys) {
        const QString path = settings.GetSetting(section, key, QString()).ToString();
        // Trimming serves the test alone; the path is kept as stored.
        if (!path.trimmed().isEmpty())
            paths.append(path);
    }
    return paths;
}

// The default "True" makes a setting that was never written count as a first run.
bool IsFirstRun(services::CAppSettings& settings)
{
    return settings.GetSetting(kSettings, kFirstRun, QStringLiteral("True"))
               .ToString()
               .compare(QLatin1String("True"), Qt::CaseInsensitive)
        == 0;
}

// The first five characters are the database number, the rest is kept. With DB001 and DB004 in the
// list, "DB002B33" becomes "DB004B33" when DB004 holds the file; for a file not listed, DB005 is
// saved and "DB005B33" returned.
QString SharedListKey(services::CAppSettings& settings, const QString& browserKey, const QString& path)
{
    // Too short to hold a database number, or no file to look for: the key goes back as it came
    // and the list is not touched.
    if (browserKey.size() < 5 || path.isEmpty())
        return browserKey;
    QStringList names;
    settings.GetAllSettings(kOpenList, names);
    QString name;
    int highest = 0;
    for (const QString& listed : names) {
        const QString listedPath = settings.GetSetting(kOpenList, listed, QString()).ToString();
        // The first match wins. The text comparison comes before SameFile, which is needed only
        // when the same file is written in another way.
        if (name.isEmpty() && !listedPath.trimmed().isEmpty()
            && (listedPath.compare(path, Qt::CaseInsensitive) == 0 || SameFile(listedPath, path)))
            name = listed.toUpper();
        // The new number follows the highest one, so gaps are not filled. A name that is not of
        // the "DB001" form gives 0 and does not count.
        highest = std::max(highest, GetIndex(listed));
    }
    if (name.isEmpty()) {
        name = DatabaseKey(highest + 1);
        settings.SaveSetting(kOpenList, name, path);
        settings.SaveSetting(kOpenListExpand, path, QStringLiteral("False"));
    }
    return name + browserKey.mid(5);
}

QStringList PathsToOpen(
    services::CAppSettings& settings, const QString& addinFolder, bool hideLibrary, bool& firstRun)
{
    firstRun = false;
    const QStringList shared = SectionPaths(settings, kOpenList);
    // Tested before the hidden paths are taken out: a list whose paths are all hidden opens
    // nothing and is not mistaken for a first run.
    if (shared.isEmpty()) {
        if (!IsFirstRun(settings))
            return {};
        firstRun = true;
        return FirstRunPaths(addinFolder, hideLibrary);
    }
    const QStringList hidden = SectionPaths(settings, kOpenVBList);
    QStringList paths;
    for (const QString& path : shared)
        if (!hidden.contains(path, Qt::CaseSensitive) && !ContainsBlind(paths, path))
            paths.append(path);
    return paths;
}

void SaveOpenList(services::CAppSettings& settings, const QList<OpenSlot>& open, int slotCount,
    const QStringList& keptClosed)
{
    // Without this, the names of databases closed since the last save would stay in the list.
    settings.DeleteSetting(kOpenList);
    QStringList written;
    for (const OpenSlot& slot : open) {
        settings.SaveSetting(kOpenList, slot.key, slot.path);
        settings.SaveSetting(
            kOpenListExpand, slot.path, slot.expanded ? QStringLiteral("True") : QStringLiteral("False"));
        written.append(slot.path);
    }
    // Numbering goes on from the slot count, not from the number of open databases: with DB001 and
    // DB003 open and a count of 3, the first kept path becomes DB004. A count below the highest
    // open slot would overwrite that slot's entry.
    int next = slotCount;
    const auto keep = [&](const QString& path) {
        // A path already written, in whatever case, is skipped, so one that is both open and
        // hidden stays under its slot key.
        if (path.trimmed().isEmpty() || ContainsBlind(written, path))
            return;
        settings.SaveSetting(kOpenList, DatabaseKey(++next), path);
        settings.SaveSetting(kOpenListExpand, path, QStringLiteral("False"));
        written.append(path);
    };
    for (const QString& path : keptClosed)
        keep(path);
    // The dialog builds its entries from the shared list, so a hidden database dropped here could
    // no longer be ticked there.
    for (const QString& path : SectionPaths(settings, kOpenVBList))
        keep(path);
}

void CompleteFirstRun(services::CAppSettings& settings, const QList<OpenSlot>& open, int slotCount,
    const QStringList& firstRunPaths)
{
    SaveOpenList(settings, open, slotCount, firstRunPaths);
    // Written after the list. From then on an empty list opens nothing instead of bringing the
    // first-run paths back.
    settings.SaveSetting(kSettings, kFirstRun, QStringLiteral("False"));
}

QList<DbEntry> DbListEntries(services::CAppSettings& settings, const QString& addinFolder, bool hideLibrary,
    const std::function<bool(const QString&)>& isLibrary)
{
    QStringList paths;
    const QStringList shared = SectionPaths(settings, kOpenList);
    if (shared.isEmpty()) {
        if (IsFirstRun(settings))
            paths = FirstRunPaths(addinFolder, hideLibrary);
    } else {
        for (const QString& path : shared) {
            if (ContainsBlind(paths, path))
                continue;
            // Asked last because isLibrary opens the file: duplicates are spared it, and so is
            // every path when the library is not to be hidden.
            if (hideLibrary && isLibrary && isLibrary(path))
                continue;
            paths.append(path);
        }
    }
    QList<DbEntry> entries;
    for (const QString& path : paths)
        entries.append({ path, true });
    // Hidden paths only clear ticks; one that is not among the entries adds none.
    for (const QString& hidden : SectionPaths(settings, kOpenVBList)) {
        for (DbEntry& entry : entries) {
            if (entry.path.compare(hidden, Qt::CaseInsensitive) == 0) {
                entry.checked = false;
                break;
            }
        }
    }
    return entries;
}

bool ApplyDbSelection(services::CAppSettings& settings, const QList<DbEntry>& entries, QStringList& toOpen,
    QStringList& toClose)
{
    toOpen.clear();
    toClose.clear();
    // This also holds for an empty list of entries. Both output lists are empty by then, and the
    // stored hidden list is still whole.
    if (std::none_of(entries.begin(), entries.end(), [](const DbEntry& entry) { return entry.checked; }))
        return false;
    // Cleared first, since a shorter list would otherwise leave old names behind: going from three
    // hidden paths to one, DB001 and DB002 would remain.
    settings.DeleteSetting(kOpenVBList);
    int n = 0;
    // Both lists give the full state wanted, not the changes; nothing here compares them with what
    // is open now.
    for (const DbEntry& entry : entries) {
        if (entry.checked) {
            toOpen.append(entry.path);
        } else {
            settings.SaveSetting(
                kOpenVBList, QStringLiteral("DB%1").arg(n++, 3, 10, QLatin1Char('0')), entry.path);
            toClose.append(entry.path);
        }
    }
    return true;
}

} // namespace vx::addin
