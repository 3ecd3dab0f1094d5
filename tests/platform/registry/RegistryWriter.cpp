// A second program for the registry tests: waits for a line on its input, then
// sets COUNT values named "w<WRITER>-<n>" in Software\Writers of FILE, each
// with its own lock, read and replace.
#include "platform/basic/Error.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: registry_writer FILE WRITER COUNT\n");
        return 2;
    }
    std::string go;
    std::getline(std::cin, go);
    try {
        vx::registry::Registry registry(arguments[1]);
        const int count = arguments[3].toInt();
        for (int n = 0; n < count; ++n) {
            registry.SetValue(vx::registry::Root::CurrentUser, QStringLiteral("Software\\Writers"),
                QStringLiteral("w%1-%2").arg(arguments[2]).arg(n),
                vx::registry::Value::DWord(static_cast<std::uint32_t>(n)));
        }
    } catch (const vx::Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
