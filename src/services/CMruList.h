// The recent-files list: the code database files that were open and have
// been closed, most recent first, kept in settings section "MRU Files"
// ("Count" and "File001", "File002", ...) and turned into menu captions. The
// explorer's main window owns the one instance, MruList; closing a database
// adds its path and opening one removes it. A failure goes to the error report
// and the member goes on.
#pragma once

#include "services/CAppSettings.h"
#include "services/ErrorSink.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vx::services {

class CMruList {
public:
    explicit CMruList(ErrorSink* errors = nullptr);

    CAppSettings* AppSettingsObject() const { return m_settings; }
    void SetAppSettingsObject(CAppSettings* settings) { m_settings = settings; }

    // Separator items around the entries when the list drives a menu.
    bool TopSeparator() const { return m_topSeparator; }
    void SetTopSeparator(bool on) { m_topSeparator = on; }
    bool BottomSeparator() const { return m_bottomSeparator; }
    void SetBottomSeparator(bool on) { m_bottomSeparator = on; }

    // The path that a menu item index stands for: index minus the first menu
    // index, plus 1 without a top separator. "" outside the list.
    QString File(std::int32_t index) const;
    std::int32_t FileCount() const { return std::int32_t(m_files.size()); }

    // 20 or less is ignored.
    std::int32_t MaxFileCaption() const { return m_maxFileCaption; }
    void SetMaxFileCaption(std::int32_t length);

    // The capacity that AddFile keeps to. Lowering it keeps the entries that
    // fit; the caller removes the rest first (FileCount does not change).
    std::int32_t MaxFileCount() const { return m_maxFileCount; }
    void SetMaxFileCount(std::int32_t count);

    // The lowest index of the menu items that show the list.
    std::int16_t FirstMenuIndex() const { return m_firstMenuIndex; }
    void SetFirstMenuIndex(std::int16_t index) { m_firstMenuIndex = index; }

    // Puts the file at the top (an entry equal to it ignoring case moves up
    // and takes the new spelling) and saves; a full list drops its last entry.
    void AddFile(const QString& fileName);
    // Takes out the entry equal to it ignoring case, and saves.
    void RemoveFile(const QString& fileName);

    // "&1 " and the path of entry index (1-based), a long path cut to "..."
    // and its tail from a separator.
    QString Caption(std::int32_t index) const;

    void SaveMRUFiles();
    // Appends the stored entries; the list is not emptied first and the
    // capacity does not limit it.
    void LoadMRUFiles();

    // The size chosen in the options (Settings\MRUEntries, 1 to 10; other
    // stored numbers count as 10) becomes MaxFileCount; nothing stored keeps
    // it. Start-up calls this before LoadMRUFiles.
    void LoadMaxFileCount();

    // The options dialog offers 4 to 10 entries.
    static constexpr std::int32_t LargestFileCount = 10;

private:
    qsizetype Find(const QString& fileName) const;

    ErrorSink* m_errors;
    CAppSettings* m_settings = nullptr;
    QStringList m_files;
    std::int32_t m_maxFileCount = 4;
    std::int32_t m_maxFileCaption = 30;
    std::int16_t m_firstMenuIndex = 0;
    bool m_topSeparator = true;
    bool m_bottomSeparator = true;
};

} // namespace vx::services
