// A VBA editor of VxHost with real project files on disk, and the VBA
// add-in's database browser over a real code database: what the VBA
// wizard, tree and get are tested against.
#pragma once

#include "RecordingBar.h"
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/BrowserDatabases.h"
#include "host/Host.h"
#include "host/Project.h"
#include "platform/controls/TreeModel.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"
#include "services/Progress.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace vx::vbalink::test {

// A UserForm as the VBA editor exports it: a GUID class, a companion.
inline const QByteArray kUserForm = "VERSION 5.00\r\n"
                                    "Begin {C62A69F0-16DC-11CE-9E98-00AA00574A4F} UserForm1 \r\n"
                                    "   Caption         =   \"Caf\xe9\"\r\n"
                                    "   OleObjectBlob   =   \"UserForm1.frx\":0000\r\n"
                                    "End\r\n"
                                    "Attribute VB_Name = \"UserForm1\"\r\n"
                                    "Attribute VB_PredeclaredId = True\r\n"
                                    "Option Explicit\r\n"
                                    "Private Sub UserForm_Click()\r\n"
                                    "End Sub\r\n";
inline const QByteArray kCompanion = QByteArray("\x00\x81\xff\r\nform bytes", 15);
inline const QByteArray kModule = "Attribute VB_Name = \"Helpers\"\r\nPublic Sub Go()\r\nEnd Sub\r\n";
inline const QByteArray kClass = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                 "Attribute VB_Name = \"Widget\"\r\nPublic Size As Long\r\n";
inline const QByteArray kDocument = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                    "Attribute VB_Name = \"ThisWorkbook\"\r\nOption Explicit\r\n";

using Bar = vx::test::RecordingBar;

class VbaFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Book: VBAProject in Book1.xls with a document module, Helpers, Widget
    // and UserForm1 (with its companion).
    void OpenBook();
    // An empty project to get into, made the active one.
    host::Project& OpenTarget(const QString& name = QStringLiteral("Target"));
    void WriteProject(const QString& file, const QByteArray& text)
    {
        vx::test::WriteFile(folder + file, text);
    }

    // Reopens the database so that the tree shows what was stored.
    void Reload();
    QString KeyOf(const QString& name, const QString& folderName = {});
    QString FolderKey(const QString& name);
    void Click(const QString& key);
    void Run(const QString& sql);
    QStringList LeftInTemp() const;

    QString folder;
    QString temp;
    QByteArray oldTemp;
    QString path;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<vx::test::ScriptedBoxes> boxes;
    controls::TreeModel tree;
    std::unique_ptr<addin::BrowserDatabases> browser;
    QString target;
    com::ComPtr<host::Host> host;
};

} // namespace vx::vbalink::test
