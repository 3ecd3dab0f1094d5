// Random use of the real main window: a seeded run of commands, clicks, keys,
// drags, edits and answers to every box and dialog, checking now and then that
// the tree's database branches hold exactly the rows of the files and that no
// error was reported. VORLEX_RANDOM_SEED and VORLEX_RANDOM_COUNT set the run;
// a failure names the seed, the step and the last steps, so that the same
// seed replays it.
#include "FileStates.h"
#include "MainWindowFixture.h"
#include "RandomRun.h"

#include "components/DialogScript.h"
#include "exchange/NewItemChoices.h"
#include "exchange/ui/ExplorerExchange.h"
#include "explorer/TreeBuilder.h"
#include "explorer/ui/FavoritesPane.h"
#include "explorer/ui/IndexList.h"
#include "explorer/ui/IndexPane.h"
#include "explorer/ui/ItemList.h"
#include "explorer/ui/SearchPane.h"
#include "explorer/ui/TreeDragDrop.h"
#include "explorer/ui/ctlNavigator.h"
#include "platform/basic/Error.h"
#include "platform/basic/Text.h"
#include "platform/controls/ToolSet.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"
#include "platform/shell/ShellRequest.h"
#include "services/ErrorReport.h"
#include "services/NodeKeys.h"
#include "store/StoreContext.h"
#include "viewer/ui/FPrint.h"
#include "viewer/ui/ctlView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <chrono>
#include <csignal>
#include <optional>

// Weak, so that the test also links without a sanitizer runtime. The address is then null, and the
// test compares it with null before it calls through it.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace vx::test {
namespace {

namespace keys = services::mGlobals;

// Every box answered at random. An error report is never an answer the run
// provokes: it is counted as a fault with its text.
class RandomBoxes : public services::BoxScript, public services::MessagePresenter {
public:
    // Takes over both ways the program shows a box, the script and the error presenter, for as
    // long as this object lives. The context must outlive it, since the destructor writes to the
    // context again. The map is borrowed: the fixture owns it, so its counts go on when a restart
    // makes a new object.
    RandomBoxes(services::AppContext& context, Random& random, QMap<QString, int>& shown)
        : shown(shown)
        , m_context(context)
        , m_random(random)
    {
        m_context.Boxes = this;
        m_context.ErrorReport.SetPresenter(this);
    }
    ~RandomBoxes() override
    {
        m_context.Boxes = nullptr;
        m_context.ErrorReport.SetPresenter(nullptr);
    }
    // Not copyable: the destructor of a copy would clear the registration that the first object
    // still needs.
    RandomBoxes(const RandomBoxes&) = delete;
    RandomBoxes& operator=(const RandomBoxes&) = delete;

    // Draws the answer in a fixed order: the button, then closing, then the check box. The order
    // belongs to the replay, because one draw more or less shifts every later choice of the run.
    services::MessageAnswer Answer(const services::MessageRequest& request) override
    {
        services::MessageAnswer answer;
        const bool two = !request.button1.isEmpty() && !request.button2.isEmpty();
        // With two buttons the draw gives 0 or 1. A single button is found by which text is
        // filled: only button1 gives 0, only button2 gives 1. No draw is made in these cases.
        answer.choice = two ? m_random.Below(2) : request.button1.isEmpty() ? 1 : 0;
        answer.closedByUser = m_random.Chance(0.05);
        // Closing the box overrides the choice drawn above and counts as choice 1, even where the
        // box has one button.
        if (answer.closedByUser)
            answer.choice = 1;
        // The draw is made only when the box offers the check box. At 3 in 100 the answer stays
        // rare, so that most boxes go on being shown during the run.
        answer.dontAskAgain = request.showDontAskAgain && m_random.Chance(0.03);
        const QString pressed = answer.closedByUser
            ? QStringLiteral("(closed)")
            : (answer.choice == 0 ? request.button1 : request.button2);
        ++shown[request.caption];
        StepLog::Instance().Add(QStringLiteral("  box \"%1\" / \"%2\": %3 -> %4")
                                    .arg(request.caption, request.title, request.text.left(120), pressed));
        // The caption tells an error report from an ordinary box. The text is kept in errors,
        // which the run reads after each step and again in its check, and one entry is enough to
        // fail it.
        if (request.caption == services::mSupport::ErrorReport::BoxCaption())
            errors << DescribeBox(request);
        return answer;
    }
    // Reports that come through the presenter are counted, logged and answered in the same way as
    // scripted boxes, so both reach the caption test in Answer.
    services::MessageAnswer ShowMessage(const services::MessageRequest& request) override
    {
        return Answer(request);
    }

