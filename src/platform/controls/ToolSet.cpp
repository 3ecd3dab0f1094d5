/*
 * Keeps a registry of tools by ID and builds menus, toolbars and drop-down arrows from them. Each
 * tool has one action, shared by the places that show it, so a change of state made here reaches
 * them together; a list also has a submenu that stands for it in menus. Tools must be added before
 * a menu or toolbar names them. A menu's list of IDs is the master copy, and Rebuild fills the
 * real menu from it. User actions come back as signals that carry the tool's ID.
 */
#include "platform/controls/ToolSet.h"

#include "platform/basic/Error.h"
#include "platform/basic/Text.h"
#include "platform/controls/ImageList.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace vx::controls {

namespace {
const QString kSource = QStringLiteral("ToolSet");
}

// Add sets the action for every kind. The menu is set only for ToolKind::Menu, and the combo and
// its submenu only for ToolKind::Combo, so the other methods test these pointers instead of the
// kind.
struct ToolSet::Tool {
    QString id;
    ToolKind kind = ToolKind::Button;
    QAction* action = nullptr;
    QMenu* menu = nullptr; // ToolKind::Menu: owns its action
    QStringList entries; // ToolKind::Menu
    QString tag;
    QString imageKey;
    QString dropDownMenu; // ToolKind::DropDown
    // The widget action owns the box and deletes it with itself; the guarded pointer then reads as
    // null.
    QPointer<QComboBox> combo; // ToolKind::Combo
    // ToolKind::Combo: what stands for the list in a menu, a submenu of its
    // entries with the choice checked; it follows the tool's states.
    QMenu* comboMenu = nullptr;
};

struct ToolSet::Private {
    QWidget* owner = nullptr;
    const ImageList* images = nullptr;
    QHash<QString, std::shared_ptr<Tool>> tools; // by folded ID
    // The IDs as they were spelled when added, in that order; the hash has no order of its own.
    QStringList order;
    QHash<QString, QActionGroup*> groups;
};

ToolSet::ToolSet(QWidget* owner)
    : QObject(owner)
    , d(std::make_unique<Private>())
{
    d->owner = owner;
}

ToolSet::~ToolSet() = default;

QString ToolSet::EntryText(const QString& name)
{
    // A single ampersand in a menu text marks the access key and is not shown. "Cut & Paste" must
    // become "Cut && Paste" to read as written.
    return QString(name).replace(u'&', QStringLiteral("&&"));
}

ToolSet::Tool* ToolSet::Find(const QString& id) const
{
    // Add stores under the same folding, so an ID is found in whatever case it is given.
    const auto it = d->tools.constFind(FoldCase(id));
    return it == d->tools.constEnd() ? nullptr : it->get();
}

ToolSet::Tool& ToolSet::Require(const QString& id) const
{
    Tool* tool = Find(id);
    if (!tool)
        throw Error(ErrorToolNotFound, QStringLiteral("No tool with the ID %1").arg(id), kSource);
    return *tool;
}

ToolSet::Tool& ToolSet::RequireMenu(const QString& id) const
{
    Tool& tool = Require(id);
    if (tool.kind != ToolKind::Menu)
        throw Error(
            ErrorNumber::InvalidProcedureCall, QStringLiteral("The tool %1 is not a menu").arg(id), kSource);
    return tool;
}

void ToolSet::SetImageList(const ImageList* images)
{
    // The list is borrowed, not owned. Each tool that has a picture key looks it up again, so
    // tools may be given their keys before the list is set; a null list clears their icons but
    // keeps the keys.
    d->images = images;
    for (const auto& tool : std::as_const(d->tools)) {
        if (!tool->imageKey.isEmpty())
            SetIcon(tool->id, tool->imageKey);
    }
}

