/*
 * Checks the helpers that read tree node keys and tags, find free node names, count a node's depth
 * and split a source text into its designer and code parts. The first and last tests work on plain
 * strings. The middle one builds a single tree and keeps adding to it, so its later checks depend
 * on the nodes and keys made by the earlier steps.
 */
#include "addin/TreeKeys.h"
#include "platform/controls/TreeModel.h"

#include <gtest/gtest.h>

namespace vx::addin {
namespace {

TEST(TreeKeys, KindsOfKeys)
{
    struct Case {
        const char* key;
        bool database, folder, code;
        int index;
    };
    // The letter after the three digits decides the kind: none is a database, A a folder, B code.
    // "DB12" has one digit too few and is none of the three, yet its index still reads 12.
    // "DBxyzB3" counts as code although its index is no number and reads 0.
    for (const Case& c : { Case { "DB012", true, false, false, 12 },
             Case { "DB012A7", false, true, false, 12 }, Case { "DB012B33", false, false, true, 12 },
             Case { "DB12", false, false, false, 12 }, Case { "DBxyzB3", false, false, true, 0 } }) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(IsDatabaseNode(key), c.database) << c.key;
        EXPECT_EQ(IsFolderNode(key), c.folder) << c.key;
        EXPECT_EQ(IsCodeNode(key), c.code) << c.key;
        EXPECT_EQ(GetIndex(key), c.index) << c.key;
    }
    // The number after the letter, 33, not the database index 12.
    EXPECT_EQ(KeyNumber(QStringLiteral("DB012B33")), 33);
    EXPECT_EQ(DatabaseKey(4), QStringLiteral("DB004"));
    // The type fills four digits, so 3 becomes "0003", followed by six zeros. Reading it back must
    // ignore whatever text follows the tag.
    EXPECT_EQ(ItemTag(3), QStringLiteral("0003000000"));
    EXPECT_EQ(TagType(ItemTag(71) + QStringLiteral("|X=X\t")), 71);
}

TEST(TreeKeys, FreeNamesAreExactCaseAndCountTheNodeItself)
{
    controls::TreeModel tree;
    tree.Add({}, controls::Relation::Last, QStringLiteral("DB001"), QStringLiteral("Samples"));
    // The keys come from the count before each insertion: "Tools" gets DB001A1, "Tools 1" DB001A2
    // and "Tools 2" DB001A3. The checks below name DB001A1, so the order of this list matters.
    for (const char* name : { "Tools", "Tools 1", "Tools 2" })
        tree.Add(QStringLiteral("DB001"), controls::Relation::Child,
            QStringLiteral("DB001A") + QString::number(tree.Count()), QString::fromLatin1(name));
    EXPECT_EQ(ValidateUniqueChildName(tree, QStringLiteral("DB001"), QStringLiteral("Tools")),
        QStringLiteral("Tools 3"));
    EXPECT_EQ(ValidateUniqueChildName(tree, QStringLiteral("DB001"), QStringLiteral("tools")),
        QStringLiteral("tools"));
    // Renaming a node to its own text counts as taken.
    EXPECT_EQ(ValidateUniqueNodeName(tree, QStringLiteral("DB001A1"), QStringLiteral("Tools")),
        QStringLiteral("Tools 3"));
    EXPECT_EQ(ValidateUniqueNodeName(tree, QStringLiteral("DB001"), QStringLiteral("Samples")),
        QStringLiteral("Samples"));
    EXPECT_EQ(GetLevel(tree, QStringLiteral("DB001")), 0);
    EXPECT_EQ(GetLevel(tree, QStringLiteral("DB001A1")), 1);
    // A folder's name may hold "\": the level a new folder's row gets counts nodes.
    tree.Add(QStringLiteral("DB001A1"), controls::Relation::Child, QStringLiteral("DB001A9"),
        QStringLiteral("back\\slash"));
    // Four nodes deep gives level 3. Counting backslashes in a joined path would give 6 here.
    tree.Add(QStringLiteral("DB001A9"), controls::Relation::Child, QStringLiteral("DB001A10"),
        QStringLiteral("a\\b\\c"));
    EXPECT_EQ(GetLevel(tree, QStringLiteral("DB001A9")), 2);
    EXPECT_EQ(GetLevel(tree, QStringLiteral("DB001A10")), 3);
}

TEST(TreeKeys, DesignerPartEndsAfterTheAttributeBlock)
{
    const QString source
        = QStringLiteral("VERSION 5.00\r\nBegin VB.Form F\r\nEnd\r\nAttribute VB_Name = \"F\"\r\n"
                         "Attribute VB_Exposed = False\r\nOption Explicit\r\n");
    // The cut falls behind the line break of the last attribute line, so both parts joined give
    // the source again.
    EXPECT_EQ(GetDesignerString(source),
        QStringLiteral("VERSION 5.00\r\nBegin VB.Form F\r\nEnd\r\nAttribute VB_Name = \"F\"\r\nAttribute "
                       "VB_Exposed = False\r\n"));
    EXPECT_EQ(GetCodeString(source), QStringLiteral("Option Explicit\r\n"));
    // A header without attribute lines has no designer part at all.
    EXPECT_EQ(GetDesignerString(QStringLiteral("VERSION 5.00\r\nOption Explicit")), QString());
    EXPECT_EQ(GetDesignerString(QStringLiteral("Attribute VB_Name = \"M\"")),
        QStringLiteral("Attribute VB_Name = \"M\""));
}

} // namespace
} // namespace vx::addin
