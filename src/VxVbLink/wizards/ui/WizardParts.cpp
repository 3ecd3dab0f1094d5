#include "VxVbLink/wizards/ui/WizardParts.h"

#include "VxVbLink/wizards/StartExplorer.h"
#include "addin/ui/ctlVXBrowser.h"
#include "components/CFileOpenSaveDialog.h"
#include "services/ErrorSink.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace vx::vblink::ui {

namespace {

// Black Tahoma of 8 points, as the instructions stand in the string table.
QString Instruction(const QString& body)
{
    return QStringLiteral("<p style=\"font-family: Tahoma; font-size: 8pt; color: black\">") + body
        + QStringLiteral("</p>");
}

} // namespace

QString LibraryString(int id)
{
    switch (id) {
    case 101:
        return Instruction(QStringLiteral(
            "Please choose the <b>component(s)</b> you wish to store to the <b>Vorlex</b> database. Please "
            "note that you can select <b>multiple components</b>."));
    case 102:
        return Instruction(QStringLiteral(
            "Please select the <b>location</b> where the component(s) should be stored, or create a <b>new "
            "folder</b> to store these new items"));
    case 103:
        return Instruction(QStringLiteral(
            "Please select the <b>Vorlex components</b> you wish to <b>import</b> into the current project. "
            "Please note that you can select <b>multiple components</b>."));
    default:
        return {};
    }
}

int DialogProgressBar::Value() const
{
    return m_bar.value();
}

void DialogProgressBar::SetValue(int value)
{
    m_bar.setValue(value);
}

int DialogProgressBar::Max() const
{
    return m_bar.maximum();
}

void DialogProgressBar::SetMax(int max)
{
    m_bar.setMaximum(max);
}

void DialogProgressBar::SetMin(int min)
{
    m_bar.setMinimum(min);
}

void DialogProgressBar::SetVisible(bool visible)
{
    m_bar.setVisible(visible);
}

void LetMessagesRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OpenDatabases(WizardContext& context, QWidget& owner, addin::ui::ctlVXBrowser& browser, bool noVxLib)
{
    using namespace components::OpenFileFlag;
    components::CFileOpenSaveDialog dialog;
    dialog.SetFilter(QStringLiteral("Quilmar Vorlex Databases (*.vxb)|*.vxb"));
    dialog.SetInitialDir(context.libraryFolder);
    dialog.SetDialogTitle(QStringLiteral("Open Vorlex Databases"));
    dialog.SetHWndParent(&owner);
    dialog.SetFlags(Explorer | FileMustExist | PathMustExist | AllowMultiSelect | HideReadOnly);
    if (dialog.Show(components::CFileOpenSaveDialog::OpenDialog)) {
        LetMessagesRun();
        const std::int32_t count = dialog.FileCount();
        for (std::int16_t i = 1; i <= count; ++i)
            browser.OpenVXDatabase(dialog.GetNextFileName(i), noVxLib);
    }
}

void RunVorlex(WizardContext& context, addin::ui::ctlVXBrowser& browser, const QString& location)
{
    services::Guarded(&context.app.ErrorReport, location, [&] {
        StartExplorer(context.app, context.libraryFolder, location, [&] {
            context.app.AppSettings.SaveSetting(
                QStringLiteral("History"), QStringLiteral("LastKey"), Variant(browser.CurrentKey()));
        });
    });
}

} // namespace vx::vblink::ui