    QStringList errors;
    QMap<QString, int>& shown; // boxes by caption, over every start

private:
    services::AppContext& m_context;
    Random& m_random;
};

// The New Item chooser: any of its entries, or cancel.
class RandomChooser : public exchange::ui::NewItemChooser {
public:
    explicit RandomChooser(Random& random)
        : m_random(random)
    {
    }
    // Gives a null string for cancel in 15 of 100 calls, else the keyword of an evenly drawn
    // entry. The tab is logged but has no influence on the choice.
    QString GetOption(int initialTab) override
    {
        const QString keyword
            = m_random.Chance(0.15) ? QString() : m_random.Of(exchange::ChooserEntries()).keyword;
        StepLog::Instance().Add(
            QStringLiteral("  new item chooser (tab %1): \"%2\"").arg(initialTab).arg(keyword));
        return keyword;
    }

private:
    Random& m_random;
};

// Names for labels and favourites: empty, blank, padded, with path and wildcard characters, beyond
// ASCII, 300 letters long, and two that differ in case alone. Some equal folders and files that
// the test makes, so that a rename can collide. Entries are drawn by index, so adding or moving
// one changes what a known seed does.
const QStringList kNames = {
    QStringLiteral("Utils"),
    QStringLiteral("Strings"),
    QStringLiteral("New Folder"),
    QStringLiteral("  padded  "),
    QString(),
    QStringLiteral("   "),
    QStringLiteral("a/b"),
    QStringLiteral("back\\slash"),
    QStringLiteral("\"quoted\""),
    QStringLiteral("star*"),
    QStringLiteral("what?"),
    QStringLiteral("pipe|name"),
    QStringLiteral("<tag>"),
    QStringLiteral("colon:"),
    QStringLiteral("it's"),
    QStringLiteral("[brackets]"),
    QStringLiteral("100%"),
    QStringLiteral(".."),
    QStringLiteral("Über Größe"),
    QStringLiteral("名前"),
    QString(300, u'x'),
    QStringLiteral("Tools"),
    QStringLiteral("tools"),
    QStringLiteral("Form1"),
    QStringLiteral("Module1"),
};

// Texts for Search, with characters that mean something to SQL or to patterns, such as the percent
// sign, the underscore and the single quote. Index takes the first two letters of the same
// entries, so "End Sub" becomes "En" there.
const QStringList kSearchTexts = {
    QStringLiteral("Sub"),
    QStringLiteral("go"),
    QStringLiteral("End Sub"),
    QStringLiteral("nothing such"),
    QString(),
    QStringLiteral("%"),
    QStringLiteral("_"),
    QStringLiteral("'"),
    QStringLiteral("\"Public\""),
    QStringLiteral("[a-z]*"),
    QStringLiteral("Attribute VB_Name"),
    QStringLiteral("Ünï"),
};

// Texts for the viewer's panes. Between them they take the three ways through TypeInto: plain
// ASCII, line breaks, and a letter beyond ASCII.
const QStringList kTyped = {
    QStringLiteral("' a note"),
    QStringLiteral("x"),
    QStringLiteral("Public Sub Added()\nEnd Sub\n"),
    QStringLiteral("Dim s As String"),
    QStringLiteral("Ärger"),
    QStringLiteral("\n\n"),
};

// Commands the run leaves out: leaving the program is a step of its own, and
// the help and Internet options windows are other programs' windows.
const QStringList kLeftOut = {
    QStringLiteral("ID_FileExit"),
    QStringLiteral("ID_InternetOptions"),
    QStringLiteral("ID_Contents"),
    QStringLiteral("ID_Index"),
    QStringLiteral("ID_HelpSearch"),
};

// Holds one run of the program and the steps that act on it. OneStep draws a step by weight, the
// step acts through the window, the scripts and the timer answer what it opens, and Mismatch
// compares tree and files. Steps, boxes and scripted dialogs share one random sequence, so the
// order of draws is part of what a seed means. The window uses the context and the boxes are
// registered in it, so both must go before the context does.
class RandomUseTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the paths below are built from its folder.
        MainWindowTest::SetUp();
        // Text that is no number reads as 0. For the seed that is a seed like any other. For the
        // count it means that no step runs and only the closing check is made.
        seed = qEnvironmentVariableIsSet("VORLEX_RANDOM_SEED")
            ? quint32(qEnvironmentVariable("VORLEX_RANDOM_SEED").toUInt())
            : 20261229u;
        count = qEnvironmentVariableIsSet("VORLEX_RANDOM_COUNT")
            ? qEnvironmentVariableIntValue("VORLEX_RANDOM_COUNT")
            : 300;
        random = std::make_unique<Random>(seed);
        // Derived from the same seed, so that one number replays both sequences, and altered so
        // that the two do not draw the same values.
        windowRandom = std::make_unique<Random>(seed ^ 0x5bd1e995u);
        // The chooser keeps a reference to the generator, so the generator must be made before it
        // and must not be replaced while the chooser is in use.
        chooser = std::make_unique<RandomChooser>(*random);
        files = folder + QStringLiteral("files/");
        saved = folder + QStringLiteral("saved/");
        // QFile creates a file but not its folder, so both folders must exist before the first
        // file is written or saved.
        QDir().mkpath(files);
        QDir().mkpath(saved);
    }
    void TearDown() override
    {
        // A window still on show is closed before it is destroyed, so that it gets its close event
        // while context and box script are in place. After a failed start or restart there may be
        // no window.
        if (window && window->isVisible())
            window->close();
        window.reset();
        // Before the context, because the destructor clears its registration there.
        randomBoxes.reset();
        context.reset();
        MainWindowTest::TearDown();
    }

    // A file that does not open is a fatal failure, but the assertion leaves this method alone:
    // the caller goes on with its next file. The file is closed when the local object ends.
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(files + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Fills the pool that dialogs and file drops choose from. The files refer to each other by
    // name: Project1.vbp lists the module, the class and the form, and Group1.vbg names the
    // project. A file renamed here must be renamed there too.
    void MakeFiles()
    {
        WriteFile(QStringLiteral("Module1.bas"),
            "Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n\r\nPublic Function Twice(ByVal n As "
            "Long) "
            "As Long\r\n    Twice = n * 2\r\nEnd Function\r\n");
        WriteFile(QStringLiteral("Class1.cls"),
            "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\nAttribute VB_Name = "
            "\"Class1\"\r\n"
            "Private m_Name As String\r\n\r\nPublic Property Get Name() As String\r\n    Name = m_Name\r\n"
            "End Property\r\n");
        WriteFile(QStringLiteral("Form1.frm"),
            "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Caption         =   \"Form1\"\r\n   ClientHeight    "
            "=   "
            "3000\r\nEnd\r\nAttribute VB_Name = \"Form1\"\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n");
        WriteFile(QStringLiteral("Project1.vbp"),
            "Type=Exe\r\nModule=Module1; Module1.bas\r\nClass=Class1; Class1.cls\r\nForm=Form1.frm\r\n"
            "Name=\"Project1\"\r\n");
        WriteFile(QStringLiteral("Group1.vbg"), "VBGROUP 5.0\r\nStartupProject=Project1.vbp\r\n");
        WriteFile(QStringLiteral("Readme.txt"), "Plain words.\r\n");
        WriteFile(QStringLiteral("Page.htm"), "<html><body><p>A page</p></body></html>\r\n");
        // The length is given because the data starts with a zero byte. Built from the literal
        // alone, the array would end at that byte and the file would be empty.
        WriteFile(QStringLiteral("Junk.bin"), QByteArray("\x00\x01\x02\xff\xfe", 5));
        WriteFile(QStringLiteral("Empty.bas"), QByteArray());
        // The run does not start with this database. It lies in the pool, so that a file dialog or
        // a drop can bring it in.
        MakeDatabase(files + QStringLiteral("Spare.vxb"), { false, { "Spare" } });
    }

    // A file of the pool that the dialog's filters show, or none.
    QStringList FilesFor(const components::FileDialogRequest& request)
    {
        QStringList shown;
        // Names from the second folder get "../saved/" in front, so that both lists can be joined
        // to the same base path. Both are sorted by name, which keeps an index drawn from the list
        // on the same file in a replay.
        const QStringList all = QDir(files).entryList(QDir::Files, QDir::Name)
            + QDir(saved)
                  .entryList(QDir::Files, QDir::Name)
                  .replaceInStrings(QRegularExpression("^"), "../saved/");
        for (const QString& name : all) {
            // A request without filters shows every file.
            bool match = request.nameFilters.isEmpty();
            for (const QString& filter : request.nameFilters) {
                // Takes the patterns out of a filter such as "Modules (*.bas *.cls)": the text
                // after the bracket, less its last character, is split at blanks into "*.bas" and
                // "*.cls". A filter without a bracket is read as the patterns themselves.
                const qsizetype open = filter.indexOf(u'(');
                const QString patterns = open >= 0 ? filter.mid(open + 1).chopped(1) : filter;
                for (const QString& pattern : patterns.split(u' ', Qt::SkipEmptyParts))
                    if (QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive)
                            .match(QFileInfo(name).fileName())
                            .hasMatch())
                        match = true;
            }
            // cleanPath resolves the prefix: "files/../saved/Saved1.bas" becomes
            // "saved/Saved1.bas". FileAnswer compares folders by their path text, so the two
            // spellings must not be mixed.
            if (match)
                shown << QDir::cleanPath(files + name);
        }
        return shown;
    }

    components::FileDialogAnswer FileAnswer(const components::FileDialogRequest& request)
    {
        components::FileDialogAnswer answer;
        // One dialog in five is cancelled, by returning the answer as it was created.
        if (random->Chance(0.2)) {
            StepLog::Instance().Add(QStringLiteral("  file dialog \"%1\": cancel").arg(request.title));
            return answer;
        }
        if (request.save) {
            QString extension = request.defaultExt;
            // Without a default extension, the first pattern of the first filter supplies one:
            // "Text files (*.txt)" gives "txt". A pattern such as "*.*" does not match the
            // expression, so the extension stays empty and the file is named without one.
            if (extension.isEmpty() && !request.nameFilters.isEmpty()) {
                static const QRegularExpression first(QStringLiteral("\\*\\.(\\w+)"));
                extension = first.match(request.nameFilters.first()).captured(1);
            }
            // Replacing a file: one of the kind the dialog saves.
            const QStringList taken = QDir(saved).entryList(
                { extension.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.") + extension },
                QDir::Files);
            // Given a file of that kind, one save in five replaces it. Otherwise the counter makes
            // a new name such as "Saved1.bas". It rises only when a new name is made and is not
            // set back by a restart, so new names do not repeat within a run.
            const QString name = !taken.isEmpty() && random->Chance(0.2)
                ? taken[random->Below(int(taken.size()))]
                : QStringLiteral("Saved%1%2")
                      .arg(++savedCount)
                      .arg(extension.isEmpty() ? QString() : u'.' + extension);
            answer.accepted = true;
            answer.files = QStringList { saved + name };
        } else {
            const QStringList shown = FilesFor(request);
            if (shown.isEmpty()) {
                StepLog::Instance().Add(
                    QStringLiteral("  file dialog \"%1\": nothing to choose").arg(request.title));
                return answer;
            }
            answer.accepted = true;
            // One to three draws, not one to three files: a file drawn twice or lying in another
            // folder than the first is passed over. The first draw is always taken, so an accepted
            // answer holds at least one file.
            const int picks = request.multiSelect ? 1 + random->Below(3) : 1;
            // A dialog chooses several files in the folder it shows.
            for (int i = 0; i < picks; ++i) {
                const QString& file = random->Of(shown);
                if (!answer.files.contains(file)
                    && (answer.files.isEmpty()
                        || QFileInfo(file).path() == QFileInfo(answer.files.first()).path()))
                    answer.files << file;
            }
        }
        // The test's folder is cut out of the paths in the log. The answer itself keeps the full
        // paths.
        StepLog::Instance().Add(QStringLiteral("  file dialog \"%1\": %2")
                                    .arg(request.title, answer.files.join(", ").replace(folder, "")));
        return answer;
    }

    // Builds the answers to the dialogs that the program asks for by script. The functions hold a
    // pointer to the fixture and draw on the steps' sequence, so the script must not be used after
    // the fixture is gone.
    components::DialogScript Dialogs()
    {
        components::DialogScript script;
        script.file = [this](const components::FileDialogRequest& request) { return FileAnswer(request); };
        script.folder = [this](const components::FolderDialogRequest& request) {
            components::FolderDialogAnswer answer;
            // Both draws are made even when the dialog is cancelled, so the number of draws does
            // not depend on the answer.
            answer.accepted = random->Chance(0.7);
            answer.path = random->Chance(0.5) ? saved : files;
            StepLog::Instance().Add(
                QStringLiteral("  folder dialog \"%1\": %2")
                    .arg(request.title, answer.accepted ? answer.path : QStringLiteral("cancel")));
            return answer;
        };
        script.colour = [this](const components::ColourDialogRequest& request) {
            components::ColourDialogAnswer answer;
            answer.accepted = random->Chance(0.5);
            // The number fills the red, green and blue bytes. fromRgb ignores the alpha byte, so
            // the colour is solid although that byte is zero here.
            answer.colour = QColor::fromRgb(quint32(random->Below(0xffffff)));
            answer.customColours = request.customColours;
            StepLog::Instance().Add(QStringLiteral("  colour dialog: %1").arg(answer.accepted));
            return answer;
        };
        script.font = [this](const components::FontDialogRequest& request) {
            components::FontDialogAnswer answer;
            answer.accepted = random->Chance(0.5);
            // Starts from the font the program offered and changes its size alone, to 8 to 17
            // points.
            answer.font = request.font;
            answer.font.setPointSize(8 + random->Below(10));
            StepLog::Instance().Add(QStringLiteral("  font dialog: %1").arg(answer.accepted));
            return answer;
        };
        script.print = [this](const components::PrintDialogRequest&) {
            components::PrintDialogAnswer answer;
            answer.accepted = random->Chance(0.5);
            answer.printerName = QStringLiteral("Desk");
            StepLog::Instance().Add(QStringLiteral("  print dialog: %1").arg(answer.accepted));
            return answer;
        };
        // The one printer bears the name that the print answer above gives. The two must be
        // changed together.
        script.printers = components::PrinterList { { QStringLiteral("Desk") }, QStringLiteral("Desk") };
        return script;
    }

    // A dialog or menu of the program's own (no scripted box): answered from
    // the event loop, never inside the timer, so that what the answer opens is
    // answered in turn.
    void AnswerOpenWindows()
    {
        // One answer at a time, whatever the timer's pace, so that a seed
        // gives the same answers again.
        if (answering)
            return;
        // A popup is dealt with before a modal window, since a menu can stand open over a dialog
        // and takes the input while it does.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            auto* menu = qobject_cast<QMenu*>(popup);
            if (menu && windowRandom->Chance(0.6)) {
                // Collects the entries that do something when chosen. An entry with a submenu
                // would just open another menu, and a separator does nothing.
                QList<QAction*> entries;
                for (QAction* action : menu->actions())
                    if (action->isEnabled() && action->isVisible() && !action->isSeparator()
                        && !action->menu())
                        entries << action;
                if (!entries.isEmpty()) {
                    QAction* chosen = windowRandom->Of(entries);
                    StepLog::Instance().Add(QStringLiteral("  menu entry \"%1\"").arg(chosen->text()));
                    // The menu can close before the queued call runs. The guarded pointer is then
                    // null, and neither the menu nor the entry is touched.
                    QPointer<QMenu> guarded(menu);
                    answering = true;
                    QTimer::singleShot(0, [this, guarded, chosen] {
                        // Cleared before the key is sent, not after. The entry may open a dialog
                        // that runs its own event loop within this call, and with the flag still
                        // set the timer would never answer that dialog, so the step would hang.
                        answering = false;
                        if (guarded) {
                            guarded->setActiveAction(chosen);
                            QTest::keyClick(guarded, Qt::Key_Return);
                        }
                    });
                    return;
                }
            }
            // Reached for a popup that is no menu, for a menu without a usable entry, and for 4 in
            // 10 of the other menus.
            StepLog::Instance().Add(QStringLiteral("  menu closed"));
            answering = true;
            QTimer::singleShot(0, [this, guarded = QPointer<QWidget>(popup)] {
                answering = false;
                if (guarded)
                    guarded->close();
            });
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto* dialog = qobject_cast<QDialog*>(modal);
        QList<QAbstractButton*> buttons;
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
            // The mark of the shortcut letter is taken out first, or a text such as "He&lp" would
            // not be recognised as "Help". Buttons without text are left out, as are those for
            // help, for browsing and those whose text has three dots.
            const QString text = button->text().remove(u'&');
            if (button->isVisible() && button->isEnabled() && !text.isEmpty() && !text.contains("Help")
                && !text.contains("Browse") && !text.contains("..."))
                buttons << button;
        }
        // Closes a window that is no dialog or has no usable button, and 4 in 10 of the rest. The
        // order of the conditions means that a draw is made only when there is a button to press
        // instead.
        if (!dialog || buttons.isEmpty() || windowRandom->Chance(0.4)) {
            StepLog::Instance().Add(QStringLiteral("  window \"%1\" (%2) closed")
                                        .arg(modal->windowTitle(), modal->metaObject()->className()));
            QPointer<QWidget> guarded(modal);
            answering = true;
            // A dialog is rejected, which ends its exec with the result for cancel; another window
            // is just closed. The plain dialog pointer names the same object as the guarded one,
            // so it is used only after the guard has been tested.
            QTimer::singleShot(0, [this, guarded, dialog] {
                answering = false;
                if (guarded && dialog)
                    dialog->reject();
                else if (guarded)
                    guarded->close();
            });
            return;
        }
        QAbstractButton* button = windowRandom->Of(buttons);
        StepLog::Instance().Add(
            QStringLiteral("  window \"%1\": button \"%2\"").arg(modal->windowTitle(), button->text()));
        QPointer<QAbstractButton> guarded(button);
        answering = true;
        QTimer::singleShot(0, [this, guarded] {
            answering = false;
            // Tested again, because the button can be disabled or destroyed between the choice and
            // this call.
            if (guarded && guarded->isEnabled())
                guarded->click();
        });
    }

    // Builds the program's objects in the order of their needs: context, then boxes, then
    // settings, then window. The boxes are in place before the settings load, so that a box shown
    // from there on has an answer. A failed assertion leaves this method alone, so callers have to
    // look for a fatal failure or a missing window.
    void StartProgram(const QStringList& arguments)
    {
        context = std::make_unique<mainwindow::ExplorerContext>(*registry, program, arguments);
        randomBoxes = std::make_unique<RandomBoxes>(context->App, *random, boxesShown);
        context->LoadSettings();
        window = std::make_unique<mainwindow::fMain>(*context);
        window->Show();
        // The wait runs the event loop for up to ten seconds, so a running answer timer can deal
        // with windows that the start itself opens.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->Started(); }, 10000));
        window->Exchange().SetChooser(chooser.get());
    }

    // These three go through the window at each call. A restart replaces the window, so a
    // reference from them must not be kept from one step to the next.
    explorer::ui::ctlNavigator& Navigator() { return window->ctlNavigator1(); }
    controls::TreeView& TreeView() { return Navigator().tvwCode(); }
    const controls::TreeModel& Nodes() { return Navigator().CodeTree(); }

    // Gives the keys of the nodes that the test function accepts, or of database, folder, code and
    // routine nodes when it is null. The steps choose their nodes from this list and do nothing
    // when it is empty.
    QStringList NodesWhere(bool (*kind)(QStringView))
    {
        QStringList found;
        // Placeholders are never shown: their parent is built as it opens.
        for (const QString& key : Nodes().Keys())
            if (kind ? kind(key) : (Movable(key) || keys::IsDatabaseNode(key) || keys::IsRoutineNode(key)))
                found << key;
        // Nodes are drawn by their index, so the list needs a fixed order: the same seed then
        // meets the same node, whatever order the tree model gives its keys in.
        found.sort();
        return found;
    }
    static bool Container(QStringView key) { return keys::IsDatabaseNode(key) || keys::IsFolderNode(key); }
    // What Drag may take as its source. A target may be any of the nodes that NodesWhere lists.
    static bool Movable(QStringView key) { return keys::IsFolderNode(key) || keys::IsCodeNode(key); }

    // Where the node shows once it is scrolled into view; none when opening
    // its parents rebuilt them without it.
    std::optional<QPoint> PointOf(const QString& key)
    {
        if (!Nodes().Exists(key))
            return std::nullopt;
        TreeView().EnsureVisible(key);
        // Waiting events run before the rectangle is read. They can change the tree, which is why
        // the key is looked up a second time.
        QCoreApplication::processEvents();
        if (!Nodes().Exists(key))
            return std::nullopt;
        return TreeView().NodeRect(key).center();
    }
    // Sends one mouse event straight to the tree's viewport and returns when it has been handled.
    // The third argument is the buttons down after the event: a press includes its own button, a
    // release in these steps leaves none, and a move has no button of its own but names the one
    // held.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, const QPoint& at)
    {
        QWidget* viewport = TreeView().viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // Runs the event loop for a moment, so that what a step has posted, and answers that are due,
    // happen before the next step.
    void Settle(int milliseconds = 2) { QTest::qWait(milliseconds); }

    // The steps.
    void RunCommand()
    {
        QStringList ids;
        // The list is made anew at each step, since which commands are enabled changes with the
        // selection and the open files. Commands with a menu are left out, as are those in
        // kLeftOut, compared without regard to case.
        for (const QString& id : window->Tools().Ids()) {
            QAction* action = window->Tools().Action(id);
            if (action && !action->menu() && !action->isSeparator() && action->isEnabled()
                && action->isVisible() && !kLeftOut.contains(id, Qt::CaseInsensitive))
                ids << id;
        }
        if (ids.isEmpty())
            return;
        const QString id = random->Of(ids);
        StepLog::Instance().Add(QStringLiteral("command %1").arg(id));
        // A command that opens a modal window returns only once that window is closed. Meanwhile
        // the answer timer fires within the window's own event loop and deals with it.
        window->Tools().Action(id)->trigger();
    }
    void ClickNode()
    {
        const QStringList nodes = NodesWhere(nullptr);
        if (nodes.isEmpty())
            return;
        const QString key = random->Of(nodes);
        const bool right = random->Chance(0.2);
        // Only a left click can be a double one: 15 in 100 of the remaining 80, or 12 in 100
        // clicks altogether. The second draw is skipped for a right click.
        const bool twice = !right && random->Chance(0.15);
        StepLog::Instance().Add(QStringLiteral("%1 %2").arg(right ? "right click"
                : twice                                           ? "double click"
                                                                  : "click",
            key));
        const std::optional<QPoint> point = PointOf(key);
        if (!point)
            return;
        const QPoint at = *point;
        const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
        Mouse(QEvent::MouseButtonPress, button, button, at);
        Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, at);
        if (twice) {
            // A double click is four events: press, release, double click, release. The
            // double-click event takes the place of the second press.
            Mouse(QEvent::MouseButtonDblClick, button, button, at);
            Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, at);
        }
    }
    void ExpandNode()
    {
        const QStringList nodes = NodesWhere(nullptr);
        if (nodes.isEmpty())
            return;
        const QString key = random->Of(nodes);
        // Drawn without a look at the node's state, so some calls ask for what is already so, or
        // expand a node that has no children.
        const bool open = random->Chance(0.6);
        StepLog::Instance().Add(QStringLiteral("%1 %2").arg(open ? "expand" : "collapse", key));
        TreeView().SetExpanded(key, open);
    }
    void TypeLabel()
    {
        // Without an open editor the method does nothing, so callers that expect one wait for it
        // first.
        QLineEdit* editor = TreeView().LabelEditor();
        if (!editor)
            return;
        if (random->Chance(0.2)) {
            StepLog::Instance().Add(QStringLiteral("label edit: Escape"));
            QTest::keyClick(editor, Qt::Key_Escape);
            return;
        }
        const QString name = random->Of(kNames);
        // The log gets at most 40 letters, so that the name of 300 does not swamp the last steps.
        StepLog::Instance().Add(QStringLiteral("label edit: \"%1\" Enter").arg(name.left(40)));
        editor->selectAll();
        // The old text is selected, so the key deletes all of it and leaves the label empty, while
        // a name that is not empty replaces the selection.
        if (name.isEmpty())
            QTest::keyClick(editor, Qt::Key_Delete);
        else
            editor->insert(name);
        // Enter ends the edit and may destroy the editor, so nothing uses the pointer after this.
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void TreeKey()
    {
        const QStringList nodes = NodesWhere(nullptr);
        if (nodes.isEmpty())
            return;
        const QString key = random->Of(nodes);
        static const QList<std::pair<Qt::Key, const char*>> keysPressed = {
            { Qt::Key_F2, "F2" },
            { Qt::Key_Delete, "Delete" },
            { Qt::Key_Up, "Up" },
            { Qt::Key_Down, "Down" },
            { Qt::Key_Left, "Left" },
            { Qt::Key_Right, "Right" },
            { Qt::Key_Home, "Home" },
            { Qt::Key_End, "End" },
            { Qt::Key_Return, "Enter" },
            { Qt::Key_Escape, "Escape" },
            { Qt::Key_Plus, "+" },
            { Qt::Key_Minus, "-" },
        };
        // The list is static, so the reference that the draw returns stays valid to the end of the
        // step.
        const auto& [pressed, name] = random->Of(keysPressed);
        StepLog::Instance().Add(QStringLiteral("key %1 on %2").arg(QLatin1String(name), key));
        const std::optional<QPoint> at = PointOf(key);
        if (!at)
            return;
        // The click makes the node the current one before the key goes to the tree. Without it the
        // key would act on whatever node was current before.
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, *at);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, *at);
        TreeView().setFocus();
        QTest::keyClick(&TreeView(), pressed);
        // F2 may open the label editor a little later, hence the wait of up to 200 ms. When no
        // editor comes, for instance because the node cannot be renamed, the step just ends.
        if (pressed == Qt::Key_F2
            && QTest::qWaitFor([&] { return TreeView().LabelEditor() != nullptr; }, 200))
            TypeLabel();
    }
    void Drag()
    {
        const QStringList sources = NodesWhere(&Movable);
        const QStringList targets = NodesWhere(nullptr);
        if (sources.isEmpty() || targets.isEmpty())
            return;
        const QString source = random->Of(sources);
        const QString target = random->Of(targets);
        const bool right = random->Chance(0.25);
        StepLog::Instance().Add(
            QStringLiteral("%1 drag %2 to %3").arg(right ? "right" : "left", source, target));
        const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
        const std::optional<QPoint> start = PointOf(source);
        if (!start)
            return;
        const QPoint from = *start;
        Mouse(QEvent::MouseButtonPress, button, button, from);
        // A drag starts after some movement with the button down. Twelve pixels is more than Qt's
        // default start distance of ten.
        Mouse(QEvent::MouseMove, Qt::NoButton, button, from + QPoint(0, 12));
        const std::optional<QPoint> end = PointOf(target);
        // The way to the target can take the target itself out of the tree. The button is then
        // released where it was pressed, so that no press is left without its release.
        if (!end)
            return Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, from);
        const QPoint to = *end;
        // Two moves, the first one pixel beside the target, so that the last move is a change of
        // position and ends exactly on the node.
        Mouse(QEvent::MouseMove, Qt::NoButton, button, to + QPoint(1, 0));
        Mouse(QEvent::MouseMove, Qt::NoButton, button, to);
        if (random->Chance(0.05)) {
            StepLog::Instance().Add(QStringLiteral("  drag cancelled with Escape"));
            QTest::keyClick(&TreeView(), Qt::Key_Escape);
        }
        // Sent after a cancelled drag too: Escape ends the drag, but the mouse button still has to
        // come up.
        Mouse(QEvent::MouseButtonRelease, button, Qt::NoButton, to);
    }
    void NewFolder()
    {
        const QStringList containers = NodesWhere(&Container);
        if (containers.isEmpty())
            return;
        const QString key = random->Of(containers);
        StepLog::Instance().Add(QStringLiteral("new folder in %1").arg(key));
        Navigator().SimulateNodeClickEx(key);
        // Asked after the click, because whether the command is enabled can depend on the node
        // just selected.
        if (window->Tools().IsEnabled(QStringLiteral("ID_FileNewFolder"))) {
            window->Tools().Action(QStringLiteral("ID_FileNewFolder"))->trigger();
            // The label edit of the new folder may start after the command returns. When it comes,
            // the folder is named at once from kNames.
            if (QTest::qWaitFor([&] { return TreeView().LabelEditor() != nullptr; }, 200))
                TypeLabel();
        }
    }
    void DropFiles()
    {
        const QStringList containers = NodesWhere(&keys::IsFolderNode);
        if (containers.isEmpty())
            return;
        const QString key = random->Of(containers);
        QStringList all = QDir(files).entryList(QDir::Files, QDir::Name);
        QStringList dropped;
        // The draw is made once, for the start value: a draw of 2 starts at 3 and takes three
        // files. The same file can come twice and is then dropped below, so fewer may be left.
        for (int i = 1 + random->Below(3); i > 0; --i)
            dropped << files + random->Of(all);
        dropped.removeDuplicates();
        // The replacement changes a list in place, so it works on a copy. The drop below still
        // gets the full paths.
        StepLog::Instance().Add(QStringLiteral("drop files %1 on %2")
                                    .arg(QStringList(dropped).replaceInStrings(files, "").join(", "), key));
        // Calls the drop handling directly, without the drag events of a desktop.
        window->Exchange().DropFiles(key, dropped);
    }
    void EditViewer()
    {
        const QStringList items = NodesWhere(&keys::IsCodeNode);
        // In 3 of 10 cases no item is selected first, and the typing goes to whatever the viewer
        // shows by then, perhaps with an edit from an earlier step still open.
        if (!items.isEmpty() && random->Chance(0.7)) {
            const QString key = random->Of(items);
            StepLog::Instance().Add(QStringLiteral("select %1 to edit").arg(key));
            Navigator().SimulateNodeClickEx(key);
        }
        viewer::ui::ctlView& view = window->ctlView1();
        QList<QWidget*> panes;
        // Takes in the panes that a user could type into now. When none is visible and writable,
        // the step ends after the selection.
        if (view.CodePane().isVisible() && !view.CodePane().isReadOnly())
            panes << &view.CodePane();
        if (view.NotesPane().isVisible() && !view.NotesPane().isReadOnly())
            panes << &view.NotesPane();
        if (view.ExamplePane().isVisible() && !view.ExamplePane().isReadOnly())
            panes << &view.ExamplePane();
        if (panes.isEmpty())
            return;
        QWidget* pane = random->Of(panes);
        const QString text = random->Of(kTyped);
        StepLog::Instance().Add(QStringLiteral("type \"%1\" into %2")
                                    .arg(QString(text).replace(u'\n', "\\n"), pane->objectName()));
        pane->setFocus();
        // Ctrl+End puts the text at the end. Otherwise it goes in wherever the cursor stands.
        if (random->Chance(0.3))
            QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
        TypeInto(pane, text);
        if (random->Chance(0.2))
            QTest::keyClick(pane, Qt::Key_Z, Qt::ControlModifier);
        // Of 100 edits about 32 are followed by the save command and 8 by cancel. The other 60
        // stay open, so that later steps meet an unsaved edit.
        if (random->Chance(0.4)) {
            const char* id = random->Chance(0.8) ? "ID_REditSave" : "ID_REditCancel";
            StepLog::Instance().Add(QStringLiteral("  then %1").arg(QLatin1String(id)));
            if (window->Tools().IsEnabled(QLatin1String(id)))
                window->Tools().Action(QLatin1String(id))->trigger();
        }
    }
    // Types as the keyboard does: a line break is Enter, a letter beyond ASCII
    // comes as its text.
    static void TypeInto(QWidget* pane, const QString& text)
    {
        for (const QChar c : text) {
            if (c == u'\n') {
                QTest::keyClick(pane, Qt::Key_Return);
            } else if (c.unicode() >= 32 && c.unicode() < 127) {
                // The printable ASCII range, 32 to 126, goes as a character, from which QTest
                // works out the key.
                QTest::keyClick(pane, char(c.unicode()));
            } else {
                // "Ä", for instance, has the code 196 and no key that QTest could derive from a
                // plain character. The event therefore names no known key and carries the letter
                // as its text.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(pane, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(pane, &release);
            }
        }
    }
    void Search()
    {
        const QString text = random->Of(kSearchTexts);
        StepLog::Instance().Add(QStringLiteral("search \"%1\"").arg(text));
        Navigator().SelectTabItem(explorer::ui::Tabs::Search);
        explorer::ui::SearchPane& pane = Navigator().Search();
        pane.chkSearch(0).setChecked(random->Chance(0.3));
        pane.chkSearch(1).setChecked(random->Chance(0.3));
        pane.cmbSearch().setEditText(text);
        pane.cmdSearch_Click();
        // Opens a row of whatever the list holds after the search. A search without a result
        // leaves nothing to draw from, and OpenListRow returns.
        OpenListRow(pane.lstSearch(), [&] { pane.lstSearch_DblClick(); });
    }
    void Index()
    {
        const QString text = random->Of(kSearchTexts).left(2);
        StepLog::Instance().Add(QStringLiteral("index \"%1\"").arg(text));
        Navigator().SelectTabItem(explorer::ui::Tabs::Index);
        explorer::ui::IndexPane& pane = Navigator().Index();
        pane.txtListFind().setText(text);
        explorer::ui::IndexList& list = pane.lstCode();
        // The empty list is tested first, so that no row is drawn from it: Below gives 0 for a
        // count of 0, which would name a row that is not there.
        if (list.RowCount() == 0 || random->Chance(0.3))
            return;
        const int row = random->Below(list.RowCount());
        StepLog::Instance().Add(QStringLiteral("  row \"%1\"").arg(list.NameAt(row)));
        list.SelectRow(row);
        if (random->Chance(0.6))
            pane.lstCode_DblClick();
    }
    void Favorites()
    {
        Navigator().SelectTabItem(explorer::ui::Tabs::Favorites);
        explorer::ui::FavoritesPane& pane = Navigator().Favorites();
        // The row is selected but not opened, since the function passed in does nothing. The
        // selection gives the button below something to act on.
        OpenListRow(pane.lstFavMain(), [] {});
        const int index = random->Below(3);
        QPushButton& button = pane.cmdFavorites(index);
        StepLog::Instance().Add(QStringLiteral("favorites button \"%1\"%2")
                                    .arg(button.text(), button.isEnabled() ? "" : " (disabled)"));
        if (button.isEnabled() && button.isVisible())
            button.click();
        // The button may have started the edit of a favourite's name. It is finished at once with
        // a drawn name and Enter, through the line edit that the list has as its child.
        if (pane.lstFavMain().IsEditing()) {
            const QString name = random->Of(kNames);
            StepLog::Instance().Add(QStringLiteral("  favourite named \"%1\"").arg(name.left(40)));
            if (auto* editor = pane.lstFavMain().findChild<QLineEdit*>()) {
                editor->setText(name);
                QTest::keyClick(editor, Qt::Key_Return);
            }
        }
        // Half of the calls leave the Favorites tab in front, so that the next steps start from
        // there.
        if (random->Chance(0.5))
            Navigator().SelectTabItem(explorer::ui::Tabs::Contents);
    }
    // Selects a random top-level row and, in 6 of 10 cases, calls the given function to open it.
    // An empty list, or 3 in 10 of the others, is left alone.
    template <class Open> void OpenListRow(explorer::ui::ItemList& list, Open&& open)
    {
        if (list.topLevelItemCount() == 0 || random->Chance(0.3))
            return;
        QTreeWidgetItem* row = list.topLevelItem(random->Below(list.topLevelItemCount()));
        StepLog::Instance().Add(QStringLiteral("  row \"%1\"").arg(row->text(0)));
        list.SelectRow(row);
        if (random->Chance(0.6))
            open();
    }
    void History()
    {
        const char* id = random->Chance(0.6) ? "ID_NavigationBack" : "ID_NavigationForward";
        StepLog::Instance().Add(QStringLiteral("%1%2").arg(
            QLatin1String(id), window->Tools().IsEnabled(QLatin1String(id)) ? "" : " (disabled)"));
        if (window->Tools().IsEnabled(QLatin1String(id)))
            window->Tools().Action(QLatin1String(id))->trigger();
    }
    void Restart()
    {
        StepLog::Instance().Add(QStringLiteral("exit and start again"));
        window->Tools().Action(QStringLiteral("ID_FileExit"))->trigger();
        // Exit may be refused, for instance by a cancelled question. If the window is still
        // visible after three seconds, the run goes on with the same program.
        if (!QTest::qWaitFor([&] { return !window->isVisible(); }, 3000)) {
            StepLog::Instance().Add(QStringLiteral("  the program stays"));
            return;
        }
        // The order matters as in TearDown: window and boxes go while the context they refer to
        // still exists.
        window.reset();
        randomBoxes.reset();
        context.reset();
        // This start gets no file arguments, unlike the first. If it fails, the loop of the run
        // sees the fatal failure and ends.
        StartProgram({});
    }

    void OneStep()
    {
        // An open label editor is mostly typed into, but in 3 of 10 cases an ordinary step runs
        // while it is open, which tests how the program ends an edit that something interrupts.
        if (TreeView().LabelEditor() && random->Chance(0.7)) {
            ++stepsRun[QStringLiteral("TypeLabel")];
            return TypeLabel();
        }
        struct Kind {
            int weight;
            void (RandomUseTest::*run)();
            const char* name;
        };
        // The weights add up to 100, so each reads as a percentage: a command in 24 steps of 100,
        // a restart in one. A new or changed entry alters what every known seed does.
        static const Kind kinds[] = {
            { 24, &RandomUseTest::RunCommand, "RunCommand" },
            { 14, &RandomUseTest::ClickNode, "ClickNode" },
            { 7, &RandomUseTest::ExpandNode, "ExpandNode" },
            { 12, &RandomUseTest::TreeKey, "TreeKey" },
            { 9, &RandomUseTest::Drag, "Drag" },
            { 5, &RandomUseTest::NewFolder, "NewFolder" },
            { 4, &RandomUseTest::DropFiles, "DropFiles" },
            { 10, &RandomUseTest::EditViewer, "EditViewer" },
            { 4, &RandomUseTest::Search, "Search" },
            { 3, &RandomUseTest::Index, "Index" },
            { 3, &RandomUseTest::Favorites, "Favorites" },
            { 4, &RandomUseTest::History, "History" },
            { 1, &RandomUseTest::Restart, "Restart" },
        };
        int total = 0;
        for (const Kind& kind : kinds)
            total += kind.weight;
        // Walks the table with the number drawn. A pick of 40 is not below 24, so 16 is left; that
        // is not below 14, so 2 is left; and 2 is below 7, which runs ExpandNode.
        int pick = random->Below(total);
        for (const Kind& kind : kinds) {
            if (pick < kind.weight) {
                ++stepsRun[QLatin1String(kind.name)];
                return (this->*kind.run)();
            }
            pick -= kind.weight;
        }
    }

    // The lines the error log holds now.
    QStringList LogLines() const
    {
        // A log that cannot be opened, such as one not yet written, counts as having no lines.
        QFile log(context->App.ErrorReport.LogFile());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // The tree against the files: every folder and item row of each built
    // database under its parent with its name, and nothing else; no row
    // without its folder or item. "" when all holds.
    QString Mismatch()
    {
        QStringList faults;
        auto& set = window->Store().OpenDatabases;
        QStringList roots;
        // A node without a parent is a root. The roots are compared with the open databases at the
        // end, which also finds a database that was closed but kept its node.
        for (const QString& key : Nodes().Keys())
            if (Nodes().Parent(key).isEmpty())
                roots << key;
        QStringList expectedRoots;
        for (const int index : set.OpenIndexes()) {
            const QString db = keys::DatabaseKey(index);
            expectedRoots << db;
            const QString path = set.OpenDbDatabase(index)->Name();
            if (const qint64 orphans = Orphans(path))
                faults
                    << QStringLiteral("%1 has %2 rows without their folder or item").arg(path).arg(orphans);
            // Without its node there is no branch to compare, so the check goes on with the next
            // database.
            if (!Nodes().Exists(db)) {
                faults << QStringLiteral("%1 (%2) has no node").arg(db, path);
                continue;
            }
            if (EqualText(Nodes().Tag(db), explorer::kNotScannedTag))
                continue; // not built yet: its rows load when it is opened
            QMap<QString, QString> expected; // key: parent key and name
            {
                // The check reads the file through a workspace of its own, not through the
                // program's objects. The block ends queries, database and workspace before the
                // tree is walked.
                dao::Workspace workspace;
                auto database = workspace.OpenDatabase(path, true);
                auto folders
                    = database->OpenQuery(QStringLiteral("SELECT Categ, Parent, Name FROM Categories"));
                for (; !folders->IsEOF(); folders->MoveNext()) {
                    // Parent 0 means directly under the database. In database 1 such a folder
                    // named Tools is expected as "DB001|Tools", while a deeper one has its parent
                    // folder's key before the bar.
                    const qint32 parent = folders->Value(QStringLiteral("Parent")).ToLong();
                    expected.insert(
                        keys::FolderNodeKey(index, folders->Value(QStringLiteral("Categ")).ToLong()),
                        (parent == 0 ? db : keys::FolderNodeKey(index, parent)) + u'|'
                            + folders->Value(QStringLiteral("Name")).SafeString());
                }
                // Items go into the same map in the same form, so that one comparison covers
                // folders and items, their place and their name.
                auto items
                    = database->OpenQuery(QStringLiteral("SELECT CodeId, Categ, Name FROM CodeChunks"));
                for (; !items->IsEOF(); items->MoveNext()) {
                    const qint32 categ = items->Value(QStringLiteral("Categ")).ToLong();
                    expected.insert(keys::CodeNodeKey(index, items->Value(QStringLiteral("CodeId")).ToLong()),
                        (categ == 0 ? db : keys::FolderNodeKey(index, categ)) + u'|'
                            + items->Value(QStringLiteral("Name")).SafeString());
                }
            }
            QMap<QString, QString> shown;
            // Walks the branch with a list of nodes still to visit. Every child is visited in
            // turn, but only folders and items are recorded, as other nodes have no row in the two
            // tables.
            QStringList pending { db };
            while (!pending.isEmpty()) {
                const QString parent = pending.takeLast();
                for (const QString& child : Nodes().Children(parent)) {
                    if (keys::IsFolderNode(child) || keys::IsCodeNode(child)) {
                        // A key carries the number of its database. A different number here means
                        // that the node was moved or built under the wrong root.
                        if (keys::GetIndex(child) != index)
                            faults << QStringLiteral("%1 lies in the branch of %2").arg(child, db);
                        shown.insert(child, parent + u'|' + Nodes().Text(child));
                    }
                    pending << child;
                }
            }
            // Goes through the rows and finds those without a node and those whose node has
            // another parent or name. The loop after it goes the other way and finds nodes without
            // a row.
            for (auto row = expected.cbegin(); row != expected.cend(); ++row) {
                if (!shown.contains(row.key()))
                    faults << QStringLiteral("row %1 (%2) is not in the tree").arg(row.key(), row.value());
                else if (shown.value(row.key()) != row.value())
                    faults << QStringLiteral("node %1 shows %2, the file holds %3")
                                  .arg(row.key(), shown.value(row.key()), row.value());
            }
            for (auto node = shown.cbegin(); node != shown.cend(); ++node)
                if (!expected.contains(node.key()))
                    faults << QStringLiteral("node %1 (%2) has no row").arg(node.key(), node.value());
        }
        // Both lists are sorted, so that the order of the databases in the tree does not count as
        // a fault.
        roots.sort();
        expectedRoots.sort();
        if (roots != expectedRoots)
            faults << QStringLiteral("the tree's databases are %1, the open ones %2")
                          .arg(roots.join(u' '), expectedRoots.join(u' '));
        return faults.join(u'\n');
    }

    // Brings the window to rest before a check: no edit, menu or dialog open.
    bool Rest()
    {
        // Gives the window up to 50 rounds of 10 ms. The loop itself ends just a label edit; menus
        // and dialogs are left to the answer timer, which fires during the wait and has to be
        // running.
        for (int round = 0; round < 50; ++round) {
            Settle(10);
            if (QLineEdit* editor = TreeView().LabelEditor()) {
                StepLog::Instance().Add(QStringLiteral("label edit: Escape before the check"));
                QTest::keyClick(editor, Qt::Key_Escape);
                // Back to the start after Escape, so that the effect of the key is waited for
                // before the state is judged.
                continue;
            }
            if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget()
                && !Navigator().Drag().DragInProgress())
                return true;
        }
        return false;
    }

    quint32 seed = 0;
    int count = 0;
    std::unique_ptr<Random> random;
    // The program's own windows are answered from a timer: their answers draw
    // on a sequence of their own, so that the steps' draws do not depend on
    // the timer's pace.
    std::unique_ptr<Random> windowRandom;
    // True from the moment an answer is queued until it begins to run.
    bool answering = false;
    // Both paths end in a slash, as names are appended to them directly.
    QString files;
    QString saved;
    int savedCount = 0;
    std::unique_ptr<RandomBoxes> randomBoxes;
    QMap<QString, int> boxesShown;
    QMap<QString, int> stepsRun; // by kind
    std::unique_ptr<RandomChooser> chooser;
};

