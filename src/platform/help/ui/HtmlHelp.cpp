#include "platform/help/ui/HtmlHelp.h"

#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/controls/ScreenFit.h"
#include "platform/help/ui/HelpWindow.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWindow>

namespace vx::help {
namespace {

QList<QPointer<HelpWindow>>& Windows()
{
    static QList<QPointer<HelpWindow>> windows;
    windows.removeIf([](const QPointer<HelpWindow>& window) { return window.isNull(); });
    return windows;
}

struct FileArgument {
    QString path;
    QString windowType;
};

FileArgument SplitFileArgument(const QString& file)
{
    const qsizetype mark = file.lastIndexOf(u'>');
    if (mark < 0)
        return { file, QStringLiteral("Main") };
    const QString type = file.mid(mark + 1);
    if (type.contains(u'/') || type.contains(u'\\'))
        return { file, QStringLiteral("Main") };
    return { file.left(mark), type.isEmpty() ? QStringLiteral("Main") : type };
}

bool SameHelpFile(const HelpWindow& window, const FileArgument& wanted)
{
    if (!EqualText(window.WindowType(), wanted.windowType))
        return false;
    const auto found = FindPath(wanted.path);
    return found ? SameFile(*found, window.FilePath()) || *found == window.FilePath()
                 : NativePath(wanted.path) == window.FilePath();
}

} // namespace

HelpWindow* HtmlHelp(QWidget* caller, const QString& file, HelpCommand command, const QString& data,
    const FullTextQuery* query)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    if (command == HelpCommand::CloseAll) {
        for (const QPointer<HelpWindow>& window : Windows()) {
            if (window)
                window->close();
        }
        return nullptr;
    }
    const FileArgument wanted = SplitFileArgument(file);
    HelpWindow* window = nullptr;
    for (const QPointer<HelpWindow>& open : Windows()) {
        if (open && open->isVisible() && SameHelpFile(*open, wanted)) {
            window = open;
            break;
        }
    }
    // An existing window that once failed to open its file tries again.
    if (!window) {
        window = new HelpWindow(caller);
        Windows().append(window);
        window->OpenFile(NativePath(wanted.path), wanted.windowType);
        // Over the program's window, and never past the edges of a screen
        // smaller than the window's own size.
        controls::PlaceOnScreen(*window, caller ? caller->window()->frameGeometry() : QRect());
    } else if (!window->HasFile()) {
        window->OpenFile(NativePath(wanted.path), wanted.windowType);
    }
    switch (command) {
    case HelpCommand::DisplayTopic:
        if (window->HasFile())
            window->ShowTopic(data);
        break;
    case HelpCommand::DisplayToc:
        window->ShowContents();
        break;
    case HelpCommand::DisplayIndex:
        window->ShowIndex();
        break;
    case HelpCommand::DisplaySearch:
        window->ShowSearch(query ? query->searchQuery : QString(), query && query->execute);
        break;
    case HelpCommand::CloseAll:
        break;
    }
    // Asked for from a modal dialog (its Help button, the About box's support
    // button), the help must be usable while that dialog waits, as the help
    // viewer's window always was: Qt blocks every window that is not the
    // dialog's own, so the help becomes the dialog's transient until the
    // dialog goes, and then stands with its own window again.
    QWindow* modal = QGuiApplication::modalWindow();
    window->winId();
    QWindow* handle = window->windowHandle();
    if (modal && handle && handle != modal && !modal->isAncestorOf(handle, QWindow::IncludeTransients)) {
        handle->setTransientParent(modal);
        const QPointer<HelpWindow> help(window);
        QObject::connect(
            modal, &QWindow::visibleChanged, handle,
            [help, handle](bool visible) {
                if (visible || !help)
                    return;
                QWidget* owner = help->parentWidget();
                handle->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
            },
            Qt::SingleShotConnection);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QList<HelpWindow*> OpenHelpWindows()
{
    QList<HelpWindow*> windows;
    for (const QPointer<HelpWindow>& window : Windows()) {
        if (window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

} // namespace vx::help
