/*
 * Checks the tables behind the new item chooser: which action a keyword leads to, which empty item
 * or file import it stands for, which tab is opened first and what the save dialog offers for a
 * type. The lookups are plain functions without shared state, so the tests need no fixture and can
 * run in any order. A keyword or type that is not known gives None or an empty optional.
 */
#include "exchange/NewItemChoices.h"
#include "exchange/ItemExport.h"
#include "exchange/ItemTypes.h"

#include <gtest/gtest.h>

namespace vx::exchange {
namespace {

TEST(NewItemChoicesTest, EveryChooserEntryLeadsSomewhere)
{
    // Tabs are numbered from 1 to 3, so slot 0 stays unused. An entry with a new tab number needs
    // a larger array here.
    int perTab[4] = {};
    for (const ChooserEntry& entry : ChooserEntries()) {
        ++perTab[entry.tab];
        EXPECT_NE(ActionOf(entry.keyword), NewItemAction::None) << entry.text.toStdString();
    }
    EXPECT_EQ(perTab[1], 9);
    EXPECT_EQ(perTab[2], 4);
    EXPECT_EQ(perTab[3], 8);
    EXPECT_EQ(ChooserTabCaptions().size(), 3);

    // Keywords are matched without regard to case; an empty or unknown one gives None.
    EXPECT_EQ(ActionOf(QStringLiteral("group")), NewItemAction::ImportGroup);
    EXPECT_EQ(ActionOf(QStringLiteral("ALLVB")), NewItemAction::ImportProject);
    EXPECT_EQ(ActionOf(QString()), NewItemAction::None);
    EXPECT_EQ(ActionOf(QStringLiteral("frx")), NewItemAction::None);

    const auto module = NewEmptyItemFor(QStringLiteral("emptymodule"));
    ASSERT_TRUE(module);
    EXPECT_EQ(module->defaultName, QStringLiteral("New Module"));
    EXPECT_EQ(module->type, CodeType::Module);
    EXPECT_EQ(NewEmptyItemFor(QStringLiteral("Document"))->type, CodeType::Document);

    const auto forms = FileImportFor(QStringLiteral("FRM"));
    ASSERT_TRUE(forms);
    EXPECT_EQ(forms->type, CodeType::Form);
    // The chosen kind's own pattern comes first and the pattern for the whole VB family second.
    EXPECT_EQ(forms->Filter(),
        QStringLiteral("Visual Basic Forms (*.frm)|*.frm|VB Files (*.cls, *.bas, *.frm, *.ctl, "
                       "*.dob, *.dsr, *.pag)|*.cls;*.bas;*.frm;*.ctl;*.dob;*.dsr;*.pag"));
    EXPECT_EQ(
        FileImportFor(QStringLiteral("asp"))->dialogTitle, QStringLiteral("Import Active Server Pages "));
}

// A value out of range falls back to 1 and is not moved to the nearest tab: 4 gives 1, not 3. Text
// that reads as a number counts, so "2" gives 2, while "tab" gives 1.
TEST(NewItemChoicesTest, StoredTabOutsideOneToThreeIsOne)
{
    EXPECT_EQ(NewTabOf(Variant()), 1);
    EXPECT_EQ(NewTabOf(Variant(3)), 3);
    EXPECT_EQ(NewTabOf(Variant(QStringLiteral("2"))), 2);
    EXPECT_EQ(NewTabOf(Variant(4)), 1);
    EXPECT_EQ(NewTabOf(Variant(0)), 1);
    EXPECT_EQ(NewTabOf(Variant(QStringLiteral("tab"))), 1);
}

TEST(NewItemChoicesTest, SaveAsDialogFollowsTheType)
{
    EXPECT_EQ(SaveAsChoiceFor(CodeType::Form)->defaultExtension, QStringLiteral("frm"));
    EXPECT_EQ(SaveAsChoiceFor(CodeType::Generic)->filter,
        QStringLiteral("Basic Files (*.bas)|*.bas|Class Files (*.cls)|*.cls"));
    EXPECT_TRUE(SaveAsChoiceFor(CodeType::Document)->defaultExtension.isEmpty());
    EXPECT_FALSE(SaveAsChoiceFor(42));
    // The dialog and GetExtension must agree for types 1 to 11, or a file would be offered under
    // another extension than the one GetExtension gives.
    for (int type : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 })
        EXPECT_EQ(SaveAsChoiceFor(type)->defaultExtension, GetExtension(type)) << type;
}

} // namespace
} // namespace vx::exchange
