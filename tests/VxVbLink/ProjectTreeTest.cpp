// The project component browser's rows over a real VxHost project: the tree,
// the dependency scan with its referrer lists and records, and the boxes
// that refuse or question a tick.
#include "VxVbLink/wizards/ProjectTree.h"
#include "WizardFixture.h"
#include "addin/DependencyMarking.h"
#include "host/Project.h"

#include <QTest>

namespace vx::vblink {
namespace {

using controls::CheckMark;

// Each test calls Fill itself, after it has opened further projects, added components or changed a
// setting, because the rows are built from the host's projects at that moment. Ticks then go
// through the tree model, and the results are read back from the model's check states and tags and
// from the records.
class ProjectTreeTest : public WizardFixture {
protected:
    void Fill()
    {
        projects = std::make_unique<ProjectTree>(*app, *host.Get(), tree, records);
        projects->FillTree();
    }
    static QString Key(const QString& project, const QString& name)
    {
        return ProjectTree::ComponentKey(project, name);
    }
    static QString A(const QString& name) { return Key(QStringLiteral("Alpha"), name); }
    // The tick goes in through setData with the check state role, the way a view passes on a
    // click, so the dependency scan and the boxes run inside this call. A box that the tick brings
    // up must therefore be scripted before it.
    void Click(const QString& key, bool checked)
    {
        tree.setData(tree.IndexOf(key), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    bool Checked(const QString& key) const { return tree.Data(key).Check == CheckMark::Checked; }
    // The names keep the order of CheckedInAddOrder, so tests compare whole lists and check the
    // order along with the content.
    QStringList CheckedNames() const
    {
        QStringList names;
        for (const QString& key : projects->CheckedInAddOrder())
            names << tree.Text(key);
        return names;
    }
    // A refused change is put back only later, from the event loop, so a test has to let events
    // run before it reads the check state. The assertion leaves only this helper, not the test
    // that called it.
    void WaitForDeferred()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !projects->DeferredPending(); }));
    }
    // A second project whose controls are written by the test.
    void OpenProject(const QString& name, const QList<std::pair<QString, QByteArray>>& files)
    {
        // Every file gets a line of its own in the project, and whatever does not end in .frm is
        // entered as a user control. ctlX.ctl becomes "UserControl=ctlX.ctl", so only forms and
        // controls can be passed here, no modules or companion files. Alpha stays open beside the
        // new project.
        QString vbp = QStringLiteral("Type=Exe\r\n");
        for (const auto& [file, bytes] : files)
            vbp += (file.endsWith(QStringLiteral(".frm")) ? QStringLiteral("Form=")
                                                          : QStringLiteral("UserControl="))
                + file + QStringLiteral("\r\n");
        vbp += QStringLiteral("Name=\"") + name + QStringLiteral("\"\r\n");
        WriteProject(name, vbp, files);
        host->OpenFile(folder + name + u'/' + name + QStringLiteral(".vbp"));
    }
    // The text in places lands between the outer Begin line and its End, so each placed control
    // must bring its own Begin and End lines.
    static QByteArray Designer(const char* kind, const char* name, const QByteArray& places)
    {
        return "VERSION 5.00\r\nBegin VB." + QByteArray(kind) + " " + name + " \r\n" + places
            + "End\r\nAttribute VB_Name = \"" + name + "\"\r\n";
    }

    // The model and the records are declared before projects and so are destroyed after it, as
    // ProjectTree is handed both of them.
    controls::TreeModel tree;
    DependencyRecords records;
    std::unique_ptr<ProjectTree> projects;
};

TEST_F(ProjectTreeTest, KindFoldersHoldTheComponentsUnderKeysNoComponentNameCanHave)
{
    WriteProject(QStringLiteral("Beta"), QStringLiteral("Type=Exe\r\nName=\"Beta\"\r\n"), {});
    host->OpenFile(folder + QStringLiteral("Beta/Beta.vbp"));
    Fill();

    EXPECT_EQ(tree.Children({}), (QStringList { "Alpha", "Beta" }));
    QStringList folders;
    for (const QString& key : tree.Children(QStringLiteral("Alpha")))
        folders << tree.Text(key);
    // The project file lists the user controls before the module, but the folders come in the
    // order of their names.
    EXPECT_EQ(folders, (QStringList { "Forms", "Modules", "User Controls" }));
    // The module named "Modules" is a node of its own inside the folder of that name.
    const QString modules = ProjectTree::FolderKey(QStringLiteral("Alpha"), QStringLiteral("Modules"));
    EXPECT_EQ(tree.Children(modules), QStringList { A(QStringLiteral("Modules")) });
    EXPECT_EQ(tree.Data(A(QStringLiteral("Modules"))).Check, CheckMark::Unchecked);
    EXPECT_EQ(tree.Tag(A(QStringLiteral("Modules"))), NodeTag::Component);
    // Folders and projects have CheckMark::None, which is no box at all, while a component that is
    // not ticked has Unchecked. Code that looks for unticked components has to keep the two apart.
    EXPECT_EQ(tree.Data(modules).Check, CheckMark::None);
    EXPECT_EQ(tree.Data(QStringLiteral("Alpha")).Check, CheckMark::None);
    // A project without components: no box, no children.
    EXPECT_EQ(tree.ChildCount(QStringLiteral("Beta")), 0);
    EXPECT_EQ(tree.Data(QStringLiteral("Beta")).Check, CheckMark::None);
}

