// The add-ins' database dialog: what the database buttons ask the dialog for,
// and how one or several chosen files come back.
#include "components/DialogScript.h"
#include "linkcore/CFileOpenSaveDialog.h"
#include "platform/basic/Error.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

using components::FileDialogAnswer;
using components::FileDialogRequest;
using link::CFileOpenSaveDialog;

// Keeps the prepared answer next to the request the dialog really made, so the checks can run
// after Show() has returned.
struct Scripted {
    FileDialogAnswer answer;
    FileDialogRequest seen;
};

TEST(AddinFileDialog, TheDatabaseButtonsAskForSeveralExistingDatabasesFromTheAddinsFolder)
{
    // The answer is an accepted dialog with one path; the request starts empty and is filled by
    // the script below.
    Scripted script { { true, { QStringLiteral("/data/one.vxb") } }, {} };
    // The script holds a reference to script, so script is declared first and outlives the scope.
    // The scope has to be in place before Show(), which is where the request is made.
    components::ScopedDialogScript scope({ [&](const FileDialogRequest& request) {
        script.seen = request;
        return script.answer;
    } });
    CFileOpenSaveDialog dialog;
    dialog.PrepareForDatabases(QStringLiteral("/opt/Vorlex"), nullptr);

    ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::OpenDialog));
    EXPECT_EQ(script.seen.title, QStringLiteral("Open Vorlex Databases"));
    EXPECT_EQ(script.seen.initialDir, QStringLiteral("/opt/Vorlex"));
    // The flags word is compared whole, so a change to any single bit of it fails here.
    EXPECT_EQ(script.seen.flags, 0x81A04);
    EXPECT_TRUE(script.seen.multiSelect);
    EXPECT_FALSE(script.seen.centred);
    ASSERT_EQ(script.seen.nameFilters.size(), 1);
    // Each letter is a pair of both cases, so ONE.VXB matches as well as one.vxb. Only the end is
    // compared, which leaves the label in front of the pattern free.
    EXPECT_TRUE(script.seen.nameFilters[0].endsWith(QStringLiteral("(*.[vV][xX][bB])")));
    // The buffer is a description, a null, a pattern and a null, with one more null that ends the
    // list.
    EXPECT_EQ(script.seen.filterBuffer,
        QStringLiteral("Quilmar Vorlex Databases (*.vxb)") + QChar(0) + QStringLiteral("*.vxb") + QChar(0)
            + QChar(0));
}

TEST(AddinFileDialog, OneOrSeveralChosenDatabasesComeBackWithTheirFolder)
{
    // fileName is the first path chosen, and next holds what the numbered calls return, in the
    // order chosen.
    struct Case {
        QStringList chosen;
        QString fileName;
        QString selectedPath;
        QStringList next; // GetNextFileName(1), (2), ...
    };
    const Case cases[] = {
        { { "/data/libs/a.vxb", "/data/libs/b.vxb", "/data/libs/c.vxb" }, "/data/libs/a.vxb", "/data/libs",
            { "/data/libs/a.vxb", "/data/libs/b.vxb", "/data/libs/c.vxb" } },
        { { "/data/libs/only.vxb" }, "/data/libs/only.vxb", "/data/libs", { "/data/libs/only.vxb" } },
        // Several in the root folder: one separator after it.
        { { "/a.vxb", "/b.vxb" }, "/a.vxb", "", { "/a.vxb", "/b.vxb" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        // A new scope for each row, so that each dialog is answered with that row's own files.
        components::ScopedDialogScript scope({ [&](const FileDialogRequest&) {
            return FileDialogAnswer { true, c.chosen };
        } });
        CFileOpenSaveDialog dialog;
        dialog.PrepareForDatabases(QStringLiteral("/opt/Vorlex"), nullptr);
        ASSERT_TRUE(dialog.Show(CFileOpenSaveDialog::OpenDialog));
        EXPECT_EQ(dialog.FileCount(), c.chosen.size());
        EXPECT_EQ(dialog.FileName(), c.fileName);
        // The folder is compared for a single choice only; in the rows with several files
        // selectedPath is not read.
        if (c.chosen.size() == 1) {
            EXPECT_EQ(dialog.SelectedPath(), c.selectedPath);
        }
        // Numbering starts at 1, so i = 0 asks for file 1 and expects next[0].
        for (int i = 0; i < c.next.size(); ++i)
            EXPECT_EQ(dialog.GetNextFileName(static_cast<std::int16_t>(i + 1)), c.next[i]);
        // Number 0 gives the same path as FileName(), even after the numbered files have been
        // walked through.
        EXPECT_EQ(dialog.GetNextFileName(0), c.fileName);
    }
}

TEST(AddinFileDialog, CancelAnOtherKindOrATooLongNameLeaveTheChoiceAlone)
{
    // A default answer stands for a cancelled dialog.
    components::ScopedDialogScript scope({ [](const FileDialogRequest&) { return FileDialogAnswer {}; } });
    CFileOpenSaveDialog dialog;
    dialog.PrepareForDatabases(QStringLiteral("/opt/Vorlex"), nullptr);
    // Set before both refused calls, so that either of them would show if it cleared or replaced
    // the name.
    dialog.SetFileName(QStringLiteral("/kept.vxb"));
    EXPECT_FALSE(dialog.Show(CFileOpenSaveDialog::OpenDialog));
    // An unsupported kind is refused with false, not with an error.
    EXPECT_FALSE(dialog.Show(2));
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/kept.vxb"));

    // No trap of its own: the caller's handler sees the error as it is.
    dialog.SetFileName(QString(1025, u'x'));
    // SetFileName() takes the 1025 characters without complaint, outside the try; the error is
    // expected from Show() alone.
    try {
        dialog.Show(CFileOpenSaveDialog::OpenDialog);
        ADD_FAILURE() << "a name longer than the buffer was taken";
    } catch (const Error& error) {
        EXPECT_EQ(error.Number(), ErrorNumber::InvalidProcedureCall);
    }
}

} // namespace
} // namespace vx::test
