// The designer text of a form-like item (the "VERSION" header and the nested
// Begin ... End blocks of a form, user control, property page or designer file)
// read into a tree, with no windows involved. The preview builds its controls
// from this tree; anything else that wants to know what a form holds can read it
// too. Reading never throws: what cannot be read becomes a problem in the list,
// and the tree keeps everything read before and after it.
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace vx::viewer::designer {

// A property's value as it stands after the "=".
struct DesignerValue {
    enum class Kind {
        Empty, // nothing after the "="
        String, // "text", doubled quotes undone
        Number, // decimal (with "." or ","), or &H...& read as a signed 32-bit number
        Companion, // "x.frx":0000 or $"x.frx":0000, bytes kept in the companion file
        Other, // anything else ({GUID}#2.0#0, a bare word), kept as it stands
    };

    Kind kind = Kind::Empty;
    QString text; // the string's contents, or the raw text for Number and Other
    double number = 0;
    bool hexadecimal = false;
    QString comment; // after the "'" of -1  'True
    QString companionFile; // Companion: the file name as written
    QString companionOffset; // Companion: the hexadecimal offset as written ("0000")
    bool companionListed = false; // Companion: written with "$" (a list of strings)

    bool IsNumber() const { return kind == Kind::Number; }
    bool IsString() const { return kind == Kind::String; }
    // The number as a 32-bit integer, rounded; 0 for a value that is no number.
    qint32 ToInt() const;
    // A colour number whose high bit is set names a system colour by its low byte.
    bool IsSystemColour() const;
};

struct DesignerProperty {
    QString name; // as written: "Caption", "_ExtentX", "Tab(0).Caption"
    DesignerValue value;
    int line = 0; // 1-based line of the text
};

// A BeginProperty ... EndProperty block: a property that is an object (Font,
// Panels), whose own properties and nested blocks it holds.
struct PropertyBlock {
    QString name;
    QString classId; // the GUID written after the name, with its braces, or ""
    QList<DesignerProperty> properties;
    std::vector<PropertyBlock> blocks;
    int line = 0;

    const DesignerProperty* Find(const QString& propertyName) const; // case-blind
};

// A Begin ... End block: the form itself, a control, or a menu entry.
struct DesignerObject {
    QString type; // "VB.CommandButton", "MSComctlLib.TreeView", "{C62A69F0-...}", or "" (class header)
    QString name;
    QList<DesignerProperty> properties;
    std::vector<PropertyBlock> blocks;
    std::vector<DesignerObject> children;
    int line = 0;

    // The type split at its first ".": "MSComctlLib" and "TreeView"; a type
    // without "." is all library and no class.
    QString Library() const;
    QString ClassName() const;
    const DesignerProperty* Find(const QString& propertyName) const; // case-blind
    const PropertyBlock* FindBlock(const QString& blockName) const; // case-blind
};

// An "Object = " line of the header: a control library the form uses.
struct ObjectLibrary {
    QString libraryId; // "{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}", or "" for a project of the group
    QString version; // "2.0"
    QString locale; // "0"
    QString fileName; // "MSCOMCTL.OCX" or the project "Gauge.vbp", never opened
    int line = 0;
};

struct DesignerProblem {
    int line = 0;
    QString message;
};

struct DesignerDocument {
    QString versionLine; // the first line as written, "VERSION 5.00"
    QList<ObjectLibrary> libraries;
    std::optional<DesignerObject> top; // the first top-level block
    QList<DesignerProblem> problems;

    bool HasFormVersion() const; // "VERSION 5.00" or "VERSION 4.00", exactly
};

// Reads the designer text. Lines may end in CR LF, LF or CR; blocks may be
// indented in any way. The text after the top block's End (Attribute lines) is
// not part of the designer and is left alone.
DesignerDocument ParseDesignerText(const QString& text);

// The value part of a property line, after the "=".
DesignerValue ParseDesignerValue(const QString& raw);

// Blocks nested deeper than this are skipped and reported, so that a damaged
// text cannot exhaust the stack of whoever walks the tree.
inline constexpr int MaximumDesignerDepth = 64;

} // namespace vx::viewer::designer
