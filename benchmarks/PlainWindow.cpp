// The start-up row's floor: a plain window of the explorer's kind, made with
// nothing but Qt's own widgets: a menu bar, two tool bars of a dozen tools,
// a tab strip over a tree of fifty rows, a text pane with a page of text and
// a status bar. It says "painted" once it has painted, as the explorer does
// when it is asked to.
#include "ShowUntilPainted.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plain window"));
    for (const char* title : { "&File", "&Edit", "&Record", "&View", "&Navigation", "&Tools", "&Help" }) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 1; i <= 6; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i));
    }
    const QStyle::StandardPixmap pictures[] = { QStyle::SP_FileIcon, QStyle::SP_DirOpenIcon,
        QStyle::SP_DialogSaveButton, QStyle::SP_DialogCancelButton, QStyle::SP_ArrowBack,
        QStyle::SP_ArrowForward, QStyle::SP_BrowserReload, QStyle::SP_BrowserStop, QStyle::SP_TrashIcon,
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView, QStyle::SP_DialogHelpButton };
    for (int bar = 0; bar < 2; ++bar) {
        QToolBar* tools = window.addToolBar(QStringLiteral("Tools %1").arg(bar + 1));
        for (const QStyle::StandardPixmap picture : pictures)
            tools->addAction(window.style()->standardIcon(picture), QStringLiteral("Tool"));
        if (bar == 0)
            window.addToolBarBreak();
    }
    auto* splitter = new QSplitter(&window);
    auto* left = new QWidget(splitter);
    auto* layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabBar(left);
    for (const char* caption : { "Contents", "Index", "Search", "Favorites" })
        tabs->addTab(QString::fromLatin1(caption));
    layout->addWidget(tabs);
    auto* tree = new QTreeWidget(left);
    tree->setHeaderHidden(true);
    for (int folder = 1; folder <= 50; ++folder) {
        auto* row = new QTreeWidgetItem(tree, { QStringLiteral("Folder %1").arg(folder) });
        row->setIcon(0, window.style()->standardIcon(QStyle::SP_DirIcon));
        new QTreeWidgetItem(row, { QStringLiteral("Item %1").arg(folder) });
    }
    layout->addWidget(tree);
    auto* text = new QPlainTextEdit(splitter);
    QString page;
    for (int line = 1; line <= 60; ++line)
        page += QStringLiteral("Public Function Line%1(ByVal Value As Long) As Long ' a page of text\n")
                    .arg(line);
    text->setPlainText(page);
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    return ShowUntilPainted(window);
}
