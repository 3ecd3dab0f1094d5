/*
 * Runs CSmartComboBox on a real QComboBox and checks what it remembers, how it completes typed
 * text and which arguments it refuses. NewBox binds, loads and shows a box, and Search puts a text
 * into it and has it added to the history. The settings in the context are the only link between
 * two smart objects: one saves its history there, and another bound to the same section loads it.
 * The error test binds a bare box itself, as it needs no history.
 */
#include "ServicesFixture.h"
#include "services/ui/CSmartComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace vx::test {
namespace {

using services::ui::CSmartComboBox;

const QString kSection = QStringLiteral("SearchList");

class SmartComboBoxTest : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        context->UseVorlexBranch();
    }

    // A search box as the navigator makes it: bound, loaded and shown.
    std::unique_ptr<QComboBox> NewBox(CSmartComboBox& smart)
    {
        // Init gets a bare pointer while the caller owns the box. In the tests using this helper
        // the box is declared after the smart object, so it is destroyed first.
        auto box = std::make_unique<QComboBox>();
        box->setEditable(true);
        // The first flag asks for persistence, which makes settings, key name and limit
        // compulsory. The 10 is the most entries the history may hold.
        smart.Init(box.get(), true, true, &context->AppSettings, kSection, 10);
        smart.Load();
        box->show();
        box->activateWindow();
        box->lineEdit()->setFocus();
        return box;
    }

    static QStringList Items(const QComboBox& box)
    {
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        return items;
    }

    static void Search(QComboBox& box, CSmartComboBox& smart, const QString& text)
    {
        // setEditText leaves the item list alone, so the text enters the history only through the
        // AddCurrentItem call that follows.
        box.setEditText(text);
        smart.AddCurrentItem();
    }
};

TEST_F(SmartComboBoxTest, ARememberedSearchCompletesTypedTextAfterARestart)
{
    {
        // This scope destroys the first object and its box before the second pair exists, so what
        // the second finds must have come through the saved settings.
        CSmartComboBox smart;
        auto box = NewBox(smart);
        Search(*box, smart, QStringLiteral("GetSetting"));
        smart.Save();
    }
    CSmartComboBox smart;
    auto box = NewBox(smart);
    EXPECT_EQ(box->currentText(), QStringLiteral("GetSetting"));
    QLineEdit* edit = box->lineEdit();
    edit->clear();

    // Keys go where the keyboard sends them: to the box, whose edit field
    // has the box as its focus proxy and gets them passed on.
    QComboBox* keys = box.get();
    QTest::keyClicks(keys, QStringLiteral("get"));
    // Matching ignores case. The typed "get" stays as typed, and "Setting" is added from the
    // remembered entry and selected from position 3, so that further typing replaces it.
    EXPECT_EQ(edit->text(), QStringLiteral("getSetting"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Setting"));
    EXPECT_EQ(edit->selectionStart(), 3);

    // Backspace removes just the selected completion and must not bring it back at once. The next
    // letter completes again, now with "etting" after four typed letters.
    QTest::keyClick(keys, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("get"));
    QTest::keyClick(keys, 's');
    EXPECT_EQ(edit->text(), QStringLiteral("getsetting"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("etting"));

    edit->clear();
    QTest::keyClicks(keys, QStringLiteral("xyz"));
    EXPECT_EQ(edit->text(), QStringLiteral("xyz"));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(SmartComboBoxTest, AnEleventhSearchDropsTheOldestAndRepeatsMoveUp)
{
    CSmartComboBox smart;
    auto box = NewBox(smart);
    for (int i = 1; i <= 11; ++i)
        Search(*box, smart, QStringLiteral("text%1").arg(i));
    // Eleven texts meet a limit of 10: text1 drops out, the newest stands in row 0 and text2 in
    // row 9.
    EXPECT_EQ(box->count(), 10);
    EXPECT_EQ(box->itemText(0), QStringLiteral("text11"));
    EXPECT_EQ(box->itemText(9), QStringLiteral("text2"));

    // A repeat is recognised whatever its case. The new spelling replaces text5 and moves to the
    // top, so the count stays 10.
    Search(*box, smart, QStringLiteral("TEXT5"));
    EXPECT_EQ(box->count(), 10);
    EXPECT_EQ(Items(*box).mid(0, 3), (QStringList { "TEXT5", "text11", "text10" }));
    EXPECT_FALSE(Items(*box).contains(QStringLiteral("text5")));
    EXPECT_EQ(box->currentText(), QStringLiteral("TEXT5"));

    // An empty text is not recorded. Had it been, everything would have moved down and Hist9, the
    // last of the names counted from 0, would hold text3.
    Search(*box, smart, QString());
    EXPECT_EQ(box->count(), 10);
    smart.Save();
    EXPECT_EQ(
        context->AppSettings.GetSetting(kSection, QStringLiteral("Hist9")), Variant(QStringLiteral("text2")));
}

TEST_F(SmartComboBoxTest, WithoutPredictiveTextNothingIsCompleted)
{
    // The entry is seeded because without one to match, the test would pass even with completion
    // switched on.
    context->AppSettings.SaveSetting(kSection, QStringLiteral("Hist0"), QStringLiteral("GetSetting"));
    CSmartComboBox smart;
    auto box = NewBox(smart);
    smart.SetPredictiveText(false);
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("Get"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("Get"));
}

TEST_F(SmartComboBoxTest, BadArgumentsRaiseTheClassErrorsAndKeepTheFormerValues)
{
    auto expectError = [](long offset, const QString& message, auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error for " << message.toStdString();
        } catch (const Error& error) {
            EXPECT_EQ(error.Number(), services::ObjectError(offset));
            EXPECT_EQ(error.Description(), message);
            EXPECT_TRUE(error.Source().endsWith(QStringLiteral(".CSmartComboBox")));
        }
    };
    QComboBox box;
    CSmartComboBox smart;
    expectError(15002, QStringLiteral("Invalid ComboBox object"),
        [&] { smart.Init(nullptr, true, true, &context->AppSettings, kSection, 10); });

    // Without persistence the null settings, empty key and zero limit are accepted, but Load, Save
    // and AddCurrentItem then raise 15003.
    smart.Init(&box, false, true, nullptr, QString(), 0);
    expectError(
        15003, QStringLiteral("The object was not configured for persistence"), [&] { smart.Load(); });
    expectError(
        15003, QStringLiteral("The object was not configured for persistence"), [&] { smart.Save(); });
    expectError(15003, QStringLiteral("The object was not configured for persistence"),
        [&] { smart.AddCurrentItem(); });

    smart.SetMaxCount(7);
    // The refused call leaves the limit at 7 instead of 0. The next one fails on the null
    // settings, and its key "Other" is not taken over.
    expectError(15005, QStringLiteral("Invalid MaxCount"),
        [&] { smart.Init(&box, true, true, &context->AppSettings, kSection, 0); });
    EXPECT_EQ(smart.MaxCount(), 7);
    EXPECT_EQ(smart.KeyName(), kSection);
    expectError(15001, QStringLiteral("Invalid AppSettings object"),
        [&] { smart.Init(&box, true, true, nullptr, QStringLiteral("Other"), 3); });
    EXPECT_EQ(smart.KeyName(), kSection);
    expectError(15004, QStringLiteral("Invalid KeyName"), [&] { smart.SetKeyName(QString()); });
}

} // namespace
} // namespace vx::test
