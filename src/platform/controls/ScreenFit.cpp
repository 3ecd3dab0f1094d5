#include "platform/controls/ScreenFit.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <optional>

namespace vx::controls {
namespace {

// The frame as the platform window knows it now. The widget's own frame
// geometry is no help here: it keeps what it read before the manager framed
// the window, and a window that the manager keeps in place never moves to
// read it again.
QMargins MarginsOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

// Once the manager has framed a window placed with a frame it could only
// guess, the window is pulled wholly onto the screen if the real frame left
// part of it off. The frame is known when the window is first exposed: the
// manager states it before it maps the frame.
class KeepOnScreenWhenFramed : public QObject {
public:
    explicit KeepOnScreenWhenFramed(QWidget& window)
        : QObject(&window)
        , m_window(&window)
    {
        setObjectName(Name());
        window.installEventFilter(this);
        WatchHandle();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            WatchHandle();
        QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
        if (handle && watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            m_window->removeEventFilter(this);
            handle->removeEventFilter(this);
            QTimer::singleShot(0, m_window, [window = m_window] {
                if (window)
                    KeepOnScreen(*window);
            });
            deleteLater();
        }
        return false;
    }

    static QString Name() { return QStringLiteral("KeepOnScreenWhenFramed"); }

private:
    void WatchHandle()
    {
        if (QWindow* handle = m_window->windowHandle())
            handle->installEventFilter(this);
    }

    QPointer<QWidget> m_window;
};

long long DistanceSquared(const QRect& a, const QRect& b)
{
    const long long dx = std::max({ 0, b.left() - a.right(), a.left() - b.right() });
    const long long dy = std::max({ 0, b.top() - a.bottom(), a.top() - b.bottom() });
    return dx * dx + dy * dy;
}

bool Frameless(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::FramelessWindowHint) || window.windowType() == Qt::SplashScreen
        || window.windowType() == Qt::Popup || window.windowType() == Qt::ToolTip;
}

// The frame the window has, or the one a shown window of the program has;
// nothing when neither is known yet.
std::optional<QMargins> KnownFrame(const QWidget& window)
{
    // A window counts as visible from the start of its show, before the
    // manager has framed it.
    if (!MarginsOf(window).isNull())
        return MarginsOf(window);
    // Window managers frame a program's dialogs and main windows alike.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && !Frameless(*other) && !MarginsOf(*other).isNull())
            return MarginsOf(*other);
    return std::nullopt;
}

} // namespace

QRect AvailableAreaFor(const QRect& outer)
{
    QRect area;
    long long shown = 0;
    long long best = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        const QRect common = available.intersected(outer);
        const long long overlap = static_cast<long long>(common.width()) * common.height();
        const long long distance = DistanceSquared(available, outer);
        if (overlap > shown || (shown == 0 && distance < best)) {
            shown = overlap;
            best = distance;
            area = available;
        }
    }
    return area;
}

QRect PulledOnScreen(const QRect& outer)
{
    if (outer.isEmpty())
        return outer;
    const QRect area = AvailableAreaFor(outer);
    if (area.isEmpty() || area.contains(outer))
        return outer;
    // The title bar must stay inside: a window larger than the area keeps
    // its corner at the area's and as much of its size as the area has.
    QRect moved(outer.topLeft(), outer.size().boundedTo(area.size()));
    moved.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - moved.width())));
    moved.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - moved.height())));
    return moved;
}

QMargins FrameMargins(const QWidget& window)
{
    return Frameless(window) ? QMargins() : KnownFrame(window).value_or(QMargins());
}

void SetOuterGeometry(QWidget& window, const QRect& outer)
{
    const std::optional<QMargins> known = Frameless(window) ? QMargins() : KnownFrame(window);
    const QMargins frame = known.value_or(QMargins());
    if (!known && !window.findChild<QObject*>(KeepOnScreenWhenFramed::Name(), Qt::FindDirectChildrenOnly))
        new KeepOnScreenWhenFramed(window);
    const QRect inner = outer.marginsRemoved(frame);
    // The client rectangle, so that the window manager keeps the client where
    // it is asked to be and puts its frame around it.
    window.setGeometry(QRect(inner.topLeft(), inner.size().expandedTo(QSize(1, 1))));
}

