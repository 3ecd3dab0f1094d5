// What both add-ins' gets do with the host's project: find the active
// project, read and cut lines of a code module, tidy the code added to a new
// module, clear the files written for an item, and close with the
// get-finished box. Plain functions over the host's interfaces.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/vbe/Vbe.h"
#include "services/MessageRequest.h"

#include <QString>
#include <cstdint>

namespace vx::addin {

// Error 91 when the host has no active project.
com::ComPtr<vbe::IVBProject> ActiveProject(vbe::IVBE& host);

std::int32_t LineCount(vbe::ICodeModule& module);
QString Line(vbe::ICodeModule& module, std::int32_t line);
void DeleteLine(vbe::ICodeModule& module, std::int32_t line);
// The window of the module's code pane; none when it has no pane.
com::ComPtr<vbe::IWindow> CodeWindow(vbe::ICodeModule& module);

// After the get's text went into a new module: an empty first line goes,
// then an empty last line and a last line "()" (what the host leaves of its
// own first lines).
void TrimAddedCode(vbe::ICodeModule& module);

// The box that ends every get.
void ShowGetFinished(services::MessagePresenter& boxes);

// The files written for one item: removed when made and again when it ends,
// whatever happened between. "" names no file.
class ItemFiles {
public:
    ItemFiles(QString file, QString companion);
    ~ItemFiles();
    ItemFiles(const ItemFiles&) = delete;
    ItemFiles& operator=(const ItemFiles&) = delete;

    const QString& File() const { return m_file; }
    const QString& Companion() const { return m_companion; }

private:
    QString m_file;
    QString m_companion;
};

} // namespace vx::addin
