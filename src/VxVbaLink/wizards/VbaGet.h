// Getting the ticked items of the VBA database tree into the editor's active
// project: modules and classes as new components filled with their code,
// UserForms and designers imported from files written for them. Items go in
// the tree's order, with no wrapper and no rewriting: a VBA project takes
// them as they were stored. The get dialog makes one for its Finish.
//
// The files go to a folder of this get's own under the temporary folder,
// readable by the user only and removed at the end, named by the last path
// part of the row's names only: a row cannot make the get write or delete
// anywhere else.
#pragma once

#include "addin/BrowserGet.h"
#include "platform/com/Unknown.h"
#include "platform/vbe/Vbe.h"
#include "services/Progress.h"

#include <QString>
#include <memory>

namespace vx::dao {
class Recordset;
}

namespace vx::addin {
class BrowserDatabases;
}

namespace vx::vbalink {

class VbaGet {
public:
    VbaGet(addin::BrowserDatabases& browser, vbe::IVBE& host);
    ~VbaGet();
    VbaGet(const VbaGet&) = delete;
    VbaGet& operator=(const VbaGet&) = delete;

    services::mGlobals::ProgressBar* pbrX = nullptr;

    // Every ticked item; ends with the get-finished box.
    void InsertComponents();
    // One item; its code for a module or class, else "".
    QString GetCode(const QString& nodeKey);

private:
    com::ComPtr<vbe::IVBProject> ActiveProject();
    QString GetModule(const QString& name, int type, const QString& code);
    void GetFromFile(const QString& nodeText, int type, dao::Recordset& row);
    void Show(const QString& caption, const QString& title, const QString& text, const QString& button);

    addin::BrowserDatabases& m_browser;
    vbe::IVBE& m_host;
    addin::GetFilesFolder m_files;
};

} // namespace vx::vbalink