QAction* ToolSet::Add(const QString& id, const QString& caption, ToolKind kind)
{
    // The separator's mark is reserved: in a list of entries a tool with that ID could not be told
    // from a separator.
    if (id.isEmpty() || id == Separator)
        throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("A tool needs an ID"), kSource);
    if (Find(id))
        throw Error(ErrorToolExists, QStringLiteral("The tool ID %1 is already used").arg(id), kSource);
    auto tool = std::make_shared<Tool>();
    tool->id = id;
    tool->kind = kind;
    switch (kind) {
    case ToolKind::Menu:
        tool->menu = new QMenu(caption, d->owner);
        tool->menu->setObjectName(id);
        tool->action = tool->menu->menuAction();
        // A menu has no click of its own, so its opening counts as one. The signal comes before
        // the menu is shown, which lets a handler refill it first.
        connect(tool->menu, &QMenu::aboutToShow, this, [this, id] { emit ToolClick(id); });
        break;
    case ToolKind::Combo: {
        auto* holder = new QWidgetAction(d->owner);
        holder->setText(caption);
        auto* combo = new QComboBox;
        combo->setObjectName(id);
        combo->setToolTip(QString(caption).remove(u'&'));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The box emits activated only for a choice by the user, so SetComboIndex does not come
        // back as ComboChanged.
        connect(combo, &QComboBox::activated, this, [this, id](int index) { emit ComboChanged(id, index); });
        holder->setDefaultWidget(combo);
        tool->combo = combo;
        tool->action = holder;
        auto* menu = new QMenu(caption, d->owner);
        menu->setObjectName(id);
        // The submenu is filled afresh at each opening, so changes to the list's entries or choice
        // need no update here. The tool is looked up by ID rather than captured, as its record can
        // go away.
        connect(menu, &QMenu::aboutToShow, this, [this, id, menu] {
            menu->clear();
            // Clearing the menu deletes its entries but not the group that held them; without this
            // line one more group would stay behind at each opening.
            qDeleteAll(menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
            const Tool* self = Find(id);
            if (!self || !self->combo)
                return;
            // A new action group is exclusive by default, which gives the entries a single check
            // mark.
            auto* group = new QActionGroup(menu);
            for (int index = 0; index < self->combo->count(); ++index) {
                QAction* entry = menu->addAction(EntryText(self->combo->itemText(index)));
                entry->setCheckable(true);
                entry->setChecked(index == self->combo->currentIndex());
                group->addAction(entry);
                connect(entry, &QAction::triggered, this, [this, id, index] {
                    // As in the list itself: the choice is made, then reported.
                    if (const Tool* chosen = Find(id); chosen && chosen->combo) {
                        // Moving the box from code makes it emit its own change signals; they are
                        // held back so that the choice is reported once, below. As with the box
                        // itself, choosing the current entry again is reported too.
                        const QSignalBlocker quiet(chosen->combo);
                        chosen->combo->setCurrentIndex(index);
                    }
                    emit ComboChanged(id, index);
                });
            }
        });
        tool->comboMenu = menu;
        break;
    }
    default:
        tool->action = new QAction(caption, d->owner);
        tool->action->setCheckable(kind == ToolKind::Check || kind == ToolKind::Group);
        // Unlike toggled, triggered does not fire on setChecked, so SetChecked raises no
        // ToolClick.
        connect(tool->action, &QAction::triggered, this, [this, id] { emit ToolClick(id); });
        break;
    }
    tool->action->setObjectName(id);
    // Adding the action to the owner window lets its shortcut work even when no menu or toolbar
    // shows the tool.
    if (kind != ToolKind::Menu && kind != ToolKind::Combo)
        d->owner->addAction(tool->action);
    // Read now, because the next line moves the record into the hash and leaves this pointer null.
    QAction* action = tool->action;
    d->tools.emplace(FoldCase(id), std::move(tool));
    d->order.append(id);
    return action;
}

QAction* ToolSet::Add(const ToolDef& def)
{
    const QString id = QString::fromUtf8(def.Id);
    QAction* action = Add(id, QString::fromUtf8(def.Caption), def.Kind);
    if (def.Group) {
        const QString name = QString::fromUtf8(def.Group);
        // A reference into the hash: an unknown name inserts a null entry, and the new group is
        // stored through it. The first tool to name a group settles its policy; tools that join
        // later do not change it.
        QActionGroup*& group = d->groups[FoldCase(name)];
        if (!group) {
            group = new QActionGroup(this);
            group->setObjectName(name);
            // Only option tools are one of a kind; a check tool keeps its own
            // state in any group, or a lone one could never be unchecked.
            group->setExclusionPolicy(def.Kind == ToolKind::Group ? QActionGroup::ExclusionPolicy::Exclusive
                                                                  : QActionGroup::ExclusionPolicy::None);
        }
        group->addAction(action);
    }
    // Portable text is parsed the same in every language of the user interface, so a definition
    // can say "Ctrl+S".
    if (def.Shortcut)
        action->setShortcut(QKeySequence(QString::fromUtf8(def.Shortcut), QKeySequence::PortableText));
    if (def.ToolTip)
        action->setToolTip(QString::fromUtf8(def.ToolTip));
    if (def.Icon)
        SetIcon(id, QString::fromUtf8(def.Icon));
    return action;
}

