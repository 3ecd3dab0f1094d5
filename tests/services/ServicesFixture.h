// A context of its own for each test: a registry file, a program folder and
// scripted boxes, so that an unexpected error report fails the test.
#pragma once

#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "platform/registry/Registry.h"
#include "services/AppContext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

class ServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = NewFolder(QStringLiteral("services"));
        QDir().mkpath(m_folder + QStringLiteral("program"));
        registry = std::make_unique<registry::Registry>(m_folder + QStringLiteral("Registry"));
        context = std::make_unique<services::AppContext>(*registry, m_folder + QStringLiteral("program/"));
        boxes = std::make_unique<ScriptedBoxes>(*context);
    }

    void TearDown() override
    {
        boxes.reset();
        context.reset();
        registry.reset();
    }

    QString ProgramFolder() const { return context->ProgramFolder(); }

    QString m_folder;
    std::unique_ptr<registry::Registry> registry;
    std::unique_ptr<services::AppContext> context;
    std::unique_ptr<ScriptedBoxes> boxes;
};

} // namespace vx::test
