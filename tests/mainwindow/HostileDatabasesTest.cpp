// Code databases as they may arrive from elsewhere, opened in the real main
// window: files damaged at random, and sound files whose rows another program
// wrote (folders whose parents loop, names that are paths, values of the
// wrong type, huge texts, ids of zero and below). The window must start, show
// what it can and let every node be opened and selected; every box is
// answered with its first button. Nothing may crash or hang, and an export of
// the items stays inside the chosen folder.
#include "MainWindowFixture.h"

#include "exchange/ItemExport.h"
#include "exchange/MultiExport.h"
#include "exchange/ui/StoreExport.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Error.h"
#include "platform/basic/System.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace vx::test {
namespace {

// Answers every box and error report with its first button and keeps them;
// error reports apart, as they name a failure the program did not expect.
class AnswerAll : public services::BoxScript, public services::MessagePresenter {
public:
    services::MessageAnswer Answer(const services::MessageRequest& request) override
    {
        shown.append(request);
        return {};
    }
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
    {
        reports.append(request);
        return Answer(request);
    }
    QList<services::MessageRequest> shown;
    QList<services::MessageRequest> reports;
};

// Runs SQL on a closed file: rows as another program may write them, with
// values of any type, which SQL keeps as they are given.
void Sql(const QString& path, const QString& sql, const QList<Variant>& values = {})
{
    dao::Workspace workspace;
    auto database = workspace.OpenDatabase(path);
    database->Execute(sql, values);
}

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

int PageSize(const QByteArray& bytes)
{
    const int size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    return size == 1 ? 65536 : size;
}

// Random changes: bytes, half of them in the first `hot` bytes (where the
// header and the schema or catalog lie), sometimes a page wiped, sometimes
// the file cut short.
QByteArray Damaged(QByteArray bytes, QRandomGenerator& random, int pageSize, int hot)
{
    const int pages = static_cast<int>(bytes.size() / pageSize);
    const int hits = random.bounded(1, 30);
    for (int i = 0; i < hits; ++i) {
        const int at
            = random.bounded(2) ? random.bounded(hot) : random.bounded(static_cast<int>(bytes.size()));
        bytes[at] = static_cast<char>(random.bounded(256));
    }
    if (random.bounded(4) == 0)
        bytes.replace(qsizetype(random.bounded(pages)) * pageSize, pageSize, QByteArray(pageSize, '\0'));
    if (random.bounded(5) == 0)
        bytes.truncate(random.bounded(static_cast<int>(bytes.size())));
    return bytes;
}

QByteArray Damaged(const QByteArray& bytes, QRandomGenerator& random)
{
    return Damaged(bytes, random, PageSize(bytes), PageSize(bytes));
}

// Each file under a folder with its size and time of change: what a run wrote.
QHash<QString, QPair<qint64, qint64>> Written(const QString& root)
{
    QHash<QString, QPair<qint64, qint64>> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files.insert(info.filePath(), { info.size(), info.lastModified().toMSecsSinceEpoch() });
    }
    return files;
}

