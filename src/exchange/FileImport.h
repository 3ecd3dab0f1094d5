// The import of component and script files chosen in one open dialog: all of
// them into one folder, in one transaction, with the main progress bar moved
// per file. The navigator shows the dialog and hands the chosen paths in.
#pragma once

#include "exchange/ImportTarget.h"
#include "services/AppContext.h"

#include <QString>
#include <QStringList>

namespace vx::exchange {

// The type of a file chosen in the dialog for ext: codeType when its
// extension is ext, else by its extension (so a class chosen through the
// forms dialog's "VB Files" filter is a class, and an unknown file generic).
int TypeOfChosenFile(const QString& path, const QString& ext, int codeType);

class FileImport {
public:
    // How long a single file's import shows the bar full.
    static constexpr int kFullBarMs = 500;

    FileImport(services::AppContext& context, ImportTarget& target);

    // ImportGetFileNames after its dialog. A file that cannot be read is
    // reported and skipped; the others are written. The number written.
    int ImportFiles(const QStringList& files, const QString& ext, int codeType, const QString& folderKey);

private:
    services::AppContext& m_context;
    ImportTarget& m_target;
};

} // namespace vx::exchange
