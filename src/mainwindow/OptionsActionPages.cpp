/*
 * Builds three of the dialog's pages and moves their values between the controls and the settings.
 * BuildActionPages must run first, because loading and saving use the control pointers it sets.
 * The load and save halves share section and key names, and a name changed in one has to change in
 * the other.
 */
#include "mainwindow/FOptions.h"

#include "mainwindow/OptionsPages.h"
#include "mainwindow/fMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace vx::mainwindow {

using namespace options;

// The Actions pages: Project Import (0), Library Export (11), Item Edit (2).
void FOptions::BuildActionPages(Pages& pages)
{
    // 0 Project Import
    pages[0] = Page(0, QStringLiteral("When importing a project:"));
    // Radio buttons with the same parent exclude each other, so the page as parent is what makes
    // these two a pair.
    optImportAsk[0] = new QRadioButton(QStringLiteral("&Ask for tree structure"), pages[0]);
    optImportAsk[1] = new QRadioButton(QStringLiteral("&Use these settings"), pages[0]);
    chkImportName = new QCheckBox(QStringLiteral("Create a new folder with project's name"), pages[0]);
    chkImportFolders = new QCheckBox(QStringLiteral("Create Classes/Forms/etc. subfolders"), pages[0]);
    optImportAsk[0]->setObjectName(QStringLiteral("optImportAsk0"));
    optImportAsk[1]->setObjectName(QStringLiteral("optImportAsk1"));
    chkImportName->setObjectName(QStringLiteral("chkImportName"));
    chkImportFolders->setObjectName(QStringLiteral("chkImportFolders"));
    PageLayout(pages[0])->addWidget(optImportAsk[0]);
    PageLayout(pages[0])->addWidget(optImportAsk[1]);
    // Set in by 24 pixels to show that both boxes belong to the second choice.
    auto* indented = new QVBoxLayout;
    indented->setContentsMargins(24, 0, 0, 0);
    indented->addWidget(chkImportName);
    indented->addWidget(chkImportFolders);
    PageLayout(pages[0])->addLayout(indented);
    // The signal comes for switching on and off alike, and since the pair is exclusive, listening
    // to one button covers both.
    connect(optImportAsk[1], &QRadioButton::toggled, this, [this](bool use) {
        chkImportName->setEnabled(use);
        chkImportFolders->setEnabled(use);
    });

    // 11 Library Export
    pages[11] = Page(11, QStringLiteral("Exporting components"));
    // A check box does not wrap its text, hence the line break inside it.
    chkSkip = new QCheckBox(
        QStringLiteral("Always use a <'BVEH: Skip> tag when exporting\na Vorlex Library component"),
        pages[11]);
    chkSkip->setObjectName(QStringLiteral("chkSkip"));
    PageLayout(pages[11])->addWidget(chkSkip);
    auto* note = new QLabel(
        QStringLiteral("<b>Note:</b> This option is indented for Brevisto users in order to avoid "
                       "any conflict with the automated error handling engine."),
        pages[11]);
    // Wrapped text makes the height depend on the width, which is why BuildPages sets a common
    // minimum height.
    note->setWordWrap(true);
    PageLayout(pages[11])->addWidget(note);

    // 2 Item Edit
    pages[2] = Page(2, QStringLiteral("When moving from a modified item:"));
    // The order is the meaning of the stored AutoSave number: 0 saves, 1 cancels, 2 asks.
    // Reordering the texts would change what existing settings mean.
    const char* const editTexts[]
        = { "&Save changes automatically", "&Cancel changes automatically", "&Always ask what to do" };
    for (int i = 0; i < 3; ++i) {
        optEditSave[std::size_t(i)] = new QRadioButton(QString::fromLatin1(editTexts[i]), pages[2]);
        optEditSave[std::size_t(i)]->setObjectName(QStringLiteral("optEditSave%1").arg(i));
        PageLayout(pages[2])->addWidget(optEditSave[std::size_t(i)]);
    }
}

void FOptions::LoadActionPages()
{
    auto& settings = m_main.Context().App.AppSettings;
    const bool alwaysAsk = Bool(settings, kImports, QStringLiteral("AlwaysAsk"), true);
    optImportAsk[alwaysAsk ? 0 : 1]->setChecked(true);
    chkImportName->setChecked(Bool(settings, kImports, QStringLiteral("UseProjectName"), true));
    chkImportFolders->setChecked(Bool(settings, kImports, QStringLiteral("UseFolders"), true));
    // Set directly, because toggled is sent only on a change: if the second button was off and
    // stays off, the handler does not run and the boxes would stay enabled.
    chkImportName->setEnabled(!alwaysAsk);
    chkImportFolders->setEnabled(!alwaysAsk);

    chkSkip->setChecked(Bool(settings, kSettings, QStringLiteral("ExportVXLib"), true));

    long autoSave = Number(settings, kSettings, QStringLiteral("AutoSave"), 2);
    // A number without a button falls back to asking, so 7 and -1 both become 2; this also keeps
    // the array index below in range.
    if (autoSave < 0 || autoSave > 2)
        autoSave = 2;
    optEditSave[std::size_t(autoSave)]->setChecked(true);
}

void FOptions::SaveActionPages()
{
    auto& settings = m_main.Context().App.AppSettings;
    // Only the first button is stored; the second is its opposite. The two boxes are saved even
    // while disabled, so their state is still there when the user turns to fixed settings later.
    settings.SaveSetting(kImports, QStringLiteral("AlwaysAsk"), Variant(optImportAsk[0]->isChecked()));
    settings.SaveSetting(kImports, QStringLiteral("UseProjectName"), Variant(chkImportName->isChecked()));
    settings.SaveSetting(kImports, QStringLiteral("UseFolders"), Variant(chkImportFolders->isChecked()));

    settings.SaveSetting(kSettings, QStringLiteral("ExportVXLib"), Variant(chkSkip->isChecked()));

    // Starts from the asking choice, which stands if no button is checked; otherwise the checked
    // button's index is stored.
    qint32 autoSave = 2;
    for (int i = 0; i < 3; ++i)
        if (optEditSave[std::size_t(i)]->isChecked())
            autoSave = i;
    settings.SaveSetting(kSettings, QStringLiteral("AutoSave"), Variant(autoSave));
}

} // namespace vx::mainwindow
