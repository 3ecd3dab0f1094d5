// A code database world of its own for each test: a registry file, a program
// folder, scripted boxes (an unexpected box or error report fails the test)
// and the tree's node model, the store over them and the test's host, and rows
// written straight through an open database. The store's, the viewer's and
// the panes' tests build on it.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "platform/controls/TreeModel.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "store/mDatabaseSupport.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <ostream>

namespace vx::test {

// Answers every box with its first button and keeps them.
class AnswerAll : public services::BoxScript {
public:
    services::MessageAnswer Answer(const services::MessageRequest& request) override
    {
        shown.append(request);
        return {};
    }
    QList<services::MessageRequest> shown;
};

class CodeDatabaseTest : public testing::Test {
protected:
    // Registers the servers of the build's bin folder, for a SetUpTestSuite.
    static void RegisterServers(std::initializer_list<const char*> servers);
    // The test's folder (by that name), its registry, program folder and
    // settings, the boxes and the tree; then the store over host.
    void MakeWorld(const QString& folderName);
    void MakeStore(store::StoreHost& host);
    void MakeStore(store::StoreHost& host, controls::TreeModel& nodes);
    void TearDown() override;

    // A new code database in the test's folder, not opened.
    QString NewDatabase(const QString& name);
    // Opens it and gives its index.
    int Open(const QString& path);
    // Rows written straight through the open database, each in a transaction;
    // the new row's id.
    qint64 Execute(int index, const QString& sql, const QList<Variant>& parameters = {});
    qint32 AddFolder(int index, const QString& name, qint32 parent = 0, int level = 0);
    qint32 AddItem(int index, const QString& name, qint32 categ, int type, const QString& code = {});
    Variant Field(int index, const QString& table, const QString& idField, qint32 id, const QString& field);
    // Marks the database as the library (QmSysDb's Special1).
    void MakeLibrary(int index);
    // The tree's nodes for them, as the explorer's branch build adds them.
    QString AddFolderNode(int index, const QString& parentKey, qint32 categ, const QString& name);
    QString AddItemNode(int index, const QString& parentKey, qint32 codeId, const QString& name, int type);

    QString folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<ScriptedBoxes> boxes;
    std::unique_ptr<controls::TreeModel> tree;
    std::unique_ptr<store::StoreContext> store;
};

} // namespace vx::test

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
