#include "platform/com/Server.h"

#include "platform/registry/Registry.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace vx::com {
namespace {

using registry::Root;
using registry::Value;

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ClassKey(const ServerClass& serverClass)
{
    return QStringLiteral("CLSID\\") + serverClass.info->clsid.ToString();
}

void SetDefault(registry::Editor& editor, const QString& key, const QString& text)
{
    editor.SetValue(Root::ClassesRoot, key, QString(), Value::String(text));
}

void WriteClass(registry::Editor& editor, const ServerDescription& server, const ServerClass& serverClass,
    const QString& libraryPath)
{
    const QString description = Text(serverClass.info->help);
    const QString clsid = serverClass.info->clsid.ToString();
    const QString versioned = serverClass.VersionedProgId();

    SetDefault(editor, versioned, description);
    SetDefault(editor, versioned + QStringLiteral("\\CLSID"), clsid);
    SetDefault(editor, serverClass.progId, description);
    SetDefault(editor, serverClass.progId + QStringLiteral("\\CLSID"), clsid);
    SetDefault(editor, serverClass.progId + QStringLiteral("\\CurVer"), versioned);

    // Anew each time: what an older registration left under the class must not linger.
    const QString key = ClassKey(serverClass);
    editor.DeleteKey(Root::ClassesRoot, key);
    SetDefault(editor, key, description);
    SetDefault(editor, key + QStringLiteral("\\ProgID"), versioned);
    SetDefault(editor, key + QStringLiteral("\\VersionIndependentProgID"), serverClass.progId);
    editor.CreateKey(Root::ClassesRoot, key + QStringLiteral("\\Programmable"));
    SetDefault(editor, key + QStringLiteral("\\InprocServer32"), libraryPath);
    editor.SetValue(Root::ClassesRoot, key + QStringLiteral("\\InprocServer32"),
        QStringLiteral("ThreadingModel"), Value::String(serverClass.threadingModel));
    SetDefault(editor, key + QStringLiteral("\\TypeLib"), server.library->libid.ToString());
}

void WriteTypeLibrary(registry::Editor& editor, const TypeLibrary& library, const QString& libraryPath)
{
    const QString key = library.Key();
    editor.DeleteKey(Root::ClassesRoot, key);
    SetDefault(editor, key, Text(library.help));
    // Under the neutral locale as well as 409: readers look under either.
    SetDefault(editor, key + QStringLiteral("\\0\\win32"), libraryPath);
    SetDefault(editor, key + QStringLiteral("\\409\\win32"), libraryPath);
    SetDefault(editor, key + QStringLiteral("\\FLAGS"), QStringLiteral("0"));
    SetDefault(editor, key + QStringLiteral("\\HELPDIR"), QFileInfo(libraryPath).absolutePath());
    for (const InterfaceInfo* info : library.interfaces) {
        const QString interfaceKey = QStringLiteral("Interface\\") + info->iid.ToString();
        editor.DeleteKey(Root::ClassesRoot, interfaceKey);
        SetDefault(editor, interfaceKey, Text(info->name));
        SetDefault(editor, interfaceKey + QStringLiteral("\\TypeLib"), library.libid.ToString());
        editor.SetValue(Root::ClassesRoot, interfaceKey + QStringLiteral("\\TypeLib"),
            QStringLiteral("Version"), Value::String(library.VersionText()));
    }
}

} // namespace

HResult RegisterServer(const ServerDescription& server, const QString& libraryPath) noexcept
{
    return Guarded([&] {
        if (libraryPath.isEmpty() || !QFileInfo(libraryPath).isFile())
            throw Error(ErrorNumber::FileNotFound, QStringLiteral("File not found"),
                QStringLiteral("DllRegisterServer"));
        registry::Registry::Default().Batch([&](registry::Editor& editor) {
            for (const ServerClass& serverClass : server.classes)
                WriteClass(editor, server, serverClass, libraryPath);
            WriteTypeLibrary(editor, *server.library, libraryPath);
            if (server.registerExtra)
                server.registerExtra(editor, libraryPath);
        });
    });
}

HResult UnregisterServer(const ServerDescription& server) noexcept
{
    return Guarded([&] {
        auto& registry = registry::Registry::Default();
        registry.Batch([&](registry::Editor& editor) {
            for (const ServerClass& serverClass : server.classes) {
                editor.DeleteKey(Root::ClassesRoot, serverClass.VersionedProgId());
                editor.DeleteKey(Root::ClassesRoot, serverClass.progId);
                editor.DeleteKey(Root::ClassesRoot, ClassKey(serverClass));
            }
            const TypeLibrary& library = *server.library;
            editor.DeleteKey(Root::ClassesRoot, library.Key());
            for (const InterfaceInfo* info : library.interfaces)
                editor.DeleteKey(Root::ClassesRoot, QStringLiteral("Interface\\") + info->iid.ToString());
            if (server.unregisterExtra)
                server.unregisterExtra(editor);
        });
        // The library's own key goes once no version of it is left.
        const QString libraryKey = QStringLiteral("TypeLib\\") + server.library->libid.ToString();
        if (registry.KeyExists(Root::ClassesRoot, libraryKey)
            && registry.SubKeys(Root::ClassesRoot, libraryKey).isEmpty())
            registry.DeleteKey(Root::ClassesRoot, libraryKey);
    });
}

HResult GetClassObject(
    const ServerDescription& server, const Guid* clsid, const Guid* iid, void** object) noexcept
{
    if (!object)
        return Result::Pointer;
    *object = nullptr;
    if (!clsid || !iid)
        return Result::InvalidArgument;
    for (const ServerClass& serverClass : server.classes) {
        if (serverClass.info->clsid == *clsid)
            return serverClass.factory().QueryInterface(*iid, object);
    }
    return Result::ClassNotAvailable;
}

HResult CanUnloadNow() noexcept
{
    return Module::Objects() == 0 && Module::Locks() == 0 ? Result::Ok : Result::False;
}

QString LibraryPathOf(const void* address)
{
    Dl_info info {};
    if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return {};
    const QFileInfo file(QFile::decodeName(info.dli_fname));
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace vx::com