void ToolSet::Add(std::span<const ToolDef> tools)
{
    for (const ToolDef& tool : tools)
        Add(tool);
}

void ToolSet::Remove(const QString& id)
{
    const QString folded = FoldCase(id);
    // A copy of the shared pointer keeps the record alive after it leaves the hash, since its menu
    // and action are deleted last.
    const std::shared_ptr<Tool> tool = d->tools.value(folded);
    if (!tool)
        throw Error(ErrorToolNotFound, QStringLiteral("No tool with the ID %1").arg(id), kSource);
    d->tools.remove(folded);
    d->order.removeIf([&](const QString& other) { return EqualText(other, id); });
    // Each menu drops the ID from its list before it is rebuilt, because Rebuild throws on an ID
    // that is no longer registered. Menus that did not hold the tool are left alone.
    for (const auto& other : std::as_const(d->tools)) {
        if (other->kind == ToolKind::Menu
            && other->entries.removeIf([&](const QString& entry) { return EqualText(entry, id); }) > 0)
            Rebuild(*other);
    }
    delete tool->comboMenu;
    // A menu owns its action, so only the menu is deleted; deleting both would free the action
    // twice. For a list, deleting the action takes the box with it.
    if (tool->menu)
        delete tool->menu;
    else
        delete tool->action;
}

bool ToolSet::Contains(const QString& id) const
{
    return Find(id) != nullptr;
}

QAction* ToolSet::Action(const QString& id) const
{
    return Require(id).action;
}

QString ToolSet::IdOf(const QAction* action) const
{
    if (!action)
        return {};
    const QString id = action->objectName();
    const Tool* tool = Find(id);
    // The object name only suggests a tool. Comparing the pointers rules out a foreign action that
    // happens to bear the same name.
    return tool && tool->action == action ? tool->id : QString();
}

QStringList ToolSet::Ids() const
{
    return d->order;
}

void ToolSet::SetCaption(const QString& id, const QString& caption)
{
    Tool& tool = Require(id);
    tool.action->setText(caption);
    if (tool.menu)
        tool.menu->setTitle(caption);
    if (tool.comboMenu)
        tool.comboMenu->setTitle(caption);
}

QString ToolSet::Caption(const QString& id) const
{
    return Require(id).action->text();
}

void ToolSet::SetToolTip(const QString& id, const QString& toolTip)
{
    Tool& tool = Require(id);
    tool.action->setToolTip(toolTip);
    if (tool.combo)
        tool.combo->setToolTip(toolTip);
}

void ToolSet::SetIcon(const QString& id, const QString& imageKey)
{
    Tool& tool = Require(id);
    // The key is kept even without an image list, so that SetImageList can find the picture later.
    tool.imageKey = imageKey;
    tool.action->setIcon(d->images ? d->images->Icon(imageKey) : QIcon());
}

void ToolSet::SetShortcut(const QString& id, const QKeySequence& shortcut)
{
    Require(id).action->setShortcut(shortcut);
}

void ToolSet::SetEnabled(const QString& id, bool enabled)
{
    Tool& tool = Require(id);
    tool.action->setEnabled(enabled);
    if (tool.combo)
        tool.combo->setEnabled(enabled);
    // The submenu has an action of its own, which does not follow the tool's action and must be
    // set separately.
    if (tool.comboMenu)
        tool.comboMenu->menuAction()->setEnabled(enabled);
}

bool ToolSet::IsEnabled(const QString& id) const
{
    return Require(id).action->isEnabled();
}

void ToolSet::SetVisible(const QString& id, bool visible)
{
    Tool& tool = Require(id);
    tool.action->setVisible(visible);
    if (tool.comboMenu)
        tool.comboMenu->menuAction()->setVisible(visible);
}

