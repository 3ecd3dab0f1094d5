/*
 * Collects the print settings into a request, gets an answer and spreads it over the properties, a
 * new printer object and the program's printer. The answer comes from the default printer with
 * ReturnDefault, else from a dialog script that handles printing, else from the real Qt dialog. An
 * answer that is not accepted ends Show with false before anything is stored. HDC points to the
 * program's printer at first and to the one in m_chosen after a successful Show; the caller has to
 * keep the program's printer alive as long as this object is used.
 */
#include "components/CPrintDialog.h"

#include "components/Component.h"
#include "components/DialogScript.h"

#include <QPrintDialog>

namespace vx::components {
namespace {

const QString kClassName = QStringLiteral("CPrintDialog");
constexpr long kComponentFailure = 15019;
constexpr int kDeviceNameLength = 32;

// PageNums is tested first, so it wins when both bits are set.
QPrinter::PrintRange QtRange(std::int32_t flags)
{
    if (flags & PrintFlag::PageNums)
        return QPrinter::PageRange;
    if (flags & PrintFlag::Selection)
        return QPrinter::Selection;
    return QPrinter::AllPages;
}

PrintDialogAnswer ShowRealDialog(const PrintDialogRequest& request)
{
    QPrinter printer;
    if (!request.printerName.isEmpty())
        printer.setPrinterName(request.printerName);
    printer.setCopyCount(request.copies);
    printer.setPrintRange(request.range);
    // A range of 0 to 0, as the properties start with, or a reversed one such as 5 to 3, is not
    // passed on.
    if (request.fromPage > 0 && request.toPage >= request.fromPage)
        printer.setFromTo(request.fromPage, request.toPage);
    // The dialog works on the local printer, so a cancel leaves the program's printer untouched.
    QPrintDialog dialog(&printer, request.parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(request.minPage, request.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.pageNumbersAllowed);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.selectionAllowed);
    PrintDialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    answer.printerName = printer.printerName();
    answer.copies = printer.copyCount();
    answer.fromPage = printer.fromPage();
    answer.toPage = printer.toPage();
    answer.range = printer.printRange();
    answer.orientation = printer.pageLayout().orientation();
    answer.colourMode = printer.colorMode();
    answer.pageSize = printer.pageLayout().pageSize();
    answer.resolution = printer.resolution();
    return answer;
}

// What the default printer would print with, as the dialog reports it without showing.
PrintDialogAnswer DefaultPrinter(const PrintDialogRequest& request)
{
    PrintDialogAnswer answer;
    const PrinterList printers = AvailablePrinters();
    // Without a default printer the answer goes back as constructed, with accepted not set here.
    if (printers.defaultName.isEmpty())
        return answer;
    QPrinter printer;
    printer.setPrinterName(printers.defaultName);
    answer.accepted = true;
    answer.printerName = printers.defaultName;
    // Copies and pages are echoed from the request; the layout, colour mode and resolution below
    // are the default printer's own.
    answer.copies = request.copies;
    answer.fromPage = request.fromPage;
    answer.toPage = request.toPage;
    answer.range = request.range;
    answer.orientation = printer.pageLayout().orientation();
    answer.colourMode = printer.colorMode();
    answer.pageSize = printer.pageLayout().pageSize();
    answer.resolution = printer.resolution();
    return answer;
}

} // namespace

CPrintDialog::CPrintDialog(QPrinter& programPrinter)
    : m_programPrinter(programPrinter)
    , m_hdc(&programPrinter)
{
}

CPrintDialog::~CPrintDialog() = default;

bool CPrintDialog::Show()
{
    try {
        // Works on a copy, so the range bits added here do not pile up in m_flags from one Show to
        // the next.
        std::int32_t flags = m_flags;
        if (m_printRange == PageRange)
            flags |= PrintFlag::PageNums;
        else if (m_printRange == SelectionRange)
            flags |= PrintFlag::Selection;

        PrintDialogRequest request;
        request.printerName = m_hdc ? m_hdc->printerName() : QString();
        request.printers = AvailablePrinters().names;
        request.flags = flags;
        request.copies = m_copies;
        request.fromPage = m_fromPage;
        request.toPage = m_toPage;
        request.minPage = m_min;
        // The starting value -1 turns into 65535, the highest page number that 16 bits can hold.
        request.maxPage = static_cast<std::uint16_t>(m_max);
        request.range = QtRange(flags);
        request.pageNumbersAllowed = !(flags & PrintFlag::NoPageNums);
        request.selectionAllowed = !(flags & PrintFlag::NoSelection);
        request.parent = m_parent;

        PrintDialogAnswer answer;
        if (flags & PrintFlag::ReturnDefault)
            answer = DefaultPrinter(request);
        else if (const DialogScript* script = CurrentDialogScript(); script && script->print)
            answer = script->print(request);
        else {
            RefuseUnscriptedDialog("print");
            answer = ShowRealDialog(request);
        }
        if (!answer.accepted)
            return false;

        m_copies = static_cast<std::int16_t>(answer.copies);
        m_fromPage = static_cast<std::int16_t>(answer.fromPage);
        m_toPage = static_cast<std::int16_t>(answer.toPage);
        // Another range that Qt knows, such as CurrentPage, is stored as AllPages.
        m_printRange = answer.range == QPrinter::PageRange ? PageRange
            : answer.range == QPrinter::Selection          ? SelectionRange
                                                           : AllPages;

        // Built afresh for each accepted answer, and named before the settings so that they are
        // made on the chosen printer.
        auto chosen = std::make_shared<QPrinter>();
        if (!answer.printerName.isEmpty())
            chosen->setPrinterName(answer.printerName);
        chosen->setCopyCount(answer.copies);
        chosen->setPageOrientation(answer.orientation);
        chosen->setColorMode(answer.colourMode);
        chosen->setPageSize(answer.pageSize);
        chosen->setResolution(answer.resolution);
        // Replacing m_chosen frees the printer of an earlier Show unless a caller still holds it
        // through ChosenPrinter, so m_hdc must move to the new one at once.
        m_chosen = std::move(chosen);
        m_hdc = m_chosen.get();

        m_deviceName = answer.printerName;
        // A name of 10 characters gets 22 NULs; a caller that compares names has to allow for
        // them.
        if (m_deviceName.size() < kDeviceNameLength)
            m_deviceName += QString(kDeviceNameLength - m_deviceName.size(), QChar(0));

        // Each setting the program's printer refuses is left as it was.
        Quietly([&] { m_programPrinter.setCopyCount(answer.copies); });
        // Separate calls, so that one refused setting does not keep the later ones from being
        // tried.
        Quietly([&] { m_programPrinter.setColorMode(answer.colourMode); });
        Quietly([&] { m_programPrinter.setPageSize(answer.pageSize); });
        Quietly([&] { m_programPrinter.setResolution(answer.resolution); });
        Quietly([&] { m_programPrinter.setPageOrientation(answer.orientation); });
        return true;
    } catch (...) {
        RaiseComponentError(kComponentFailure, kClassName, QStringLiteral("CPrintDialog component failure"));
    }
}

} // namespace vx::components
