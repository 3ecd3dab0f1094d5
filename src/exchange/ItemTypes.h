// The item types that files become, by extension, and what goes with each:
// the tree's image key, the designer companion's extension, and which files a
// dropped folder contributes. One table; every import, export and drop asks it.
#pragma once

#include "store/CodeType.h"

#include <QString>
#include <QStringView>

namespace vx::exchange {

namespace CodeType = store::CodeType;

// Forms, modules, classes and the four designer kinds: the Visual Basic
// components, which carry a header and a routine list.
constexpr bool IsComponentType(int type)
{
    return type >= CodeType::Form && type <= CodeType::PropertyPage;
}

// The types whose designer text names a binary companion file.
constexpr bool HasCompanion(int type)
{
    return type == CodeType::Form || (type >= CodeType::UserControl && type <= CodeType::PropertyPage);
}

// By extension, without regard to case; anything unknown is generic code.
// "document" is unknown too: a document's text is its notes, which a file
// import does not fill.
int GetTypeFromExtension(QStringView extension);

// The tree's image key of a type; "" for a type outside the table.
QString GetExtension(int type);

// "frx", "ctx", "dox", "dsx", "pgx"; "" for a type without a companion.
QString CompanionExtension(int type);

// The files that a folder dropped from the desktop contributes: the
// components, ASP pages and scripts, but not VBScript or web pages, which
// count only when dropped by themselves.
bool IsValidExtension(QStringView extension);

// The text after the last "." of a file's name (not of its folders); the
// whole name when it has none.
QString ExtensionOf(QStringView path);

// The item name a file gives: its name up to the first "." (a.b.bas gives a).
QString ItemNameOf(QStringView path);

} // namespace vx::exchange
