// The viewer's pages that the information, preview, attachments and
// documentation classes fill, its layout and its printing. Until those
// classes are plugged in, their pages are empty widgets.
#include "viewer/ui/ctlView.h"

#include "components/UITabStrip.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "services/ui/ctlTitle.h"

#include <QFrame>
#include <QLabel>

namespace vx::viewer::ui {
namespace {

QWidget* EmptyPage(QWidget* parent, const char* name)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QLatin1String(name));
    page->hide();
    return page;
}

constexpr int kTwipsPerPixel = 15;
constexpr int kMarkerColumn = 210 / kTwipsPerPixel; // the line at x = 210 twips

} // namespace

void ctlView::CreatePages()
{
    ctlProperties1 = EmptyPage(Frame1, "ctlProperties1");
    ctlFormPreview1 = EmptyPage(Frame1, "ctlFormPreview1");
    lvwAttachments = EmptyPage(Frame1, "lvwAttachments");
    wbNotes = EmptyPage(Frame1, "wbNotes");
    frameTbr = EmptyPage(Frame1, "frameTbr");
}

void ctlView::LayoutPanes()
{
    const int stripHeight = UITabStrip1->sizeHint().height() > 0 ? UITabStrip1->sizeHint().height() : 24;
    UITabStrip1->setGeometry(0, 0, width(), stripHeight);
    Frame1->setGeometry(0, stripHeight, width(), std::max(0, height() - stripHeight));
    const int w = Frame1->width();
    const int h = Frame1->height();
    int top = 0;
    if (!ctlTitle1->isHidden()) {
        const int titleHeight = ctlTitle1->sizeHint().height();
        ctlTitle1->setGeometry(0, 0, w, titleHeight);
        top = titleHeight;
    }
    if (!frameTbr->isHidden()) {
        const int barHeight = std::max(frameTbr->sizeHint().height(), 0);
        frameTbr->setGeometry(0, 0, w, barHeight);
        top = barHeight;
    }
    const QRect rest(0, top, w, std::max(0, h - top));
    for (QWidget* pane : {ctlProperties1, ctlFormPreview1, lvwAttachments, wbNotes,
             static_cast<QWidget*>(rtbNotes), static_cast<QWidget*>(rtbExample)})
        pane->setGeometry(rest);
    lnCode->setGeometry(kMarkerColumn, 0, 2, h);
    rtbCode->setGeometry(kMarkerColumn + 2, 0, std::max(0, w - kMarkerColumn - 2), h);
}

void ctlView::FillInformation(const QString&, bool, bool)
{
}

void ctlView::RefreshInformationLinks(bool)
{
}

void ctlView::UpdateLibraryNotice()
{
}

void ctlView::FillPreview(const QString&)
{
}

void ctlView::ShowWebPreview(const QString&)
{
}

void ctlView::NavigateDocumentation(const QString&)
{
}

void ctlView::StopBrowser()
{
}

void ctlView::FocusBrowser()
{
}

void ctlView::EndPages()
{
}

void ctlView::LoadAttachmentsInList(qint32, int)
{
}

void ctlView::ImportAttachments(const QString&)
{
}

void ctlView::AddFileToAttachments(const QString&, const QString&, bool)
{
}

void ctlView::DeleteFileFromAttachments()
{
}

void ctlView::GetFilesFromAttachments()
{
}

void ctlView::OpenAttachment()
{
}

void ctlView::ChangeAttachmentsStyle(bool)
{
}

void ctlView::SetListView(int)
{
}

void ctlView::Navigate(const QString&, bool)
{
}

void ctlView::StopNavigation()
{
}

bool ctlView::WBBusy() const
{
    return false;
}

void ctlView::SetWebZoom(int)
{
}

int ctlView::GetWebZoom() const
{
    return 0;
}

int ctlView::GetUITabStripWidth() const
{
    return UITabStrip1->width() * kTwipsPerPixel;
}

void ctlView::PrintItem(int, QObject*, int)
{
}

} // namespace vx::viewer::ui
