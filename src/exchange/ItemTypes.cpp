/*
 * Maps file extensions to item types and types back to strings through one constant table, scanned
 * from the top so that the first matching row answers. A lookup by extension falls back to generic
 * code, one by type to an empty string. The path helpers cut the bare file name, at its last dot
 * for the extension and at its first for the item name.
 */
#include "exchange/ItemTypes.h"

#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <array>

namespace vx::exchange {
namespace {

struct TypeRow {
    const char16_t* extension;
    int type;
    const char16_t* imageKey;
    const char16_t* companion;
};

// WebPage has two rows, so htm and html both lead to it; a lookup by type stops at the htm row.
constexpr std::array<TypeRow, 12> kTypes = { {
    { u"frm", CodeType::Form, u"frm", u"frx" },
    { u"bas", CodeType::Module, u"bas", u"" },
    { u"cls", CodeType::ClassModule, u"cls", u"" },
    { u"ctl", CodeType::UserControl, u"ctl", u"ctx" },
    { u"dob", CodeType::UserDocument, u"dob", u"dox" },
    { u"dsr", CodeType::Designer, u"dsr", u"dsx" },
    { u"pag", CodeType::PropertyPage, u"pag", u"pgx" },
    { u"asp", CodeType::AspPage, u"asp", u"" },
    { u"js", CodeType::JScript, u"js", u"" },
    { u"vbs", CodeType::VBScript, u"vbs", u"" },
    { u"htm", CodeType::WebPage, u"htm", u"" },
    { u"html", CodeType::WebPage, u"htm", u"" },
} };

} // namespace

int GetTypeFromExtension(QStringView extension)
{
    for (const TypeRow& row : kTypes) {
        if (EqualText(extension, row.extension))
            return row.type;
    }
    return CodeType::Generic;
}

QString GetExtension(int type)
{
    // Generic and Document have no table row, so their keys are answered before the scan.
    if (type == CodeType::Generic)
        return QStringLiteral("GenericCode");
    if (type == CodeType::Document)
        return QStringLiteral("Document");
    for (const TypeRow& row : kTypes) {
        if (row.type == type)
            return QString::fromUtf16(row.imageKey);
    }
    return {};
}

QString CompanionExtension(int type)
{
    for (const TypeRow& row : kTypes) {
        if (row.type == type)
            return QString::fromUtf16(row.companion);
    }
    return {};
}

bool IsValidExtension(QStringView extension)
{
    const int type = GetTypeFromExtension(extension);
    // An unknown extension arrives here as Generic and is refused with the other two: frm and js
    // pass, vbs and html do not.
    return type != CodeType::Generic && type != CodeType::VBScript && type != CodeType::WebPage;
}

QString ExtensionOf(QStringView path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name that ends in a dot gives an empty extension.
    return dot < 0 ? name : name.mid(dot + 1);
}

QString ItemNameOf(QStringView path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.indexOf(u'.');
    // A name that starts with its only dot, such as ".bas", gives an empty item name.
    return dot < 0 ? name : name.left(dot);
}

} // namespace vx::exchange
