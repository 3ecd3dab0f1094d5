/*
 * Keeps file paths in memory, newest first, and mirrors them to the settings store. AddFile and
 * RemoveFile change the list and then rewrite the stored copy whole; the load methods read the
 * list and its capacity back, and File and Caption turn positions into paths and menu text.
 * Loading and saving do nothing until a settings object is set.
 */
#include "services/CMruList.h"

#include "platform/basic/Error.h"
#include "platform/basic/Text.h"

namespace vx::services {
namespace {

const QString section = QStringLiteral("MRU Files");

// Pads to three digits: 7 gives "File007". Saving and loading share it, so their names agree.
QString FileValueName(std::int32_t number)
{
    return QStringLiteral("File%1").arg(number, 3, 10, QChar(u'0'));
}

} // namespace

CMruList::CMruList(ErrorSink* errors)
    : m_errors(errors)
{
}

QString CMruList::File(std::int32_t index) const
{
    // With a top separator the first menu index is the separator itself: for a first index of 5,
    // item 5 gives 0 and so no path, and item 6 gives entry 1. Without one, item 5 is entry 1.
    const std::int32_t number = index - m_firstMenuIndex + (m_topSeparator ? 0 : 1);
    if (number < 1 || number > FileCount())
        return {};
    return m_files[number - 1];
}

void CMruList::SetMaxFileCaption(std::int32_t length)
{
    if (length > 20)
        m_maxFileCaption = length;
}

void CMruList::SetMaxFileCount(std::int32_t count)
{
    Guarded(m_errors, QStringLiteral("CMruList.MaxFileCount"), [&] {
        if (count < 0)
            throw Error(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        m_maxFileCount = count;
        // The places beyond the new size go, as a resized array loses them.
        if (m_files.size() > count)
            m_files.resize(count);
    });
}

qsizetype CMruList::Find(const QString& fileName) const
{
    for (qsizetype i = 0; i < m_files.size(); ++i)
        if (EqualText(m_files[i], fileName))
            return i;
    return -1;
}

void CMruList::AddFile(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return;
    Guarded(m_errors, QStringLiteral("CMruList.AddFile"), [&] {
        const qsizetype found = Find(fileName);
        // An entry already present only moves, so nothing is dropped for it. With capacity 4 and
        // A, B, C, D, adding C gives C, A, B, D; adding E gives E, A, B, C.
        if (found >= 0)
            m_files.removeAt(found);
        else if (FileCount() >= m_maxFileCount && !m_files.isEmpty())
            m_files.removeLast();
        if (found >= 0 || m_maxFileCount > 0)
            m_files.prepend(fileName);
    });
    SaveMRUFiles();
}

void CMruList::RemoveFile(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return;
    const qsizetype found = Find(fileName);
    if (found < 0)
        return;
    m_files.removeAt(found);
    SaveMRUFiles();
}

QString CMruList::Caption(std::int32_t index) const
{
    QString prefix = u'&' + QString::number(index) + u' ';
    if (index < 1 || index > FileCount()) {
        if (m_errors)
            m_errors->ProcessError(QStringLiteral("Subscript out of range"),
                QStringLiteral("CMruList.Caption"), __LINE__, ErrorNumber::SubscriptOutOfRange);
        return prefix;
    }
    const QString& path = m_files[index - 1];
    if (path.size() <= m_maxFileCaption)
        return prefix + path;
    // The longest tail that still fits, cut at a separator, which it keeps.
    qsizetype cut = -1;
    // The scan runs from the right, so this ends as the leftmost separator, the fallback when even
    // the file name exceeds the limit.
    qsizetype firstSeparator = -1;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] != u'\\' && path[i] != u'/')
            continue;
        firstSeparator = i;
        if (path.size() - i - 1 <= m_maxFileCaption)
            cut = i;
    }
    if (firstSeparator < 0)
        return prefix + path;
    // With a limit of 30, "C:\Projects\Billing\Database\main.mdb" (37 characters) becomes
    // "...\Billing\Database\main.mdb": 25 characters follow that separator, while 34 would follow
    // the one before it. The prefix, the dots and the separator do not count towards the limit.
    return prefix + QStringLiteral("...") + path.mid(cut >= 0 ? cut : firstSeparator);
}

void CMruList::SaveMRUFiles()
{
    if (!m_settings)
        return;
    // One write of the registry for the whole list (it is saved at every
    // database opened or closed); a value that cannot be made loses that value only.
    m_settings->Batch([&] {
        // Without this, a list that has become shorter would leave its old higher-numbered values
        // in the section.
        Guarded(nullptr, {}, [&] { m_settings->DeleteSetting(section); });
        Guarded(nullptr, {},
            [&] { m_settings->SaveSetting(section, QStringLiteral("Count"), QString::number(FileCount())); });
        for (std::int32_t i = 0; i < FileCount(); ++i)
            Guarded(nullptr, {}, [&] { m_settings->SaveSetting(section, FileValueName(i + 1), m_files[i]); });
    });
}

void CMruList::LoadMRUFiles()
{
    if (!m_settings)
        return;
    Guarded(m_errors, QStringLiteral("CMruList.LoadMRUFiles"), [&] {
        const Variant stored = m_settings->GetSetting(section, QStringLiteral("Count"), QStringLiteral("0"));
        const std::int32_t count = stored.IsNumeric() ? stored.ToLong() : 0;
        for (std::int32_t number = 1; number <= count; ++number) {
            const QString path
                = m_settings->GetSetting(section, FileValueName(number), QString()).SafeString();
            if (!path.trimmed().isEmpty())
                m_files.append(path);
        }
    });
}

void CMruList::LoadMaxFileCount()
{
    if (!m_settings)
        return;
    Guarded(m_errors, QStringLiteral("CMruList.LoadMaxFileCount"), [&] {
        const Variant stored
            = m_settings->GetSetting(QStringLiteral("Settings"), QStringLiteral("MRUEntries"));
        if (stored.IsEmpty())
            return;
        std::int32_t count = stored.IsNumeric() ? stored.ToLong() : 0;
        // A stored 0, 11 or non-numeric text gives 10.
        if (count < 1 || count > LargestFileCount)
            count = LargestFileCount;
        SetMaxFileCount(count);
    });
}

} // namespace vx::services