bool ToolSet::IsVisible(const QString& id) const
{
    return Require(id).action->isVisible();
}

void ToolSet::SetChecked(const QString& id, bool checked)
{
    Tool& tool = Require(id);
    // A check mark set from code also shows on a plain button, as the bars
    // of the old control allowed; it raises nothing.
    if (!tool.action->isCheckable())
        tool.action->setCheckable(true);
    tool.action->setChecked(checked);
}

bool ToolSet::IsChecked(const QString& id) const
{
    return Require(id).action->isChecked();
}

void ToolSet::SetTag(const QString& id, const QString& tag)
{
    Require(id).tag = tag;
}

QString ToolSet::Tag(const QString& id) const
{
    return Require(id).tag;
}

void ToolSet::SetEntries(const QString& menuId, const QStringList& entries)
{
    Tool& menu = RequireMenu(menuId);
    // All entries are checked before the list is replaced, so an unknown ID or the menu itself
    // throws and leaves the old contents. Tools that are not menus have a null menu pointer and
    // never match in the second test.
    for (const QString& entry : entries) {
        if (entry != Separator) {
            const Tool& tool = Require(entry);
            if (tool.menu == menu.menu)
                throw Error(ErrorNumber::InvalidProcedureCall,
                    QStringLiteral("The menu %1 cannot hold itself").arg(menuId), kSource);
        }
    }
    menu.entries = entries;
    Rebuild(menu);
}

void ToolSet::SetMenus(std::span<const MenuDef> menus)
{
    // Menus are filled in turn, so when one throws, those before it stay filled. A submenu may be
    // listed before its own entries are set, since the parent holds the live menu.
    for (const MenuDef& menu : menus)
        SetEntries(QString::fromUtf8(menu.Id), menu.Entries);
}

QStringList ToolSet::Entries(const QString& menuId) const
{
    return RequireMenu(menuId).entries;
}

void ToolSet::AppendEntry(const QString& menuId, const QString& id)
{
    Tool& menu = RequireMenu(menuId);
    // Works on a copy and goes through SetEntries, so the new entry gets the same checks and a
    // refused one changes nothing.
    QStringList entries = menu.entries;
    entries.append(id);
    SetEntries(menuId, entries);
}

void ToolSet::ClearEntries(const QString& menuId, bool removeTools)
{
    Tool& menu = RequireMenu(menuId);
    // The list is emptied before the rebuild, and the old IDs are kept aside for the removal
    // below.
    const QStringList entries = std::exchange(menu.entries, QStringList());
    Rebuild(menu);
    if (!removeTools)
        return;
    for (const QString& entry : entries) {
        // An ID listed twice is already gone at its second turn, and Remove would throw. Removal
        // also takes the tool out of other menus; a submenu goes as a tool, but the tools it lists
        // stay registered.
        if (entry != Separator && Find(entry))
            Remove(entry);
    }
}

int ToolSet::EntryPosition(const QString& menuId, const QString& id) const
{
    // Counts from 1 and skips separators: in New, separator, Open the position of Open is 2. Zero
    // means that the menu does not hold the ID.
    int position = 0;
    for (const QString& entry : RequireMenu(menuId).entries) {
        if (entry == Separator)
            continue;
        ++position;
        if (EqualText(entry, id))
            return position;
    }
    return 0;
}

QMenu* ToolSet::Menu(const QString& menuId) const
{
    return RequireMenu(menuId).menu;
}

void ToolSet::Popup(const QString& menuId, const QPoint& screenPosition)
{
    // Blocks until the menu closes. Opening it raises ToolClick for the menu first, as from a menu
    // bar.
    RequireMenu(menuId).menu->exec(screenPosition);
}

void ToolSet::Rebuild(Tool& menu)
{
    // clear() deletes only the separators, which the menu owns; the tools'
    // actions belong to the owner window.
    menu.menu->clear();
    for (const QString& entry : std::as_const(menu.entries)) {
        if (entry == Separator) {
            menu.menu->addSeparator();
            continue;
        }
        // Menus and submenus are linked, not copied, so later changes to them show here. A list
        // goes in as its submenu because the box itself is one widget and can sit in only one
        // place at a time.
        Tool& tool = Require(entry);
        if (tool.menu)
            menu.menu->addMenu(tool.menu);
        else if (tool.comboMenu)
            menu.menu->addMenu(tool.comboMenu);
        else
            menu.menu->addAction(tool.action);
    }
}

