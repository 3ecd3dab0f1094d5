// Project Alpha on disk in a real VxHost: frmMain places ctlA twice and ctlB,
// ctlA places ctlC; a module named like its kind folder; a code database
// with a folder to store into. Each test gets fresh files and settings.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "host/Host.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace vx::vblink {

extern const QByteArray kCompanion;

class WizardFixture : public testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    void WriteProject(
        const QString& name, const QString& vbp, const QList<std::pair<QString, QByteArray>>& files);
    QString AlphaFile(const QString& name) const { return folder + QStringLiteral("Alpha/") + name; }
    host::Project& Alpha() { return *host->Projects().front().Get(); }
    void SetSetting(const QString& key, int value);

    QString folder;
    QString temp;
    QByteArray oldTemp;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> app;
    std::unique_ptr<test::ScriptedBoxes> boxes;
    com::ComPtr<host::Host> host;
};

} // namespace vx::vblink
