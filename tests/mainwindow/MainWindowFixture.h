// The real main window over real code databases: a registry file, a program
// folder, scripted boxes (an unexpected box fails the test) and the context
// that main owns. Restart closes the window as the user does and starts a
// new context and window on the same settings and files.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "mainwindow/ExplorerContext.h"
#include "mainwindow/fMain.h"
#include "platform/registry/Registry.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

// What a database is given before the window sees it.
struct DatabaseContent {
    bool library = false;
    QStringList folders; // top-level folders, each with one item "<folder> Item" and its Sub Go
    int itemType = 2; // the items' type: 2 a module, 1 a form, 71 a document
};

class MainWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Makes a code database file with its rows; nothing is opened.
    QString MakeDatabase(const QString& path, const DatabaseContent& content = {});
    // Starts the program: context, main window, shown, start-up finished.
    void Start(const QStringList& arguments = {});
    // Exit as from the File menu, then the window and the context go.
    void Exit();
    void Restart(const QStringList& arguments = {})
    {
        Exit();
        Start(arguments);
    }

    void Click(const QString& toolId) { window->atbMain_ToolClick(toolId); }
    // The user's click on the tool: its button where a shown toolbar has
    // one, else its menu entry; a disabled tool fails the test.
    void UseTool(const QString& toolId);
    // Selects a node as a click of the user does, and waits until it is shown.
    void Select(const QString& key);
    // A press and release of the left button on the node's row.
    void ClickNode(const QString& key);
    QString Selected() const { return window->SelectedNodeKey(); }
    // The key of the node with this text (the first one), "" when none.
    QString KeyOf(const QString& text) const;
    QStringList OpenPaths() const;
    QString Setting(const QString& section, const QString& key) const;
    void SetSetting(const QString& section, const QString& key, const QString& value);
    bool Enabled(const QString& id) const;
    bool Shown(const QString& id) const;

    QString folder;
    QString program;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<mainwindow::ExplorerContext> context;
    std::unique_ptr<ScriptedBoxes> boxes;
    std::unique_ptr<mainwindow::fMain> window;
};

} // namespace vx::test
