/*
 * Carries the started engine's objects to the dialogs and does the browser work they share.
 * ContextOf collects the objects, MakeDatabaseBrowser builds a browser from them, and
 * OpenDatabases and RunVorlex act on that browser when a button is pressed. The context holds
 * plain references and pointers, so the engine's objects must outlive the dialogs using it.
 */
#include "linkcore/ui/WizardContext.h"

#include "addin/OpenList.h"
#include "addin/TreeKeys.h"
#include "addin/ui/WizardParts.h"
#include "addin/ui/ctlVXBrowser.h"
#include "linkcore/CFileOpenSaveDialog.h"
#include "linkcore/Engine.h"
#include "linkcore/Explorer.h"
#include "platform/basic/Error.h"

namespace vx::link::ui {

WizardContext ContextOf(Engine& engine)
{
    // Both are dereferenced below, so an engine lacking either is turned away first with error 91.
    if (!engine.App || !engine.VBInstance)
        throw Error(91, QStringLiteral("The add-in has not been started."));
    WizardContext context { *engine.App, *engine.VBInstance.Get(), engine.LibraryFolder };
    context.folderImageKey = engine.FolderImageKey;
    context.folderExpandedImageKey = engine.FolderExpandedImageKey;
    context.help = engine.App->HtmlHelp;
    context.workspaces = &engine;
    return context;
}

addin::ui::ctlVXBrowser* MakeDatabaseBrowser(WizardContext& context, addin::AddinKind kind, QWidget* parent)
{
    auto* browser
        = new addin::ui::ctlVXBrowser(context.app, context.libraryFolder, context.workspaces, parent);
    browser->setObjectName(QStringLiteral("ctlVXBrowser1"));
    browser->Databases().Kind = kind;
    browser->Databases().FolderImageKey = context.folderImageKey;
    browser->Databases().FolderExpandedImageKey = context.folderExpandedImageKey;
    return browser;
}

void OpenDatabases(WizardContext& context, QWidget& owner, addin::ui::ctlVXBrowser& browser, bool noVxLib)
{
    const QStringList files = AskDatabaseFiles(&owner, context.libraryFolder);
    if (files.isEmpty())
        return;
    addin::ui::LetMessagesRun();
    for (const QString& file : files)
        browser.OpenVXDatabase(file, noVxLib);
}

bool RunVorlex(WizardContext& context, addin::ui::ctlVXBrowser& browser, const QString& location)
{
    // Stays false when the guarded step throws before StartExplorer returns, so a failure reads as
    // not started.
    bool started = false;
    services::Guarded(&context.app.ErrorReport, location, [&] {
        started = StartExplorer(context.app, context.libraryFolder, location, [&] {
            // The browser numbers its databases its own way (it may hide the
            // library); the explorer knows them by the shared list's names.
            const QString key = browser.CurrentKey();
            // The index in the key is the browser's own, so it is turned into a path, from which
            // SharedListKey makes the key that is saved.
            const QString path = browser.Databases().SlotPath(addin::GetIndex(key));
            context.app.AppSettings.SaveSetting(QStringLiteral("History"), QStringLiteral("LastKey"),
                Variant(addin::SharedListKey(context.app.AppSettings, key, path)));
        });
    });
    return started;
}

} // namespace vx::link::ui
