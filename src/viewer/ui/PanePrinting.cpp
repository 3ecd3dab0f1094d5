/*
 * Draws text documents page by page with one painter that stays open between calls, so that
 * several texts form one print job. The first text begins the painter and later ones ask for a new
 * page. Print everything before EndDoc, because m_started stays set and the painter isn't begun
 * again. The printer is held by reference and must outlive this object.
 */
#include "viewer/ui/PanePrinting.h"

#include "platform/basic/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace vx::viewer::ui {

PanePrinter::PanePrinter(QPrinter& printer)
    : m_printer(printer)
{
}

PanePrinter::~PanePrinter()
{
    EndDoc();
}

// A repeated call does nothing, so the destructor may follow an explicit EndDoc.
void PanePrinter::EndDoc()
{
    if (m_painter.isActive())
        m_painter.end();
}

// Zero or negative counts print once. Copies come out as whole sets: pages 1, 2, 1, 2.
void PanePrinter::Print(const QTextDocument& document, int copies)
{
    for (int i = 0; i < std::max(copies, 1); ++i)
        PrintOnce(document);
}

void PanePrinter::PrintOnce(const QTextDocument& document)
{
    if (!m_started) {
        // The pane's own copy count is ours: the printer prints each page once.
        m_printer.setCopyCount(1);
        // On failure m_started stays false, so Printed reports false.
        if (!m_painter.begin(&m_printer))
            throw Error(ErrorNumber::PathFileAccessError,
                QStringLiteral("The printer %1 could not be started.").arg(m_printer.printerName()));
        m_started = true;
    } else if (!m_printer.newPage()) {
        throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("The printer refused a new page."));
    }
    // Laid out anew for the page, as the pane's own layout is for the screen.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Set before the pages are counted, so that text is measured at the printer's resolution.
    copy->documentLayout()->setPaintDevice(&m_printer);
    const QRectF page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    copy->setPageSize(page.size());
    // An empty text still takes up one page.
    const int pages = std::max(copy->pageCount(), 1);
    for (int p = 0; p < pages; ++p) {
        if (p > 0 && !m_printer.newPage())
            throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("The printer refused a new page."));
        m_painter.save();
        // With a page height of 1000, page index 2 shows 2000 to 3000, moved up by 2000. The clip
        // follows the translation and so uses document coordinates.
        const QRectF view(0, p * page.height(), page.width(), page.height());
        m_painter.translate(0, -view.top());
        m_painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&m_painter, context);
        m_painter.restore();
    }
}

} // namespace vx::viewer::ui