class HostileDatabasesTest : public MainWindowTest {
protected:
    // The program started on one file, every box answered.
    void StartOn(const QString& path)
    {
        answers.shown.clear();
        answers.reports.clear();
        context = std::make_unique<mainwindow::ExplorerContext>(*registry, program, QStringList { path });
        boxes = std::make_unique<ScriptedBoxes>(context->App);
        context->App.Boxes = &answers;
        context->App.ErrorReport.SetPresenter(&answers);
        SetSetting(QStringLiteral("General"), QStringLiteral("ReportErrors"), QStringLiteral("True"));
        context->LoadSettings();
        window = std::make_unique<mainwindow::fMain>(*context);
        window->Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 20000));
    }

    // Opens and selects every node the tree comes to show, as a user going
    // through it would; gives how many were selected.
    int Walk()
    {
        explorer::ui::ctlNavigator& navigator = window->ctlNavigator1();
        const controls::TreeModel& tree = navigator.CodeTree();
        QSet<QString> seen;
        int selected = 0;
        for (bool more = true; more && seen.size() < 3000;) {
            more = false;
            for (const QString& key : tree.Keys()) {
                if (seen.contains(key) || !tree.Exists(key) || key.contains(QStringLiteral("Fake")))
                    continue;
                seen.insert(key);
                more = true;
                // What the user's click would run: nothing may throw out of it
                // into the event loop, which would end the program.
                try {
                    navigator.tvwCode().SetExpanded(key, true);
                } catch (const Error& error) {
                    ADD_FAILURE() << "expanding " << key.toStdString() << " threw: " << error.what();
                }
                if (tree.Exists(key)) {
                    try {
                        navigator.SimulateNodeClickEx(key);
                    } catch (const Error& error) {
                        ADD_FAILURE() << "selecting " << key.toStdString() << " threw: " << error.what();
                    }
                    ++selected;
                }
                QCoreApplication::processEvents();
            }
        }
        return selected;
    }

    void Finish() { Exit(); }

    // The next start sees only the file it is given: the last session's
    // databases are not opened again.
    void ForgetOpenList()
    {
        services::AppContext app(*registry, program);
        app.UseVorlexBranch();
        app.AppSettings.DeleteSetting(QStringLiteral("OpenList"));
        app.AppSettings.DeleteSetting(QStringLiteral("OpenListExpand"));
    }

    bool IsOpen(const QString& path) const
    {
        const QStringList paths = OpenPaths();
        return std::any_of(paths.begin(), paths.end(), [&](const QString& open) {
            return QFileInfo(open).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
        });
    }

    struct Outcome {
        bool opened = false;
        bool shown = false; // a tree below the database was walked
        int damageReports = 0;
    };

    // Starts the program on a file that lies alone in its folder, the one
    // the user chose, and walks what it shows. The file opens or is refused
    // with a message; a write that the damage refuses is reported, naming the
    // file, and any other report is a failure the program did not foresee.
    // What the program writes lies beside the file, or is its settings, its
    // log of what it refused and its tool layout.
    Outcome OpenAlone(const QString& path)
    {
        const QString chosen = QFileInfo(path).absolutePath() + u'/';
        Outcome outcome;
        ForgetOpenList();
        const auto before = Written(ScratchRoot());
        StartOn(path);
        outcome.opened = IsOpen(path);
        if (outcome.opened)
            outcome.shown = Walk() > 1;
        else
            EXPECT_FALSE(answers.shown.isEmpty()) << "a refusal says why";
        Finish();
        for (const services::MessageRequest& report : std::as_const(answers.reports)) {
            if (report.text.contains(path) && report.text.contains(QStringLiteral(" is damaged")))
                ++outcome.damageReports;
            else
                ADD_FAILURE() << "an error report: " << report.text.toStdString();
        }
        const auto after = Written(ScratchRoot());
        // A file found sound leaves its stamp in the program's own cache.
        const QString soundRecords = QuilmarCacheFolder() + QStringLiteral("/Checked/");
        for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
            const QString& file = it.key();
            if (before.value(file) == it.value() || file.startsWith(chosen)
                || file.startsWith(program + QStringLiteral("Logs/"))
                || file.startsWith(folder + QStringLiteral("Registry"))
                || file == program + QStringLiteral("Layout.atb") || file.startsWith(soundRecords))
                continue;
            ADD_FAILURE() << "written outside the file's folder: " << file.toStdString();
        }
        return outcome;
    }

    // A database with nested folders, items of several kinds with code,
    // notes, routines and an attachment.
    QString MakeSound(const QString& name)
    {
        const QString path
            = MakeDatabase(folder + name, { false, { QStringLiteral("Alpha"), QStringLiteral("Beta") } });
        Sql(path,
            QStringLiteral("INSERT INTO Categories (Name, Parent, Level, Notes) VALUES ('Inner', 1, 2, "
                           "'{\\rtf1\\ansi {\\b Notes} of a folder}')"));
        QString code = QStringLiteral("Attribute VB_Name = \"Big\"\r\nOption Explicit\r\n");
        for (int r = 0; r < 40; ++r)
            code
                += QStringLiteral("' Adds %1.\r\nPublic Sub Add%1()\r\n    Total = Total + %1\r\nEnd Sub\r\n")
                       .arg(r);
        Sql(path,
            QStringLiteral("INSERT INTO CodeChunks (Categ, Name, Type, Code, Notes, Example) VALUES "
                           "(3, 'Big', 2, ?, '{\\rtf1 a note}', 'Example text')"),
            { code });
        Sql(path,
            QStringLiteral(
                "INSERT INTO CodeChunks (Categ, Name, Type, Code, DesignerString, DesignerFileName, "
                "Designer) VALUES (3, 'frmShown', 1, 'Private Sub Form_Load()\r\nEnd Sub\r\n', "
                "'VERSION 5.00\r\nBegin VB.Form frmShown\r\n   Caption = \"Shown\"\r\nEnd\r\n', "
                "'frmShown.frx', ?)"),
            { QByteArray(3000, 'f') });
        Sql(path,
            QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES (1, 'a.bin', "
                           "20000, ?)"),
            { QByteArray(20000, 'a') });
        return path;
    }

    AnswerAll answers;
};

