/*
 * Holds the fixed tables for adding an item and the lookups over them. A chooser entry's keyword
 * is the link: ActionOf turns it into an action, and NewEmptyItemFor or FileImportFor gives the
 * row with the details. A keyword added to the chooser therefore needs a row in one of those two
 * tables or a branch in ActionOf, or choosing it does nothing. The tables are local statics, built
 * on first use and shared afterwards, while the lookups hand out copies.
 */
#include "exchange/NewItemChoices.h"

#include "exchange/ItemTypes.h"
#include "platform/basic/Error.h"
#include "platform/basic/Text.h"

namespace vx::exchange {

// The list counts from 0 but the entries' tabs from 1, so the caption of tab 3, "Create Empty
// Item", is at index 2.
const QStringList& ChooserTabCaptions()
{
    static const QStringList captions = { QStringLiteral("Import Visual Basic Item"),
        QStringLiteral("Import Web Scripting Item"), QStringLiteral("Create Empty Item") };
    return captions;
}

// Entries are grouped by tab, and their order within a tab matters for display. The four strings
// of a row are text, list key, icon and keyword; since they share one type, a swapped pair still
// compiles. Icons may repeat: "Class Module" and "Empty Class" both use Class, but their keywords
// cls and EmptyClass lead to a file import and to a new empty item.
const QList<ChooserEntry>& ChooserEntries()
{
    static const QList<ChooserEntry> entries = {
        { 1, QStringLiteral("Project Group"), QStringLiteral("Project Group"), QStringLiteral("Group"),
            QStringLiteral("Group") },
        { 1, QStringLiteral("Project"), QStringLiteral("Project"), QStringLiteral("Project"),
            QStringLiteral("AllVB") },
        { 1, QStringLiteral("Class Module"), QStringLiteral("Class"), QStringLiteral("Class"),
            QStringLiteral("cls") },
        { 1, QStringLiteral("Module"), QStringLiteral("Module"), QStringLiteral("Module"),
            QStringLiteral("bas") },
        { 1, QStringLiteral("Form"), QStringLiteral("Form"), QStringLiteral("Form"), QStringLiteral("frm") },
        { 1, QStringLiteral("User Control"), QStringLiteral("UC"), QStringLiteral("UC"),
            QStringLiteral("ctl") },
        { 1, QStringLiteral("User Document"), QStringLiteral("UD"), QStringLiteral("UD"),
            QStringLiteral("dob") },
        { 1, QStringLiteral("Other ActiveX Designer"), QStringLiteral("AXD"), QStringLiteral("AXD"),
            QStringLiteral("dsr") },
        { 1, QStringLiteral("Property Page"), QStringLiteral("Pag"), QStringLiteral("Pag"),
            QStringLiteral("pag") },
        { 2, QStringLiteral("Active Server Page"), QStringLiteral("ActiveServerPage"), QStringLiteral("ASP"),
            QStringLiteral("asp") },
        { 2, QStringLiteral("Java Script"), QStringLiteral("JavaScript"), QStringLiteral("JS"),
            QStringLiteral("js") },
        { 2, QStringLiteral("VB Script"), QStringLiteral("VBScript"), QStringLiteral("VBS"),
            QStringLiteral("vbs") },
        { 2, QStringLiteral("Web Page"), QStringLiteral("HTML"), QStringLiteral("WebPage"),
            QStringLiteral("htm") },
        { 3, QStringLiteral("Document"), QStringLiteral("Document"), QStringLiteral("Document"),
            QStringLiteral("Document") },
        { 3, QStringLiteral("Empty Module"), QStringLiteral("EmptyModule"), QStringLiteral("Module"),
            QStringLiteral("EmptyModule") },
        { 3, QStringLiteral("Empty Class"), QStringLiteral("EmptyClass"), QStringLiteral("Class"),
            QStringLiteral("EmptyClass") },
        { 3, QStringLiteral("Empty Code (Generic)"), QStringLiteral("Generic"), QStringLiteral("Generic"),
            QStringLiteral("Generic") },
        { 3, QStringLiteral("Empty ASP"), QStringLiteral("EmptyASP"), QStringLiteral("ASP"),
            QStringLiteral("EmptyASP") },
        { 3, QStringLiteral("Empty JS"), QStringLiteral("EmptyJS"), QStringLiteral("JS"),
            QStringLiteral("EmptyJS") },
        { 3, QStringLiteral("Empty VBScript"), QStringLiteral("EmptyVBS"), QStringLiteral("VBS"),
            QStringLiteral("EmptyVBS") },
        { 3, QStringLiteral("Empty Web Page"), QStringLiteral("EmptyHTML"), QStringLiteral("WebPage"),
            QStringLiteral("EmptyHTML") },
    };
    return entries;
}

int NewTabOf(const Variant& stored)
{
    int tab = 1;
    try {
        // An empty or null value keeps the default of 1 and is not converted at all.
        if (!stored.IsEmpty() && !stored.IsNull())
            tab = stored.ToInteger();
    } catch (const Error&) {
        // A value that cannot be converted, and so raises Error, counts as no choice; an exception
        // of another kind would pass through.
        tab = 1;
    }
    // A successful conversion does not bound the number: 3 stays 3, while 0 and 4 both become 1.
    return tab >= 1 && tab <= 3 ? tab : 1;
}

namespace {

// One row for each entry of tab 3, matched by keyword, with the name and type the new item starts
// with. An entry of that tab without a row here would make ActionOf answer None.
const QList<NewEmptyItem>& NewEmptyItems()
{
    static const QList<NewEmptyItem> items = {
        { QStringLiteral("Document"), QStringLiteral("New Document"), CodeType::Document },
        { QStringLiteral("EmptyModule"), QStringLiteral("New Module"), CodeType::Module },
        { QStringLiteral("EmptyClass"), QStringLiteral("New Class"), CodeType::ClassModule },
        { QStringLiteral("Generic"), QStringLiteral("New Code"), CodeType::Generic },
        { QStringLiteral("EmptyASP"), QStringLiteral("New ASP"), CodeType::AspPage },
        { QStringLiteral("EmptyJS"), QStringLiteral("New JS"), CodeType::JScript },
        { QStringLiteral("EmptyVBS"), QStringLiteral("New VBScript"), CodeType::VBScript },
        { QStringLiteral("EmptyHTML"), QStringLiteral("New HTML"), CodeType::WebPage },
    };
    return items;
}

// Covers the entries of tabs 1 and 2 except Group and AllVB, which ActionOf handles by name.
// Keyword and extension are equal in every row but serve different ends: the keyword is what
// FileImportFor matches, the extension is what Filter builds its pattern from. There is no html
// row, because Filter adds that pattern to the htm one.
const QList<FileImportRow>& FileImportRows()
{
    static const QList<FileImportRow> rows = {
        { QStringLiteral("cls"), QStringLiteral("cls"), QStringLiteral("Import Visual Basic Class Modules"),
            QStringLiteral("Visual Basic Class Modules"), CodeType::ClassModule },
        { QStringLiteral("bas"), QStringLiteral("bas"), QStringLiteral("Import Visual Basic Modules"),
            QStringLiteral("Visual Basic Modules"), CodeType::Module },
        { QStringLiteral("frm"), QStringLiteral("frm"), QStringLiteral("Import Visual Basic Forms"),
            QStringLiteral("Visual Basic Forms"), CodeType::Form },
        { QStringLiteral("ctl"), QStringLiteral("ctl"), QStringLiteral("Import Visual Basic User Controls"),
            QStringLiteral("Visual Basic User Controls"), CodeType::UserControl },
        { QStringLiteral("dob"), QStringLiteral("dob"), QStringLiteral("Import Visual Basic User Documents"),
            QStringLiteral("Visual Basic User Documents"), CodeType::UserDocument },
        { QStringLiteral("dsr"), QStringLiteral("dsr"),
            QStringLiteral("Import Visual Basic ActiveX Designers"),
            QStringLiteral("Visual Basic ActiveX Designers"), CodeType::Designer },
        { QStringLiteral("pag"), QStringLiteral("pag"), QStringLiteral("Import Visual Basic Property Pages"),
            QStringLiteral("Visual Basic Property Pages"), CodeType::PropertyPage },
        // The title keeps the blank at its end that users have always seen.
        { QStringLiteral("asp"), QStringLiteral("asp"), QStringLiteral("Import Active Server Pages "),
            QStringLiteral("Active Server Pages Files"), CodeType::AspPage },
        { QStringLiteral("js"), QStringLiteral("js"), QStringLiteral("Import Java Script"),
            QStringLiteral("Java Script Files"), CodeType::JScript },
        { QStringLiteral("vbs"), QStringLiteral("vbs"), QStringLiteral("Import Visual Basic Script"),
            QStringLiteral("Visual Basic Script Files"), CodeType::VBScript },
        { QStringLiteral("htm"), QStringLiteral("htm"), QStringLiteral("Import Web Page"),
            QStringLiteral("Web Page Files"), CodeType::WebPage },
    };
    return rows;
}

} // namespace

// Builds pairs of label and patterns separated by "|", with ";" between the patterns of a pair.
// The htm row gives "Web Page Files (*.htm)|*.htm;*.html" and then the VB Files pair, which is the
// same for every row, web types included.
QString FileImportRow::Filter() const
{
    // Windows lets "*.htm" match ".html" names too; here the longer pattern
    // must be named.
    const QString patterns = QStringLiteral("*.") + extension
        + (extension.compare(u"htm", Qt::CaseInsensitive) == 0 ? QStringLiteral(";*.html") : QString());
    // The label is built from the extension alone, so "*.html" is matched but not shown in it.
    return filterName + QStringLiteral(" (*.") + extension + QStringLiteral(")|") + patterns
        + QStringLiteral("|VB Files (*.cls, *.bas, *.frm, *.ctl, *.dob, *.dsr, "
                         "*.pag)|*.cls;*.bas;*.frm;*.ctl;*.dob;*.dsr;*.pag");
}

// Sorts a keyword by asking the fixed names first and then the two tables: emptyjs gives
// NewEmptyItem, js gives ImportFiles, and html, which no table holds, gives None.
NewItemAction ActionOf(const QString& keyword)
{
    if (keyword.isEmpty())
        return NewItemAction::None;
    // Group and AllVB stand in neither table, so they have to be recognised by name here.
    if (EqualText(keyword, u"Group"))
        return NewItemAction::ImportGroup;
    if (EqualText(keyword, u"AllVB"))
        return NewItemAction::ImportProject;
    // Only the presence of a row is tested, and the row itself is not passed on; whoever needs its
    // name or type looks it up again with the same keyword. The two tables have no keyword in
    // common; one added to both would always count as a new empty item, since that table is asked
    // first.
    if (NewEmptyItemFor(keyword))
        return NewItemAction::NewEmptyItem;
    if (FileImportFor(keyword))
        return NewItemAction::ImportFiles;
    return NewItemAction::None;
}

// Gives a copy of the first matching row, so a caller can change it without touching the shared
// table. No match gives nullopt, which must be tested before the row is read.
std::optional<NewEmptyItem> NewEmptyItemFor(const QString& keyword)
{
    for (const NewEmptyItem& item : NewEmptyItems()) {
        if (EqualText(item.keyword, keyword))
            return item;
    }
    return std::nullopt;
}

// Works like NewEmptyItemFor, on the import rows. It matches the keyword and not a file's
// extension, so "html" finds nothing although the htm row's filter accepts such files.
std::optional<FileImportRow> FileImportFor(const QString& keyword)
{
    for (const FileImportRow& row : FileImportRows()) {
        if (EqualText(row.keyword, keyword))
            return row;
    }
    return std::nullopt;
}

} // namespace vx::exchange
