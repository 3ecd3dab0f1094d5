/*
 * Builds one navigator pane and one store per test and wires them into a closed loop. The store is
 * made over the pane's own tree, the host passes the store's select and expand requests back to
 * the pane, and the pane's signals are written as text lines to events. Tests then act through
 * clicks and keys on the tree and compare the recorded lines, the shown item and the database
 * rows. Setup and teardown depend on a fixed order, because pane, host and store refer to one
 * another.
 */
#include "ExplorerFixture.h"

#include "platform/controls/TreeView.h"
#include "services/NodeKeys.h"

#include <QTest>

namespace vx::test {

using explorer::ui::ctlNavigator;

void ViewerHost::SelectNode(const QString& key)
{
    // The host is a member and outlives the pane, so the pointer is null before SetUp and again
    // during the last part of TearDown; a request arriving then is dropped.
    if (navigator)
        navigator->tvwCode().Select(key);
}

void ViewerHost::ExpandNode(const QString& key)
{
    if (navigator)
        navigator->tvwCode().SetExpanded(key, true);
}

void ExplorerTest::SetUpTestSuite()
{
    // GoogleTest runs this once for each suite that inherits it, so the static flag keeps a second
    // suite in the same process from registering the servers again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterServers({ "libQmSubTmr.so", "libQmSourceColEx.so", "libQmRoutineParser.so" });
}

void ExplorerTest::SetUp()
{
    MakeWorld(QStringLiteral("explorer"));
    // The pane comes first because the store is built on its tree, and Attach comes last because
    // it needs the finished store.
    navigator = std::make_unique<ctlNavigator>(*app, flags);
    host.navigator = navigator.get();
    MakeStore(host, navigator->CodeTree());
    navigator->Attach(*store, &history, &mainWindow);
    QObject::connect(navigator.get(), &ctlNavigator::OnShowStyle, navigator.get(),
        [this](int style, const QString& node, bool manualLoad, bool highlight) {
            events.append(QStringLiteral("OnShowStyle %1 %2%3%4")
                              .arg(style)
                              .arg(node, manualLoad ? QStringLiteral(" manual") : QString(),
                                  highlight ? QStringLiteral(" highlight") : QString()));
            // Only the code style loads text. It lands in host.code, which the host returns from
            // GetChangedCodeText, so the store sees the same text a real viewer would hold. Other
            // styles clear shownItem but leave host.code as it was.
            if (style == explorer::ui::ShowStyles::Code) {
                shownItem = node;
                // The node key alone is enough to find the row: it yields both the database index
                // and the record id.
                host.code = Field(services::mGlobals::GetIndex(node), QStringLiteral("CodeChunks"),
                    QStringLiteral("CodeId"), services::mGlobals::GetRecordId(node), QStringLiteral("Code"))
                                .SafeString();
            } else {
                shownItem.clear();
            }
        });
    QObject::connect(navigator.get(), &ctlNavigator::LocateCode, navigator.get(),
        [this](const QString& node) { events.append(QStringLiteral("LocateCode ") + node); });
    QObject::connect(navigator.get(), &ctlNavigator::ShowCodeMember, navigator.get(),
        [this](const QString& code) { events.append(QStringLiteral("ShowCodeMember ") + code); });
    QObject::connect(navigator.get(), &ctlNavigator::ShowCodeWithoutSettingStyle, navigator.get(),
        [this] { events.append(QStringLiteral("ShowCodeWithoutSettingStyle")); });
    QObject::connect(navigator.get(), &ctlNavigator::RefreshHistory, navigator.get(),
        [this] { events.append(QStringLiteral("RefreshHistory")); });
    QObject::connect(navigator.get(), &ctlNavigator::OnNoValidSelection, navigator.get(),
        [this] { events.append(QStringLiteral("OnNoValidSelection")); });
    navigator->resize(320, 480);
    navigator->show();
    // Clicks are aimed at row rectangles, so the window has to be on screen before a test starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    navigator->SelectTabItem(explorer::ui::Tabs::Contents);
}

void ExplorerTest::TearDown()
{
    // Takes things down against the order of SetUp: the store goes while the pane's tree still
    // exists, and the host forgets the pane before it is destroyed.
    store.reset();
    host.navigator = nullptr;
    navigator.reset();
    CodeDatabaseTest::TearDown();
}

controls::TreeModel& ExplorerTest::Nodes()
{
    return navigator->CodeTree();
}

int ExplorerTest::NewDatabase(const QString& name)
{
    return Open(CodeDatabaseTest::NewDatabase(name));
}

void ExplorerTest::AddMember(int index, qint32 codeId, const QString& name, const QString& type,
    const QString& subType, int scope, int line, const QString& code)
{
    Execute(index,
        QStringLiteral("INSERT INTO Members (CodeId, Name, Type, SubType, Scope, Line, Code) VALUES (?, ?, "
                       "?, ?, ?, ?, ?)"),
        { Variant(codeId), Variant(name), Variant(type), Variant(subType), Variant(scope), Variant(line),
            Variant(code) });
}

void ExplorerTest::SetExportable(bool exportable)
{
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"),
        Variant(exportable ? QStringLiteral("True") : QStringLiteral("False")));
}

void ExplorerTest::Expand(const QString& key)
{
    // Opening gave the database a placeholder only if it had folders then;
    // the tests add their rows after opening.
    if (services::mGlobals::IsDatabaseNode(key) && Nodes().ChildCount(key) == 0
        && Nodes().Tag(key) == QStringLiteral("NotScanned"))
        Nodes().Add(key, controls::Relation::Child, key + QStringLiteral("_Fake"), QStringLiteral("Fake"));
    Tree().SetExpanded(key, true);
}

QStringList ExplorerTest::ChildTexts(const QString& key)
{
    QStringList texts;
    for (const QString& child : Nodes().Children(key))
        texts.append(Nodes().Text(child));
    return texts;
}

QString ExplorerTest::ChildByText(const QString& parent, const QString& text)
{
    for (const QString& child : Nodes().Children(parent)) {
        if (Nodes().Text(child) == text)
            return child;
    }
    // Records a failure without stopping the test; the caller goes on with an empty key.
    ADD_FAILURE() << "no child " << text.toStdString() << " under " << parent.toStdString();
    return {};
}

void ExplorerTest::Click(const QString& key, Qt::MouseButton button)
{
    // The row must be scrolled into view before its rectangle is read, or the click could land
    // outside the viewport.
    Tree().EnsureVisible(key);
    const QRect rect = Tree().NodeRect(key);
    QTest::mouseClick(Tree().viewport(), button, Qt::NoModifier, rect.center());
}

void ExplorerTest::Key(int key)
{
    QTest::keyClick(&Tree(), static_cast<Qt::Key>(key));
}

} // namespace vx::test