TEST_F(HostileDatabasesTest, DamagedFilesOpenInTheWindowWithAMessageOrWhatCanBeShown)
{
    struct Source {
        QByteArray bytes;
        int pageSize;
        int hot;
    };
    QList<Source> jet;
    // Jet files of the fixture folder too, where it is there: the window
    // converts them as it opens them.
    if (const auto fixtures = FixturesFolder()) {
        constexpr int kJetPage = 4096;
        for (const char* name : { "jet/jet-format.vxb", "jet/older.mdb" })
            if (QFileInfo::exists(*fixtures + QString::fromLatin1(name)))
                jet.append({ ReadFile(*fixtures + QString::fromLatin1(name)), kJetPage, 4 * kJetPage });
    }
    const QByteArray sound = ReadFile(MakeSound(QStringLiteral("Sound.vxb")));
    const Source ours { sound, PageSize(sound), PageSize(sound) };
    const int count = qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT") > 0
        ? qEnvironmentVariableIntValue("VORLEX_DAMAGE_COUNT")
        : 8;
    const quint32 seed = static_cast<quint32>(qEnvironmentVariableIntValue("VORLEX_DAMAGE_SEED"));
    QRandomGenerator random(seed + 11);
    // VORLEX_DAMAGE_ONLY replays one file of the run.
    const int only = qEnvironmentVariableIsSet("VORLEX_DAMAGE_ONLY")
        ? qEnvironmentVariableIntValue("VORLEX_DAMAGE_ONLY")
        : -1;
    int opened = 0;
    int walked = 0;
    int refused = 0;
    int damageReports = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < count; ++round) {
        SCOPED_TRACE(round);
        // Every other file is a Jet file, the two of the fixture folder in turn.
        const Source& source = round % 2 == 0 || jet.isEmpty() ? ours : jet[(round / 2) % jet.size()];
        const QByteArray bytes = Damaged(source.bytes, random, source.pageSize, source.hot);
        if (only >= 0 && round != only)
            continue;
        const QString path = folder + QStringLiteral("round%1/Damaged.vxb").arg(round);
        WriteFile(path, bytes);
        const Outcome outcome = OpenAlone(path);
        opened += outcome.opened ? 1 : 0;
        walked += outcome.shown ? 1 : 0;
        refused += outcome.opened ? 0 : 1;
        damageReports += outcome.damageReports;
    }
    std::printf("[ figures  ] seed %u, %d damaged files (%lld Jet): %d opened, %d of them shown, %d refused "
                "with a message, %d writes refused as damaged, %.1f s\n",
        seed, count, jet.isEmpty() ? 0LL : qint64(count / 2), opened, walked, refused, damageReports,
        clock.elapsed() / 1000.0);
    if (count >= 6 && only < 0) {
        EXPECT_GT(walked, 0) << "some damage leaves a file that shows";
    }
}

// Found by a run of 1,000: a file whose folders' table is found damaged only
// when its rows are first counted, which the open did outside its guard; the
// program ended at its start.
TEST_F(HostileDatabasesTest, AFolderTableFoundDamagedWhenCountedGivesAMessage)
{
    const QByteArray sound = ReadFile(MakeSound(QStringLiteral("Sound.vxb")));
    QRandomGenerator random(20261229 + 11);
    QByteArray bytes;
    for (int round = 0; round <= 47; ++round)
        bytes = Damaged(sound, random);
    const QString path = folder + QStringLiteral("Counted.vxb");
    WriteFile(path, bytes);
    StartOn(path);
    EXPECT_TRUE(OpenPaths().isEmpty());
    ASSERT_FALSE(answers.shown.isEmpty());
    EXPECT_TRUE(answers.shown.front().text.contains(path)) << answers.shown.front().text.toStdString();
    Finish();
}

