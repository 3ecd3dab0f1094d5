// One component of a project: its text in memory (header, code lines, hidden Attribute lines),
// its files, its companion, and the code module, code window, designer and designer window
// that the add-ins reach it through. Owned by its project; an add-in's reference keeps it
// alive, but once the project has closed every member fails with Error 91.
#pragma once

#include "host/Part.h"
#include "host/SourceText.h"
#include "platform/com/Object.h"
#include "platform/vbe/Projects.h"

#include <optional>

namespace vx::host {

class Project;

class Component final : public com::Object<vbe::IVBComponent> {
public:
    // A component read from its file (and its companion, when the designer text names one that
    // exists); keepFile says whether it stays the component's file, as in a project, or is only
    // read, as by Import.
    static com::ComPtr<Component> FromFile(
        Project& project, const QString& path, std::optional<vbe::ComponentType> type, bool keepFile);
    // A component without code, known by its file only (resource files, related documents).
    static com::ComPtr<Component> OfFile(Project& project, vbe::ComponentType type, const QString& path);
    // A new, empty module or class, never saved.
    static com::ComPtr<Component> Empty(Project& project, vbe::ComponentType type, const QString& name);

    Component(com::IUnknown* outer, Project* project, vbe::ComponentType type);

    Project* Owner() const { return m_project; }
    void Detach() { m_project = nullptr; }

    const QString& Name() const { return m_name; }
    // Error 380 for an invalid name, 60061 for a taken one.
    void Rename(const QString& name);
    vbe::ComponentType Type() const { return m_type; }
    bool HasCode() const;

    const QStringList& CodeLines() const { return m_text.code; }
    QString CodeText() const; // lines joined with "\n", as the editor shows them
    // The editor's text replaces the code; marks the component dirty when it differs.
    void SetCodeText(const QString& text);
    QString Lines(int start, int count) const;
    void DeleteLines(int start, int count);
    void AddFromString(const QString& text);

    const QString& FilePath() const { return m_path; } // "" never saved
    QString CompanionPath() const;
    int FileCount() const;
    bool IsDirty() const { return m_dirty; }
    // Writes the component (and its companion) to path, which becomes its file.
    void SaveTo(const QString& path);
    // Writes a copy to path, the companion always beside it; the component's files stay.
    void ExportTo(const QString& path) const;
    std::vector<DesignerControl> Controls() const;
    std::optional<QByteArray> CompanionBytes() const;
    const QStringList& Header() const { return m_text.header; }

    // The code window's state; showing it asks the host to show this component.
    struct WindowState {
        bool visible = false;
        vbe::WindowState state = vbe::WindowState::Normal;
    };
    const WindowState& CodeWindow() const { return m_codeWindowState; }

    // IVBComponent
    com::HResult GetName(QString* name) override;
    com::HResult PutName(const QString& name) override;
    com::HResult GetType(vbe::ComponentType* type) override;
    com::HResult GetProject(vbe::IVBProject** project) override;
    com::HResult GetCodeModule(vbe::ICodeModule** module) override;
    com::HResult GetFileCount(std::int32_t* count) override;
    com::HResult GetFileName(std::int32_t index, QString* path) override;
    com::HResult GetIsDirty(bool* dirty) override;
    com::HResult SaveAs(const QString& path) override;
    com::HResult GetDesigner(vbe::IDesigner** designer) override;
    com::HResult GetDesignerWindow(vbe::IWindow** window) override;
    com::HResult GetProperty(const QString& name, Variant* value) override;
    com::HResult PutProperty(const QString& name, const Variant& value) override;
    com::HResult Export(const QString& path) override;

private:
    class CodeModulePart;
    class CodePanePart;
    class WindowPart;
    class DesignerPart;

    Project& LiveProject() const; // Error 91 once closed
    void Changed();
    void WriteTo(const QString& path, bool alwaysCompanion, QString* companionWritten) const;
    bool IsIde() const;

    Project* m_project;
    vbe::ComponentType m_type;
    QString m_name;
    ComponentText m_text;
    QString m_path;
    QString m_companionPath; // the companion's file, when it has one on disk
    std::optional<QByteArray> m_companion; // read by Import, until the first save
    bool m_dirty = false;
    std::optional<std::int32_t> m_instancing;
    WindowState m_codeWindowState;
    WindowState m_designerWindowState;

    std::unique_ptr<CodeModulePart> m_codeModule;
    std::unique_ptr<CodePanePart> m_codePane;
    std::unique_ptr<WindowPart> m_codeWindow;
    std::unique_ptr<WindowPart> m_designerWindow;
    std::unique_ptr<DesignerPart> m_designer;

    ~Component() override;
};

} // namespace vx::host
