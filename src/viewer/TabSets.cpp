/*
 * Chooses the captions of the tabs from the kind of node shown, the item type and the library
 * view, and maps a caption back to the pane it opens or to its place in the set. All of it is free
 * of state: the caption texts themselves link TabSetFor, TabIndexOf and PaneStateOfCaption, so
 * they must all use the constants in Captions.
 */
#include "viewer/TabSets.h"

#include "store/CodeDatabaseFile.h"

#include <algorithm>

namespace vx::viewer {
namespace {

TabSet Make(std::initializer_list<QString> captions, bool hasDesigner = false)
{
    TabSet set;
    // The copy does not check the length, so a list may hold at most TabPlaces captions; the
    // longest one below has five. Places not copied to keep their empty caption.
    std::copy(captions.begin(), captions.end(), set.captions.begin());
    set.hasDesigner = hasDesigner;
    return set;
}

bool IsOneOf(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

bool IsDesignerType(int itemType)
{
    using namespace store::CodeType;
    return IsOneOf(itemType, { Form, UserControl, UserDocument, Designer, PropertyPage });
}

std::optional<TabSet> TabSetFor(NavStyle style, int itemType, bool libraryView)
{
    using namespace Captions;
    switch (style) {
    case NavStyle::None:
        return Make({ NoSelection });
    case NavStyle::Database:
        return libraryView ? Make({ Database, Documentation, UserNotes }) : Make({ Database, UserNotes });
    case NavStyle::Folder:
        return libraryView ? Make({ Folder, Documentation, UserNotes }) : Make({ Folder, UserNotes });
    case NavStyle::CodeItem:
        break;
    }
    // From here on the node is a code item. Designer types and web pages show the same tabs in
    // either view; libraryView matters only for the plain code types below.
    if (IsDesignerType(itemType))
        return Make({ Code, Preview, UserNotes, Example, Attachments }, true);
    using namespace store::CodeType;
    if (itemType == WebPage)
        return Make({ Code, Preview, UserNotes, Example, Attachments });
    if (IsOneOf(itemType, { Generic, Module, ClassModule, AspPage, JScript, VBScript }))
        return libraryView ? Make({ Code, Documentation, UserNotes, Example, Attachments })
                           : Make({ Code, UserNotes, Example, Attachments });
    if (itemType == store::CodeType::Document)
        return Make({ Contents, Attachments });
    return std::nullopt;
}

PaneState PaneStateOfCaption(const QString& caption, int itemType)
{
    using namespace Captions;
    if (caption == Database)
        return PaneState::DatabaseInfo;
    if (caption == Folder)
        return PaneState::FolderInfo;
    if (caption == Code)
        return PaneState::Code;
    // The only caption whose pane depends on itemType.
    if (caption == Preview)
        return itemType == store::CodeType::WebPage ? PaneState::WebPreview : PaneState::Preview;
    if (caption == UserNotes || caption == Contents)
        return PaneState::Notes;
    if (caption == Example)
        return PaneState::Example;
    if (caption == Attachments)
        return PaneState::Attachments;
    if (caption == Documentation)
        return PaneState::Documentation;
    return PaneState::None;
}

int TabIndexOf(const TabSet& set, const QString& caption)
{
    // Hidden places hold "", so an empty caption must not be compared: in the set Folder, User
    // Notes, the caption "User Notes" gives 2, while "" gives 0 and not 3.
    for (int i = 0; i < TabPlaces; ++i)
        if (!caption.isEmpty() && set.captions[static_cast<std::size_t>(i)] == caption)
            return i + 1;
    return 0;
}

} // namespace vx::viewer
