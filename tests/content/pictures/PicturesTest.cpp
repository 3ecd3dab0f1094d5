// The picture set: every name of the manifest has a sound SVG of its size that
// shows at 16 pixels and reads on light and dark grounds; cursors, overlays and
// command IDs keep the promises that the code relies on.
#include "pictures/Pictures.h"
#include "ContactSheet.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace vx::pictures {
namespace {

// A string_view need not end in a null character, so its length is passed along.
QString Name(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// Counts the pixels that are at least as opaque as the limit, which itself counts. The default
// asks for about half opacity, so faint edges from smoothing are left out.
int OpaquePixels(const QImage& image, int minimumAlpha = 128)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= minimumAlpha)
                ++count;
    return count;
}

bool IsOverlay(std::string_view name)
{
    return std::find(TreeOverlays.begin(), TreeOverlays.end(), name) != TreeOverlays.end();
}

TEST(PicturesTest, EveryPictureLoadsAtItsOwnSizeAndShowsAt16Pixels)
{
    for (const Picture& picture : AllPictures()) {
        SCOPED_TRACE(Name(picture.name).toStdString());
        const QString path = ResourcePath(picture.name);
        // The asserts stand in the test's own body, so the first picture that is missing or does
        // not parse ends the test, and later ones are not reached.
        ASSERT_TRUE(QFile::exists(path));
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, picture.width, picture.height));
        // Wide and tall pictures get 16 pixels on their shorter side.
        const int shorter = std::min(picture.width, picture.height);
        // A picture of 48 by 32 is drawn at 24 by 16. Multiplying before dividing matters with
        // whole numbers: 16 / 32 alone would be 0.
        const QSize small(picture.width * 16 / shorter, picture.height * 16 / shorter);
        EXPECT_GT(OpaquePixels(test::RenderPicture(picture.name, small)), 0);
    }
}

TEST(PicturesTest, NamesAreUniqueAndTheResourceHoldsNothingElse)
{
    QSet<QString> names;
    for (const Picture& picture : AllPictures()) {
        EXPECT_FALSE(names.contains(Name(picture.name))) << Name(picture.name).toStdString();
        names.insert(Name(picture.name));
    }
    ResourcePath(tree::SimpleCode);
    const QStringList files = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files);
    QSet<QString> inResource;
    // Only the last extension is cut off, so a dot inside a picture's name would survive.
    for (const QString& file : files)
        inResource.insert(QFileInfo(file).completeBaseName());
    // The sets must match both ways: a listed picture without a file fails, and so does a file
    // that no entry names.
    EXPECT_EQ(inResource, names);

    // A picture added to the folder but not to pictures.qrc would never ship.
    const QString source = qEnvironmentVariable("VORLEX_SOURCE_DIR");
    // The resource has been checked by now; only the comparison with the source folder is skipped.
    if (source.isEmpty())
        GTEST_SKIP() << "VORLEX_SOURCE_DIR is not set";
    QSet<QString> inFolder;
    for (const QString& file :
        QDir(source + QStringLiteral("/content/pictures")).entryList({ QStringLiteral("*.svg") }))
        inFolder.insert(QFileInfo(file).completeBaseName());
    EXPECT_EQ(inFolder, names);
}

