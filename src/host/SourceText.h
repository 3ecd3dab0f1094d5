// Component and project files as the host reads and writes them: code page 1252, either line
// end on the way in, CR LF on the way out. A component file is its header (version, designer
// blocks, the first block of Attribute lines), its code, and the Attribute lines standing
// further down, which the code window hides but a save keeps in place.
#pragma once

#include "platform/vbe/Projects.h"

#include <QStringList>
#include <vector>

namespace vx::host {

// The whole file; Error 53 when it does not exist, Error 75 when it cannot be read.
QByteArray ReadWholeFile(const QString& path);
// Writes the file anew; Error 75 when it cannot.
void WriteWholeFile(const QString& path, const QByteArray& bytes);

// Lines of a text read with CR LF or LF ends; a final line end makes no empty last line.
QStringList SplitLines(const QString& text);
// Each line followed by CR LF, in code page 1252.
QByteArray JoinLines(const QStringList& lines);

struct HiddenLine {
    int after; // visible code lines before it
    QString text;
};

struct ComponentText {
    QStringList header;
    QStringList code;
    std::vector<HiddenLine> hidden;
};

ComponentText SplitComponentText(const QStringList& lines);
QStringList JoinComponentText(const ComponentText& text);

// The value of Attribute VB_Name in the header; "" when there is none.
QString NameFromHeader(const QStringList& header);
// Sets Attribute VB_Name and the name on the top Begin line.
void RenameInHeader(QStringList& header, const QString& name);

struct DesignerControl {
    QString progId;
    QString name;
};

// Every Begin block below the top one, in file order. Error 75 when the blocks do not close.
std::vector<DesignerControl> DesignerControls(const QStringList& header);
// The class on the top Begin line ("VB.Form", "{C62A69F0-...}"); "" when there is none.
QString TopClass(const QStringList& header);

// The companion file the designer text names ("x.frx" of "x.frx":0000 or $"x.frx":0000), as
// written; "" when it names none.
QString CompanionReference(const QStringList& header);
// Every reference to the companion named old is made to name leaf.
void RenameCompanion(QStringList& header, const QString& oldName, const QString& leaf);

// The kind a file holds, by its extension (any case) and, for forms, its top class; vba says
// that forms are UserForms. Error 5 for an extension that is no component's.
vbe::ComponentType TypeOfFile(const QString& path, const QStringList& header, bool vba);
// ".bas", ".cls", ".frm", ...; "" for kinds without a file of their own.
QString ExtensionOf(vbe::ComponentType type);
// ".frx", ".ctx", ...; "" for kinds without a companion.
QString CompanionExtensionOf(vbe::ComponentType type);
bool HasDesigner(vbe::ComponentType type);

// A name the host accepts for a component: a letter, then letters, digits and "_", at most 40.
bool IsValidName(const QString& name);

} // namespace vx::host
