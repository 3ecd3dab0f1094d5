/*
 * Builds, loads and saves four pages of the options dialog: database maintenance, interface
 * persistence, the MRU list and error handling. BuildProgramPages must run first, because the load
 * and save methods use the controls it creates. Loading fills the controls from the settings, with
 * a default for what is missing; saving writes them back and then applies the MRU limit to the
 * live list. The interval field and its up-down control mirror each other: m_intervalGuard stops
 * the echo between them, and m_lastInterval keeps the last number accepted.
 */
#include "mainwindow/FOptions.h"

#include "components/ctlUpDown.h"
#include "mainwindow/OptionsPages.h"
#include "mainwindow/fMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace vx::mainwindow {

using namespace options;

// The Database and Other pages: Maintenance (7), Persistence (8), MRU List
// (9), Error Handling (10).
void FOptions::BuildProgramPages(Pages& pages)
{
    // 7 Maintenance
    pages[7] = Page(7, QStringLiteral("Automatic database maintenance:"));
    auto* interval = new QHBoxLayout;
    chkRepair = new QCheckBox(QStringLiteral("&Repair/compact databases every:"), pages[7]);
    chkRepair->setObjectName(QStringLiteral("chkRepair"));
    txtRepair = new QLineEdit(pages[7]);
    txtRepair->setObjectName(QStringLiteral("txtRepair"));
    txtRepair->setMaxLength(2);
    // The pattern also accepts an empty field, so the validator does not block deleting the
    // digits. What an edit leaves behind is judged in IntervalEdited.
    txtRepair->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), txtRepair));
    txtRepair->setFixedWidth(txtRepair->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    ctlUpDownRepair = new components::ctlUpDown(pages[7]);
    ctlUpDownRepair->setObjectName(QStringLiteral("ctlUpDownRepair"));
    ctlUpDownRepair->SetMinValue(1);
    ctlUpDownRepair->SetMaxValue(99);
    interval->addWidget(chkRepair);
    interval->addWidget(txtRepair);
    interval->addWidget(ctlUpDownRepair);
    interval->addWidget(new QLabel(QStringLiteral("days"), pages[7]));
    interval->addStretch(1);
    PageLayout(pages[7])->addLayout(interval);
    // textEdited is emitted for the user's typing but not for setText, so IntervalEdited can
    // correct the field without calling itself.
    connect(txtRepair, &QLineEdit::textEdited, this, &FOptions::IntervalEdited);
    connect(ctlUpDownRepair, &components::ctlUpDown::Change, this, [this] {
        // The guard is up while code sets the up-down control from the field. Without this test
        // that change would come back and rewrite the text being typed.
        if (!m_intervalGuard) {
            txtRepair->setText(QString::number(ctlUpDownRepair->Value()));
            m_lastInterval = txtRepair->text();
        }
    });
    // Only the enabled state follows the box. The number stays in the field, so ticking the box
    // again brings back the same interval.
    connect(chkRepair, &QCheckBox::toggled, this, [this](bool on) {
        txtRepair->setEnabled(on);
        ctlUpDownRepair->SetEnabled(on);
    });

    // 8 Persistence
    pages[8] = Page(8, QStringLiteral("User interface persistence:"));
    const char* const persistence[] = { "Preserve Vorlex Explorer's size and position",
        "Preserve each Vorlex dialog box's position", "Restore previously selected item at startup" };
    for (int i = 0; i < 3; ++i) {
        const auto at = std::size_t(i);
        chkPersistance[at] = new QCheckBox(QString::fromLatin1(persistence[i]), pages[8]);
        chkPersistance[at]->setObjectName(QStringLiteral("chkPersistance%1").arg(i));
        PageLayout(pages[8])->addWidget(chkPersistance[at]);
    }
    auto* possible = new QLabel(QStringLiteral("(if possible)"), pages[8]);
    possible->setContentsMargins(24, 0, 0, 0);
    PageLayout(pages[8])->addWidget(possible);

    // 9 MRU List
    pages[9] = Page(9, QStringLiteral("MRU list size:"));
    auto* limit = new QHBoxLayout;
    cmbMRU = new QComboBox(pages[9]);
    cmbMRU->setObjectName(QStringLiteral("cmbMRU"));
    // These seven sizes are the whole choice. LoadProgramPages looks a stored size up by its text,
    // so it must be written as plain digits.
    for (int size = 4; size <= 10; ++size)
        cmbMRU->addItem(QString::number(size));
    PageLayout(pages[9])->addWidget(
        new QLabel(QStringLiteral("Limit the number of most recently used  (MRU)"), pages[9]));
    limit->addWidget(new QLabel(QStringLiteral("file list to a maximum of"), pages[9]));
    limit->addWidget(cmbMRU);
    limit->addWidget(new QLabel(QStringLiteral("entries."), pages[9]));
    limit->addStretch(1);
    PageLayout(pages[9])->addLayout(limit);
    auto* reset = new QLabel(QStringLiteral("Reset the MRU list contents:"), pages[9]);
    // This bold font is used again for the error logging heading on page 10.
    QFont resetFont = reset->font();
    resetFont.setBold(true);
    reset->setFont(resetFont);
    PageLayout(pages[9])->addWidget(reset);
    PageLayout(pages[9])->addWidget(
        new QLabel(QStringLiteral("Use the button below to clear the MRU file list:"), pages[9]));
    cmdClearMRU = new QPushButton(QStringLiteral("C&lear the MRU List"), pages[9]);
    cmdClearMRU->setObjectName(QStringLiteral("cmdClearMRU"));
    PageLayout(pages[9])->addWidget(cmdClearMRU, 0, Qt::AlignLeft);
    connect(cmdClearMRU, &QPushButton::clicked, this, &FOptions::ClearMRU);

    // 10 Error Handling
    pages[10] = Page(10, QStringLiteral("Error reporting:"));
    chkErrRep = new QCheckBox(QStringLiteral("Report all errors immediately"), pages[10]);
    chkErrRep->setObjectName(QStringLiteral("chkErrRep"));
    PageLayout(pages[10])->addWidget(chkErrRep);
    auto* logging = new QLabel(QStringLiteral("Error logging:"), pages[10]);
    logging->setFont(resetFont);
    PageLayout(pages[10])->addWidget(logging);
    chkLog = new QCheckBox(QStringLiteral("Log errors and other events to 'Vorlex Log.txt'"), pages[10]);
    chkLog->setObjectName(QStringLiteral("chkLog"));
    PageLayout(pages[10])->addWidget(chkLog);
    auto* logNote
        = new QLabel(QStringLiteral("<b>Note:</b> The 'Vorlex Log.txt' file will be created in the 'Logs' "
                                    "folder located in the main Vorlex directory. Its update style is "
                                    "'append to the end of file'."),
            pages[10]);
    logNote->setWordWrap(true);
    PageLayout(pages[10])->addWidget(logNote);
}

