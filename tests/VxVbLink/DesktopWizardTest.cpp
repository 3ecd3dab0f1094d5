// The add-in's windows as a desktop user meets them: the keyboard starts in
// the list of the step, Enter and Esc press the default and cancel buttons,
// F1 opens the topic that the Help button opens, and the store wizard's tree
// tells projects and kinds of component apart by their pictures.
#include "DesktopWindows.h"
#include "HelpTopics.h"
#include "VxVbLink/wizards/ui/ctlVBBrowser.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "WizardFixture.h"
#include "addin/ui/FSelectDatabases.h"
#include "addin/ui/ctlVXBrowser.h"
#include "host/Project.h"
#include "platform/controls/TreeView.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTest>

namespace vx::vblink::ui {
namespace {

// Sends key presses to the store wizard, the get dialog and the database selection, and checks the
// focused control, the step reached and the help topic asked for. The fixture gives the two
// wizards a context whose help viewer is a recording probe, so a topic is noted instead of shown.
// The database selection takes no context and is reached through the shared app object. Each
// window is hidden, by the test or by Esc, before the next one is shown.
class HelpProbe : public services::HelpViewer {
public:
    void ShowContents() override { }
    void ShowTopic(const QString& topic) override { topics << topic; }
    QStringList topics;
};

class DesktopWizardTest : public WizardFixture {
protected:
    WizardContext Context()
    {
        WizardContext context { *app, *host.Get(), folder };
        // The context keeps a pointer to the fixture's probe, which outlives the dialogs because
        // they are locals of the test body.
        context.help = &help;
        return context;
    }
    // F1 pressed on the keyboard while the dialog is shown.
    QStringList PressF1(QWidget& dialog)
    {
        dialog.show();
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and
        // cannot stand in a function that returns a list.
        EXPECT_NE(test::KeyboardFocus(dialog), nullptr)
            << dialog.objectName().toStdString() << " opened without a focused control";
        // Topics noted for an earlier dialog are dropped, so the result holds just what this key
        // press opened; a topic opened twice would fail the comparison too.
        help.topics.clear();
        test::PressKey(Qt::Key_F1);
        return help.topics;
    }

    HelpProbe help;
};

TEST_F(DesktopWizardTest, F1OpensTheTopicOfEachDialogsHelpButton)
{
    fStoreToVX wizard(Context());
    EXPECT_EQ(PressF1(wizard), QStringList { QString::fromLatin1(content::topic::AddInStore) });
    wizard.hide();

    fGetFromVX dialog(Context());
    EXPECT_EQ(PressF1(dialog), QStringList { QString::fromLatin1(content::topic::AddInGet) });
    dialog.hide();

    app->HtmlHelp = &help;
    addin::ui::FSelectDatabases databases(*app, folder);
    EXPECT_EQ(PressF1(databases), QStringList { QString::fromLatin1(content::topic::AddInSelectDatabases) });
    // The probe belongs to the derived fixture and is destroyed before the base's members, so app
    // must not keep pointing at it.
    app->HtmlHelp = nullptr;
}

TEST_F(DesktopWizardTest, TheKeysStartInTheListOfTheStepAndEnterAndEscPressItsButtons)
{
    // The selected component comes ticked, so Next can go on at once.
    host->Select(Alpha().Find(QStringLiteral("frmMain")));
    fStoreToVX wizard(Context());
    wizard.show();
    QWidget* focus = test::KeyboardFocus(wizard);
    EXPECT_EQ(focus, &wizard.ctlVBBrowser1().m_tvwVB()) << test::NameOf(focus);
    test::PressKey(Qt::Key_Return);
    EXPECT_EQ(wizard.Step(), 2) << "Enter did not press Next";
    // Moving to step 2 has to carry the focus from the project tree to the database tree by
    // itself; no key or click helps it along.
    EXPECT_EQ(QApplication::focusWidget(), &wizard.ctlVXBrowser1().tvwX())
        << test::NameOf(QApplication::focusWidget());
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(wizard.isVisible()) << "Esc did not cancel the wizard";

    fGetFromVX dialog(Context());
    dialog.show();
    focus = test::KeyboardFocus(dialog);
    EXPECT_EQ(focus, &dialog.ctlVXBrowser1().tvwX()) << test::NameOf(focus);
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Esc did not cancel the get dialog";

    addin::ui::FSelectDatabases databases(*app, folder);
    databases.show();
    focus = test::KeyboardFocus(databases);
    EXPECT_EQ(focus, databases.findChild<QListWidget*>(QStringLiteral("List1"))) << test::NameOf(focus);
    test::PressKey(Qt::Key_Escape);
    EXPECT_FALSE(databases.isVisible()) << "Esc did not cancel the database selection";
}

TEST_F(DesktopWizardTest, TheStoreWizardShowsAPictureOfEachKindOfComponent)
{
    fStoreToVX wizard(Context());
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    const controls::ImageList& pictures = wizard.ctlVBBrowser1().imlNodes();
    const QStringList kinds { "vbp", "frm", "bas", "ctl" };
    QList<QImage> drawn;
    for (const QString& kind : kinds) {
        // Asserted before drawing, so a missing picture is reported by its key and not as two
        // images that look alike.
        ASSERT_TRUE(pictures.Contains(kind)) << kind.toStdString();
        drawn << pictures.Pixmap(kind).toImage();
    }
    for (qsizetype a = 0; a < drawn.size(); ++a)
        for (qsizetype b = a + 1; b < drawn.size(); ++b)
            EXPECT_NE(drawn.at(a), drawn.at(b))
                << kinds.at(a).toStdString() << " and " << kinds.at(b).toStdString() << " look alike";
}

} // namespace
} // namespace vx::vblink::ui
