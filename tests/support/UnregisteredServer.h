// A server's registration taken away for a scope, as an uninstall or a broken
// setup leaves it: its clients really fail to create it. Registered again
// however the test ends.
#pragma once

#include "TestEnvironment.h"
#include "platform/com/Creation.h"

#include <gtest/gtest.h>
#include <utility>

namespace vx::test {

class UnregisteredServer {
public:
    explicit UnregisteredServer(const char* library)
        : m_library(com::ServerLibrary::Load(BuildBinFolder() + QString::fromLatin1(library)))
    {
        EXPECT_EQ(m_library.UnregisterServer(), com::Result::Ok) << library;
    }
    ~UnregisteredServer() { Restore(); }
    UnregisteredServer(const UnregisteredServer&) = delete;
    UnregisteredServer& operator=(const UnregisteredServer&) = delete;

    void Restore()
    {
        if (std::exchange(m_unregistered, false)) {
            EXPECT_EQ(m_library.RegisterServer(), com::Result::Ok);
        }
    }

private:
    com::ServerLibrary m_library;
    bool m_unregistered = true;
};

} // namespace vx::test
