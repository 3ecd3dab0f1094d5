/*
 * Thin wrappers over the host's project and code module interfaces, most of which pass the result
 * code to com::Check with the name of the member called. LineCount, Line and DeleteLine are the
 * steps from which TrimAddedCode is built.
 */
#include "addin/HostModules.h"

#include "addin/BrowserStore.h"
#include "platform/basic/Error.h"
#include "platform/com/Result.h"

namespace vx::addin {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

com::ComPtr<vbe::IVBProject> ActiveProject(vbe::IVBE& host)
{
    com::ComPtr<vbe::IVBProject> project;
    com::Check(host.GetActiveVBProject(project.ReceiveTyped()), QStringLiteral("VBE.ActiveVBProject"));
    // The call can succeed and still give no project, so the pointer is tested apart from the
    // result code; whoever gets it back need not test it again.
    if (!project)
        throw Error(91, QStringLiteral("There is no active project to get the items into."));
    return project;
}

std::int32_t LineCount(vbe::ICodeModule& module)
{
    std::int32_t count = 0;
    com::Check(module.GetCountOfLines(&count), QStringLiteral("CodeModule.CountOfLines"));
    return count;
}

QString Line(vbe::ICodeModule& module, std::int32_t line)
{
    QString text;
    com::Check(module.GetLines(line, 1, &text), QStringLiteral("CodeModule.Lines"));
    return text;
}

void DeleteLine(vbe::ICodeModule& module, std::int32_t line)
{
    com::Check(module.DeleteLines(line, 1), QStringLiteral("CodeModule.DeleteLines"));
}

// The result codes are tested here and not handed to com::Check: a failure at either step ends in
// a null window.
com::ComPtr<vbe::IWindow> CodeWindow(vbe::ICodeModule& module)
{
    com::ComPtr<vbe::ICodePane> pane;
    com::ComPtr<vbe::IWindow> window;
    // A module without a pane has no window to hide or close: no failure.
    if (com::Succeeded(module.GetCodePane(pane.ReceiveTyped())) && pane
        && com::Failed(pane->GetWindow(window.ReceiveTyped())))
        window = {};
    return window;
}

// Lines count from 1. The last line is looked up anew for each text, because a deletion moves it:
// "x", "()", "" loses the empty line first, then "()", and ends as "x". Each text is dropped once
// at most.
void TrimAddedCode(vbe::ICodeModule& module)
{
    if (LineCount(module) > 0 && Line(module, 1).isEmpty())
        DeleteLine(module, 1);
    for (const QString& dropped : { QString(), QStringLiteral("()") }) {
        const std::int32_t last = LineCount(module);
        if (last > 0 && Line(module, last) == dropped)
            DeleteLine(module, last);
    }
}

void ShowGetFinished(services::MessagePresenter& boxes)
{
    services::MessageRequest request;
    request.caption = QStringLiteral("Finished");
    request.title = QStringLiteral("Finished getting components from Vorlex");
    request.text = QStringLiteral("The 'Get from Vorlex' operation you initiated has completed.") + kCrLf
        + kCrLf
        + QStringLiteral("You should open the Project Explorer in order to access the imported components.");
    request.imageType = services::ImageTypes::Information;
    request.button2 = QStringLiteral("&OK");
    boxes.ShowMessage(request);
}

// Removing before use keeps a file left behind by an earlier get from being taken for one written
// for this item.
ItemFiles::ItemFiles(QString file, QString companion)
    : m_file(std::move(file))
    , m_companion(std::move(companion))
{
    RemoveItemFile(m_file);
    RemoveItemFile(m_companion);
}

ItemFiles::~ItemFiles()
{
    RemoveItemFile(m_file);
    RemoveItemFile(m_companion);
}

} // namespace vx::addin
