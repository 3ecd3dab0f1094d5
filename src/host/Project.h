// One open project and its components, read from its project file and written back on Save.
// An IDE project is a .vbp file; a VBA project, whose Office document cannot be hosted here,
// is a small file of our own (ProjectFormat below). Lines of the project file that are no
// component of ours stay as they were, and a project file with nothing changed is not written,
// so untouched files keep every byte. Owned by the host.
#pragma once

#include "host/Component.h"
#include "platform/vbe/Projects.h"

#include <vector>

namespace vx::host {

class Host;

// The VBA project file (".vbaproj"), one "Key=Value" a line, code page 1252:
//   Name=VBAProject               the project's name
//   Document=Book1.xls            the document's file, relative to this file; may be absent
//   Locked=1                      the project is locked for viewing (0 or absent: not)
//   DocumentModule=ThisWorkbook.cls   a document module's code, exported as a class
//   Module=Module1.bas  Class=Widget.cls  Form=UserForm1.frm  Designer=Designer1.dsr
inline constexpr const char* kVbaProjectExtension = ".vbaproj";

class Project final : public com::Object<vbe::IVBProject> {
public:
    // Reads a project file. Components whose file is missing are left out and reported through
    // the host, as the line that names them stays in the file.
    static com::ComPtr<Project> Open(Host& host, const QString& path);

    Project(com::IUnknown* outer, Host* host);

    Host& Owner() const;
    void Close(); // the components and this project answer Error 91 from now on
    bool IsClosed() const { return m_host == nullptr; }

    const QString& Name() const { return m_name; }
    const QString& FilePath() const { return m_path; }
    bool IsLocked() const { return m_locked; }
    QString DocumentPath() const; // VBA: "" when the project names no document
    const std::vector<com::ComPtr<Component>>& Components() const { return m_components; }
    Component* Find(const QString& name) const; // case-blind

    Component& AddComponent(vbe::ComponentType type);
    Component& Import(const QString& path);
    // Writes every component that is new or changed, then the project file when its lines
    // changed.
    void Save();

    // IVBProject
    com::HResult GetName(QString* name) override;
    com::HResult GetFileName(QString* path) override;
    com::HResult GetProtection(vbe::ProjectProtection* protection) override;
    com::HResult GetVBComponents(vbe::IVBComponents** components) override;

private:
    class ComponentsPart;

    struct Entry {
        qsizetype line; // index in m_lines; -1 for a component added since the file was read
        QString key; // "Module", "Form", ...
        com::ComPtr<Component> component;
        QString savedName; // as the file has it
        QString savedPath;
    };

    void Read(const QString& path);
    QString FolderPath() const;
    QString EntryLine(const Entry& entry) const;
    QString KeyOf(vbe::ComponentType type) const;
    void Append(const com::ComPtr<Component>& component, qsizetype line, const QString& key);

    Host* m_host;
    QString m_path;
    QString m_name;
    bool m_vba = false;
    bool m_locked = false;
    QString m_document;
    QStringList m_lines;
    std::vector<Entry> m_entries;
    std::vector<com::ComPtr<Component>> m_components;
    std::unique_ptr<ComponentsPart> m_collection;

    ~Project() override;
};

} // namespace vx::host