void FOptions::LoadProgramPages()
{
    auto& settings = m_main.Context().App.AppSettings;
    chkRepair->setChecked(Bool(settings, kMaintenance, QStringLiteral("CompactDatabases"), true));
    long days = Number(settings, kMaintenance, QStringLiteral("TimeInterval"), 15);
    if (days < 5 || days > 100)
        days = 15;
    // The guard goes up before SetValue and comes down after the text is set, so the Change
    // handler cannot overwrite the field or m_lastInterval halfway through.
    m_intervalGuard = true;
    ctlUpDownRepair->SetValue(std::int32_t(std::min(days, 99L)));
    txtRepair->setText(QString::number(days));
    m_lastInterval = txtRepair->text();
    m_intervalGuard = false;
    // Set directly, because toggled is emitted only when the check state changes. A new, unticked
    // box loaded as false would emit nothing and leave both controls enabled.
    txtRepair->setEnabled(chkRepair->isChecked());
    ctlUpDownRepair->SetEnabled(chkRepair->isChecked());

    chkPersistance[0]->setChecked(Bool(settings, kPersistence, QStringLiteral("MainWindow"), true));
    chkPersistance[1]->setChecked(Bool(settings, kPersistence, QStringLiteral("EachWindow"), true));
    chkPersistance[2]->setChecked(Bool(settings, kPersistence, QStringLiteral("PreviousSelected"), true));

    long mru = Number(settings, kSettings, QStringLiteral("MRUEntries"), 10);
    if (mru > 10 || mru < 0)
        mru = 10;
    // A size can pass the range test and still not be in the list: a stored 2 is kept, but the
    // list starts at 4. It is then reported and the box keeps its present entry.
    const int mruAt = cmbMRU->findText(QString::number(mru));
    if (mruAt >= 0)
        cmbMRU->setCurrentIndex(mruAt);
    else
        ReportUnshown(QStringLiteral("list size"), QString::number(mru));

    chkErrRep->setChecked(Bool(settings, kGeneral, QStringLiteral("ReportErrors"), true));
    chkLog->setChecked(Bool(settings, kGeneral, QStringLiteral("Logging"), true));
}

