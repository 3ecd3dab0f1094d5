/*
 * Carries out the two buttons shared by the wizard and the dialog: one passes chosen database
 * files to the browser, the other hands the current selection to the explorer through the settings
 * and starts it.
 */
#include "VxVbLink/wizards/ui/WizardParts.h"

#include "addin/ui/ctlVXBrowser.h"
#include "linkcore/CFileOpenSaveDialog.h"
#include "linkcore/Engine.h"
#include "linkcore/Explorer.h"
#include "services/ErrorSink.h"

#include <QFileInfo>

namespace vx::vblink::ui {

void OpenDatabases(WizardContext& context, QWidget& owner, addin::ui::ctlVXBrowser& browser, bool noVxLib)
{
    const QStringList files = link::AskDatabaseFiles(&owner, context.libraryFolder);
    // A cancelled dialog gives no files, and the browser is left as it was.
    if (files.isEmpty())
        return;
    LetMessagesRun();
    for (const QString& file : files)
        browser.OpenVXDatabase(file, noVxLib);
}

void RunVorlex(WizardContext& context, addin::ui::ctlVXBrowser& browser, const QString& location)
{
    if (!context.engine)
        return;
    link::Engine& engine = *context.engine;
    engine.Guarded(location, [&] {
        const QString appPath = context.app.AppSettings
                                    .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"),
                                        Variant(engine.LibraryFolder))
                                    .SafeString();
        const QFileInfo program(link::ExplorerProgram(appPath));
        // The key is saved before the start so that the explorer can read it on launch.
        // StartExplorer is called whether or not the program was found.
        if (program.isFile() && program.isExecutable())
            context.app.AppSettings.SaveSetting(
                QStringLiteral("History"), QStringLiteral("LastKey"), Variant(browser.CurrentKey()));
        link::StartExplorer(engine, location);
    });
}

} // namespace vx::vblink::ui
