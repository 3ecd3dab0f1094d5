/*
 * Shows one page at a time, choosing by the form of the address whether it comes from a help file,
 * from a file on disk or is only announced in a notice. Navigate and clicked links pass through
 * Navigate2 to Show, and each outcome ends in SetPage, which sets the HTML and applies the zoom.
 * The source, help file and topic recorded on the way are what loadResource and ResolveLink later
 * resolve names against, so they must be set before the HTML is.
 */
#include "viewer/ui/CWebPane.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/help/ChmAddress.h"
#include "platform/help/HelpFile.h"
#include "platform/help/HtmlText.h"
#include "platform/shell/ShellRequest.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

namespace vx::viewer::ui {
namespace {

// The five text sizes, in points, from smallest to largest.
constexpr qreal kZoomPoints[] = { 7.0, 8.5, 10.0, 12.0, 14.5 };
// Index of the 10-point step, at which a page's own sizes stay unscaled.
constexpr int kMediumZoom = 2;
// Where a fragment keeps the size its page gave it, so that zooming again
// scales from the page's own size and not from the last zoom's.
constexpr int kPageSizeProperty = QTextFormat::UserProperty + 1;

// Compares the start of the address only, in any case. A path such as C:/x matches nothing here,
// and Show then treats it as a file.
bool IsWebAddress(const QString& address)
{
    for (const char* scheme : { "http:", "https:", "ftp:", "mailto:", "news:" })
        if (address.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

CWebPane::CWebPane(QString webFolder, QWidget* parent)
    : QTextBrowser(parent)
    , m_webFolder(std::move(webFolder))
{
    setObjectName(QStringLiteral("wbNotes"));
    // With both off the browser loads no clicked link itself; the click only emits anchorClicked,
    // so it passes through ClickLink, where BeforeNavigate2 can cancel it.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &CWebPane::OnAnchorClicked);
    SetWebZoom(2);
}

CWebPane::~CWebPane() = default;

QString CWebPane::LocalPage(const char* name) const
{
    QString folder = m_webFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QLatin1String(name);
}

// Loading runs within the call, so a local placeholder goes up first and events are processed to
// let it paint. In the second branch the placeholder stays in the pane, and LocationURL names it.
void CWebPane::Navigate(const QString& sPage, bool OpenInVorlex)
{
    if (OpenInVorlex) {
        Navigate2(LocalPage("Loading.htm"), NavigateFlags::NoHistory);
        QApplication::processEvents();
        Navigate2(sPage);
        return;
    }
    Navigate2(LocalPage("NewWindow.htm"), NavigateFlags::NoHistory);
    QApplication::processEvents();
    shell::ShellExecute({ QStringLiteral("open"), sPage, {}, {}, false });
}

void CWebPane::Navigate2(const QString& URL, int Flags)
{
    StopNavigation();
    QApplication::processEvents();
    if ((Flags & NavigateFlags::OpenInNewWindow) != 0)
        shell::ShellExecute({ QStringLiteral("open"), URL, {}, {}, false });
    else
        Show(URL);
    QApplication::processEvents();
}

// The busy flag is set only while Show runs, so this does nothing between navigations.
void CWebPane::StopNavigation()
{
    if (!m_busy)
        return;
    m_busy = false;
    Show(LocalPage("Stopped.htm"));
}

// Out-of-range steps are clamped: 9 becomes 4, which is 14.5 points.
void CWebPane::SetWebZoom(int ZoomFactor)
{
    m_zoom = std::clamp(ZoomFactor, 0, 4);
    QFont font = this->font();
    font.setPointSizeF(kZoomPoints[m_zoom]);
    setFont(font);
    document()->setDefaultFont(font);
    ScaleFixedSizes();
}

void CWebPane::SetPage(const QString& html)
{
    setHtml(html);
    ScaleFixedSizes();
}

// Text without a size of its own follows the default font; text whose page
// fixed its size in points is scaled by the same step, or a page that sets
// its body's size would never change.
void CWebPane::ScaleFixedSizes()
{
    // At step 4 the factor is 14.5 / 10 = 1.45, so 12-point text becomes 17.4. Going on to step 0
    // gives 0.7 of the stored 12, which is 8.4, and not 0.7 of 17.4.
    const qreal factor = kZoomPoints[m_zoom] / kZoomPoints[kMediumZoom];
    QTextDocument& page = *document();
    struct Fixed {
        int from, to;
        qreal own;
    };
    // Collected first: changing a format merges and splits the fragments.
    QList<Fixed> fixed;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontPointSize))
                continue;
            fixed.append({ fragment.position(), fragment.position() + fragment.length(),
                format.hasProperty(kPageSizeProperty) ? format.doubleProperty(kPageSizeProperty)
                                                      : format.fontPointSize() });
        }
    }
    const bool undo = page.isUndoRedoEnabled();
    // Keeps the size changes out of the undo stack; the earlier setting is put back at the end.
    page.setUndoRedoEnabled(false);
    for (const Fixed& part : fixed) {
        QTextCharFormat scaled;
        scaled.setProperty(kPageSizeProperty, part.own);
        scaled.setFontPointSize(part.own * factor);
        QTextCursor range(&page);
        range.setPosition(part.from);
        range.setPosition(part.to, QTextCursor::KeepAnchor);
        // Merging changes only the two properties set above and keeps bold, colour and the rest.
        // The text length stays the same, so the collected positions remain valid.
        range.mergeCharFormat(scaled);
    }
    page.setUndoRedoEnabled(undo);
}

