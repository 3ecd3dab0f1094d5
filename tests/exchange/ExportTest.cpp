/*
 * Exports rows into scratch folders and compares what lands on disk with the expected bytes, file
 * names and message boxes. Rows come from RowOf, which carries over an imported item, from
 * Control, which generates a user control, or are filled in by hand; ExportGetCode then writes
 * them to a given path. Tests about dependencies also pass a FolderSource, which answers for the
 * neighbouring items, and a ScriptedChooser, which plays the user in the selection dialog. A box
 * that an export will raise has to be queued in boxes before that export runs, and Pending() at
 * zero afterwards shows that it came.
 */
#include "ExchangeFixture.h"
#include "exchange/ComponentFile.h"
#include "exchange/ItemExport.h"
#include "exchange/ItemTypes.h"
#include "platform/basic/Text.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "services/Progress.h"

#include <QDir>
#include <QFileInfo>

namespace vx::test {
namespace {

using namespace exchange;

// Leaves notes, special1 and dependencies at their defaults, so an export of this row has no
// project to rename and no dependencies to ask about.
ExportRow RowOf(const ImportedItem& item, qint32 codeId = 1)
{
    ExportRow row;
    row.codeId = codeId;
    row.name = item.name;
    row.type = item.type;
    row.code = item.code;
    row.designerString = item.designerString;
    row.designerFileName = item.designerFileName;
    row.designer = item.designer;
    return row;
}

// Sorted by name so that the result compares directly with a literal list. Subfolders are left
// out, which is why the tests about escaping paths list the parent folder with AllEntries instead.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The main window's progress bar, as far as an export moves it.
class BarDisplay : public services::mGlobals::StatusDisplay, public services::mGlobals::ProgressBar {
public:
    QRect PanelRect(int) override { return QRect(0, 0, 100, 20); }
    void SetPanelText(int, const QString&) override { }
    void AdoptProgressBar() override { }
    void PlaceProgressBar(const QRect&) override { }
    // Display and bar are one object, so what an export does to the bar ends up in the fields
    // below.
    services::mGlobals::ProgressBar& MainProgressBar() override { return *this; }
    int Value() const override { return value; }
    // The peak is kept apart because value is back at 0 once the progress has stopped; without it
    // a finished run would look like one that never moved.
    void SetValue(int v) override
    {
        value = v;
        highest = qMax(highest, v);
    }
    int Max() const override { return max; }
    // Keeps the history, since a later SetMax would hide the first maximum, the one that tells how
    // many items the run was planned for.
    void SetMax(int m) override
    {
        maxes.append(m);
        max = m;
    }
    void SetMin(int) override { }
    void SetVisible(bool) override { }

