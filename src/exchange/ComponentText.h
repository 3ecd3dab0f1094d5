// The text of a component file taken apart and put together again: the header
// (version line, designer block and Attribute lines) and the code after it,
// the companion name the designer text quotes, and the rewrite of a private
// control's project name. Pure text functions; the header is cut where the
// store's CGetCode.GetDesignerString cuts it.
#pragma once

#include <QString>
#include <QStringView>

namespace vx::exchange {

struct ComponentParts {
    QString designerString;
    QString code;
};

// The header (CGetCode.GetDesignerString: version line, designer block and
// Attribute lines, found at CR LF) and the code of a file of the given type,
// from its whole text.
// A component (types 1 to 7) has its line ends made CR LF first, whatever it
// came with: git keeps most projects with bare LF, editors leave a CR LF or
// two among them, and the header is found only at CR LF. Other types keep
// their text whole, as code: a web page that mentions "Attribute VB_Name"
// must not lose its start.
ComponentParts SplitComponentText(const QString& text, int type);

// The companion file that a designer text names for the given extension:
// the quoted name before the first ".ext":" (case-blind), as in
// "Form1.frx":0000 or $"Form1.frx":0000. Only its last component is kept,
// so a source file cannot point elsewhere; "" when there is none.
QString CompanionNameIn(const QString& designerString, const QString& companionExtension);

// Every "Begin " + from + "." becomes "Begin " + to + "."; a designer declares
// a control of a private user control of its project that way.
QString RewriteBeginProject(
    const QString& designerString, const QString& from, const QString& to, Qt::CaseSensitivity cs);

} // namespace vx::exchange
