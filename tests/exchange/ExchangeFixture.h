// What the import, export and update tests share: a context of their own with
// scripted boxes, copies of the fixture files, and an import target that
// keeps folders and items in memory the way the navigator names them.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "exchange/ImportTarget.h"
#include "platform/basic/Error.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

// Folders as keys "A1", "A2", ... below the root "A0"; names made unique
// among siblings as the tree does ("Forms", "Forms 1").
class MemoryTarget : public exchange::ImportTarget {
public:
    struct Folder {
        QString name;
        QString parent;
        QStringList children; // folder keys in creation order
        QList<exchange::ImportedItem> items;
    };

    MemoryTarget();

    std::optional<QString> NewFolder(
        const QString& parentKey, const QString& name, bool reuseSameNamed) override;
    bool AddCodeItem(const QString& folderKey, const exchange::ImportedItem& item) override;
    bool IsLibraryFolder(const QString& folderKey) override { return libraryFolders.contains(folderKey); }
    void BeginTrans() override { ++begun; }
    void CommitTrans() override
    {
        if (commitFails)
            throw Error(3022, QStringLiteral("Disk I/O error during write."));
        ++committed;
    }
    void Rollback() override { ++rolledBack; }

    // The folder at a path of names below the root ("Suite/Alpha/Forms").
    const Folder* At(const QString& path) const;
    QString KeyOf(const QString& path) const;
    QStringList ChildNames(const QString& path) const;
    QStringList ItemNames(const QString& path) const;
    const exchange::ImportedItem* Item(const QString& path, const QString& name) const;
    // Every folder path and item as "path/name" lines, sorted: the shape of
    // the tree in one comparison.
    QStringList Outline() const;

    static inline const QString Root = QStringLiteral("A0");
    QMap<QString, Folder> folders;
    QStringList libraryFolders;
    int begun = 0;
    int committed = 0;
    int rolledBack = 0;
    bool commitFails = false; // as a disk that fails the flush

private:
    void OutlineOf(const QString& key, const QString& prefix, QStringList& lines) const;
    int m_next = 1;
};

// The main window's status bar, recorded.
class StatusRecorder : public services::mGlobals::StatusDisplay, public services::mGlobals::ProgressBar {
public:
    QRect PanelRect(int) override { return QRect(0, 0, 100, 20); }
    void SetPanelText(int, const QString& text) override { texts.append(text); }
    void AdoptProgressBar() override { }
    void PlaceProgressBar(const QRect&) override { }
    services::mGlobals::ProgressBar& MainProgressBar() override { return *this; }
    int Value() const override { return 0; }
    void SetValue(int) override { }
    int Max() const override { return 100; }
    void SetMax(int) override { }
    void SetMin(int) override { }
    void SetVisible(bool) override { }
    QStringList texts;
};

class ExchangeTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A scratch copy of tests/exchange/fixtures/<name>, with a trailing "/".
    QString CopyFixtures(const QString& name);
    static QString FixtureFolder();

    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> context;
    std::unique_ptr<ScriptedBoxes> boxes;
};

} // namespace vx::test