TEST_F(RandomUseTest, TheTreeAlwaysMatchesTheFilesAndNothingFails)
{
    // Settings and files are written before the program starts, because StartProgram loads the
    // settings and opens the databases.
    SetSetting("Settings", "FirstRun", "False");
    // Half the seeds may edit the library too; the pending-edit rule varies.
    SetSetting("Settings", "IgnoreVXLib", random->Chance(0.5) ? "True" : "False");
    // Takes one of the values 0, 1 and 2. This draw and the one before it come ahead of all steps,
    // so they too belong to what a seed means.
    SetSetting("Settings", "AutoSave", QString::number(random->Below(3)));
    MakeFiles();
    // The open databases lie in the same folder as the pool, so a file dialog or a drop can also
    // offer a file that the program has open already.
    const QString library
        = MakeDatabase(files + QStringLiteral("Library.vxb"), { true, { "Lib", "Shared" } });
    const QString user
        = MakeDatabase(files + QStringLiteral("User.vxb"), { false, { "Tools", "Forms", "Strings" } });
    const QString team = MakeDatabase(files + QStringLiteral("Team.vxb"), { false, { "Net" } });

    StepLog& log = StepLog::Instance();
    // The log is one object for the whole process, so the steps of an earlier run are cleared.
    // This comes before the crash handlers are set, so that what they write names this seed.
    log.Start(seed);
    log.SetTrace(qEnvironmentVariableIntValue("VORLEX_RANDOM_TRACE") != 0);
    std::signal(SIGSEGV, WriteStepsOnCrash);
    std::signal(SIGABRT, WriteStepsOnCrash);
    std::signal(SIGFPE, WriteStepsOnCrash);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(WriteStepsOnSanitizerDeath);
    // Progress is counted by SetStep alone. The limit of 60 seconds therefore also covers the
    // start up to the first step, each step with its check, and the time from the last step to the
    // end of this body.
    Watchdog watchdog(std::chrono::seconds(60));

    components::ScopedDialogScript dialogs(Dialogs());
    // Setting a factory returns the one before it, which is put back at the end. The printers made
    // here write a PDF file, so nothing reaches a real printer.
    const auto printers = viewer::ui::FPrint::SetPrinterFactory([this](const QString&) {
        auto printer = std::make_shared<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        // Beside the files that the dialogs offer, never one of them.
        printer->setOutputFileName(folder + QStringLiteral("printed.pdf"));
        return printer;
    });
    QStringList opened; // what the desktop was asked to open
    // Requests to the desktop are noted and reported as successful, and no other program is
    // started.
    const shell::ShellHandler desktop = shell::SetShellHandler([&](const shell::ShellRequest& request) {
        opened << request.verb + u' ' + request.file;
        log.Add(QStringLiteral("  the desktop opens %1").arg(request.file));
        return shell::ShellResults::Success;
    });
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] { AnswerOpenWindows(); });
    // Runs before the program starts, because the start can open windows that need an answer too.
    answerer.start(25);

    StartProgram({ library, user, team });
    ASSERT_FALSE(HasFatalFailure());
    // The number of lines after the start. The check reads the log from this index on, so it
    // judges just what the steps add.
    const int logLinesAtStart = int(LogLines().size());
    QElapsedTimer clock;
    clock.start();
    int checks = 0;
    // Brings the window to rest, compares tree and files, and adds reported errors and new log
    // lines. It returns false after recording a failure, which ends the run while the log still
    // shows the steps that led there.
    const auto check = [&](int step) {
        if (!Rest()) {
            ADD_FAILURE() << "the window does not come to rest\n" << log.Replay().toStdString();
            return false;
        }
        ++checks;
        QString fault;
        // Reading the files can throw an error of the program's own kind. It becomes the text of
        // the fault, so that the failure is still shown with its replay.
        try {
            fault = Mismatch();
        } catch (const Error& error) {
            fault = QStringLiteral("the check failed: ") + error.Description();
        }
        if (!randomBoxes->errors.isEmpty())
            fault += QStringLiteral("\nan error was reported: ") + randomBoxes->errors.join(u'\n');
        const QStringList lines = LogLines();
        // Every line added since the start is a fault, except those with "New session".
        for (qsizetype i = logLinesAtStart; i < lines.size(); ++i)
            if (!lines[i].contains(QStringLiteral("New session")))
                fault += QStringLiteral("\nthe error log says: ") + lines[i];
        if (!fault.isEmpty()) {
            ADD_FAILURE() << "after step " << step << ":\n"
                          << fault.toStdString() << '\n'
                          << log.Replay().toStdString();
            return false;
        }
        return true;
    };

    for (int step = 0; step < count; ++step) {
        // Set before the step runs, so that the replay names the step that failed. It is also the
        // sign of life that the watchdog waits for.
        log.SetStep(step);
        // An exception that reaches here would have crossed the event loop in the program.
        try {
            OneStep();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "an exception escaped: " << error.what() << '\n' << log.Replay().toStdString();
            break;
        }
        // A failed restart ends up here, as a fatal failure or with no window. The code below
        // needs both window and boxes.
        if (HasFatalFailure() || !window) {
            ADD_FAILURE() << log.Replay().toStdString();
            break;
        }
        Settle();
        // A report fails the run at once, while its steps are still in the list.
        const bool reported = !randomBoxes->errors.isEmpty();
        // Checks after 20 steps, 40 steps and so on, because the step number starts at 0. A run of
        // 300 steps without a failure makes 15 checks here and one more at the end.
        if ((reported || (step + 1) % 20 == 0) && !check(step))
            break;
    }
    // Covers the steps after the last regular check. After a failure it is left out, as it would
    // report the same fault again.
    if (!HasFailure())
        check(count);
    answerer.stop();
    std::printf("random use: seed %u, %d steps, %d checks, %.1f s, %lld desktop requests, library %s\n", seed,
        count, checks, clock.elapsed() / 1000.0, static_cast<long long>(opened.size()),
        context && context->Flags.LibraryEditable ? "editable" : "read-only");
    if (window)
        std::printf("  at the end: %d databases open, %d nodes in the tree\n",
            int(window->Store().OpenDatabases.OpenIndexes().size()), Nodes().Count());
    const auto list = [](const QMap<QString, int>& counts) {
        QString text;
        for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry)
            text += QStringLiteral("  %1 %2").arg(entry.key()).arg(entry.value());
        return text;
    };
    std::printf("  steps:%s\n  boxes:%s\n", qPrintable(list(stepsRun)), qPrintable(list(boxesShown)));
    // The window lives on until TearDown, so it lets go of the fixture's chooser here.
    if (window)
        window->Exchange().SetChooser(nullptr);
    // Puts the earlier handler back. The one set above refers to variables of this body, which end
    // with it.
    shell::SetShellHandler(desktop);
    viewer::ui::FPrint::SetPrinterFactory(printers);
}

