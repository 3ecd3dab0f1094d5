/*
 * Keeps one program-wide pointer to the installed dialog script and answers from it before turning
 * to the real printers.
 */
#include "components/DialogScript.h"

#include "platform/basic/Error.h"

#include <QPrinterInfo>

namespace vx::components {
namespace {

// Not owned: the script must outlive its installation. ScopedDialogScript holds the script itself
// and puts the previous pointer back, so scopes can nest.
const DialogScript* g_script = nullptr;

} // namespace

const DialogScript* SetDialogScript(const DialogScript* script)
{
    return std::exchange(g_script, script);
}

const DialogScript* CurrentDialogScript()
{
    return g_script;
}

PrinterList AvailablePrinters()
{
    if (g_script && g_script->printers)
        return *g_script->printers;
    PrinterList list;
    list.names = QPrinterInfo::availablePrinterNames();
    list.defaultName = QPrinterInfo::defaultPrinterName();
    return list;
}

// Does nothing while no script is installed, so the real dialog may go ahead.
void RefuseUnscriptedDialog(const char* kind)
{
    if (g_script)
        throw Error(ErrorNumber::InvalidProcedureCall,
            QStringLiteral("A %1 dialog would have been shown, but the script has no answer for it")
                .arg(QLatin1String(kind)));
}

} // namespace vx::components