void FOptions::SaveProgramPages()
{
    auto& settings = m_main.Context().App.AppSettings;
    // Handled before anything is written, so that the two maintenance settings agree: an empty
    // interval is stored as 15 days with the automatic run switched off.
    if (txtRepair->text().isEmpty()) {
        txtRepair->setText(QStringLiteral("15"));
        chkRepair->setChecked(false);
    }
    settings.SaveSetting(kMaintenance, QStringLiteral("CompactDatabases"), Variant(chkRepair->isChecked()));
    // Stored as text, which Number can read back because it parses the value's string form.
    settings.SaveSetting(kMaintenance, QStringLiteral("TimeInterval"), Variant(txtRepair->text()));

    settings.SaveSetting(kPersistence, QStringLiteral("MainWindow"), Variant(chkPersistance[0]->isChecked()));
    settings.SaveSetting(kPersistence, QStringLiteral("EachWindow"), Variant(chkPersistance[1]->isChecked()));
    settings.SaveSetting(
        kPersistence, QStringLiteral("PreviousSelected"), Variant(chkPersistance[2]->isChecked()));

    settings.SaveSetting(
        kSettings, QStringLiteral("MRUEntries"), Variant(qint32(cmbMRU->currentText().toInt())));
    // Takes the limit from the combo box, not from the setting just written, so the open program
    // follows the new size at once.
    UpdateMRUList();

    settings.SaveSetting(kGeneral, QStringLiteral("Logging"), Variant(chkLog->isChecked()));
    settings.SaveSetting(kGeneral, QStringLiteral("ReportErrors"), Variant(chkErrRep->isChecked()));
}

void FOptions::UpdateMRUList()
{
    auto& list = m_main.Context().MruList;
    const int max = cmbMRU->currentText().toInt();
    // Entries count from 1, and the surplus goes from the end so that the indexes still to be
    // visited stay valid. With 9 files and a limit of 6, entries 9, 8 and 7 are removed.
    for (int i = list.FileCount(); i > max; --i)
        list.RemoveFile(list.File(i));
    list.SetMaxFileCount(max);
    m_main.UpdateMRUMenu();
}

// Runs at the click and does not wait for SaveProgramPages. The limit on the list's size is left
// as it is.
void FOptions::ClearMRU()
{
    auto& list = m_main.Context().MruList;
    for (int i = list.FileCount(); i >= 1; --i)
        list.RemoveFile(list.File(i));
    m_main.UpdateMRUMenu();
}

// Keeps the typed interval between 1 and 99 and passes it on to the up-down control.
void FOptions::IntervalEdited(const QString& text)
{
    const QString before = m_lastInterval;
    bool ok = false;
    const int days = text.toInt(&ok);
    if (text == QLatin1String("0") && before.isEmpty()) {
        txtRepair->setText(QString());
        return;
    }
    // The field keeps exactly what was typed and the control gets its number: "07" stays in the
    // field while the control is set to 7.
    if (ok && days >= 1 && days <= 99) {
        m_lastInterval = text;
        m_intervalGuard = true;
        ctlUpDownRepair->SetValue(days);
        m_intervalGuard = false;
        return;
    }
    // Text that gives no number from 1 to 99 is replaced by 1. Deleting the last digit, for
    // example, leaves an empty string, toInt fails and the field shows 1.
    txtRepair->setText(QStringLiteral("1"));
    m_lastInterval = txtRepair->text();
    m_intervalGuard = true;
    ctlUpDownRepair->SetValue(1);
    m_intervalGuard = false;
}

} // namespace vx::mainwindow