// The check itself: a row that the tree lacks, a node whose name the file
// does not hold and a row without its folder are each seen.
TEST_F(RandomUseTest, TheCheckSeesWhereTheTreeAndTheFileDisagree)
{
    SetSetting("Settings", "FirstRun", "False");
    const QString user = MakeDatabase(files + QStringLiteral("User.vxb"), { false, { "Tools", "Forms" } });
    StartProgram({ user });
    // Builds the branch at once. Mismatch passes over the contents of a database that is marked as
    // not scanned, and the changes below would go unseen.
    Navigator().BuildTreeDatabase(1);
    // The starting state must be free of faults, so that what is found later comes from the
    // changes made here.
    ASSERT_EQ(Mismatch(), QString());

    dao::Workspace workspace;
    auto database = workspace.OpenDatabase(user);
    // The row goes into the file behind the program's back, so the tree does not know of it.
    database->Execute(
        QStringLiteral("INSERT INTO Categories (Name, Parent, Level) VALUES ('Stray', 0, 0)"), {});
    EXPECT_TRUE(Mismatch().contains(QStringLiteral("(DB001|Stray) is not in the tree")))
        << Mismatch().toStdString();
    // Taken back, so that the next check meets its own change alone.
    database->Execute(QStringLiteral("DELETE FROM Categories WHERE Name = 'Stray'"), {});

    // This time the tree is changed and the file left as it is. The message must name the tree's
    // text first and the file's second.
    window->ctlNavigator1().tvwCode().Nodes().SetText(
        KeyOf(QStringLiteral("Forms")), QStringLiteral("Other"));
    EXPECT_TRUE(Mismatch().contains(QStringLiteral("shows DB001|Other, the file holds DB001|Forms")))
        << Mismatch().toStdString();
    // KeyOf finds a node by the name it shows, so the node has to be looked up as Other now.
    window->ctlNavigator1().tvwCode().Nodes().SetText(
        KeyOf(QStringLiteral("Other")), QStringLiteral("Forms"));

    // No folder has the number 999, so the item's row is an orphan. The tree still shows the item
    // in its old place, which has to be reported as well.
    database->Execute(QStringLiteral("UPDATE CodeChunks SET Categ = 999 WHERE Name = 'Tools Item'"), {});
    const QString found = Mismatch();
    EXPECT_TRUE(found.contains(QStringLiteral("1 rows without their folder or item"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("has no row")) || found.contains(QStringLiteral("shows")))
        << found.toStdString();
}

} // namespace
} // namespace vx::test
