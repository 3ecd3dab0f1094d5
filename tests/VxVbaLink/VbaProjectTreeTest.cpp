// The VBA project browser over real VBA projects of VxHost.
#include "VxVbaLink/wizards/VbaProjectTree.h"
#include "VbaFixture.h"
#include "VxVbaLink/wizards/ProjectLabels.h"

namespace vx::vbalink::test {
namespace {

using controls::CheckMark;

// Writes project files to disk, opens them in the host and compares the tree built from them.
// Filling takes two calls in order, FillTree and then BuildProjectTree, with TryToSelect between
// them when a component should come ticked. A project's key is its label, and a component's key is
// that label, a backslash and the component's name. Nodes with a tag are projects and kind folders
// and have no check box; component nodes have an empty tag and can be ticked.
class VbaProjectTreeTest : public VbaFixture {
protected:
    void Fill()
    {
        browserTree = std::make_unique<VbaProjectTree>(projects, *host.Get(), &app->ErrorReport);
        // Set before filling, so that folders opened while the tree is built are recorded too.
        browserTree->View.Expand = [this](const QString& key) { expanded << key; };
        browserTree->FillTree();
        browserTree->BuildProjectTree();
    }
    QStringList Texts(const QString& parent) const
    {
        QStringList texts;
        for (const QString& key : projects.Children(parent))
            texts << projects.Text(key);
        return texts;
    }

    // Declared before browserTree, which works on it, so that it is destroyed after it.
    controls::TreeModel projects;
    std::unique_ptr<VbaProjectTree> browserTree;
    QStringList expanded;
};

TEST_F(VbaProjectTreeTest, ProjectsShowTheirDocumentAndOnlyTheKindsTheAddInStores)
{
    OpenBook();
    // Locked, and another document whose project reads the same as Book's.
    WriteProject(QStringLiteral("Locked/Locked.vbaproj"), "Name=Secret\r\nLocked=1\r\nModule=Hidden.bas\r\n");
    // The locked project does have a module, so its empty node below is due to the lock and not to
    // a lack of components.
    WriteProject(QStringLiteral("Locked/Hidden.bas"), kModule);
    WriteProject(QStringLiteral("Twin/Twin.vbaproj"), "Name=VBAProject\r\nDocument=Book1.xls\r\n");
    // No document yet: the first component's name stands for it.
    WriteProject(QStringLiteral("Sheets/Sheets.vbaproj"), "Name=Sheets\r\nDocumentModule=Sheet1.cls\r\n");
    WriteProject(
        QStringLiteral("Sheets/Sheet1.cls"), QByteArray(kDocument).replace("ThisWorkbook", "Sheet1"));
    host->OpenFile(folder + QStringLiteral("Locked/Locked.vbaproj"));
    host->OpenFile(folder + QStringLiteral("Twin/Twin.vbaproj"));
    host->OpenFile(folder + QStringLiteral("Sheets/Sheets.vbaproj"));
    Fill();

    // Four projects are open but three nodes appear: the twin has the same label as Book and
    // shares its node.
    EXPECT_EQ(Texts({}), (QStringList { "Secret - protected", "Sheets (Sheet1)", "VBAProject (Book1.xls)" }));
    const QString book = QStringLiteral("VBAProject (Book1.xls)");
    // ThisWorkbook is a document module, which has no kind folder and is not listed.
    EXPECT_EQ(Texts(book), (QStringList { "Class Modules", "Forms", "Modules" }));
    EXPECT_EQ(Texts(projects.Children(book)[1]), QStringList { "UserForm1" });
    EXPECT_EQ(projects.ChildCount(QStringLiteral("Secret - protected")), 0);
    // Its only component is a document module, so nothing is left to show.
    EXPECT_EQ(projects.ChildCount(QStringLiteral("Sheets (Sheet1)")), 0);
    for (const QString& key : projects.Keys()) {
        const bool component = projects.Tag(key).isEmpty();
        EXPECT_EQ(projects.Data(key).Check, component ? CheckMark::Unchecked : CheckMark::None)
            << key.toStdString();
    }
    EXPECT_TRUE(expanded.contains(book));
    EXPECT_EQ(projects.Data(book + QStringLiteral("\\UserForm1")).Image, QStringLiteral("frm"));

    browserTree->SelectAll(true);
    // The list does not follow the folders of the tree: the module comes first, then the class,
    // then the form.
    EXPECT_EQ(browserTree->CheckedComponents(),
        (QStringList { book + "\\Helpers", book + "\\Widget", book + "\\UserForm1" }));
    for (const QString& key : projects.Keys()) {
        // Selecting everything must not put a tick on a project or kind folder.
        if (!projects.Tag(key).isEmpty()) {
            EXPECT_NE(projects.Data(key).Check, CheckMark::Checked);
        }
    }
    browserTree->SelectAll(false);
    EXPECT_FALSE(browserTree->AtLeastOneChecked());
}

TEST_F(VbaProjectTreeTest, AComponentNamedLikeAKindFolderIsListedAndTheLabelFindsItsProject)
{
    // The module Modules shares its name with the kind folder it belongs to; keys made from the
    // names alone would collide. With no Document line, this first component also gives the label,
    // "Tools (Modules)".
    WriteProject(QStringLiteral("P/P.vbaproj"), "Name=Tools\r\nModule=Modules.bas\r\nModule=Other.bas\r\n");
    WriteProject(QStringLiteral("P/Modules.bas"), "Attribute VB_Name = \"Modules\"\r\n");
    WriteProject(QStringLiteral("P/Other.bas"), "Attribute VB_Name = \"Other\"\r\n");
    host->OpenFile(folder + QStringLiteral("P/P.vbaproj"));
    int changes = 0;
    bool last = false;
    browserTree = std::make_unique<VbaProjectTree>(projects, *host.Get(), &app->ErrorReport);
    // Connected before the tree is filled, so the tick set during building is counted.
    QObject::connect(browserTree.get(), &VbaProjectTree::CheckChange, [&](bool atLeastOne) {
        ++changes;
        last = atLeastOne;
    });
    browserTree->FillTree();
    browserTree->TryToSelect(QStringLiteral("Tools (Modules)"), QStringLiteral("Other"));
    browserTree->BuildProjectTree();

    const QString label = QStringLiteral("Tools (Modules)");
    EXPECT_EQ(Texts(projects.Children(label)[0]), (QStringList { "Modules", "Other" }));
    // The editor's selected component comes ticked.
    EXPECT_EQ(browserTree->CheckedComponents(), QStringList { label + QStringLiteral("\\Other") });
    EXPECT_TRUE(last);
    projects.setData(projects.IndexOf(label + QStringLiteral("\\Other")), Qt::Unchecked, Qt::CheckStateRole);
    // One signal for the tick that came with the build, with true, and one for this untick, with
    // false.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(last);

    // Upper and lower case make no difference to the lookup, but a label with the protected suffix
    // finds no project.
    ASSERT_TRUE(GetProjectFromName(*host.Get(), QStringLiteral("TOOLS (modules)")));
    EXPECT_FALSE(GetProjectFromName(*host.Get(), label + kProtectedSuffix));
}

} // namespace
} // namespace vx::vbalink::test
