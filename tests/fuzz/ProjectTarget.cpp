// Project and group files come from anywhere. The import counts and lists
// what they name; the development environment stand-in opens them with the
// components they name. A folder of small component files lies beside the
// input, so that names in it can be found.
#include "FuzzSupport.h"

#include "exchange/ProjectFiles.h"
#include "host/Host.h"
#include "platform/basic/Error.h"

#include <QDir>
#include <QFile>

namespace vx::fuzz {
namespace {

// The name is a path below the folder the sample is written to and may hold a subfolder. The text
// ends at its first NUL, so a sample cannot carry a zero byte.
struct Sample {
    const char* name;
    const char* text;
};

// The entries in kProjects refer to these files by name, Sub/Deep.bas as Sub\Deep.bas, so a rename
// has to be made in both tables.
const Sample kComponents[] = {
    { "Module1.bas", "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\nPublic Sub Go()\r\nEnd Sub\r\n" },
    { "Class1.cls",
        "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = \"Class1\"\r\n"
        "Attribute VB_Exposed = False\r\nPrivate m As Long\r\n" },
    { "Form1.frm",
        "VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption = \"Form1\"\r\n   Icon = \"Form1.frx\":0000\r\n"
        "End\r\nAttribute VB_Name = \"Form1\"\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n" },
    { "Form1.frx", "\x01\x02\x03\x04" },
    { "Sub/Deep.bas", "Attribute VB_Name = \"Deep\"\r\n" },
};

// One seed for each way the entry point can go, which it picks from the bytes and not from the
// file name: "Type=" in the first, a leading "VBGROUP" in the second, neither in the third.
const Sample kProjects[] = {
    { "ide.vbp",
        "Type=Exe\r\nForm=Form1.frm\r\nModule=Module1; Module1.bas\r\nClass=Class1; Class1.cls\r\n"
        "Module=Deep; "
        "Sub\\Deep.bas\r\nReference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb\r\n"
        "Name=\"Project1\"\r\n[MS Transaction Server]\r\nAutoRefresh=1\r\n" },
    { "group.vbg", "VBGROUP 5.0\r\nStartupProject=ide.vbp\r\nProject=ide.vbp\r\n" },
    { "vba.vbaproj",
        "Name=VBAProject\r\nDocument=Book1.xls\r\nLocked=0\r\nModule=Module1.bas\r\nClass=Class1.cls\r\n" },
};

// Writes the component files on the first call only; later inputs share them. The path ends in a
// slash, so a file name can be appended as it is.
QString Components()
{
    static const QString folder = [] {
        const QString path = Scratch() + QStringLiteral("project/");
        for (const Sample& sample : kComponents) {
            // QFile creates no folders, so Sub/ must exist before Deep.bas is opened.
            QDir().mkpath(QFileInfo(path + QString::fromLatin1(sample.name)).absolutePath());
            QFile file(path + QString::fromLatin1(sample.name));
            if (!file.open(QIODevice::WriteOnly))
                Fail("cannot write a component", file.fileName());
            file.write(sample.text);
        }
        return path;
    }();
    return folder;
}

// An Error counts as a proper refusal of the input and is dropped; any other exception leaves the
// function and ends the run as a failure.
void Open(const QString& path, vbe::HostKind kind)
{
    auto host = host::Host::Create({ kind, {} });
    try {
        host->OpenFile(path);
        for (const auto& project : host->Projects()) {
            for (const auto& component : project->Components())
                (void)component->CodeText();
            (void)project->DocumentPath();
        }
    } catch (const Error&) {
    }
    // Stands after the catch so that the host is shut down for refused files too.
    host->Shutdown();
}

} // namespace

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString& folder)
{
    for (const Sample& sample : kProjects) {
        QFile file(folder + QString::fromLatin1(sample.name));
        if (file.open(QIODevice::WriteOnly))
            file.write(sample.text);
    }
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString folder = fuzz::Components();
    const bool group = bytes.startsWith("VBGROUP");
    // A group stays a group even if "Type=" occurs in it, since the name below tests group first.
    const bool ide = group || bytes.contains("Type=");
    const QString name = group ? QStringLiteral("Input.vbg")
        : ide                  ? QStringLiteral("Input.vbp")
                               : QStringLiteral("Input.vbaproj");
    const QString path = folder + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::Fail("cannot write the project", path);
    // Flushes what QFile still buffers; the readers below open the file by its path.
    file.close();

    if (const auto lines = exchange::ReadLines(path)) {
        // The same lines go through the project and the group parser, whatever kind the input was
        // taken for.
        const exchange::ProjectComponents components = exchange::ParseProjectLines(*lines);
        for (const exchange::KindInfo& kind : exchange::ComponentKinds()) {
            for (const QString& entry : components.Of(kind.kind)) {
                (void)exchange::ResolveEntry(folder, entry);
                (void)exchange::JoinedEntry(folder, entry);
            }
        }
        (void)exchange::ParseGroupLines(*lines);
    }
    (void)(group ? exchange::GroupItemsCount(path) : exchange::ProjectItemsCount(path));
    fuzz::Open(path, ide ? vbe::HostKind::Ide : vbe::HostKind::Vba);
    // Otherwise a later input of another kind could name this one and find it, and its result
    // would depend on the inputs before it.
    QFile::remove(path);
    return 0;
}