    int value = 0;
    int max = 100;
    int highest = 0;
    QList<int> maxes;
};

class ExportTest : public ExchangeTest {
protected:
    // Shares the fixture's error report and scripted boxes, so questions and errors of an export
    // can both be answered and checked through boxes.
    ItemExport Exporter() { return ItemExport(&context->ErrorReport, boxes.get()); }
};

TEST_F(ExportTest, ImportThenExportGivesBackEverySourceAndCompanionByteForByte)
{
    const QString corpus = CopyFixtures(QStringLiteral("corpus"));
    int items = 0;
    int companions = 0;
    // Walks sources and companions alike. A companion such as Main.frx has an extension that maps
    // to Generic and is skipped here; it is checked together with the source that names it.
    for (const QFileInfo& source : QDir(corpus).entryInfoList(QDir::Files, QDir::Name)) {
        const int type = GetTypeFromExtension(source.suffix());
        if (type == CodeType::Generic)
            continue; // a companion
        SCOPED_TRACE(source.fileName().toStdString());
        const auto item = ReadComponentFile(source.filePath(), type, &context->ErrorReport);
        ASSERT_TRUE(item);
        // Asked for anew on each pass, because the checks below compare the complete file list of
        // the folder and leftovers of the previous source would break them.
        const QString out = NewFolder(QStringLiteral("out"));
        ItemExport exporter = Exporter();
        exporter.ExportGetCode(RowOf(*item), out + source.fileName());
        ++items;

        EXPECT_EQ(ReadFile(out + source.fileName()), ReadFile(source.filePath()));
        if (!item->designerFileName.isEmpty()) {
            ++companions;
            QStringList expected { source.fileName(), item->designerFileName };
            // FilesIn returns names in sorted order, so the expected pair has to be sorted too
            // before the lists can match.
            expected.sort();
            EXPECT_EQ(FilesIn(out), expected);
            EXPECT_EQ(ReadFile(out + item->designerFileName), ReadFile(corpus + item->designerFileName));
        } else {
            // A source without a companion must not leave an empty or stray second file behind.
            EXPECT_EQ(FilesIn(out), QStringList { source.fileName() });
        }
    }
    // Fixed counts keep the loop honest: with an empty or wrongly typed corpus it would check
    // nothing and still pass. Adding a fixture means raising these numbers.
    EXPECT_EQ(items, 16);
    EXPECT_EQ(companions, 6);
}

TEST_F(ExportTest, LargestSourcesComeBackWhole)
{
    // As large as the largest module and companion seen in real projects.
    const QString folder = NewFolder(QStringLiteral("large"));
    QByteArray form = "VERSION 5.00\r\nBegin VB.Form Big \r\n   Icon = $\"Big.frx\":0000\r\nEnd\r\n"
                      "Attribute VB_Name = \"Big\"\r\n";
    // Appends numbered routines until the text reaches at least 473 * 1024 = 484352 bytes. The
    // string literal holds bytes above 0x7F, among them 0x9D, which has no character assigned in
    // Windows-1252, so a decoder that put a substitute there would make the comparison fail.
    for (int i = 0; form.size() < 473 * 1024; ++i)
        form += "Public Sub Routine" + QByteArray::number(i)
            + "()\r\n    Debug.Print \"\xE9\x80\x9D\"\r\nEnd Sub\r\n";
    // Left uninitialized because the loop below sets all 1433600 bytes.
    QByteArray companion(1400 * 1024, Qt::Uninitialized);
    // A repeatable pattern that covers all 256 byte values in every 2048 bytes, zero and line-end
    // bytes included. Index 1 gives 7919 >> 3 = 989, stored as 0xDD; index 2 gives 15838 >> 3 =
    // 1979, stored as 0xBB. The last product is about 11.35 billion, so the index needs its 64
    // bits.
    for (qsizetype i = 0; i < companion.size(); ++i)
        companion[i] = static_cast<char>((i * 7919) >> 3);
    WriteFile(folder + QStringLiteral("Big.frm"), form);
    WriteFile(folder + QStringLiteral("Big.frx"), companion);

    const auto item
        = ReadComponentFile(folder + QStringLiteral("Big.frm"), CodeType::Form, &context->ErrorReport);
    // An assertion rather than an expectation, because the item is dereferenced right after it.
    ASSERT_TRUE(item);
    const QString out = NewFolder(QStringLiteral("out"));
    ItemExport exporter = Exporter();
    exporter.ExportGetCode(RowOf(*item), out + QStringLiteral("Big.frm"));
    EXPECT_EQ(ReadFile(out + QStringLiteral("Big.frm")), form);
    EXPECT_EQ(ReadFile(out + QStringLiteral("Big.frx")), companion);
}

TEST_F(ExportTest, BareLfSourceComesBackWithCrLf)
{
    const QString lf = CopyFixtures(QStringLiteral("lf"));
    const auto form = ReadComponentFile(lf + QStringLiteral("Dialog.frm"), CodeType::Form, nullptr);
    ASSERT_TRUE(form);
    const QString out = NewFolder(QStringLiteral("out"));
    ItemExport exporter = Exporter();
    exporter.ExportGetCode(RowOf(*form), out + QStringLiteral("Dialog.frm"));
    // The expected text is the fixture with each LF widened to CR LF. This holds while the fixture
    // contains bare LFs alone; a CR LF already in it would be expected as CR CR LF.
    EXPECT_EQ(ReadFile(out + QStringLiteral("Dialog.frm")),
        ReadFile(lf + QStringLiteral("Dialog.frm")).replace("\n", "\r\n"));
    // The companion is binary: a byte 0x0A inside it is data, not a line end, and has to come back
    // unchanged.
    EXPECT_EQ(ReadFile(out + QStringLiteral("Dialog.frx")), ReadFile(lf + QStringLiteral("Dialog.frx")));
}

TEST_F(ExportTest, ContentFollowsTheType)
{
    // One row with all three texts filled in; the loop changes nothing but its type, so a
    // difference in the result can come from the type alone.
    ExportRow row;
    row.code = QStringLiteral("code");
    row.designerString = QStringLiteral("head\r\n");
    row.notes = QStringLiteral("{\\rtf1 notes}");
    // Generic, module and form join header and code, a document gives its notes, the two page
    // types give the code without the header, and 42 stands for a type the export does not know,
    // which yields empty text.
    const std::pair<int, QString> cases[] = { { CodeType::Generic, QStringLiteral("head\r\ncode") },
        { CodeType::Module, QStringLiteral("head\r\ncode") },
        { CodeType::Form, QStringLiteral("head\r\ncode") },
        { CodeType::Document, QStringLiteral("{\\rtf1 notes}") },
        { CodeType::AspPage, QStringLiteral("code") }, { CodeType::WebPage, QStringLiteral("code") },
        { 42, QString() } };
    for (const auto& [type, text] : cases) {
        row.type = type;
        EXPECT_EQ(ExportText(row), text) << type;
    }

    // Nothing to write: no file, and no companion either.
    ExportRow empty;
    // The companion has both a name and bytes, yet header and code are empty, so ExportText gives
    // nothing for this form and the whole export is dropped.
    empty.type = CodeType::Form;
    empty.designerFileName = QStringLiteral("Empty.frx");
    empty.designer = "bytes";
    const QString out = NewFolder(QStringLiteral("out"));
    ItemExport exporter = Exporter();
    exporter.ExportGetCode(empty, out + QStringLiteral("Empty.frm"));
    EXPECT_TRUE(FilesIn(out).isEmpty());
}

TEST_F(ExportTest, AnOpenDatabaseIsNeverWrittenOver)
{
    const QString out = NewFolder(QStringLiteral("open"));
    // The export below is aimed at this very path while the connection made here is still open on
    // it.
    const QString path = out + QStringLiteral("Open.vxb");
    dao::Workspace workspace;
    auto database = workspace.CreateDatabase(path);
    database->Execute(QStringLiteral("CREATE TABLE Kept (Name TEXT)"), {});
    database->Execute(QStringLiteral("INSERT INTO Kept VALUES ('row')"), {});
    ExportRow row;
    row.type = CodeType::Module;
    row.code = QStringLiteral("Attribute VB_Name = \"M\"\r\n");
    // The refusal has to arrive as a reported error, and its text is checked further down.
    boxes->Expect(ExpectedBox { QStringLiteral("Application error") });

    ItemExport exporter = Exporter();
    exporter.ExportGetCode(row, path);

    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_TRUE(boxes->Shown().value(0).text.contains(QStringLiteral("open as a code database")));
    // The connection still works on the file that the path names.
    database->Execute(QStringLiteral("INSERT INTO Kept VALUES ('after')"), {});
    database.reset();
    // A second workspace opens the file by its path. Had the export put another file in its place,
    // the old connection might go on writing to the detached one, and this reader would not find
    // the rows.
    dao::Workspace reader;
    auto reopened = reader.OpenDatabase(path);
    auto rows = reopened->OpenQuery(QStringLiteral("SELECT count(*) AS n FROM Kept"));
    // Two rows: 'row' from before the refused export and 'after' from the insert that followed it.
    EXPECT_EQ(rows->Value(QStringLiteral("n")).ToLong(), 2);

    // Closed, the file is an ordinary file that the user chose to replace.
    reopened.reset();
    // The same exporter and row as before; what has changed is that the database has been closed,
    // and now the export has to go through.
    exporter.ExportGetCode(row, path);
    // Characters and bytes can be compared because the code is plain ASCII: 25 characters, line
    // end included, make 25 bytes.
    EXPECT_EQ(QFileInfo(path).size(), row.code.size());
}

TEST_F(ExportTest, StoredCompanionNameNeverLeavesTheFolder)
{
    const QString root = NewFolder(QStringLiteral("root"));
    // The target lies one level below root, so a companion that climbed out with ".." would still
    // land inside the scratch area, where the checks can find it.
    const QString out = root + QStringLiteral("out/");
    QDir().mkpath(out);
    ExportRow row;
    row.name = QStringLiteral("F");
    row.type = CodeType::Form;
    row.designerString = QStringLiteral("VERSION 5.00\r\n");
    row.designer = "frx";
    ItemExport exporter = Exporter();

    // Of "../x.frx" the last part is kept: x.frx is expected in out and not in root.
    row.designerFileName = QStringLiteral("../x.frx");
    exporter.ExportGetCode(row, out + QStringLiteral("F.frm"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("x.frx")));
    EXPECT_EQ(ReadFile(out + QStringLiteral("x.frx")), QByteArray("frx"));

    // A backslash separates path parts here as well, even on systems where it may be part of a
    // file name, so the drive and folder fall away and y.frx remains.
    row.designerFileName = QStringLiteral("C:\\Windows\\y.frx");
    exporter.ExportGetCode(row, out + QStringLiteral("G.frm"));
    EXPECT_EQ(ReadFile(out + QStringLiteral("y.frx")), QByteArray("frx"));

    // For these names nothing usable is left after the folder part is cut off: "a/.." ends in
    // "..", which is a folder. The box is queued inside the loop because each pass reports once.
    for (const char* bad : { "..", ".", "a/.." }) {
        row.designerFileName = QString::fromLatin1(bad);
        boxes->Expect({ QStringLiteral("names no file") });
        exporter.ExportGetCode(row, out + QStringLiteral("H.frm"));
        EXPECT_EQ(boxes->Pending(), 0) << bad;
    }
    // H.frm is in the list although its companion was refused: the source is written all the same.
    EXPECT_EQ(FilesIn(out),
        (QStringList { QStringLiteral("F.frm"), QStringLiteral("G.frm"), QStringLiteral("H.frm"),
            QStringLiteral("x.frx"), QStringLiteral("y.frx") }));
    // Besides out itself nothing may have appeared in root.
    EXPECT_EQ(
        QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { QStringLiteral("out") });
}

// Items of one folder, with their rows, as the store and the tree give them.
class FolderSource : public ExportSource {
public:
    // In the order the tree would give them. An entry whose flag is false is a folder and has no
    // row of its own, so a test puts it here directly and not through Add.
    QList<Sibling> siblings;
    QMap<qint32, ExportRow> rows;
    int loads = 0;