void PlaceOnScreen(QWidget& window, const QRect& over)
{
    // Showing sizes a window that nobody sized by its layout: it takes that
    // size now, or its corner, not its middle, would be centred.
    if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    QRect outer(QPoint(0, 0), window.size().grownBy(FrameMargins(window)));
    QRect centre = over;
    if (centre.isEmpty()) {
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        centre = screen ? screen->availableGeometry() : QRect();
    }
    if (!centre.isEmpty())
        outer.moveCenter(centre.center());
    SetOuterGeometry(window, PulledOnScreen(outer));
}

namespace {

// The size a fixed window keeps: the one it was given, or that showing gave
// it, and no less than its layout asks for, inside its screen.
// A window that keeps a size of its own (fixed, or its layout's at every
// change) is left as it is.
bool SizedByItself(const QWidget& window)
{
    return window.minimumSize() == window.maximumSize()
        || (window.layout() && window.layout()->sizeConstraint() == QLayout::SetFixedSize);
}

void FixSizeNow(QWidget& window)
{
    if (SizedByItself(window))
        return;
    if (QLayout* layout = window.layout())
        layout->activate();
    QSize size = window.size().expandedTo(window.minimumSizeHint());
    if (window.testAttribute(Qt::WA_Resized))
        size = size.expandedTo(window.sizeHint());
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size().shrunkBy(FrameMargins(window)))
                   .expandedTo(window.minimumSizeHint());
    window.setFixedSize(size);
}

// Fixes the window's size once it has been shown for the first time, after
// its own show handling has sized and filled it, and before the window
// manager maps it.
class FixSizeAtShow : public QObject {
public:
    explicit FixSizeAtShow(QWidget& window)
        : QObject(&window)
        , m_window(&window)
    {
        setObjectName(Name());
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || event->type() != QEvent::Show)
            return false;
        m_window->removeEventFilter(this);
        QCoreApplication::sendEvent(m_window, event);
        FixSizeNow(*m_window);
        deleteLater();
        return true;
    }

    static QString Name() { return QStringLiteral("FixSizeAtShow"); }

private:
    QWidget* m_window;
};

} // namespace

void KeepFixedFrame(QWidget& window)
{
    if (!window.isWindow() || !window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint)
        || SizedByItself(window))
        return;
    if (window.isVisible())
        FixSizeNow(window);
    else if (!window.findChild<QObject*>(FixSizeAtShow::Name(), Qt::FindDirectChildrenOnly))
        new FixSizeAtShow(window);
}

void KeepOnScreen(QWidget& window)
{
    const QRect outer = window.geometry().marginsAdded(FrameMargins(window));
    const QRect pulled = PulledOnScreen(outer);
    if (pulled != outer)
        SetOuterGeometry(window, pulled);
}

void GiveFileDialogRoom(QWidget& dialog)
{
    // Name, size, type and a date in the system's short form, beside the
    // list of places.
    constexpr QSize kRoomy { 820, 520 };
    dialog.adjustSize();
    QSize size = dialog.size().expandedTo(kRoomy);
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QMargins frame = FrameMargins(dialog);
        const QSize room = screen->availableGeometry().size().shrunkBy(frame);
        size = size.boundedTo(room);
    }
    dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
    // The toolkit gives the columns after the name fixed widths that its
    // own type and date texts exceed; each folder's list is read in the
    // background, and once it is there they take the width they need.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!list || !files)
        return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] {
        for (int column = 1; column < list->header()->count(); ++column)
            if (!list->header()->isSectionHidden(column))
                list->resizeColumnToContents(column);
    });
}

} // namespace vx::controls
