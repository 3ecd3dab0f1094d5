// The add-in's windows as a desktop user meets them: F1 opens the topic that
// the Help button opens, and the store wizard's tree tells projects and kinds
// of component apart by their pictures.
#include "HelpTopics.h"
#include "VxVbLink/wizards/ui/ctlVBBrowser.h"
#include "VxVbLink/wizards/ui/fGetFromVX.h"
#include "VxVbLink/wizards/ui/fStoreToVX.h"
#include "WizardFixture.h"
#include "addin/ui/FSelectDatabases.h"

#include <QImage>
#include <QTest>

namespace vx::vblink::ui {
namespace {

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
        context.help = &help;
        return context;
    }
    // F1 pressed where the keyboard is in the shown dialog.
    QStringList PressF1(QWidget& dialog)
    {
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        help.topics.clear();
        QWidget* focused = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(focused, Qt::Key_F1);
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
    EXPECT_EQ(
        PressF1(databases), QStringList { QString::fromLatin1(content::topic::AddInSelectDatabases) });
    app->HtmlHelp = nullptr;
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
