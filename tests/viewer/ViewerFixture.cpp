/*
 * Sets up a shown viewer on a fresh store for each test and drives it as the main window and the
 * user would. The Add functions write a database row first and then add its tree node, returning
 * the node's key. Tests pass that key to Select, which moves the host's selection and asks the
 * view to show the item, and to Stored, which reads back what was saved.
 */
#include "ViewerFixture.h"

#include "components/UITabStrip.h"

#include <QApplication>
#include <QTest>

namespace vx::test {

void ViewerTest::SetUpTestSuite()
{
    RegisterServers({ "libQmSourceColEx.so", "libQmRoutineParser.so", "libQmSubTmr.so" });
}

void ViewerTest::SetUp()
{
    MakeWorld(QStringLiteral("viewer"));
    MakeStore(host);
    // The view is built from the store and the host, so both must be ready by now; the host learns
    // of the view only afterwards.
    view = std::make_unique<viewer::ui::ctlView>(*store, host);
    host.view = view.get();
    view->resize(800, 600);
    view->show();
}

void ViewerTest::TearDown()
{
    // The view goes before the base class takes down what it was built on. The host's plain
    // pointer is then cleared, so that it does not point at a destroyed view during the rest of
    // the teardown.
    view.reset();
    host.view = nullptr;
    CodeDatabaseTest::TearDown();
}

int ViewerTest::OpenNewDatabase(const QString& name)
{
    return Open(NewDatabase(name));
}

QString ViewerTest::AddFolder(int index, const QString& name, const QString& notes)
{
    // The qualified call is needed: this class's AddFolder hides the base one, which only inserts
    // the row and gives its id.
    const qint32 categ = CodeDatabaseTest::AddFolder(index, name);
    Execute(index, QStringLiteral("UPDATE Categories SET Notes = ? WHERE Categ = ?"),
        { Variant(notes), Variant(categ) });
    return AddFolderNode(index, services::mGlobals::DatabaseKey(index), categ, name);
}

QString ViewerTest::AddItem(
    int index, const QString& name, int type, const QString& code, const QString& parentKey)
{
    // Without a parent key the row gets category 0 and its node hangs under the database node;
    // otherwise the category is the record id held in the parent's key.
    const qint32 categ = parentKey.isEmpty() ? 0 : services::mGlobals::GetRecordId(parentKey);
    const qint32 codeId = CodeDatabaseTest::AddItem(index, name, categ, type, code);
    return AddItemNode(
        index, parentKey.isEmpty() ? services::mGlobals::DatabaseKey(index) : parentKey, codeId, name, type);
}

Variant ViewerTest::Stored(const QString& itemKey, const QString& field)
{
    return Field(services::mGlobals::GetIndex(itemKey), QStringLiteral("CodeChunks"),
        QStringLiteral("CodeId"), services::mGlobals::GetRecordId(itemKey), field);
}

void ViewerTest::SetOnlyPublicVisible(bool on)
{
    // The setting is stored as the text "True" or "False", not as a boolean.
    app->AppSettings.SaveSetting(QStringLiteral("Settings"), QStringLiteral("OnlyPublicVisible"),
        Variant(on ? QStringLiteral("True") : QStringLiteral("False")));
}

bool ViewerTest::Select(const QString& key, bool searchHighlight)
{
    // Set before the view is called, because the view can ask the host for the selected node while
    // it switches. The host keeps the key as given, while the view gets the result of ItemKeyOf.
    host.selected = key;
    const QString shown = services::mGlobals::ItemKeyOf(key);
    const int style = services::mGlobals::IsDatabaseNode(shown) ? 1
        : services::mGlobals::IsFolderNode(shown)               ? 2
                                                                : 3;
    const bool accepted = view->OnShowStyle(style, shown, false, searchHighlight);
    // On a refusal ViewedNodeKey stays on the old node although host.selected has already moved
    // on.
    if (accepted)
        store->ViewedNodeKey = shown;
    return accepted;
}

void ViewerTest::ClickTab(const QString& caption)
{
    // Tabs count from 1, and the caption must match exactly.
    for (int tab = 1; tab <= 6; ++tab) {
        if (view->TabCaption(tab) == caption) {
            view->TabStrip().SetActiveTab(static_cast<std::int16_t>(tab));
            return;
        }
    }
    ADD_FAILURE() << "no tab " << caption.toStdString();
}

void ViewerTest::Type(QWidget& pane, const QString& text)
{
    pane.setFocus();
    // "a\r\nb" is typed as a, Enter, b. Other characters are sent as text with an unknown key, so
    // accented letters and capitals need no key code or Shift.
    for (const QChar c : text) {
        if (c == u'\r')
            continue; // Enter gives the pane's own line end
        if (c == u'\n')
            QTest::keyClick(&pane, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(&pane, Qt::Key_Tab);
        else
            QTest::sendKeyEvent(QTest::Click, &pane, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace vx::test