// Found by the run of 1,000 with seed 20261229 (files 206, 410 and 746): a
// name column whose declared type lost its letters, so that the settings'
// rows were looked up as numbers; a column's collation renamed; a header
// whose write version makes the engine take the file as read-only.
TEST_F(HostileDatabasesTest, SchemaAndHeaderDamageGivesAMessageOrRefusesWritesAsDamaged)
{
    const QByteArray sound = ReadFile(MakeSound(QStringLiteral("Sound.vxb")));
    const auto inStatement = [&](const char* table, const char* word) {
        const qsizetype statement = sound.indexOf(QByteArray("CREATE TABLE \"") + table + '"');
        EXPECT_GE(statement, 0) << table;
        const qsizetype at = sound.indexOf(word, statement);
        EXPECT_GT(at, statement) << word;
        return at;
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        { "NameNoLongerText", QByteArray(sound).replace(inStatement("QmSysDb", "VARCHAR") + 4, 1, "\xb5"),
            false },
        { "CollationRenamed", QByteArray(sound).replace(inStatement("Members", "VXTEXT") + 2, 1, "\xd7"),
            true },
        { "HeaderSaysReadOnly", QByteArray(sound).replace(18, 1, "\x07"), true },
    };
    for (const auto& damage : cases) {
        SCOPED_TRACE(damage.name);
        const QString path = folder + QString::fromLatin1(damage.name) + QStringLiteral("/Damaged.vxb");
        WriteFile(path, damage.bytes);
        const Outcome outcome = OpenAlone(path);
        EXPECT_EQ(outcome.opened, damage.opens);
        if (damage.opens) {
            EXPECT_TRUE(outcome.shown);
            EXPECT_GT(outcome.damageReports, 0) << "the first refused write says the file is damaged";
        }
    }
}