void ToolSet::SetDropDownMenu(const QString& buttonId, const QString& menuId)
{
    RequireMenu(menuId);
    Tool& button = Require(buttonId);
    if (button.kind != ToolKind::DropDown)
        throw Error(ErrorNumber::InvalidProcedureCall,
            QStringLiteral("The tool %1 has no drop-down arrow").arg(buttonId), kSource);
    // Only the ID is kept and it is looked up when the arrow is pressed, so a menu removed in the
    // meantime gives an empty drop-down, not a dangling pointer.
    button.dropDownMenu = menuId;
}

void ToolSet::SetComboEntries(const QString& id, const QStringList& entries)
{
    Tool& tool = Require(id);
    if (!tool.combo)
        throw Error(
            ErrorNumber::InvalidProcedureCall, QStringLiteral("The tool %1 is no list").arg(id), kSource);
    // Filling an emptied box makes its first entry current and would signal that. Callers who want
    // another choice must set the index after the entries.
    const QSignalBlocker quiet(tool.combo);
    tool.combo->clear();
    tool.combo->addItems(entries);
}

void ToolSet::SetComboIndex(const QString& id, int index)
{
    Tool& tool = Require(id);
    if (!tool.combo)
        throw Error(
            ErrorNumber::InvalidProcedureCall, QStringLiteral("The tool %1 is no list").arg(id), kSource);
    const QSignalBlocker quiet(tool.combo);
    tool.combo->setCurrentIndex(index);
}

int ToolSet::ComboIndex(const QString& id) const
{
    const Tool& tool = Require(id);
    // A tool that is no list answers -1, the same as a list without a choice; only an unknown ID
    // throws.
    return tool.combo ? tool.combo->currentIndex() : -1;
}

void ToolSet::BuildMenuBar(QMenuBar* bar, const QStringList& menuIds)
{
    for (const QString& id : menuIds)
        bar->addMenu(RequireMenu(id).menu);
}

QToolBar* ToolSet::BuildToolBar(
    const QString& objectName, const QString& title, const QStringList& entries, QWidget* parent)
{
    auto* bar = new QToolBar(title, parent);
    // QMainWindow recognises toolbars by object name when it saves and restores its state, so the
    // name must be unique in the window and stay the same between runs. It also begins the names
    // of the buttons.
    bar->setObjectName(objectName);
    for (const QString& entry : entries) {
        if (entry == Separator)
            bar->addSeparator();
        else
            PlaceOnToolBar(bar, Require(entry));
    }
    return bar;
}

void ToolSet::PlaceOnToolBar(QToolBar* bar, Tool& tool)
{
    bar->addAction(tool.action);
    // For a list the bar holds the box itself, not a button, and nothing more is to be set up.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(tool.action));
    if (!button)
        return;
    // The tool Open on the bar Main gets a button named "Main.Open", so the same tool can be told
    // apart on two bars.
    button->setObjectName(bar->objectName() + u'.' + tool.id);
    if (tool.kind == ToolKind::Menu) {
        // The whole button opens the menu at once; with ToolKind::DropDown only the arrow does,
        // and the rest of the button stays an ordinary click.
        button->setPopupMode(QToolButton::InstantPopup);
    } else if (tool.kind == ToolKind::DropDown) {
        // The arrow opens a stand-in that takes the target menu's entries just
        // before it shows, so the handler of ToolDropDown can refill them.
        auto* standIn = new QMenu(button);
        standIn->setObjectName(button->objectName() + QStringLiteral(".DropDown"));
        button->setMenu(standIn);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        const QString id = tool.id;
        connect(standIn, &QMenu::aboutToShow, this, [this, id, standIn] {
            // The handler runs first, since it may refill the target menu or choose another one;
            // the lookups must therefore come after it.
            emit ToolDropDown(id);
            standIn->clear();
            const Tool* self = Find(id);
            const Tool* target = self ? Find(self->dropDownMenu) : nullptr;
            if (target && target->menu)
                standIn->addActions(target->menu->actions());
        });
    }
}

} // namespace vx::controls
