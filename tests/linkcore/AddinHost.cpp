/*
 * Lays out a program folder, registers the add-in libraries from it, and gives each test a fresh
 * settings branch and an ini entry for the IDE add-in. Start creates the host and its window,
 * StartWithAddIns then connects the add-ins, and Close takes both down; between these the lookup
 * helpers read the window's menus and toolbars. Errors the host presents collect in a list that
 * must be empty at TearDown.
 */
#include "AddinHost.h"

#include "TestEnvironment.h"
#include "platform/com/Creation.h"
#include "platform/com/Result.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <unistd.h>

namespace vx::test {

using registry::Registry;
using registry::Root;

namespace {

const QString kSettingsKey = QStringLiteral("Software\\Quilmar\\Vorlex 2000\\Settings");

} // namespace

const QString& AddinHostTest::ProgramFolder()
{
    // The lambda runs at the first call only; later calls return the same folder, so files that a
    // test leaves in it are still there for the next one.
    static const QString folder = [] {
        const QString made = NewFolder(QStringLiteral("Vorlex"));
        // Hard links, so that each library's own path is in this folder, as installed.
        for (const char* file :
            { "libVxVbLink.so", "libVxVbaLink.so", "libvorlex_dao.so", "Tutor.chm", "Vorlex.chm" }) {
            const QString from = BuildBinFolder() + QString::fromLatin1(file);
            const QString to = made + QString::fromLatin1(file);
            // A hard link cannot cross file systems; a copy then still gives the file a path in
            // this folder.
            if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
                EXPECT_TRUE(QFile::copy(from, to)) << file;
            }
        }
        for (const char* library : { "libVxVbLink.so", "libVxVbaLink.so" }) {
            const auto server = com::ServerLibrary::Load(made + QString::fromLatin1(library));
            EXPECT_EQ(server.RegisterServer(), com::Result::Ok) << library;
        }
        return made;
    }();
    return folder;
}

void AddinHostTest::WriteIni(const QByteArray& entries)
{
    WriteFile(host::AddIns::IniFilePath(), "[Add-Ins32]\r\n" + entries);
}

void AddinHostTest::SetUp()
{
    // Called for its effect: AppPath and the log folder below both point into the folder it makes.
    ProgramFolder();
    ResetSettings(false);
    WriteIni("VxVbLink.Connect=3\r\n");
    // The program folder outlives the test, so LogOf would otherwise return lines written by an
    // earlier one.
    QDir(ProgramFolder() + QStringLiteral("Logs")).removeRecursively();
}

void AddinHostTest::TearDown()
{
    // The window is null when a test never started the host or has closed it already. Closing
    // comes before the check, so that errors from disconnecting the add-ins count too.
    if (m_window)
        Close();
    EXPECT_TRUE(m_hostErrors.isEmpty()) << m_hostErrors.join(u'\n').toStdString();
}

void AddinHostTest::ResetSettings(bool firstStart)
{
    // Takes AppPath and FirstTime along with the rest, so both are written after it. On a first
    // start FirstTime stays missing.
    Registry::Default().DeleteKey(Root::LocalMachine, QStringLiteral("Software\\Quilmar"));
    SetSetting(QStringLiteral("AppPath"), ProgramFolder());
    if (!firstStart)
        SetSetting(QStringLiteral("FirstTime"), QStringLiteral("False"));
}

void AddinHostTest::Start(vbe::HostKind kind)
{
    m_host
        = host::Host::Create({ kind, NewFolder(QStringLiteral("host")) + QStringLiteral("VxHost Log.txt") });
    // The window is built on a reference to the host: the host is made first here and released
    // last in Close.
    m_window = std::make_unique<host::ui::HostWindow>(*m_host.Get());
    // Set before the add-ins are loaded, so that a failure while they connect is caught as well.
    m_window->SetErrorPresenter([this](const QString& text) { m_hostErrors.append(text); });
    m_window->show();
}

void AddinHostTest::StartWithAddIns()
{
    m_host->AddIns().Discover();
    m_host->AddIns().ConnectAtStartup();
    m_window->RefreshNow();
}

void AddinHostTest::Close()
{
    m_window->close();
    m_window.reset();
    m_host.Reset();
}

QStringList AddinHostTest::MenuTexts() const
{
    QStringList texts;
    for (QAction* action : m_window->menuBar()->actions())
        texts.append(action->text());
    return texts;
}

QMenu* AddinHostTest::Menu(const QString& caption) const
{
    // Null means either no such caption or an entry without a submenu. Captions are compared with
    // their ampersand.
    for (QAction* action : m_window->menuBar()->actions())
        if (action->text() == caption)
            return action->menu();
    return nullptr;
}

QStringList AddinHostTest::EntriesOf(const QString& caption) const
{
    QStringList entries;
    if (QMenu* menu = Menu(caption))
        for (QAction* action : menu->actions())
            entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

QAction* AddinHostTest::MenuEntry(const QString& menu, const QString& entry) const
{
    if (QMenu* found = Menu(menu))
        for (QAction* action : found->actions())
            if (action->text() == entry)
                return action;
    return nullptr;
}

QStringList AddinHostTest::VisibleButtons(const QString& barName) const
{
    QStringList buttons;
    // A missing toolbar and one without visible buttons both give an empty list.
    if (QToolBar* bar = m_window->ToolBarOf(barName))
        for (QAction* action : bar->actions())
            if (action->isVisible())
                buttons.append(action->toolTip());
    return buttons;
}

QString AddinHostTest::Setting(const QString& name)
{
    const auto value = Registry::Default().GetValue(Root::LocalMachine, kSettingsKey, name);
    // Tells a value that was never written from one that holds empty text.
    if (!value)
        return QStringLiteral("<none>");
    // A DWord is shown as a signed number: 4294967295 gives "-1".
    return value->type == registry::ValueType::DWord ? QString::number(static_cast<int>(value->number))
                                                     : value->text;
}

void AddinHostTest::SetSetting(const QString& name, const QString& text)
{
    Registry::Default().SetValue(Root::LocalMachine, kSettingsKey, name, registry::Value::String(text));
}

QString AddinHostTest::LogOf(const QString& addin)
{
    return QString::fromLatin1(
        ReadFile(ProgramFolder() + QStringLiteral("Logs/") + addin + QStringLiteral(" Log.txt")));
}

} // namespace vx::test