void CWebPane::Show(const QString& address)
{
    m_busy = true;
    if (help::ParseChmAddress(address)) {
        if (!ShowHelpTopic(address))
            m_address = address;
    } else if (IsWebAddress(address)) {
        // Remote pages are not fetched here: they open in the desktop's browser on a click.
        m_address = address;
        ShowError(tr("The page is not shown here"), tr("%1 opens in your web browser.").arg(address));
    } else {
        // The file's direct folder decides: with a web folder /app/web, /app/web/a.htm counts as
        // local, while /app/web/sub/a.htm is isolated and gets no resources.
        const bool local = QFileInfo(address).absolutePath() == QFileInfo(LocalPage("x")).absolutePath();
        m_address = address;
        ShowLocalFile(address, local ? Source::LocalPage : Source::Isolated);
    }
    // Cleared before the signal, so a handler may navigate again without first bringing up the
    // stopped page. The signal also follows a page that failed.
    m_busy = false;
    emit NavigateComplete(m_address);
}

// Keyed by the resolved path, so spellings with either slash share one open file. If the
// constructor throws, nothing is stored and the next request tries again.
std::shared_ptr<const help::HelpFile> CWebPane::OpenHelpFile(const QString& path)
{
    const QString resolved = ResolvePath(QString(path).replace(u'\\', u'/'));
    if (auto found = m_files.value(resolved))
        return found;
    auto file = std::make_shared<const help::HelpFile>(resolved);
    m_files.insert(resolved, file);
    return file;
}

bool CWebPane::ShowHelpTopic(const QString& address)
{
    const std::optional<help::ChmAddress> parsed = help::ParseChmAddress(address);
    if (!parsed)
        return false;
    try {
        // An address without a file part means the current help file. ShowLocalFile drops that
        // file, so after a local page such an address ends in the error below.
        std::shared_ptr<const help::HelpFile> file
            = parsed->file.isEmpty() ? m_file : OpenHelpFile(parsed->file);
        if (!file)
            throw Error(ErrorNumber::FileNotFound, tr("No help file is named in %1.").arg(address));
        const std::optional<QString> topic = file->FindTopic(parsed->topic);
        if (!topic)
            throw Error(ErrorNumber::FileNotFound,
                tr("The help file %1 has no page %2.").arg(FileNameOf(file->Path()), parsed->topic));
        const QString html = file->DecodePage(file->ReadTopic(*topic));
        // Members change only once everything that can throw while reading is done, so a failed
        // topic leaves the current help file in place.
        m_file = std::move(file);
        m_topic = *topic;
        m_source = Source::HelpFile;
        m_address = address;
        SetPage(html);
        if (!parsed->fragment.isEmpty())
            scrollToAnchor(parsed->fragment);
        return true;
    } catch (const Error& error) {
        ShowError(tr("The page cannot be shown"), error.Description());
        return false;
    }
}

