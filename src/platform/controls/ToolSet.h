// The commands of a window as one QAction per tool ID ("ID_FileOpen"), matched
// without regard to case, from which its menu bar, toolbars and pop-up menus
// are built. A tool listed in several menus and bars is one action, so its
// caption, enabled, visible and checked states are shared by all of them.
// Owned by the window whose commands these are; the actions are children of
// that window, so their shortcuts work wherever its focus is.
//
// Changing a state from code raises no event. ToolClick comes for a user's
// click or shortcut, and also when a menu is about to open (with the menu's
// ID), so that its check marks can be brought up to date first.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace vx::controls {

class ImageList;

enum class ToolKind {
    Button,
    Check, // toggles its checked state when clicked
    Group, // checked; one of its group at a time
    DropDown, // a button with an arrow that opens a menu (SetDropDownMenu)
    Combo, // a list box on a toolbar (SetComboEntries); in a menu, a submenu of its entries
    Menu, // a menu or submenu; its entries are set by SetEntries
};

// One row of a window's tool table. Texts are UTF-8; empty fields are unset.
struct ToolDef {
    const char* Id;
    const char* Caption;
    ToolKind Kind = ToolKind::Button;
    const char* Group = nullptr; // for ToolKind::Group
    const char* Shortcut = nullptr; // portable text, "Ctrl+O"
    const char* ToolTip = nullptr;
    const char* Icon = nullptr; // key in the image list
};

// A menu's entries by tool ID; "-" is a separator.
struct MenuDef {
    const char* Id;
    QStringList Entries;
};

class ToolSet : public QObject {
    Q_OBJECT
public:
    // Error numbers, as the callers test them.
    static constexpr long ErrorToolNotFound = 35601;
    static constexpr long ErrorToolExists = 35602;
    static inline const QString Separator = QStringLiteral("-");

    // A name shown as a menu entry as it stands: each "&" doubled, so that a
    // file or item name makes no accelerator.
    static QString EntryText(const QString& name);

    explicit ToolSet(QWidget* owner);
    ~ToolSet() override;

    // Pictures for the tools' Icon keys; not owned.
    void SetImageList(const ImageList* images);

    // Adds tools; an ID already present (in any case) throws Error.
    QAction* Add(const ToolDef& tool);
    void Add(std::span<const ToolDef> tools);
    // For tools made at run time, such as the recent-files entries.
    QAction* Add(const QString& id, const QString& caption, ToolKind kind = ToolKind::Button);
    void Remove(const QString& id);

    bool Contains(const QString& id) const;
    // Throws Error for an unknown ID.
    QAction* Action(const QString& id) const;
    // The ID as it was added; empty for an action that is not a tool here.
    QString IdOf(const QAction* action) const;
    QStringList Ids() const;

    void SetCaption(const QString& id, const QString& caption);
    QString Caption(const QString& id) const;
    void SetToolTip(const QString& id, const QString& toolTip);
    void SetIcon(const QString& id, const QString& imageKey);
    void SetShortcut(const QString& id, const QKeySequence& shortcut);
    void SetEnabled(const QString& id, bool enabled);
    bool IsEnabled(const QString& id) const;
    void SetVisible(const QString& id, bool visible);
    bool IsVisible(const QString& id) const;
    void SetChecked(const QString& id, bool checked);
    bool IsChecked(const QString& id) const;
    // Free text that callers keep on a tool ("MRU", "InWork").
    void SetTag(const QString& id, const QString& tag);
    QString Tag(const QString& id) const;

    // Menus.
    void SetEntries(const QString& menuId, const QStringList& entries);
    void SetMenus(std::span<const MenuDef> menus);
    QStringList Entries(const QString& menuId) const;
    void AppendEntry(const QString& menuId, const QString& id);
    // Removes every entry; with removeTools the tools themselves go too.
    void ClearEntries(const QString& menuId, bool removeTools);
    // The 1-based place of a tool among a menu's entries, separators not
    // counted; 0 when it is not there.
    int EntryPosition(const QString& menuId, const QString& id) const;
    QMenu* Menu(const QString& menuId) const;
    // Shows a menu at a screen position and returns once it has closed; the
    // chosen entry has then raised ToolClick.
    void Popup(const QString& menuId, const QPoint& screenPosition);

    // A drop-down button opens this menu under itself, after ToolDropDown.
    void SetDropDownMenu(const QString& buttonId, const QString& menuId);

    // The entries and choice of a combo-box tool; setting the choice from code
    // raises no ComboChanged.
    void SetComboEntries(const QString& id, const QStringList& entries);
    void SetComboIndex(const QString& id, int index);
    int ComboIndex(const QString& id) const;

    // Fills a menu bar with menus, and makes a toolbar named for layout saving.
    void BuildMenuBar(QMenuBar* bar, const QStringList& menuIds);
    QToolBar* BuildToolBar(
        const QString& objectName, const QString& title, const QStringList& entries, QWidget* parent);

signals:
    void ToolClick(const QString& id);
    // The arrow of a drop-down button, before its menu opens.
    void ToolDropDown(const QString& id);
    // The user chose another entry of a combo-box tool.
    void ComboChanged(const QString& id, int index);

private:
    struct Tool;

    Tool* Find(const QString& id) const;
    Tool& Require(const QString& id) const;
    Tool& RequireMenu(const QString& id) const;
    void Rebuild(Tool& menu);
    void PlaceOnToolBar(QToolBar* bar, Tool& tool);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vx::controls