TEST_F(HostileDatabasesTest, HostileRowsGiveASoundTreeAndExportsStayInTheirFolder)
{
    const QString path = MakeSound(QStringLiteral("Hostile.vxb"));
    // Folders 1 and 2 hold the fixture's items; 3 lies in 1.
    Sql(path,
        QStringLiteral("INSERT INTO Categories (Categ, Name, Parent, Level) VALUES "
                       "(100, 'LoopA', 101, 1), (101, 'LoopB', 100, 2), (102, 'Self', 102, 1), "
                       "(-5, 'Negative', 0, 1), (0, 'Zero', 0, 1), (103, 'Under zero', 0, 1), "
                       "(104, '../Up', 1, 2), (105, 'Typed', 'zz', 'high')"));
    Sql(path, QStringLiteral("INSERT INTO Categories (Categ, Name, Parent, Level) VALUES (106, ?, 0, 1)"),
        { QByteArray("\xff\x00\xfe", 3) });
    Sql(path, QStringLiteral("INSERT INTO Categories (Categ, Name, Parent, Level) VALUES (107, ?, 0, 1)"),
        { QString(100000, u'F') });
    Sql(path,
        QStringLiteral("INSERT INTO CodeChunks (CodeId, Categ, Name, Type, Code) VALUES "
                       "(500, 100, 'InLoop', 2, 'Sub InLoop()'), (501, 102, 'InSelf', 2, 'x'), "
                       "(502, 2, '../../Escaped', 2, 'Sub E()'), (503, 2, '/etc/passwd', 2, 'root'), "
                       "(504, 2, 'a\\b', 2, 'back'), (505, 2, '..', 2, 'dots'), (506, 2, '', 2, 'blank'), "
                       "(-7, 2, 'Minus', 2, 'minus'), (0, 2, 'Nought', 2, 'nought'), "
                       "(507, 2, 'WrongType', 'abc', 'typed'), (508, 'x', 'TextFolder', 2, 'lost'), "
                       "(509, 2, 'NumberNotes', 2, 12345), (510, -5, 'InNegative', 2.5, 'neg'), "
                       "(511, 0, 'InZero', 2, 'zero')"));
    Sql(path,
        QStringLiteral("INSERT INTO CodeChunks (CodeId, Categ, Name, Type, Code, Notes, Cache) VALUES "
                       "(520, 2, ?, 2, ?, ?, ?)"),
        { QByteArray("Blob\x00name", 9), QByteArray("\xde\xad\xbe\xef", 4), QByteArray("\x01\x02", 2),
            QByteArray("{\\rtf1\\cf9999999999 }", 21) });
    Sql(path,
        QStringLiteral(
            "INSERT INTO CodeChunks (CodeId, Categ, Name, Type, Code, DesignerString, "
            "DesignerFileName, Designer, Dependencies) VALUES (521, 2, '../frmEvil', 1, 'x', "
            "'VERSION 5.00\r\nBegin VB.Form f\r\nEnd\r\n', '../../evil.frx', ?, '../Dep;/abs;..')"),
        { QByteArray(100, 'e') });
    Sql(path,
        QStringLiteral("INSERT INTO CodeChunks (CodeId, Categ, Name, Type, Code) VALUES (530, 2, ?, 2, ?)"),
        { QString(100000, u'N'), QString(8 * 1024 * 1024, u'c') });
    Sql(path,
        QStringLiteral("INSERT INTO Members (CodeId, Name, SubType, Type, Scope, Line) VALUES "
                       "(502, '../m', 'A', 'Sub', 'wide', -3), (-7, 'Gone', 'A', 'Sub', 3, 99999999)"));
    Sql(path,
        QStringLiteral("INSERT INTO Attachments (CodeID, FileName, FileSize, File) VALUES "
                       "(502, '../../attached.bin', -1, 'text, not bytes')"));

    StartOn(path);
    ASSERT_EQ(OpenPaths().size(), 1) << "a file whose rows are strange still opens";
    EXPECT_GT(Walk(), 10);
    // Each row is shown where the tree has it: no box says it moved.
    for (const services::MessageRequest& box : std::as_const(answers.shown))
        EXPECT_NE(box.title, QStringLiteral("The item could not be found.")) << box.text.toStdString();
    const controls::TreeModel& tree = window->ctlNavigator1().CodeTree();
    const int index = services::mGlobals::GetIndex(KeyOf(QStringLiteral("Hostile")));
    ASSERT_GT(index, 0);
    using services::mGlobals::FolderNodeKey;
    // A loop has no way in from the top: its folders are not shown, and
    // nothing under them is.
    for (qint32 categ : { 100, 101, 102 })
        EXPECT_FALSE(tree.Exists(FolderNodeKey(index, categ))) << categ;
    EXPECT_TRUE(tree.Exists(FolderNodeKey(index, 2)));
    const QStringList names = [&] {
        QStringList texts;
        for (const QString& key : tree.Children(FolderNodeKey(index, 2)))
            texts.append(tree.Text(key));
        return texts;
    }();
    for (const char* shown : { "../../Escaped", "/etc/passwd", "a\\b", "Minus" })
        EXPECT_TRUE(names.contains(QString::fromLatin1(shown)))
            << shown << " in " << names.join(u'|').toStdString();

    // Every item of the folder exported into one folder, and each alone
    // under the name a user would type: nothing is written elsewhere.
    const QString target = folder + QStringLiteral("export/");
    QDir().mkpath(target);
    const QStringList before = FilesUnder(folder);
    QList<exchange::TickedItem> ticked;
    for (const QString& key : tree.Children(FolderNodeKey(index, 2))) {
        if (!services::mGlobals::IsCodeNode(key))
            continue;
        const auto row
            = exchange::ui::LoadExportRow(window->Store(), index, services::mGlobals::GetRecordId(key));
        if (row)
            ticked.append({ tree.Text(key), *row });
    }
    ASSERT_GT(ticked.size(), 8);
    exchange::ItemExport writer(&context->App.ErrorReport, &answers);
    exchange::MultiExport multi(&context->App.ErrorReport, writer);
    multi.ExportMultipleItems(ticked, target, [](QString& project) {
        project = QStringLiteral("../Project");
        return true;
    });
    int n = 0;
    for (const exchange::TickedItem& item : std::as_const(ticked))
        writer.ExportGetCode(item.row, target + QStringLiteral("single%1.bas").arg(++n));
    for (const QString& file : FilesUnder(folder)) {
        // The program's own log may have grown a file: what was refused is written there.
        if (!before.contains(file) && !file.startsWith(program + QStringLiteral("Logs/"))) {
            EXPECT_TRUE(file.startsWith(target)) << file.toStdString();
        }
    }
    EXPECT_FALSE(FilesUnder(target).isEmpty());
    Finish();
}

} // namespace
} // namespace vx::test
