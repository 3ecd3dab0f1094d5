// Writes the help project of the library's documentation from the library's own comments: a
// page for the library, one for each folder, each item and each public routine, under the topic
// names the viewer asks for ("Index.htm", "Folder/Index.htm", "Folder/Item.htm",
// "Folder/Item_Routine.htm"), linked to each other, with contents and index. The comment block
// just above a public declaration is its documentation; a public routine without one is an
// error, so the library and its documentation cannot drift apart.
#pragma once

#include "ShippedData.h"

#include <QString>

namespace vx::tools {

// Writes LibDoc.hhp, .hhc, .hhk and the pages into folder (which is emptied first).
void WriteLibDocProject(const WrittenLibrary& library, const QString& folder);

// The comment block above the first public declaration of name in code, each line without
// its apostrophe; empty when there is no such declaration or no comment.
QStringList DocumentationOf(const QString& code, const QString& name);

} // namespace vx::tools
