// A page view over a help file: QTextBrowser whose every resource (pages, pictures, style
// sheets) is read from the file. It fetches nothing else: no local files, no network, and
// pages run no script. Links inside the file are followed here; web addresses go to the
// desktop's opener through the shell layer (which tests replace), and only when the
// user clicks them. Owned by the window that shows it.
#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <memory>

namespace vx::help {

class HelpFile;

class ChmBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit ChmBrowser(QWidget* parent = nullptr);

    void SetHelpFile(std::shared_ptr<const HelpFile> file);
    const std::shared_ptr<const HelpFile>& File() const { return m_file; }

    // Shows a page of the file; a missing page, or one that cannot be read, shows a page
    // that says so. False then.
    bool ShowTopic(const QString& topic, const QString& fragment = {});

    // A page of the viewer's own, in place of a topic.
    void ShowMessage(const QString& title, const QString& text);

    // The stored name of the page shown; empty while a message is shown.
    const QString& CurrentTopic() const { return m_topic; }

    // Follows a link as a click does: a page of this file, an address of a help file
    // (another file is announced), or a web address for the desktop's opener.
    void OpenLink(const QString& link);

    // vxhelp:/topic, the form the view uses for pages of its file.
    static QUrl TopicUrl(const QString& topic, const QString& fragment = {});

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void OtherHelpFileRequested(const QString& file, const QString& topic);

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void OnAnchorClicked(const QUrl& url);
    QString MessagePage(const QString& title, const QString& text) const;

    std::shared_ptr<const HelpFile> m_file;
    QString m_topic;
    bool m_lastShowFailed = false;
};

} // namespace vx::help
