// The topics that the explorer and the add-ins ask their help files for, as the programs name
// them: one table, read by the code that opens help and by the test that checks the compiled
// files. Topic names keep the separator each program uses ("/" in the explorer, "\" in the
// add-ins); the help layer takes either, in any letter case.
#pragma once

#include <array>

namespace vx::content {

// Vorlex.chm, beside the explorer and beside each add-in.
namespace topic {
inline constexpr const char* MainWindow = "htm/UsersGuideVXEMainWindow.htm";
inline constexpr const char* NavigationContents = "htm/UsersGuideVXENavigationContents.htm";
inline constexpr const char* NavigationIndex = "htm/UsersGuideVXENavigationIndex.htm";
inline constexpr const char* NavigationSearch = "htm/UsersGuideVXENavigationSearch.htm";
inline constexpr const char* NavigationFavorites = "htm/UsersGuideVXENavigationFavorites.htm";
// The doubled extension is the name the explorer asks for; the page carries it too.
inline constexpr const char* InformationDatabase = "htm/UsersGuideVXEInformationDatabase.htm.htm";
inline constexpr const char* InformationFolder = "htm/UsersGuideVXEInformationFolder.htm";
inline constexpr const char* InformationCode = "htm/UsersGuideVXEInformationCode.htm";
inline constexpr const char* InformationDocumentContents = "htm/UsersGuideVXEInformationDocumentContents.htm";
inline constexpr const char* InformationPreview = "htm/UsersGuideVXEInformationPreview.htm";
inline constexpr const char* InformationExample = "htm/UsersGuideVXEInformationExample.htm";
inline constexpr const char* InformationUserNotes = "htm/UsersGuideVXEInformationUserNotes.htm";
inline constexpr const char* InformationAttachments = "htm/UsersGuideVXEInformationAttachments.htm";
inline constexpr const char* SwitchViewStyle = "htm/HowToSwitchViewStyle.htm";
inline constexpr const char* ComponentDependencies = "htm/HowHandlesComponentDependencies.htm";
inline constexpr const char* CreateNewItem = "htm/UsersGuideVXEDialogsCreateNewItem.htm";
inline constexpr const char* ProjectImport = "htm/UsersGuideVXEDialogsProjectImport.htm";
inline constexpr const char* ExportMultipleItems = "htm/UsersGuideVXEDialogsExportMultipleItems.htm";
inline constexpr const char* Print = "htm/UsersGuideVXEDialogsPrint.htm";
inline constexpr const char* CompactDatabases = "htm/UsersGuideVXEDialogsCompactDatabases.htm";
inline constexpr const char* EmergencyRepair = "htm/UsersGuideVXEDialogsEmergencyRepair.htm";
inline constexpr const char* DatabaseImport = "htm/UsersGuideVXEDialogsDatabaseImport.htm";
inline constexpr const char* LibraryUpdate = "htm/UsersGuideVXEDialogsVXLibUpdate.htm";
inline constexpr const char* Options = "htm/UsersGuideVXEDialogsOptions.htm";
inline constexpr const char* TechnicalSupport = "htm/ContactInfoTechnicalSupport.htm";
inline constexpr const char* AddIns = "htm\\UsersGuideVXA.htm";
inline constexpr const char* AddInStore = "htm\\UsersGuideVXADialogsStore.htm";
inline constexpr const char* AddInGet = "htm\\UsersGuideVXADialogsGet.htm";
inline constexpr const char* AddInSelectDatabases = "htm\\UsersGuideVXADialogsSelectDatabases.htm";
} // namespace topic

inline constexpr std::array VorlexTopics = {
    topic::MainWindow,
    topic::NavigationContents,
    topic::NavigationIndex,
    topic::NavigationSearch,
    topic::NavigationFavorites,
    topic::InformationDatabase,
    topic::InformationFolder,
    topic::InformationCode,
    topic::InformationDocumentContents,
    topic::InformationPreview,
    topic::InformationExample,
    topic::InformationUserNotes,
    topic::InformationAttachments,
    topic::SwitchViewStyle,
    topic::ComponentDependencies,
    topic::CreateNewItem,
    topic::ProjectImport,
    topic::ExportMultipleItems,
    topic::Print,
    topic::CompactDatabases,
    topic::EmergencyRepair,
    topic::DatabaseImport,
    topic::LibraryUpdate,
    topic::Options,
    topic::TechnicalSupport,
    topic::AddIns,
    topic::AddInStore,
    topic::AddInGet,
    topic::AddInSelectDatabases,
};

// Tutor.chm, beside each add-in: the tour starts here and its pages lead on from one another.
namespace topic {
inline constexpr const char* TutorStart = "htm\\vorlex_tour_1.htm";
} // namespace topic

inline constexpr std::array TutorTopics = { topic::TutorStart };

// The viewer's local pages, relative to the program folder.
namespace page {
inline constexpr const char* Loading = "Web/Loading.htm";
inline constexpr const char* NewWindow = "Web/NewWindow.htm";
inline constexpr const char* Stopped = "Web/Stopped.htm";
} // namespace page

inline constexpr std::array WebPages = { page::Loading, page::NewWindow, page::Stopped };

} // namespace vx::content
