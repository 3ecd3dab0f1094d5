// Projects and their components as the add-ins see them. The same interfaces serve both hosts;
// where the two differ, a member that one of them lacks answers Error 438 ("Object doesn't
// support this property or method"), as a late-bound call to it would:
//   IDE only: FileCount, FileName(s), IsDirty, SaveAs, Designer, DesignerWindow;
//   VBA only: Export.
// Line numbers count from 1 and leave out the file's header and its Attribute lines: code
// modules hold the lines a user sees. Texts join lines with CR LF.
#pragma once

#include "platform/basic/Variant.h"
#include "platform/com/Unknown.h"

#include <QString>

namespace vx::vbe {

enum class ComponentType : std::int32_t {
    StdModule = 1,
    ClassModule = 2,
    MSForm = 3,
    ResFile = 4,
    VBForm = 5,
    VBMDIForm = 6,
    PropPage = 7,
    UserControl = 8,
    DocObject = 9,
    RelatedDocument = 10,
    ActiveXDesigner = 11,
    Document = 100, // a VBA document module: a workbook's, a sheet's
};

enum class ProjectProtection : std::int32_t { Unprotected = 0, Locked = 1 };

enum class WindowState : std::int32_t { Normal = 0, Minimized = 1, Maximized = 2 };

class IVBProject;
class IVBComponent;

class IWindow : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{53DFF29E-0C4D-46C6-BB16-59624387D603}");
    using Base = com::IUnknown;

    virtual com::HResult GetCaption(QString* caption) = 0;
    virtual com::HResult GetVisible(bool* visible) = 0;
    // Showing a component's code window brings its code into the host's editor.
    virtual com::HResult PutVisible(bool visible) = 0;
    virtual com::HResult GetWindowState(WindowState* state) = 0;
    virtual com::HResult PutWindowState(WindowState state) = 0;
    virtual com::HResult Close() = 0;
};

class ICodePane : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{99C127D6-0046-4AEF-A92C-569A15BC4372}");
    using Base = com::IUnknown;

    virtual com::HResult GetWindow(IWindow** window) = 0;
};

class ICodeModule : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{AFF30762-9DBB-4416-970A-38C288A831BD}");
    using Base = com::IUnknown;

    virtual com::HResult GetCountOfLines(std::int32_t* count) = 0;
    // count lines from start; count 0 gives "". Error 5 outside the module.
    virtual com::HResult GetLines(std::int32_t start, std::int32_t count, QString* lines) = 0;
    virtual com::HResult DeleteLines(std::int32_t start, std::int32_t count) = 0;
    // Adds the text's lines after the last line; a final line break ends the last line.
    virtual com::HResult AddFromString(const QString& text) = 0;
    virtual com::HResult GetCodePane(ICodePane** pane) = 0;
    virtual com::HResult GetParent(IVBComponent** component) = 0;
};

// A component's designer: the controls placed on it, every nested block of its designer text
// in file order.
class IDesigner : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{02A91201-3FC1-4A47-9DB7-15A2539EFB28}");
    using Base = com::IUnknown;

    virtual com::HResult GetControlCount(std::int32_t* count) = 0;
    // "Lib.Class" of "Begin Lib.Class name"; Error 9 outside 1 to the count.
    virtual com::HResult GetControlProgId(std::int32_t index, QString* progId) = 0;
    virtual com::HResult GetControlName(std::int32_t index, QString* name) = 0;
};

class IVBComponent : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{CCCA4A5D-E18C-474E-9D37-C0A1117BA18D}");
    using Base = com::IUnknown;

    virtual com::HResult GetName(QString* name) = 0;
    // Refused with Error 380 for a name that is no identifier ("Widget 1") and with Error 60061
    // for one that another component of the project has, in any case.
    virtual com::HResult PutName(const QString& name) = 0;
    virtual com::HResult GetType(ComponentType* type) = 0;
    virtual com::HResult GetProject(IVBProject** project) = 0;
    // Error 91 for kinds without code (resource files, related documents).
    virtual com::HResult GetCodeModule(ICodeModule** module) = 0;

    // The component's files: 1 the component's own, 2 its binary companion; "" before the
    // first save. Paths are the system's own.
    virtual com::HResult GetFileCount(std::int32_t* count) = 0;
    virtual com::HResult GetFileName(std::int32_t index, QString* path) = 0;
    virtual com::HResult GetIsDirty(bool* dirty) = 0;
    virtual com::HResult SaveAs(const QString& path) = 0;
    // Nothing for modules and classes; Error 75 when the designer text cannot be read.
    virtual com::HResult GetDesigner(IDesigner** designer) = 0;
    // Error 91 for kinds without a designer.
    virtual com::HResult GetDesignerWindow(IWindow** window) = 0;

    // The component's named properties: "Name" (read) and, for classes, "Instancing" (1 private,
    // 2 public not creatable, 5 multi-use, 6 global multi-use). Error 5 for any other name.
    virtual com::HResult GetProperty(const QString& name, Variant* value) = 0;
    virtual com::HResult PutProperty(const QString& name, const Variant& value) = 0;
    // Writes the component to path, forms and designers with their companion beside it,
    // always: an empty one when the component has none.
    virtual com::HResult Export(const QString& path) = 0;
};

class IVBComponents : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{B287D7FE-ABC0-4F46-918F-88D7905D9371}");
    using Base = com::IUnknown;

    virtual com::HResult GetCount(std::int32_t* count) = 0;
    virtual com::HResult GetItem(std::int32_t index, IVBComponent** component) = 0;
    // Case-blind; Error 9 when no component has the name.
    virtual com::HResult GetItemByName(const QString& name, IVBComponent** component) = 0;
    // A new module (1) or class (2) with the first free name Module1, Class1, ... and no lines.
    virtual com::HResult Add(ComponentType type, IVBComponent** component) = 0;
    // Reads a component file and its companion into the project: both may be deleted as soon
    // as this returns. The companion is the file that the designer text names. Error 60061 when
    // the name is taken; Error 60062 when the designer places a control of this project
    // ("Begin Project.Name") that the project lacks; Error 53 for a missing file.
    virtual com::HResult Import(const QString& path, IVBComponent** component) = 0;
    virtual com::HResult GetParent(IVBProject** project) = 0;
};

class IVBProject : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{5C64770D-28CD-49DC-B5F4-EEB5E43DDF6C}");
    using Base = com::IUnknown;

    virtual com::HResult GetName(QString* name) = 0;
    // IDE: the project file; VBA: the document's file. Error 76 when there is none yet.
    virtual com::HResult GetFileName(QString* path) = 0;
    virtual com::HResult GetProtection(ProjectProtection* protection) = 0;
    // Error 50289 for a locked project.
    virtual com::HResult GetVBComponents(IVBComponents** components) = 0;
};

class IVBProjects : public com::IUnknown {
public:
    static constexpr com::Guid Iid = com::Guid::Literal("{48351494-7C5B-438D-9A50-DB6E2ADDF82B}");
    using Base = com::IUnknown;

    virtual com::HResult GetCount(std::int32_t* count) = 0;
    // In the order the projects were opened.
    virtual com::HResult GetItem(std::int32_t index, IVBProject** project) = 0;
    // Case-blind; Error 9 when no project has the name.
    virtual com::HResult GetItemByName(const QString& name, IVBProject** project) = 0;
};

} // namespace vx::vbe
