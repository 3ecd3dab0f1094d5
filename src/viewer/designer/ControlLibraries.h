// The control libraries that a designer text names in its "Object = " lines,
// looked up in the registry: the registered type library of each, its name and
// the classes it serves. The preview asks it for the ProgID of Library.Class.
// The file named in the designer text itself is never opened, and neither is
// the registered one: the registry says all the preview needs.
#pragma once

#include "platform/registry/Registry.h"
#include "viewer/designer/DesignerText.h"

#include <QList>
#include <QString>
#include <optional>

namespace vx::viewer::designer {

struct RegisteredClass {
    QString name; // "TreeView"
    QString classId; // "{...}"
};

struct RegisteredLibrary {
    QString name; // "MSComctlLib", as the ProgIDs of its classes begin
    QString file; // the file registered for the library's version and locale
    QList<RegisteredClass> classes;
};

class ControlLibraries {
public:
    explicit ControlLibraries(registry::Registry& registry);

    // One entry per Object line, in order. An entry stays empty when the
    // library's version and locale have no registered file, when that file
    // does not exist, or when no registered class belongs to it.
    void Load(const QList<ObjectLibrary>& libraries);

    int Count() const { return static_cast<int>(m_entries.size()); }
    // 1-based; nothing for an empty entry or an index out of range.
    const RegisteredLibrary* Entry(int index) const;

    // The ProgID registered for the class Class of a loaded library named
    // Library (case-sensitive, as the type library names compare), or "".
    QString FindProgId(const QString& library, const QString& className) const;

private:
    std::optional<RegisteredLibrary> Read(const ObjectLibrary& library) const;

    registry::Registry& m_registry;
    QList<std::optional<RegisteredLibrary>> m_entries;
};

} // namespace vx::viewer::designer