    // Keeps list and map in step: the id in the sibling entry is the key under which Load finds
    // the row.
    void Add(const ExportRow& row)
    {
        siblings.append({ row.name, true, row.codeId }), rows.insert(row.codeId, row);
    }
    QList<Sibling> Siblings() override { return siblings; }
    // An unknown id gives no row instead of a blank one, so the caller can tell a missing item
    // from an empty one.
    std::optional<ExportRow> Load(qint32 codeId) override
    {
        ++loads;
        if (!rows.contains(codeId))
            return std::nullopt;
        return rows[codeId];
    }
};

class ScriptedChooser : public DependencyChooser {
public:
    // Names the user unticks; the other entries stay checked.
    QStringList uncheck;
    QString destination;
    // False plays the user who closes the dialog with Cancel.
    bool confirm = true;
    // Grows over all calls and is never cleared, so a test can tell from it whether a later export
    // opened the dialog again.
    QStringList shown;

    // Changes the entries in place, which is how the choice gets back to the export. It also
    // checks that each entry arrives ticked, so leaving one out takes a deliberate act.
    bool GetChoice(QList<DependencyEntry>& entries, QString& destinationProjectName) override
    {
        for (DependencyEntry& entry : entries) {
            shown.append(entry.name);
            EXPECT_TRUE(entry.checked);
            entry.checked = !uncheck.contains(entry.name);
        }
        destinationProjectName = destination;
        return confirm;
    }
};

// The header writes the nested control as "begin ALPHA.Inner" for project "Alpha", in other letter
// case than the project name, so a rename that compared case exactly would miss it. The companion
// bytes contain the item's name, for example "B-ctx", so mixed-up companions show.
ExportRow Control(qint32 id, const QString& name, const QString& project, const QString& dependencies = {})
{
    ExportRow row;
    row.codeId = id;
    row.name = name;
    row.type = CodeType::UserControl;
    row.designerString = QStringLiteral("VERSION 5.00\r\nBegin VB.UserControl ") + name
        + QStringLiteral(" \r\n   Tool = \"") + name + QStringLiteral(".ctx\":0000\r\n   begin ")
        + project.toUpper() + QStringLiteral(".Inner i \r\n   End\r\nEnd\r\n");
    row.code = QStringLiteral("Private Sub UserControl_Paint()\r\nEnd Sub\r\n");
    row.designerFileName = name + QStringLiteral(".ctx");
    row.designer = name.toLatin1() + "-ctx";
    row.special1 = project;
    row.dependencies = dependencies;
    return row;
}

TEST_F(ExportTest, FormTakesItsCheckedUserControlsIntoTheDestinationProject)
{
    FolderSource folder;
    ExportRow form;
    form.codeId = 1;
    form.name = QStringLiteral("A");
    form.type = CodeType::Form;
    // The two controls name the project as "Alpha" and "alpha"; both have to be renamed.
    form.designerString
        = QStringLiteral("VERSION 5.00\r\nBegin VB.Form A \r\n   Icon = \"A.frx\":0000\r\n"
                         "   Begin Alpha.B b1 \r\n   End\r\n   Begin alpha.C c1 \r\n   End\r\nEnd\r\n");
    form.code = QStringLiteral("Option Explicit\r\n");
    form.designerFileName = QStringLiteral("A.frx");
    form.designer = "A-frx";
    form.special1 = QStringLiteral("Alpha");
    // Names of items in the same folder, separated by semicolons.
    form.dependencies = QStringLiteral("B;C");
    folder.Add(form);
    // A folder named like a dependency is no item: the control behind it is found.
    folder.siblings.prepend({ QStringLiteral("b"), false, 3 });
    // B needs D and D needs B, a circle that the search has to leave; C is reached both through B
    // and from the form.
    folder.Add(Control(2, QStringLiteral("B"), QStringLiteral("Alpha"), QStringLiteral("D;C")));
    folder.Add(Control(3, QStringLiteral("C"), QStringLiteral("Alpha")));
    folder.Add(Control(4, QStringLiteral("D"), QStringLiteral("Alpha"), QStringLiteral("B")));

    // Depth first, each name once: B is taken, then its D, whose B is already listed, then B's C;
    // the form's own C adds nothing more. Taking level by level would give B, C, D instead.
    EXPECT_EQ(GetDependencies(form, folder),
        (QStringList { QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("C") }));

    ScriptedChooser chooser;
    chooser.uncheck = QStringList { QStringLiteral("C") };
    chooser.destination = QStringLiteral("Beta");
    const QString out = NewFolder(QStringLiteral("out"));
    ItemExport exporter = Exporter();
    BarDisplay bar;
    // The bar lives on this test's stack while the context belongs to the fixture, so it is
    // detached again right after the export.
    context->Progress.SetDisplay(&bar);
    exporter.SetProgress(&context->Progress);
    exporter.ExportGetCode(form, out + QStringLiteral("A.frm"), &folder, &chooser);
    context->Progress.SetDisplay(nullptr);
    // The bar ran over the form and its three controls, and was stopped.
    EXPECT_EQ(bar.maxes.value(0), 4);
    EXPECT_EQ(bar.highest, 4);
    EXPECT_EQ(bar.value, 0);

    EXPECT_EQ(chooser.shown, (QStringList { QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("C") }));
    EXPECT_EQ(exporter.DestinationProjectName(), QStringLiteral("Beta"));
    // C was unticked, so neither C.ctl nor C.ctx may be there.
    EXPECT_EQ(FilesIn(out),
        (QStringList { QStringLiteral("A.frm"), QStringLiteral("A.frx"), QStringLiteral("B.ctl"),
            QStringLiteral("B.ctx"), QStringLiteral("D.ctl"), QStringLiteral("D.ctx") }));
    const QString a = FromCp1252(ReadFile(out + QStringLiteral("A.frm")));
    EXPECT_TRUE(a.contains(QStringLiteral("Begin Beta.B b1 ")));
    // C is not exported, yet the form's reference to it moves to the new project like the others.
    EXPECT_TRUE(a.contains(QStringLiteral("Begin Beta.C c1 ")));
    // The first letter is left off so that "Alpha." and "alpha." are both caught.
    EXPECT_FALSE(a.contains(QStringLiteral("lpha.")));
    // The rename reaches into the exported controls as well, not just into the form.
    EXPECT_TRUE(
        FromCp1252(ReadFile(out + QStringLiteral("B.ctl"))).contains(QStringLiteral("Begin Beta.Inner i ")));
    EXPECT_EQ(ReadFile(out + QStringLiteral("B.ctx")), QByteArray("B-ctx"));
}

TEST_F(ExportTest, CancelledDependencyDialogWritesNothingAndNoDependenciesAskNothing)
{
    FolderSource folder;
    ExportRow form = Control(1, QStringLiteral("A"), QStringLiteral("Alpha"), QStringLiteral("B"));
    // Turns the generated control into a form while keeping its text and its companion A.ctx; the
    // type is what changes how the export treats it.
    form.type = CodeType::Form;
    folder.Add(form);
    folder.Add(Control(2, QStringLiteral("B"), QStringLiteral("Alpha")));
    ScriptedChooser chooser;
    chooser.confirm = false;
    const QString out = NewFolder(QStringLiteral("out"));
    ItemExport exporter = Exporter();
    exporter.ExportGetCode(form, out + QStringLiteral("A.frm"), &folder, &chooser);
    // Cancelling drops the form itself too, not just its dependencies.
    EXPECT_TRUE(FilesIn(out).isEmpty());

    // The chooser would still cancel, so the file found below proves that it was not asked this
    // time.
    form.dependencies.clear();
    exporter.ExportGetCode(form, out + QStringLiteral("A.frm"), &folder, &chooser);
    EXPECT_EQ(chooser.shown, QStringList { QStringLiteral("B") }); // only the first export asked
    // Without the dialog there is no destination project, and the reference stays as it was
    // stored, letter case included.
    EXPECT_TRUE(
        FromCp1252(ReadFile(out + QStringLiteral("A.frm"))).contains(QStringLiteral("begin ALPHA.Inner")));
}

TEST_F(ExportTest, ExistingCompanionsAndControlsAreAskedAboutOnceAndCancelWritesNothing)
{
    FolderSource folder;
    ExportRow form = Control(1, QStringLiteral("A"), QStringLiteral("Alpha"), QStringLiteral("B;C"));
    form.type = CodeType::Form;
    folder.Add(form);
    folder.Add(Control(2, QStringLiteral("B"), QStringLiteral("Alpha")));
    folder.Add(Control(3, QStringLiteral("C"), QStringLiteral("Alpha")));
    ScriptedChooser chooser;
    chooser.destination = QStringLiteral("Beta");
    const QString out = NewFolder(QStringLiteral("out"));
    // Files for the form and for B exist, none for C. The text "old" makes an untouched file
    // recognisable later.
    for (const char* name : { "A.frm", "A.ctx", "B.ctl", "B.ctx" })
        WriteFile(out + QString::fromLatin1(name), "old");

    ItemExport exporter = Exporter();
    // The second string is the button that the scripted user presses.
    boxes->Expect({ { QStringLiteral("Some files already exist."), QStringLiteral("&Cancel") } });
    exporter.ExportGetCode(form, out + QStringLiteral("A.frm"), &folder, &chooser);
    // Stops here if no box came, because its text is read next.
    ASSERT_EQ(boxes->Pending(), 0);
    ASSERT_EQ(boxes->Shown().size(), 1);
    const QString& text = boxes->Shown().first().text;
    for (const char* name : { "A.ctx", "B.ctl", "B.ctx" })
        EXPECT_TRUE(text.contains(out + QString::fromLatin1(name))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("C.ctl"))); // not there yet: nothing to ask
    // Even A.frm still reads "old", so the question has to come before the first write and not
    // between two files.
    for (const char* name : { "A.frm", "A.ctx", "B.ctl", "B.ctx" })
        EXPECT_EQ(ReadFile(out + QString::fromLatin1(name)), QByteArray("old")) << name;
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("C.ctl")));

    boxes->Expect({ { QStringLiteral("Some files already exist."), QStringLiteral("Yes to &All") } });
    exporter.ExportGetCode(form, out + QStringLiteral("A.frm"), &folder, &chooser);
    ASSERT_EQ(boxes->Pending(), 0);
    // One box for each export so far: "Yes to &All" settles the whole set without further
    // questions.
    EXPECT_EQ(boxes->Shown().size(), 2);
    EXPECT_TRUE(FromCp1252(ReadFile(out + QStringLiteral("A.frm"))).contains(QStringLiteral("Begin Beta.")));
    EXPECT_EQ(ReadFile(out + QStringLiteral("A.ctx")), QByteArray("A-ctx"));
    // The control's text is generated and rewritten, so it is enough that the old content is gone.
    EXPECT_NE(ReadFile(out + QStringLiteral("B.ctl")), QByteArray("old"));
    EXPECT_EQ(ReadFile(out + QStringLiteral("B.ctx")), QByteArray("B-ctx"));
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("C.ctl")));

    // With one file there, the question is about that file alone.
    QFile::remove(out + QStringLiteral("A.ctx"));
    // After these removals B.ctl is the one companion or control left. A.frm is there too but does
    // not count towards the question, so the wording is singular.
    QFile::remove(out + QStringLiteral("B.ctx"));
    QFile::remove(out + QStringLiteral("C.ctl"));
    QFile::remove(out + QStringLiteral("C.ctx"));
    boxes->Expect({ { QStringLiteral("A file already exists."), QStringLiteral("&Replace") } });
    exporter.ExportGetCode(form, out + QStringLiteral("A.frm"), &folder, &chooser);
    ASSERT_EQ(boxes->Pending(), 0);
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("C.ctx")));
}