// Icons are drawn on a whole-unit grid: a line thinner than a unit is a blur at
// 16 pixels, and text depends on the fonts installed. Letters are drawn as shapes.
TEST(PicturesTest, IconsUseWholeUnitLinesAndNoText)
{
    // Reads widths written as an attribute holding a bare number. An icon without such an
    // attribute has nothing to check and passes.
    static const QRegularExpression strokeWidth(QStringLiteral("stroke-width=\"([0-9.]+)\""));
    for (const Picture& picture : AllPictures()) {
        // Width alone decides what counts as an icon here; larger artwork may use finer lines.
        if (picture.width > 32)
            continue;
        SCOPED_TRACE(Name(picture.name).toStdString());
        QFile file(ResourcePath(picture.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_FALSE(text.contains(QStringLiteral("<text")));
        for (auto match = strokeWidth.globalMatch(text); match.hasNext();)
            EXPECT_GE(match.next().captured(1).toDouble(), 1.0);
    }
}

// Pictures of 16 pixels stand on menus, toolbars and trees of either palette:
// each needs enough pixels that differ clearly from the window colour of both.
TEST(PicturesTest, SmallPicturesStandOutOnLightAndDarkGrounds)
{
    for (const Picture& picture : AllPictures()) {
        // Overlays are left out because they are drawn over a node picture and keep to half of the
        // square; they have their own test below.
        if (picture.width != 16 || IsOverlay(picture.name))
            continue;
        SCOPED_TRACE(Name(picture.name).toStdString());
        const QImage image = test::RenderPicture(picture.name, QSize(16, 16));
        for (unsigned ground : { test::LightGround, test::DarkGround }) {
            // The light ground has a gray of 243 and the dark one 44. With a distance of 56, a
            // pixel counts on light up to gray 187 and on dark from gray 100, so a middle tone
            // between the two counts on both.
            const int groundGray = qGray(ground);
            int distinct = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // The pixel's own colour is judged, not its blend with the ground. That is why
                    // it must also be fairly opaque to count.
                    if (qAlpha(pixel) >= 160 && std::abs(qGray(pixel) - groundGray) >= 56)
                        ++distinct;
                }
            EXPECT_GE(distinct, 16) << (ground == test::LightGround ? "on light" : "on dark");
        }
    }
}

TEST(PicturesTest, OverlaysKeepToTheLowerHalfOfTheNodePicture)
{
    for (std::string_view overlay : TreeOverlays) {
        SCOPED_TRACE(Name(overlay).toStdString());
        const QImage image = test::RenderPicture(overlay, QSize(16, 16));
        // The upper eight rows may hold nothing but the faintest smoothing, with an alpha below
        // 48, so that the node picture stays visible there. The lower eight need more than 8
        // pixels of solid colour to be noticed.
        EXPECT_EQ(OpaquePixels(image.copy(0, 0, 16, 8), 48), 0);
        EXPECT_GT(OpaquePixels(image.copy(0, 8, 16, 8)), 8);
    }
}

TEST(PicturesTest, CursorHotSpotsLieOnTheArrowTipAtEveryScale)
{
    for (const CursorPicture& cursor : DragCursors) {
        SCOPED_TRACE(Name(cursor.name).toStdString());
        for (int scale : { 1, 2 }) {
            const QImage image = test::RenderPicture(cursor.name, QSize(32 * scale, 32 * scale));
            // Hot spots are given for a picture of 32 by 32, so they grow with the scale: (1, 1)
            // would be tested at (2, 2) in the doubled image. They must lie inside the picture for
            // the pixel to exist.
            const QRgb tip = image.pixel(cursor.hotX * scale, cursor.hotY * scale);
            EXPECT_GE(qAlpha(tip), 200);
            EXPECT_LT(qGray(tip), 64) << "the tip is the arrow's dark outline";
        }
    }
}

// The commands of the main window's menus and toolbars, the tree's pop-up menus
// and the notes toolbar; menus, separators and drop-down lists need no picture.
TEST(PicturesTest, EveryCommandHasAPictureFoundWithoutRegardToCase)
{
    // The list is kept by hand, so a command added to a menu or toolbar is tested only once it is
    // added here.
    const char* const commands[] = {
        "ID_FileNewDatabase",
        "ID_FileOpen",
        "ID_FileSaveDatabaseAs",
        "ID_FileClose",
        "ID_ExportThisItem",
        "ID_FileExportItem",
        "ID_FilePrint",
        "ID_RecentFiles",
        "ID_FileExit",
        "ID_EditUndo",
        "ID_EditCut",
        "ID_EditCopy",
        "ID_EditPaste",
        "ID_EditDelete",
        "ID_EditClear",
        "ID_EditSelectAll",
        "ID_EditFind",
        "ID_FindNext",
        "ID_FakeShiftInsert",
        "ID_FileNewFolder",
        "ID_FileNewItem",
        "ID_REditSave",
        "ID_REditCancel",
        "ID_AutoSave",
        "ID_AutoCancel",
        "ID_AskWhatToDo",
        "ID_REditDelete",
        "ID_Tree",
        "ID_ViewIndex",
        "ID_Search",
        "ID_Favorites",
        "ID_ItemContents",
        "ID_Preview",
        "ID_Documentation",
        "ID_UserNotes",
        "ID_Example",
        "ID_Attachment",
        "ID_ViewStyle",
        "ID_Highlightsearchmatches",
        "ID_WebBrowser/InfoViewerFontSize",
        "ID_TS",
        "ID_ViewAttachmentsListView",
        "ID_ViewAttachmentsListViewList",
        "ID_ViewAttachmentsListViewDetails",
        "ID_NavigationBack",
        "ID_NavigationForward",
        "ID_NavigationUp",
        "ID_NavigationStop",
        "ID_ToolsRefresh",
        "ID_ToolsCompactRepair",
        "ID_EmergencyRepair",
        "ID_ToolsImport",
        "ID_ProcessVorlexLibraryUpdate",
        "ID_InternetOptions",
        "ID_ToolsOptions",
        "ID_Contents",
        "ID_Index",
        "ID_HelpSearch",
        "ID_About",
        "ID_NewFolder",
        "ID_NewItem",
        "ID_Delete",
        "ID_Rename",
        "ID_Properties",
        "ID_ExportItem",
        "ID_RepairCompact",
        "ID_DBClose",
        "ID_FavoritesDisplay",
        "ID_FavoritesAdd",
        "ID_MoveHere",
        "ID_CopyHere",
        "ID_Open",
        "ID_AttachFiles",
        "ID_Export",
        "ID_Bold",
        "ID_Italic",
        "ID_Underline",
        "ID_Left",
        "ID_Center",
        "ID_Right",
        "ID_Color",
        "ID_Bullet",
        "ID_Outdent",
        "ID_Indent",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const std::string_view picture = CommandPicture(command);
        ASSERT_FALSE(picture.empty());
        // Having a name for the picture is not enough; the file must be in the resource too.
        EXPECT_TRUE(QFile::exists(ResourcePath(picture)));
        // The lower-case form must lead to the same picture, whatever spelling a caller uses.
        EXPECT_EQ(CommandPicture(Name(command).toLower().toStdString()), picture);
    }
    // The answer has the spelling of the picture's name, not that of the caller, so that it can be
    // used to find the file.
    EXPECT_EQ(CommandPicture("ID_VIEWSTYLE"), "ID_Viewstyle");
    // The whole name must match: ID_FileOpen has a picture, but neither its beginning ID_File nor
    // the longer ID_FileOpenX may find one.
    for (const char* none : { "ID_File", "ID_MenuBack", "ID_Cancel", "ID_FileOpenX", "" })
        EXPECT_TRUE(CommandPicture(none).empty()) << none;
}

// Code looks a tree picture up by key, so a key must be the name of its file;
// the unkeyed positions are those that code reaches by number.
template <std::size_t N>
void ExpectKeysNameTheirPictures(const std::array<TreeImage, N>& list, const QList<int>& expectedUnkeyed)
{
    QSet<QString> keys;
    QList<int> unkeyed;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TreeImage& image = list[i];
        if (image.key.empty()) {
            // Positions count from 1, so the entry at array index 3 is reported as 4.
            unkeyed.append(int(i) + 1);
            continue;
        }
        EXPECT_EQ(image.key, image.picture);
        // A repeated key would make a lookup by key ambiguous. Entries without a key are exempt,
        // as they have left the loop body above.
        EXPECT_FALSE(keys.contains(Name(image.key)));
        keys.insert(Name(image.key));
    }
    // The lists are compared in order, so the expected positions must be given in rising order.
    EXPECT_EQ(unkeyed, expectedUnkeyed);
}

