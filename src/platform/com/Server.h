// A server library: what it serves and how it registers. Each server defines ThisServer() once;
// the four entry points (ServerEntryPoints.cpp, added to every server by vorlex_com_server) are
// the only symbols it exports, and they do no more than call the functions here.
//
// Registration writes, under HKEY_CLASSES_ROOT, for each class: "<ProgID>.<n>" and "<ProgID>"
// (with CLSID and CurVer), and CLSID\{clsid} anew (ProgID, VersionIndependentProgID,
// Programmable, InprocServer32 with ThreadingModel, TypeLib); for the library
// TypeLib\{libid}\<version> with the file under locale 0 and 409, FLAGS and HELPDIR, and
// Interface\{iid} for each interface. Unregistration removes these keys; CLSID, TypeLib and Interface
// themselves stay.
#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/Dispatch.h"

#include <QString>
#include <functional>
#include <vector>

namespace vx::registry {
class Editor;
}

namespace vx::com {

struct ServerClass {
    const ClassInfo* info; // CLSID and the description written as the keys' default values
    QString progId; // version-independent: "QmSubTimer.CTimer"
    int progIdVersion = 1; // the versioned ProgID is progId + "." + this
    QString threadingModel = QStringLiteral("Apartment");
    IClassFactory& (*factory)() = nullptr;

    QString VersionedProgId() const { return progId + u'.' + QString::number(progIdVersion); }
};

struct ServerDescription {
    const TypeLibrary* library;
    std::vector<ServerClass> classes;
    // Keys of the library's own beside the classes, written and removed in the same batch.
    std::function<void(registry::Editor&, const QString& libraryPath)> registerExtra;
    std::function<void(registry::Editor&)> unregisterExtra;
};

const ServerDescription& ThisServer();

// What the entry points do. Failures become results: nothing is thrown across them.
HResult RegisterServer(const ServerDescription& server, const QString& libraryPath) noexcept;
HResult UnregisterServer(const ServerDescription& server) noexcept;
HResult GetClassObject(
    const ServerDescription& server, const Guid* clsid, const Guid* iid, void** object) noexcept;
HResult CanUnloadNow() noexcept;

// The full path of the binary that holds address.
QString LibraryPathOf(const void* address);

} // namespace vx::com
