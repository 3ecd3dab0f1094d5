// The options dialog "Configure Vorlex": a tree of categories (the selector)
// and one page of controls per category, eleven in all. It reads the
// settings when it is made and, on OK, writes them and applies those that
// take effect at once (toolbars, documentation text size, view style,
// recent-files size). The main window's command makes it, shows it modally
// and deletes it.
#pragma once

#include "components/mEnumerateFonts.h"
#include "mainwindow/ctlOptionsSelector.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;

namespace vx::components {
class ctlUpDown;
}

namespace vx::mainwindow {

class fMain;

class FOptions final : public QDialog, public components::IEnumFontSink {
    Q_OBJECT
public:
    explicit FOptions(fMain& main, QWidget* parent = nullptr);
    ~FOptions() override;

    void LoadOptions();
    void SaveOptions();
    // The preview with the five colours; with restoreDefaults they come back first.
    void UpdateRTFPreview(bool restoreDefaults);

    // IEnumFontSink
    bool HasFont(const QString& faceName) override;
    void AddFont(const QString& faceName, const QString& style, const QString& charset,
        std::int32_t charsetNumber, bool printerFont) override;

    int ShownPage() const { return m_page; }
    ctlOptionsSelector& Selector() const { return *m_selector; }
    QString PageCaption() const;
    bool HintShown() const;
    std::array<std::int32_t, 5> Colours() const { return m_colours; }
    QTextEdit& Preview() const { return *rtbPreview; }

    static constexpr int PageCount = 12;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Pages = std::array<QWidget*, PageCount>;

    // Each group of pages, in its own file, builds its pages and reads and
    // writes their settings; the groups run in the order of the categories.
    void BuildPages();
    void BuildActionPages(Pages& pages);
    void BuildViewPanePages(Pages& pages);
    void BuildProgramPages(Pages& pages);
    void LoadActionPages();
    void LoadViewPanePages();
    void LoadProgramPages();
    void SaveActionPages();
    void SaveViewPanePages();
    void SaveProgramPages();
    QWidget* Page(int number, const QString& heading);
    void SelectionMade(int index, const QString& text);
    void ChooseColour(int index);
    void UpdateMRUList();
    void ClearMRU();
    void IntervalEdited(const QString& text);
    void ShowHelp();
    void ReportUnshown(const QString& what, const QString& value);

    fMain& m_main;
    ctlOptionsSelector* m_selector;
    QLabel* Label3;
    QLabel* Label10;
    QStackedWidget* m_pages;
    int m_page = 0;
    std::array<std::int32_t, 5> m_colours {};
    QString m_header;
    bool m_intervalGuard = false;
    QString m_lastInterval;

    std::array<QRadioButton*, 2> optImportAsk {};
    QCheckBox* chkImportName = nullptr;
    QCheckBox* chkImportFolders = nullptr;
    QCheckBox* chkSkip = nullptr;
    std::array<QRadioButton*, 3> optEditSave {};
    QComboBox* cmbFontName = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QComboBox* cmbWebFontSize = nullptr;
    std::array<QLabel*, 5> picColor {};
    std::array<QPushButton*, 5> cmdColor {};
    QPushButton* cmdRestoreColors = nullptr;
    QTextEdit* rtbPreview = nullptr;
    std::array<QRadioButton*, 2> optViewStyle {};
    QLabel* Label8 = nullptr;
    std::array<QCheckBox*, 5> chkToolbars {};
    QCheckBox* chkRepair = nullptr;
    QLineEdit* txtRepair = nullptr;
    components::ctlUpDown* ctlUpDownRepair = nullptr;
    std::array<QCheckBox*, 3> chkPersistance {};
    QComboBox* cmbMRU = nullptr;
    QPushButton* cmdClearMRU = nullptr;
    QCheckBox* chkErrRep = nullptr;
    QCheckBox* chkLog = nullptr;
};

// The five syntax colours' defaults, Col1 to Col5.
std::array<std::int32_t, 5> DefaultSyntaxColours();
// The preview's rich text for a header and the five colours.
QString PreviewRtf(const QString& header, const std::array<std::int32_t, 5>& colours);

} // namespace vx::mainwindow
