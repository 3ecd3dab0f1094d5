/*
 * Shows pages of one help file in a QTextBrowser and decides where each link leads. Pages have
 * URLs of a private scheme: ShowTopic builds one, setSource passes it to doSetSource, and the base
 * class then asks loadResource for the content. Clicks and URLs of other schemes go through
 * OnAnchorClicked to OpenLink, which leads back to ShowTopic, out to the desktop or to a signal.
 * The stored topic is the base for relative names, and m_lastShowFailed carries the outcome of a
 * load back to ShowTopic.
 */
#include "platform/help/ui/ChmBrowser.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "platform/help/ChmAddress.h"
#include "platform/help/HelpFile.h"
#include "platform/help/HtmlText.h"
#include "platform/shell/ShellRequest.h"

namespace vx::help {
namespace {

const QString kScheme = QStringLiteral("vxhelp");

bool IsExternalScheme(const QString& scheme)
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("mailto"), QStringLiteral("ftp"), QStringLiteral("news") };
    return schemes.contains(scheme.toLower());
}

} // namespace

ChmBrowser::ChmBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    // With both switched off, the base class reports a click but does not follow it, so
    // OnAnchorClicked makes the decision.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &ChmBrowser::OnAnchorClicked);
}

// A topic URL does not name its file. Clearing the topic keeps a page of the same name in the new
// file from passing for the page already shown, and the old history would lead to the wrong file.
void ChmBrowser::SetHelpFile(std::shared_ptr<const HelpFile> file)
{
    m_file = std::move(file);
    m_topic.clear();
    clearHistory();
}

// "html/a.htm" with the fragment "top" becomes vxhelp:/html/a.htm#top. loadResource strips the
// added slash again.
QUrl ChmBrowser::TopicUrl(const QString& topic, const QString& fragment)
{
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(u'/' + topic);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

// The topic may carry its own fragment, as in "html/a.htm#top"; one passed separately takes
// precedence. The page is loaded within setSource, so the flag is settled when that returns.
bool ChmBrowser::ShowTopic(const QString& topic, const QString& fragment)
{
    QString name = topic;
    QString part = fragment;
    const qsizetype hash = name.indexOf(u'#');
    if (hash >= 0) {
        if (part.isEmpty())
            part = name.mid(hash + 1);
        name.truncate(hash);
    }
    setSource(TopicUrl(NativePath(name), part), QTextDocument::HtmlResource);
    return !m_lastShowFailed;
}

void ChmBrowser::ShowMessage(const QString& title, const QString& text)
{
    // With an empty topic, asking for the previous page again counts as a new load.
    m_topic.clear();
    setHtml(MessagePage(title, text));
}

QString ChmBrowser::MessagePage(const QString& title, const QString& text) const
{
    // Both values are escaped and filled in by one arg() call, so a "%2" within the title is not
    // replaced by the text.
    return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2><p>%2</p></body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

void ChmBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // History and reloads come here too; only pages of the file are shown in place.
    if (name.scheme() != kScheme) {
        OnAnchorClicked(name);
        return;
    }
    // The same page again is not read again: the view only moves to the fragment.
    const bool samePage = !m_topic.isEmpty()
        && name.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment);
    // A new page counts as failed until loadResource has read it. For the same page no load
    // follows that could clear the flag, so it starts as false.
    m_lastShowFailed = !samePage;
    QTextBrowser::doSetSource(name, QTextDocument::HtmlResource);
    Q_UNUSED(type);
}

QVariant ChmBrowser::loadResource(int type, const QUrl& name)
{
    QUrl url = name;
    // Relative names of pictures and style sheets are decoded and resolved against the page that
    // loadResource stored last.
    if (url.isRelative())
        url = TopicUrl(ResolveTopic(m_topic, QUrl::fromPercentEncoding(name.toEncoded())));
    // Nothing outside the help file is read: no local files, no network.
    if (url.scheme() != kScheme)
        return {};
    const QString topic = url.path().mid(1);
    if (!m_file) {
        if (type == QTextDocument::HtmlResource)
            return MessagePage(tr("No help file"), tr("No help file is open."));
        return {};
    }
    try {
        const auto stored = m_file->FindTopic(topic);
        if (!stored) {
            // A missing picture or style sheet yields nothing and leaves the page and its topic
            // alone; only a missing page is replaced by a message.
            if (type != QTextDocument::HtmlResource)
                return {};
            m_topic.clear();
            return MessagePage(tr("Page not found"),
                tr("The help file %1 has no page %2.").arg(FileNameOf(m_file->Path()), topic));
        }
        const QByteArray bytes = m_file->ReadTopic(*stored);
        switch (type) {
        case QTextDocument::HtmlResource:
            // The page being shown: its pictures and links are taken from its folder.
            m_topic = *stored;
            m_lastShowFailed = false;
            return m_file->DecodePage(bytes);
        case QTextDocument::StyleSheetResource:
            return m_file->DecodePage(bytes);
        case QTextDocument::ImageResource:
            return bytes;
        default:
            return {};
        }
    } catch (const Error& error) {
        if (type != QTextDocument::HtmlResource)
            return {};
        // m_lastShowFailed keeps the true set in doSetSource, so ShowTopic returns false although
        // a message page is displayed.
        m_topic.clear();
        return MessagePage(tr("The page cannot be shown"), error.Description());
    }
}

void ChmBrowser::OnAnchorClicked(const QUrl& url)
{
    // Going through setSource enters the page in the history, so Back and Forward work for clicked
    // links.
    if (url.scheme() == kScheme) {
        setSource(url, QTextDocument::HtmlResource);
        return;
    }
    // Addresses of help files carry "\" and ":", which the URL has percent-encoded.
    OpenLink(QUrl::fromPercentEncoding(url.toEncoded()));
}

void ChmBrowser::OpenLink(const QString& link)
{
    // Help file addresses are tried first, as their prefix could otherwise be read as a URL
    // scheme.
    if (const auto address = ParseChmAddress(link)) {
        // An equal file name is enough, whatever the folder, so a link holding the path of another
        // machine still stays in this file. Otherwise the resolved paths are compared.
        const bool sameFile = address->file.isEmpty()
            || (m_file
                && (EqualText(FileNameOf(address->file), FileNameOf(m_file->Path()))
                    || SameFile(ResolvePath(address->file), m_file->Path())));
        if (sameFile)
            ShowTopic(address->topic, address->fragment);
        else
            emit OtherHelpFileRequested(address->file, address->topic);
        return;
    }
    const QUrl url(link);
    if (url.isValid() && IsExternalScheme(url.scheme())) {
        // No browser is no error here: the click simply opens nothing.
        shell::ShellExecute({ QStringLiteral("open"), url.toString(QUrl::FullyEncoded), {}, {}, false });
        return;
    }
    if (url.scheme().isEmpty() || url.isRelative()) {
        // ShowTopic prefers this fragment to one still contained in the resolved name.
        const QString fragment = url.fragment();
        ShowTopic(ResolveTopic(m_topic, link), fragment);
    }
    // Anything else (javascript:, file:, unknown schemes) is not followed.
}

} // namespace vx::help