TEST_F(ProjectTreeTest, TickingTheFormMarksTheWholeChainAndRecordsItsUserControlsOnce)
{
    Fill();
    Click(A(QStringLiteral("frmMain")), true);

    EXPECT_EQ(CheckedNames(), (QStringList { "frmMain", "ctlA", "ctlB", "ctlC" }));
    // The form places ctlA twice, ctlB once, a VB.CommandButton and Other.ctlC. The second ctlA
    // adds no entry, and the last two do not carry the Alpha prefix, so "ctlA;ctlB" remains. ctlC
    // is ticked all the same, because ctlA places Alpha.ctlC.
    EXPECT_EQ(records.ListOf(QStringLiteral("Alpha\\Forms\\frmMain")), QStringLiteral("ctlA;ctlB"));
    EXPECT_EQ(records.ListOf(QStringLiteral("Alpha\\User Controls\\ctlA")), QStringLiteral("ctlC"));
    // ctlB places no control, yet being marked is enough to give it a record, so its path is
    // looked up rather than its list.
    EXPECT_EQ(records.DepRecordPaths.indexOf(QStringLiteral("Alpha\\User Controls\\ctlB")) >= 0, true);
    // An entry in a referrer list is 22 blanks, the name and a line end. The blanks are part of
    // the stored text and appear again in the question that names the referrers.
    const QString blanks(22, u' ');
    EXPECT_EQ(addin::Referrers::ListFromTag(tree.Tag(A(QStringLiteral("ctlA")))),
        blanks + QStringLiteral("frmMain\r\n"));
    // Only the direct referrer is listed: ctlC names ctlA and not frmMain, although the form's
    // tick started the chain.
    EXPECT_EQ(addin::Referrers::ListFromTag(tree.Tag(A(QStringLiteral("ctlC")))),
        blanks + QStringLiteral("ctlA\r\n"));
    EXPECT_FALSE(Checked(A(QStringLiteral("Modules"))));
}

TEST_F(ProjectTreeTest, UntickingANeededControlAsksNamingTheFormNoPutsItBackYesLeavesItOff)
{
    Fill();
    Click(A(QStringLiteral("frmMain")), true);

    boxes->Expect(
        { QStringLiteral("Are you sure you want to uncheck this component?"), QStringLiteral("&No") });
    Click(A(QStringLiteral("ctlA")), false);
    // The question appears during the click itself; only putting the tick back after "No" is
    // deferred, hence the wait further down.
    ASSERT_FALSE(boxes->Shown().isEmpty());
    EXPECT_TRUE(boxes->Shown().last().text.contains(QString(22, u' ') + QStringLiteral("frmMain")));
    WaitForDeferred();
    EXPECT_TRUE(Checked(A(QStringLiteral("ctlA"))));

    boxes->Expect(
        { QStringLiteral("Are you sure you want to uncheck this component?"), QStringLiteral("&Yes") });
    Click(A(QStringLiteral("ctlA")), false);
    WaitForDeferred();
    EXPECT_FALSE(Checked(A(QStringLiteral("ctlA"))));
    // Answering "Yes" takes off the control alone; the form that needs it keeps its tick.
    EXPECT_TRUE(Checked(A(QStringLiteral("frmMain"))));
}

TEST_F(ProjectTreeTest, UntickingTheFormReleasesOnlyTheControlsNobodyElseNeeds)
{
    Fill();
    // ctlA is ticked on its own before the form asks for it. When the form goes, ctlB loses its
    // only referrer and is released, ctlA stays because of its own tick, and ctlC stays because
    // ctlA still needs it. No answer is scripted, as nothing refers to the form.
    Click(A(QStringLiteral("ctlA")), true);
    Click(A(QStringLiteral("frmMain")), true);
    Click(A(QStringLiteral("frmMain")), false);

    EXPECT_EQ(CheckedNames(), (QStringList { "ctlA", "ctlC" }));
    EXPECT_EQ(records.ListOf(QStringLiteral("Alpha\\Forms\\frmMain")), QString());
    EXPECT_EQ(records.ListOf(QStringLiteral("Alpha\\User Controls\\ctlA")), QStringLiteral("ctlC"));
}

