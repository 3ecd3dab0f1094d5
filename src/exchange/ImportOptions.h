// The three import options of section "Imports" and the question that may
// change them before a project or group import. The navigator keeps the
// values it read for its folder creation; the drop reads them without asking.
#pragma once

#include "services/CAppSettings.h"

#include <optional>

namespace vx::exchange {

struct ImportOptions {
    bool alwaysAsk = true; // Imports\AlwaysAsk
    bool createName = true; // Imports\UseProjectName: a folder named after each project
    bool createFolders = true; // Imports\UseFolders: a folder per kind of component

    // Without a project folder but with kind folders, two projects share one
    // "Forms": a new folder then takes a same-named existing one.
    bool ReuseSameNamedFolders() const { return !createName && createFolders; }
};

ImportOptions ReadImportOptions(services::CAppSettings& settings);
void WriteImportOptions(services::CAppSettings& settings, const ImportOptions& options);

// The options dialog: shown with the values in force (the project-folder box
// checked and locked when forceProjectFolder); nothing when cancelled.
class ImportOptionsQuestion {
public:
    virtual ~ImportOptionsQuestion() = default;
    virtual std::optional<ImportOptions> Ask(const ImportOptions& current, bool forceProjectFolder) = 0;
};

// GetImportSettings: reads the options, asks when AlwaysAsk holds (without a
// question nothing is asked), and writes them back. Nothing when the user
// cancelled; the stored options then stay as they were.
std::optional<ImportOptions> GetImportSettings(
    services::CAppSettings& settings, ImportOptionsQuestion* question, bool forceProjectFolder);

} // namespace vx::exchange
