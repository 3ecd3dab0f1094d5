// The viewer's page view (wbNotes): library documentation read from compiled
// help files at "mk:@MSITStore:FILE::/TOPIC" addresses, the web page preview
// of an item, and the viewer's own local pages. A QTextBrowser: pages run no
// script and fetch nothing from the network; a page from a database loads
// nothing else at all. Links are offered to BeforeNavigate2 first; web
// addresses go to the desktop's browser when the user clicks them. Owned by
// the viewer.
#pragma once

#include <QHash>
#include <QString>
#include <QTextBrowser>
#include <functional>
#include <memory>

namespace vx::help {
class HelpFile;
}

namespace vx::viewer::ui {

namespace NavigateFlags {
inline constexpr int OpenInNewWindow = 1;
inline constexpr int NoHistory = 2;
} // namespace NavigateFlags

class CWebPane : public QTextBrowser {
    Q_OBJECT

public:
    // webFolder holds the local pages Loading.htm, NewWindow.htm and Stopped.htm.
    explicit CWebPane(QString webFolder, QWidget* parent = nullptr);
    ~CWebPane() override;

    void Navigate(const QString& sPage, bool OpenInVorlex);
    void Navigate2(const QString& URL, int Flags = 0);
    void StopNavigation();
    bool WBBusy() const { return m_busy; }
    // Text size 0 (smallest) to 4 (largest); 2 at first.
    void SetWebZoom(int ZoomFactor);
    int GetWebZoom() const { return m_zoom; }

    // The address shown, as it was navigated to (case kept).
    const QString& LocationURL() const { return m_address; }
    // The address a link on the shown page leads to.
    QString ResolveLink(const QString& link) const;
    // Follows a link as a click on it does.
    void ClickLink(const QString& link);

    // Asked for every link the user follows; True cancels it.
    std::function<bool(const QString& url)> BeforeNavigate2;

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void NavigateComplete(const QString& url);

private:
    enum class Source { None, HelpFile, LocalPage, Isolated };
    void Show(const QString& address);
    void SetPage(const QString& html);
    void ScaleFixedSizes();
    bool ShowHelpTopic(const QString& address);
    void ShowLocalFile(const QString& path, Source source);
    void ShowError(const QString& title, const QString& text);
    std::shared_ptr<const help::HelpFile> OpenHelpFile(const QString& path);
    void OnAnchorClicked(const QUrl& url);
    QString LocalPage(const char* name) const;

    QString m_webFolder;
    QString m_address;
    Source m_source = Source::None;
    std::shared_ptr<const help::HelpFile> m_file; // the file of the help page shown
    QString m_topic;
    QString m_localFolder;
    QHash<QString, std::shared_ptr<const help::HelpFile>> m_files; // by resolved path
    bool m_busy = false;
    int m_zoom = 2;
    qreal m_baseSize = 0;
};

} // namespace vx::viewer::ui
