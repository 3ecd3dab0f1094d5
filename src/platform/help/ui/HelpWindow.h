// The help window: Contents, Index and Search beside the page of one help file. Made and
// kept by the help viewer (HtmlHelp.h); it deletes itself when closed.
#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace vx::help {

class ChmBrowser;
class HelpFile;
struct SitemapEntry;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    enum class Pane { Contents = 0, Index = 1, Search = 2 };

    explicit HelpWindow(QWidget* owner = nullptr);
    ~HelpWindow() override;

    // False when the file is missing or damaged: the window then says so in its page.
    bool OpenFile(const QString& path, const QString& windowType = QStringLiteral("Main"));
    const QString& FilePath() const { return m_path; }
    const QString& WindowType() const { return m_windowType; }
    bool HasFile() const { return m_file != nullptr; }

    // A page by its path inside the file, "#part" allowed. False when it is not there;
    // the page then says so.
    bool ShowTopic(const QString& topic);
    void ShowContents();
    void ShowIndex();
    // With execute, the query is run at once; an empty query only opens the tab.
    void ShowSearch(const QString& query = {}, bool execute = false);

    Pane CurrentPane() const;
    ChmBrowser* Browser() const { return m_browser; }

private:
    void BuildWidgets();
    void FillContents();
    void FillIndex();
    void AddContentsEntries(QTreeWidgetItem* parent, const QList<SitemapEntry>& entries);
    void AddIndexEntries(const QList<SitemapEntry>& entries, int depth);
    void ShowHomeIfEmpty();
    void OpenContentsItem(QTreeWidgetItem* item);
    void FindIndexEntry(const QString& text);
    void OpenIndexItem(QListWidgetItem* item);
    void RunSearch();
    void OpenSearchItem(QListWidgetItem* item);
    void OpenOtherFile(const QString& file, const QString& topic);
    void ShowFailure(const QString& text);

    QString m_path;
    QString m_windowType;
    std::shared_ptr<const HelpFile> m_file;
    bool m_contentsFilled = false;
    bool m_indexFilled = false;

    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_indexText = nullptr;
    QListWidget* m_index = nullptr;
    QPushButton* m_indexDisplay = nullptr;
    QLineEdit* m_searchText = nullptr;
    QPushButton* m_searchRun = nullptr;
    QListWidget* m_searchTopics = nullptr;
    QLabel* m_searchResult = nullptr;
    QPushButton* m_searchDisplay = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_home = nullptr;
    ChmBrowser* m_browser = nullptr;
};

} // namespace vx::help
