// Getting the browser control's ticked items into the host's active project:
// each item as a new module or class, or imported from a file written for it,
// lightest dependency weight first, inside an "#If False Then" wrapper that is
// taken off once every item is in, so that a component is not compiled
// against items still to come. The control makes one for each get.
//
// The files of a get go to a folder of its own under the temporary folder,
// made private and removed at the end, named by the last path part of the
// row's names only: a row cannot make the get write or delete elsewhere.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/vbe/Vbe.h"
#include "services/Progress.h"
#include "store/StoreHost.h"

#include <QString>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace vx::dao {
class Recordset;
}

namespace vx::addin {

class BrowserDatabases;

// A folder of one get's own under the temporary folder, readable by the user
// only, made when first asked for and removed with the object. Both add-ins'
// gets write their item files there and nowhere else.
class GetFilesFolder {
public:
    GetFilesFolder();
    ~GetFilesFolder();
    GetFilesFolder(const GetFilesFolder&) = delete;
    GetFilesFolder& operator=(const GetFilesFolder&) = delete;

    // The folder with a closing "/"; Error 75 when it cannot be made.
    QString Path();
    // "" until Path() has made it.
    QString PathIfMade() const;
    // Removes the folder with its files; the next Path() makes a new one.
    void Remove();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Writes an item's text to file in Windows-1252 (Error 75 when that fails)
// and, unless companion is "", the row's Designer companion to that path.
void WriteItemFiles(BrowserDatabases& browser, dao::Recordset& row, const QString& file, const QString& text,
    const QString& companion);

class BrowserGet {
public:
    BrowserGet(BrowserDatabases& browser, vbe::IVBE& host);
    ~BrowserGet();
    BrowserGet(const BrowserGet&) = delete;
    BrowserGet& operator=(const BrowserGet&) = delete;

    // The progress bar of the get dialog, when it has one.
    services::mGlobals::ProgressBar* pbrX = nullptr;

    // Every ticked item, in insert order; ends with the get-finished box.
    void InsertComponents();
    // One item into the active project; its module text, "" for file items.
    QString GetCode(const QString& nodeKey);

    // Where this get writes its files; "" until the first file item.
    QString FilesFolder() const;

private:
    com::ComPtr<vbe::IVBProject> ActiveProject();
    QString GetModule(const QString& name, int type, const QString& code, const QString& prefix);
    void GetFromFile(const QString& name, int type, dao::Recordset& row);
    void Unwrap(vbe::IVBComponent& component);
    void Show(
        const QString& caption, const QString& title, const QString& text, int image, const QString& button);
    void Report(const Error& error, const QString& procedure);

    BrowserDatabases& m_browser;
    vbe::IVBE& m_host;
    GetFilesFolder m_files;
    std::vector<com::ComPtr<vbe::IVBComponent>> m_run;
};

} // namespace vx::addin
