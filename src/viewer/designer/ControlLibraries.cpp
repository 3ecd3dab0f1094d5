/*
 * Resolves the Object lines of a designer text to registered type libraries and their classes, and
 * answers ProgID questions from the result. Load must run first: it reads each library through
 * Read and stores the outcome by position, and Entry and FindProgId then work on that list.
 * FindProgId goes back to the registry for the ProgID itself, since only class names and class ids
 * are stored.
 */
#include "viewer/designer/ControlLibraries.h"

#include "services/cRegistry.h"

#include <QFileInfo>

namespace vx::viewer::designer {
namespace {

const QString kClassesKey = QStringLiteral("SOFTWARE\\Classes\\");

QString TextValue(services::cRegistry& registry, const QString& key)
{
    // A value of any type other than string is treated like a missing one, so callers need to test
    // for "" only.
    const Variant value = registry.GetValue(key, QString(), Variant(QString()));
    return value.GetType() == Variant::Type::String ? value.ToString() : QString();
}

} // namespace

ControlLibraries::ControlLibraries(registry::Registry& registry)
    : m_registry(registry)
{
}

void ControlLibraries::Load(const QList<ObjectLibrary>& libraries)
{
    // Replaces the earlier entries, so a pointer got from Entry must not be kept across a Load.
    m_entries.clear();
    for (const ObjectLibrary& library : libraries)
        m_entries.append(Read(library));
}

const RegisteredLibrary* ControlLibraries::Entry(int index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    const std::optional<RegisteredLibrary>& entry = m_entries[index - 1];
    return entry ? &*entry : nullptr;
}

std::optional<RegisteredLibrary> ControlLibraries::Read(const ObjectLibrary& library) const
{
    // A reference to another project's control has only a file name, so it ends here as an empty
    // entry and still keeps its position.
    if (library.libraryId.isEmpty() || library.version.isEmpty() || library.locale.isEmpty())
        return std::nullopt;
    services::cRegistry registry(m_registry);
    registry.SetRootKey(services::RootKeys::LocalMachine);
    RegisteredLibrary result;
    result.file = TextValue(registry,
        kClassesKey
            + QStringLiteral("TypeLib\\%1\\%2\\%3\\win32")
                  .arg(library.libraryId, library.version, library.locale));
    if (result.file.isEmpty() || !QFileInfo(result.file).isFile())
        return std::nullopt;

    // The library's classes are the registered classes that name it as their
    // type library; their version-independent ProgIDs give the library's name
    // and each class's.
    QStringList classIds;
    // This walks all registered classes once for each library that has a file, so the cost of Load
    // grows with both numbers.
    registry.GetAllSubKeys(kClassesKey + QStringLiteral("CLSID"), classIds);
    for (const QString& classId : classIds) {
        const QString key = kClassesKey + QStringLiteral("CLSID\\") + classId;
        if (TextValue(registry, key + QStringLiteral("\\TypeLib"))
                .compare(library.libraryId, Qt::CaseInsensitive)
            != 0)
            continue;
        QString progId = TextValue(registry, key + QStringLiteral("\\VersionIndependentProgID"));
        if (progId.isEmpty())
            progId = TextValue(registry, key + QStringLiteral("\\ProgID"));
        const qsizetype dot = progId.indexOf(u'.');
        // Without a dot, or with nothing before it, the ProgID gives no library name, and the
        // class is left out.
        if (dot <= 0)
            continue;
        // The first usable class names the whole library; later classes do not change it.
        if (result.name.isEmpty())
            result.name = progId.left(dot);
        QString className = progId.mid(dot + 1);
        // Only the ProgID fallback should still carry a version here: "MSComctlLib.TreeView.2"
        // gives the library MSComctlLib and the class TreeView.
        if (const qsizetype versionDot = className.indexOf(u'.'); versionDot >= 0)
            className.truncate(versionDot);
        result.classes.append({ className, classId });
    }
    if (result.classes.isEmpty())
        return std::nullopt;
    return result;
}

QString ControlLibraries::FindProgId(const QString& library, const QString& className) const
{
    services::cRegistry registry(m_registry);
    registry.SetRootKey(services::RootKeys::LocalMachine);
    for (const auto& entry : m_entries) {
        if (!entry || entry->name != library)
            continue;
        for (const RegisteredClass& registered : entry->classes) {
            if (registered.name != className)
                continue;
            QString progId = TextValue(
                registry, kClassesKey + QStringLiteral("CLSID\\%1\\ProgID").arg(registered.classId));
            // A class without a ProgID does not end the search; another class or library of the
            // same name may still have one.
            if (!progId.isEmpty())
                return progId;
        }
    }
    return {};
}

} // namespace vx::viewer::designer
