/*
 * Models the system menu of a window as a list of commands and refuses the user's attempt to close
 * the window while Close is missing from that list. AttachForm only remembers the window; the
 * other methods reach the list through MenuOfWindow, which creates the menu object on first use,
 * so even asking for the item count can install the close filter. Errors raised on the way go
 * through Guarded with the reporter, except in Entries.
 */
#include "components/CSysMenu.h"

#include <QCloseEvent>

namespace vx::components {

// The menu of one window lives with the window, so every CSysMenu attached to it sees the
// same entries.
class CSysMenu::Menu : public QObject {
public:
    explicit Menu(QWidget* window)
        : QObject(window)
    {
        // MenuOfWindow finds the object by this name; if the two differed, each call would add
        // another menu.
        setObjectName(QStringLiteral("SystemMenu"));
        window->installEventFilter(this);
        Restore();
    }

    void Restore()
    {
        // The 0 is counted as well, so a fresh menu has 7 items.
        m_entries = { SystemCommand::Restore, SystemCommand::Move, SystemCommand::Size,
            SystemCommand::Minimize, SystemCommand::Maximize, 0, SystemCommand::Close };
    }

    QList<std::int32_t> m_entries;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only close events from the window system are spontaneous, so the program can still call
        // close() on the window.
        if (event->type() == QEvent::Close && event->spontaneous()
            && !m_entries.contains(SystemCommand::Close)) {
            event->ignore();
            return true;
        }
        return false;
    }
};

namespace {

const QString kClassName = QStringLiteral("CSysMenu");
const QString kClass = kClassName + u'.';

enum : long {
    NotAValidWindow = 17001,
    NoAttachedWindow = 17002,
    NoSystemMenu = 17003,
    InvalidEntry = 17004,
};

[[noreturn]] void Raise(long number)
{
    switch (number) {
    case NotAValidWindow:
        RaiseComponentError(number, kClassName, QStringLiteral("Not a valid window"));
    case NoAttachedWindow:
        RaiseComponentError(number, kClassName, QStringLiteral("There is no attached window"));
    case NoSystemMenu:
        RaiseComponentError(
            number, kClassName, QStringLiteral("The attached window does not have associated a system menu"));
    default:
        RaiseComponentError(number, kClassName, QStringLiteral("Invalid system menu entry"));
    }
}

bool HasSystemMenu(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    if (!window.isWindow() || flags & Qt::FramelessWindowHint)
        return false;
    // CustomizeWindowHint turns the default decorations off, so the menu then exists only if
    // WindowSystemMenuHint is given too.
    return !(flags & Qt::CustomizeWindowHint) || flags & Qt::WindowSystemMenuHint;
}

} // namespace

CSysMenu::CSysMenu(ErrorReporter report)
    : m_report(std::move(report))
{
}

void CSysMenu::AttachForm(QWidget* hWnd)
{
    Guarded(m_report, kClass + QStringLiteral("AttachForm"), [&] {
        // Null raises 17001 and leaves an earlier window attached.
        if (!hWnd)
            Raise(NotAValidWindow);
        m_window = hWnd;
    });
}

CSysMenu::Menu& CSysMenu::MenuOfWindow() const
{
    if (!m_window)
        Raise(NoAttachedWindow);
    if (!HasSystemMenu(*m_window))
        Raise(NoSystemMenu);
    // Direct children only, or the menu of a nested child window could be taken for this one's.
    auto* menu = m_window->findChild<Menu*>(QStringLiteral("SystemMenu"), Qt::FindDirectChildrenOnly);
    return menu ? *menu : *new Menu(m_window);
}

std::int32_t CSysMenu::ItemCount() const
{
    std::int32_t count = 0;
    Guarded(m_report, kClass + QStringLiteral("ItemCount"),
        [&] { count = static_cast<std::int32_t>(MenuOfWindow().m_entries.size()); });
    return count;
}

QList<std::int32_t> CSysMenu::Entries() const
{
    QList<std::int32_t> entries;
    // A missing window or menu gives an empty list here instead of a report.
    Quietly([&] { entries = MenuOfWindow().m_entries; });
    return entries;
}

void CSysMenu::DeleteEntry(std::int32_t entry)
{
    Guarded(m_report, kClass + QStringLiteral("DeleteEntry"), [&] {
        Menu& menu = MenuOfWindow();
        switch (entry) {
        case SystemCommand::Size:
        case SystemCommand::Move:
        case SystemCommand::Minimize:
        case SystemCommand::Maximize:
        case SystemCommand::Close:
        case SystemCommand::Restore:
            // Deleting an entry that is already gone changes nothing and raises no error.
            menu.m_entries.removeOne(entry);
            break;
        default:
            Raise(InvalidEntry);
        }
    });
}

void CSysMenu::DeleteAllEntries()
{
    Guarded(m_report, kClass + QStringLiteral("DeleteAllEntries"), [&] {
        Menu& menu = MenuOfWindow();
        // Close goes too, so the user's close is refused until RestoreDefault fills the list
        // again.
        const qsizetype count = menu.m_entries.size();
        for (qsizetype i = 0; i < count && !menu.m_entries.isEmpty(); ++i)
            menu.m_entries.removeFirst();
    });
}

void CSysMenu::RestoreDefault()
{
    Guarded(m_report, kClass + QStringLiteral("RestoreDefault"), [&] { MenuOfWindow().Restore(); });
}

} // namespace vx::components
