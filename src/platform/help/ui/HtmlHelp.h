// The help viewer's entry point: one call with a command, as programs call it to show a
// help file. It keeps the help windows of the process, one per file and window type.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace vx::help {

class HelpWindow;

enum class HelpCommand : int {
    DisplayTopic = 0,
    DisplayToc = 1,
    DisplayIndex = 2,
    DisplaySearch = 3,
    CloseAll = 18,
};

// The record of a full-text search request.
struct FullTextQuery {
    int structSize = 32;
    bool unicode = false;
    QString searchQuery;
    long proximity = 0;
    bool stemmedSearch = false;
    bool titleOnly = false;
    bool execute = true;
    QString windowName;
};

// file is the help file's path (either slash, any case), optionally followed by ">" and a
// window type ("C:\Prog\Vorlex.chm>Main"). DisplayTopic takes the topic's path in data.
// Gives the window shown, or null when nothing was shown: for CloseAll, and when the
// process has no widgets to show (no QApplication, or not its thread). A missing file or
// topic is no failure: the window shows its own message.
HelpWindow* HtmlHelp(QWidget* caller, const QString& file, HelpCommand command, const QString& data = {},
    const FullTextQuery* query = nullptr);

// The help windows open now, oldest first.
QList<HelpWindow*> OpenHelpWindows();

} // namespace vx::help
