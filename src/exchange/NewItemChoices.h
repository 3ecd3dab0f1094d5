// The tables behind the New Item command: the chooser's three tabs and their
// entries, what each keyword does (a new empty item of a type and default
// name, a project or group import, or a file import with its dialog), and the
// open dialog of each file import. The chooser window and the navigator read
// them; nothing here shows a window.
#pragma once

#include "platform/basic/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vx::exchange {

struct ChooserEntry {
    int tab; // 1 to 3
    QString text; // shown
    QString listKey;
    QString icon; // key of the chooser's image list
    QString keyword; // what GetOption returns
};

// In the order the lists show them.
const QList<ChooserEntry>& ChooserEntries();
const QStringList& ChooserTabCaptions();

// Settings\NewTab as the callers of OnNewCode read it: 1 unless it is 1 to 3.
int NewTabOf(const Variant& stored);

enum class NewItemAction { None, NewEmptyItem, ImportGroup, ImportProject, ImportFiles };

struct NewEmptyItem {
    QString keyword;
    QString defaultName;
    int type;
};

struct FileImportRow {
    QString keyword;
    QString extension;
    QString dialogTitle;
    QString filterName;
    int type;

    // The open dialog's filter: this kind, then all Visual Basic components.
    QString Filter() const;
};

// What a keyword of the chooser does, compared without regard to case; ""
// (cancelled) and unknown keywords do nothing.
NewItemAction ActionOf(const QString& keyword);
std::optional<NewEmptyItem> NewEmptyItemFor(const QString& keyword);
std::optional<FileImportRow> FileImportFor(const QString& keyword);

} // namespace vx::exchange