void CWebPane::ShowLocalFile(const QString& path, Source source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(tr("The page cannot be shown"), tr("The file %1 could not be read.").arg(path));
        return;
    }
    // The preview's file has no .htm ending: it is taken as HTML whatever its name.
    m_source = source;
    m_localFolder = QFileInfo(path).absolutePath() + u'/';
    m_file.reset();
    m_topic.clear();
    SetPage(help::DecodeHtml(file.readAll()));
}

void CWebPane::ShowError(const QString& title, const QString& text)
{
    // The address is left to the caller. Both texts are escaped and inserted in one arg call, so a
    // %2 inside the title is not replaced.
    m_source = Source::None;
    SetPage(QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
                .arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
}

// An empty result means the resource is left out. Images are returned as raw bytes, other
// resources as decoded text.
QVariant CWebPane::loadResource(int type, const QUrl& name)
{
    const QString link = QUrl::fromPercentEncoding(name.toEncoded());
    try {
        switch (m_source) {
        case Source::HelpFile: {
            if (!m_file || !name.scheme().isEmpty())
                return {};
            const std::optional<QString> topic = m_file->FindTopic(help::ResolveTopic(m_topic, link));
            if (!topic)
                return {};
            const QByteArray bytes = m_file->ReadTopic(*topic);
            if (type == QTextDocument::ImageResource)
                return bytes;
            return m_file->DecodePage(bytes);
        }
        case Source::LocalPage: {
            // Only the viewer's own pages, from their own folder.
            if (!name.scheme().isEmpty() || link.contains(QStringLiteral("..")) || link.contains(u'/'))
                return {};
            QFile file(m_localFolder + link);
            if (!file.open(QIODevice::ReadOnly))
                return {};
            const QByteArray bytes = file.readAll();
            return type == QTextDocument::ImageResource ? QVariant(bytes) : QVariant(help::DecodeHtml(bytes));
        }
        case Source::Isolated:
        case Source::None:
            return {};
        }
    } catch (const Error&) {
    }
    // Reached after an Error: an unreadable resource is dropped and the page stays.
    return {};
}

QString CWebPane::ResolveLink(const QString& link) const
{
    if (help::ParseChmAddress(link) || IsWebAddress(link) || link.startsWith(u'#'))
        return link;
    if (m_source == Source::HelpFile) {
        if (const std::optional<help::ChmAddress> current = help::ParseChmAddress(m_address)) {
            help::ChmAddress next = *current;
            // The link is split at its first #: "two.htm#s2" has it at index 7, giving the topic
            // part "two.htm" and the fragment "s2".
            const qsizetype hash = link.indexOf(u'#');
            next.topic = help::ResolveTopic(current->topic, hash >= 0 ? link.left(hash) : link);
            next.fragment = hash >= 0 ? link.mid(hash + 1) : QString();
            // The file part is kept as the address wrote it: the link rule compares it as text.
            const QString prefix = m_address.left(m_address.indexOf(QStringLiteral("::/")) + 3);
            return prefix + next.topic + (next.fragment.isEmpty() ? QString() : u'#' + next.fragment);
        }
    }
    return link;
}

// A # link scrolls at once, without asking BeforeNavigate2 or changing LocationURL. Others are
// resolved first, so the callback sees the full address on help pages.
void CWebPane::ClickLink(const QString& link)
{
    if (link.startsWith(u'#')) {
        scrollToAnchor(link.mid(1));
        return;
    }
    const QString url = ResolveLink(link);
    if (BeforeNavigate2 && BeforeNavigate2(url))
        return;
    if (IsWebAddress(url)) {
        // No browser is no error: the click simply opens nothing.
        shell::ShellExecute({ QStringLiteral("open"), url, {}, {}, false });
        return;
    }
    // Pages of the preview and of the viewer follow links only inside help files.
    if (help::ParseChmAddress(url))
        Navigate2(url);
}

void CWebPane::OnAnchorClicked(const QUrl& url)
{
    // Percent codes are decoded first, so a%20b.htm is looked up as "a b.htm", as loadResource
    // does with its names.
    ClickLink(QUrl::fromPercentEncoding(url.toEncoded()));
}

} // namespace vx::viewer::ui
