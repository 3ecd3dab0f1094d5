#include "VxVbLink/wizards/ui/WizardParts.h"

#include "addin/ui/ctlVXBrowser.h"
#include "linkcore/CFileOpenSaveDialog.h"
#include "linkcore/Engine.h"
#include "linkcore/Explorer.h"
#include "services/ErrorSink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>

namespace vx::vblink::ui {

namespace {

// Black Tahoma of 8 points with the given phrases in bold, as the
// instructions stand in the string table.
QString Instruction(const QString& text, std::initializer_list<QString> bold)
{
    QString body = text.toHtmlEscaped();
    for (const QString& phrase : bold)
        body.replace(
            phrase.toHtmlEscaped(), QStringLiteral("<b>") + phrase.toHtmlEscaped() + QStringLiteral("</b>"));
    return QStringLiteral("<p style=\"font-family: Tahoma; font-size: 8pt; color: black\">") + body
        + QStringLiteral("</p>");
}

} // namespace

QString LibraryString(int id)
{
    switch (id) {
    case 101:
        return Instruction(
            QStringLiteral("Please choose the component(s) you wish to store to the Vorlex database. "
                           "Please note that you can select multiple components."),
            { QStringLiteral("component(s)"), QStringLiteral("Vorlex"),
                QStringLiteral("multiple components") });
    case 102:
        return Instruction(
            QStringLiteral("Please select the location where the component(s) should be stored, or "
                           "create a new folder to store these new items"),
            { QStringLiteral("location"), QStringLiteral("new folder") });
    case 103:
        return Instruction(
            QStringLiteral("Please select the Vorlex components you wish to import into the current "
                           "project. Please note that you can select multiple components."),
            { QStringLiteral("Vorlex components"), QStringLiteral("import"),
                QStringLiteral("multiple components") });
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
    link::CFileOpenSaveDialog dialog;
    dialog.PrepareForDatabases(context.libraryFolder, &owner);
    if (dialog.Show(components::CFileOpenSaveDialog::OpenDialog)) {
        LetMessagesRun();
        const std::int32_t count = dialog.FileCount();
        for (std::int16_t i = 1; i <= count; ++i)
            browser.OpenVXDatabase(dialog.GetNextFileName(i), noVxLib);
    }
}

void RunVorlex(WizardContext& context, addin::ui::ctlVXBrowser& browser, const QString& location)
{
    if (!context.engine)
        return;
    link::Engine& engine = *context.engine;
    engine.Guarded(location, [&] {
        const QString appPath = context.app.AppSettings
                                    .GetSetting(QStringLiteral("Settings"), QStringLiteral("AppPath"),
                                        Variant(engine.LibraryFolder))
                                    .SafeString();
        const QFileInfo program(link::ExplorerProgram(appPath));
        if (program.isFile() && program.isExecutable())
            context.app.AppSettings.SaveSetting(
                QStringLiteral("History"), QStringLiteral("LastKey"), Variant(browser.CurrentKey()));
        link::StartExplorer(engine, location);
    });
}

} // namespace vx::vblink::ui
