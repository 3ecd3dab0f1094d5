// The add-ins' error report: their own log beside the add-in library, their
// own box title, and the message box's "Don't show again" check box.
#include "ScriptedBoxes.h"
#include "TestEnvironment.h"
#include "addin/AddinTexts.h"
#include "platform/registry/Registry.h"
#include "services/ui/FMsgBox.h"

#include <QCheckBox>
#include <QFile>
#include <gtest/gtest.h>

namespace vx::addin {
namespace {

// A file that can't be opened reads as an empty array, so a log that was never written fails the
// comparison below instead of stopping the test.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One row of the loop below: the log path is relative to the library folder, and both strings are
// compared as Latin-1.
struct AddinCase {
    AddinKind kind;
    const char* log;
    const char* title;
};

TEST(AddinErrorReport, EachAddinLogsBesideItsLibraryUnderItsOwnTitle)
{
    for (const AddinCase& c : { AddinCase { AddinKind::Vb, "Logs/VxVbLink Log.txt",
                                    "An error has occurred in the Vorlex 2000 Add-in for VB" },
             AddinCase { AddinKind::Vba, "Logs/VxVbaLink Log.txt",
                 "An error has occured in the Vorlex 2000 Add-in for VBA" } }) {
        const QString folder = test::NewFolder(QStringLiteral("addin-report"));
        registry::Registry registry(folder + QStringLiteral("Registry"));
        services::AppContext app(registry, folder + QStringLiteral("lib/"), AddinTexts(c.kind));
        test::ScriptedBoxes boxes(app);
        // The answer has to be scripted before ProcessError runs, because the box comes up inside
        // that call.
        boxes.Expect({ QStringLiteral("Application error"), QStringLiteral("&Close") });
        // Locale and clock are both pinned so that the stamp can be written out as a constant: 4
        // March 2026 becomes 3/4/2026, month first, and 9:05:06 gets its AM.
        app.ErrorReport.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        app.ErrorReport.SetClock([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 6)); });

        app.ErrorReport.ProcessError(
            QStringLiteral("Object variable not set"), QStringLiteral("ctlVXBrowser.GetCode"), 120, 91);

        const QByteArray stamp = "3/4/2026  - 9:05:06 AM --- ";
        // A first error writes two stamped lines, the session line and then the error. The session
        // text is 11 characters plus 53 dots, 64 in all. Of the two numbers passed in, 91 is the
        // error number and 120 the line, which ends the entry after two spaces.
        EXPECT_EQ(ReadAll(folder + QStringLiteral("lib/") + QString::fromLatin1(c.log)),
            stamp + "New session" + QByteArray(53, '.') + "\r\n" + stamp
                + "Object variable not set (number: 91) --- in ctlVXBrowser.GetCode /  120\r\n");
        // The library folder must not also get a log under the explorer's file name.
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("lib/Logs/Vorlex Log.txt")));
        // Asserted, not just expected, since the next line takes element 0.
        ASSERT_EQ(boxes.Shown().size(), 1);
        const services::MessageRequest& box = boxes.Shown()[0];
        EXPECT_EQ(box.title, QString::fromLatin1(c.title));
        // The add-ins' box names the explorer's log, as the explorer's does.
        EXPECT_EQ(box.text,
            QStringLiteral("Error (number: 91): Object variable not set\r\n\r\nThe error happened in "
                           "component 'ctlVXBrowser.GetCode' at line 120 and was logged (if configured "
                           "so) to the 'Logs\\Vorlex Log.txt' file."));
        EXPECT_FALSE(box.showDontAskAgain);
    }
}

TEST(AddinErrorReport, TheAddinsBoxOffersDontShowAgainAndTheExplorersDontAskAgain)
{
    const QString folder = test::NewFolder(QStringLiteral("addin-box"));
    registry::Registry registry(folder + QStringLiteral("Registry"));
    // Both contexts share one registry and one folder and differ just in the texts handed to the
    // first, so a different check box caption can come from nowhere else.
    services::AppContext addin(registry, folder, AddinTexts(AddinKind::Vb));
    services::AppContext explorer(registry, folder);
    for (auto [context, text] :
        { std::pair { &addin, "Don't show again" }, std::pair { &explorer, "Don't ask again" } }) {
        services::ui::FMsgBox box(*context);
        box.Init(QStringLiteral("Warning"), QStringLiteral("T"), QStringLiteral("X"), 1, {},
            QStringLiteral("&Close"), true);
        // The check box is found by its object name, which therefore has to stay as it is in the
        // form.
        const auto* check = box.findChild<QCheckBox*>(QStringLiteral("WLCheck1"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->text(), QString::fromLatin1(text));
        EXPECT_TRUE(box.ShowDontAskAgain());
    }
}

} // namespace
} // namespace vx::addin