TEST_F(ExportTest, DependencyNamedAsAPathIsWrittenInTheFolder)
{
    const QString root = NewFolder(QStringLiteral("root"));
    const QString out = root + QStringLiteral("out/");
    QDir().mkpath(out);
    FolderSource folder;
    // One dependency climbs out of the folder, the other is nothing but a step up.
    ExportRow form = Control(1, QStringLiteral("A"), QStringLiteral("Alpha"), QStringLiteral("../Evil;.."));
    form.type = CodeType::Form;
    folder.Add(form);
    ExportRow evil = Control(2, QStringLiteral("../Evil"), QStringLiteral("Alpha"));
    // Control derives the companion name from the item name and would give "../Evil.ctx". A plain
    // name is set instead, so that the path under test is that of the control's own file.
    evil.designerFileName = QStringLiteral("Evil.ctx");
    folder.Add(evil);
    folder.Add(Control(3, QStringLiteral(".."), QStringLiteral("Alpha")));
    ScriptedChooser chooser;
    chooser.destination = QStringLiteral("Beta");
    ItemExport exporter = Exporter();
    // Raised for the item named "..", which leaves no file name. "../Evil" needs no box, as it is
    // cut down to Evil.
    boxes->Expect({ QStringLiteral("names no file") });
    exporter.ExportGetCode(form, out + QStringLiteral("A.frm"), &folder, &chooser);
    EXPECT_EQ(boxes->Pending(), 0);
    EXPECT_EQ(
        QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { QStringLiteral("out") });
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("Evil.ctl")));
}

} // namespace
} // namespace vx::test