TEST_F(ProjectTreeTest, ControlsThatPlaceEachOtherEndTheScanBothWays)
{
    // ctlX places ctlY and ctlY places ctlX, so a scan that did not stop at a component it had
    // already reached would never end, neither when marking nor when releasing.
    OpenProject(QStringLiteral("Gamma"),
        { { QStringLiteral("ctlX.ctl"),
              Designer("UserControl", "ctlX", "   Begin Gamma.ctlY y \r\n   End\r\n") },
            { QStringLiteral("ctlY.ctl"),
                Designer("UserControl", "ctlY", "   Begin Gamma.ctlX x \r\n   End\r\n") } });
    Fill();
    const QString x = Key(QStringLiteral("Gamma"), QStringLiteral("ctlX"));
    const QString y = Key(QStringLiteral("Gamma"), QStringLiteral("ctlY"));
    Click(x, true);
    EXPECT_TRUE(Checked(y));
    EXPECT_EQ(records.ListOf(QStringLiteral("Gamma\\User Controls\\ctlX")), QStringLiteral("ctlY"));

    // Unticking ctlX asks because ctlY refers to it. After "Yes", ctlY loses its only referrer and
    // goes too.
    boxes->Expect(
        { QStringLiteral("Are you sure you want to uncheck this component?"), QStringLiteral("&Yes") });
    Click(x, false);
    EXPECT_FALSE(Checked(x));
    EXPECT_FALSE(Checked(y));
    // No referrer entry may stay behind in either tag, or a later untick would ask about a
    // component that is no longer marked.
    EXPECT_FALSE(tree.Tag(x).contains(u'|'));
    EXPECT_FALSE(tree.Tag(y).contains(u'|'));
}

TEST_F(ProjectTreeTest, AReferrerIsFoundAsAWholeEntryNotInsideALongerName)
{
    const QByteArray places = "   Begin Delta.ctlA a \r\n   End\r\n";
    // "Form1" is the tail of "MYFORM1" when case is ignored, so a plain search for the shorter
    // name would hit the longer entry. Unticking Form1 must take out its own entry and leave the
    // one that keeps ctlA ticked.
    OpenProject(QStringLiteral("Delta"),
        { { QStringLiteral("MYFORM1.frm"), Designer("Form", "MYFORM1", places) },
            { QStringLiteral("Form1.frm"), Designer("Form", "Form1", places) },
            { QStringLiteral("ctlA.ctl"), Designer("UserControl", "ctlA", {}) } });
    Fill();
    const QString a = Key(QStringLiteral("Delta"), QStringLiteral("ctlA"));
    Click(Key(QStringLiteral("Delta"), QStringLiteral("MYFORM1")), true);
    Click(Key(QStringLiteral("Delta"), QStringLiteral("Form1")), true);
    Click(Key(QStringLiteral("Delta"), QStringLiteral("Form1")), false);

    EXPECT_TRUE(Checked(a));
    EXPECT_EQ(addin::Referrers::ListFromTag(tree.Tag(a)), QString(22, u' ') + QStringLiteral("MYFORM1\r\n"));
}

TEST_F(ProjectTreeTest, AComponentNeverSavedCannotStayTicked)
{
    // The module is added before Fill so that it gets a node, and it has no file behind it because
    // nothing has saved it.
    Alpha().AddComponent(vbe::ComponentType::StdModule);
    Fill();
    const QString unsaved = A(QStringLiteral("Module1"));
    boxes->Expect({ QStringLiteral("Cannot mark unsaved components."), QStringLiteral("&Close") });
    Click(unsaved, true);
    WaitForDeferred();
    EXPECT_FALSE(Checked(unsaved));

    // SelectAll does not stop at a component it cannot mark: it ticks the others and names the
    // failures in one box, each indented by 12 blanks.
    boxes->Expect({ QStringLiteral("Could not mark all nodes"), QStringLiteral("&Close") });
    projects->SelectAll(true);
    EXPECT_TRUE(boxes->Shown().last().text.contains(QString(12, u' ') + QStringLiteral("Module1\r\n")));
    // Modules comes last, as in the project file, although its folder stands before User Controls
    // in the tree.
    EXPECT_EQ(CheckedNames(), (QStringList { "frmMain", "ctlA", "ctlB", "ctlC", "Modules" }));
    EXPECT_GT(records.DepRecordCount(), 0);

    // Clearing everything asks no question, even though ctlA, ctlB and ctlC still have referrers
    // at that point, and it leaves no record behind.
    projects->SelectAll(false);
    EXPECT_EQ(CheckedNames(), QStringList());
    EXPECT_EQ(records.DepRecordCount(), 0);
}

TEST_F(ProjectTreeTest, WithDetectionOffATickTouchesOnlyItsNode)
{
    SetSetting(QStringLiteral("AutoDepDetect"), 0);
    Fill();
    Click(A(QStringLiteral("frmMain")), true);
    EXPECT_EQ(CheckedNames(), QStringList { "frmMain" });
    EXPECT_EQ(records.DepRecordCount(), 0);
    // Without detection the form has drawn in nothing, so its untick has nothing to release and no
    // box to answer.
    Click(A(QStringLiteral("frmMain")), false);
    EXPECT_FALSE(projects->AtLeastOneChecked());
}

} // namespace
} // namespace vx::vblink