TEST(PicturesTest, TreeListKeysNameTheirPicturesAndLeaveOverlaysUnkeyed)
{
    ExpectKeysNameTheirPictures(TreeImageList, { 4, 5, 12, 13 });
    ExpectKeysNameTheirPictures(BrowserImageList, { 4, 5 });
    // The array index is one less than the position: indexes 4, 11 and 12 are the unkeyed
    // positions 5, 12 and 13. Inserting an entry before them moves the overlays and breaks code
    // that reaches them by number.
    EXPECT_EQ(TreeOverlays[0], TreeImageList[4].picture);
    EXPECT_EQ(TreeOverlays[1], TreeImageList[11].picture);
    EXPECT_EQ(TreeOverlays[2], TreeImageList[12].picture);
}

TEST(PicturesTest, ContactSheetShowsEveryPicture)
{
    const QImage sheet = test::RenderContactSheet();
    ASSERT_FALSE(sheet.isNull());
    // The sheet is written beside the build's bin folder, where it stays after the test for
    // someone to look at.
    const QString folder = vx::test::BuildBinFolder() + QStringLiteral("/../pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("contact-sheet.png"));
    ASSERT_TRUE(sheet.save(path));
    // Puts the sheet's path into the test report.
    RecordProperty("contact_sheet", path.toStdString());
    // Reads the file back, which shows that a complete image was written and not just that save
    // reported success.
    EXPECT_EQ(QImage(path).size(), sheet.size());
}

} // namespace
} // namespace vx::pictures
