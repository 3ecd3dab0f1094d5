/*
 * Drives CodePane and RichTextBox as a user and a caller would: loading, typing, selecting,
 * copying and pasting. The tests then compare the text the widgets give back, character for
 * character, with what went in. Loading must leave no Edited signal and no undo step, while typing
 * and pasting count as edits. Positions passed to Select and read back are text positions, where
 * CR LF counts as two. Clipboard data goes straight between the widgets' own hooks, so the system
 * clipboard is not involved.
 */
#include "CodeRtfFixture.h"
#include "RichTextTestSupport.h"

#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/PaneSupport.h"
#include "platform/richtext/ui/RichTextBox.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

using namespace vx::richtext::ui;
using namespace vx::test;

namespace {

// "()" starts at text position 12 and "End" at 35. The second line holds characters that RTF must
// escape and a no-break space, which Qt's own plain text would turn into a space.
const QString kCode
    = QString::fromUtf16(u"Public Sub A()\r\n\t' caf\u00e9 \u20ac \\ { }\u00a0x\r\nEnd Sub\r\n");
const QString kRtfMime = QString::fromLatin1(kRtfMimeType);

// The panes' clipboard hooks are protected; the tests reach them as Qt's own
// copy, paste and drop do.
class TestCodePane : public CodePane {
public:
    using CodePane::canInsertFromMimeData;
    using CodePane::createMimeDataFromSelection;
    using CodePane::insertFromMimeData;
};

class TestRichTextBox : public RichTextBox {
public:
    using RichTextBox::canInsertFromMimeData;
    using RichTextBox::createMimeDataFromSelection;
    using RichTextBox::insertFromMimeData;
};

// Carries text and no RTF, like a copy from a plain editor. The caller owns the result; a
// temporary lives until the insert call it is passed to has returned.
std::unique_ptr<QMimeData> PlainMime(const QString& text)
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(text);
    return mime;
}

} // namespace

TEST(CodePane, LoadsColouredCodeAndGivesBackExactlyTheCode)
{
    TestCodePane pane;
    // Connected before the load, so that a signal sent during SetRtf would be counted.
    QSignalSpy edited(&pane, &CodePane::Edited);
    pane.SetRtf(ColouredCodeDocument(kCode));
    EXPECT_EQ(pane.Code(), kCode);
    EXPECT_EQ(pane.font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(pane.font().pointSizeF(), 9);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_FALSE(pane.document()->isUndoAvailable());

    // A lone LF given to SetCode is kept as it is; only typed and pasted line ends become CR LF.
    pane.SetCode(u"plain\nLF only");
    EXPECT_EQ(pane.Code(), QStringLiteral("plain\nLF only"));
    pane.SetCode(kCode);
    EXPECT_EQ(pane.Code(), kCode);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_FALSE(pane.document()->isUndoAvailable());
}

TEST(CodePane, TypingIsAnEditAndEndsLinesInCrLf)
{
    TestCodePane pane;
    pane.SetRtf(ColouredCodeDocument(kCode));
    QSignalSpy edited(&pane, &CodePane::Edited);
    // With no length given, this only places the caret, here at the start of "End Sub".
    pane.Select(kCode.indexOf(u"End Sub"));
    QTest::keyClicks(&pane, QStringLiteral("Dim x"));
    QTest::keyClick(&pane, Qt::Key_Return);
    EXPECT_GT(edited.count(), 0);
    QString expected = kCode;
    expected.insert(kCode.indexOf(u"End Sub"), u"Dim x\r\n");
    EXPECT_EQ(pane.Code(), expected);
    EXPECT_TRUE(pane.document()->isUndoAvailable());
}

TEST(CodePane, SelectionsAreInTextPositions)
{
    TestCodePane pane;
    pane.SetRtf(ColouredCodeDocument(kCode));
    const qsizetype end = kCode.indexOf(u"End");
    pane.Select(end, 3);
    EXPECT_EQ(pane.textCursor().selectedText(), QStringLiteral("End"));
    EXPECT_EQ(pane.SelectionStart(), end);
    EXPECT_EQ(pane.SelectionLength(), 3);

    // A selection over a line end counts it as two and copies it as CR LF.
    pane.Select(kCode.indexOf(u"()"), 4);
    // Text positions 12 up to 16 take in both CR and LF, though the document holds just three
    // positions there.
    EXPECT_EQ(pane.SelectedCode(), QStringLiteral("()\r\n"));
    EXPECT_EQ(pane.SelectionLength(), 4);
}

TEST(CodePane, CopyOffersRtfAndTextAndPasteTakesOnlyText)
{
    TestCodePane pane;
    pane.SetRtf(ColouredCodeDocument(kCode));
    pane.Select(0, kCode.indexOf(u"End"));
    // The hook returns a new object that belongs to the caller, so it is held in a unique_ptr.
    const std::unique_ptr<QMimeData> copied(pane.createMimeDataFromSelection());
    EXPECT_EQ(copied->text(), kCode.left(kCode.indexOf(u"End")));
    ASSERT_TRUE(copied->hasFormat(kRtfMime));

    // The copied RTF carries the colours: pasted into notes, "Sub" is still navy.
    TestRichTextBox notes;
    notes.insertFromMimeData(copied.get());
    EXPECT_EQ(notes.Text(), copied->text());
    QTextCursor cursor(notes.document());
    // "Sub" is on the first line, before any line end, so its text position is also its document
    // position. The extra one is there because charFormat describes the character before the
    // cursor.
    cursor.setPosition(static_cast<int>(kCode.indexOf(u"Sub")) + 1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0, 0, 128));

    // Text from other programs ends its lines in LF; code needs CR LF.
    pane.Select(0, 0);
    pane.insertFromMimeData(PlainMime(QStringLiteral("' one\n' two\n")).get());
    EXPECT_EQ(pane.Code(), QStringLiteral("' one\r\n' two\r\n") + kCode);

    // Locking stops both pasting and typing but not copying: the whole code can still be selected
    // and taken out below.
    pane.SetLocked(true);
    pane.insertFromMimeData(PlainMime(QStringLiteral("refused")).get());
    QTest::keyClicks(&pane, QStringLiteral("typed"));
    EXPECT_EQ(pane.Code(), QStringLiteral("' one\r\n' two\r\n") + kCode);
    pane.selectAll();
    const std::unique_ptr<QMimeData> locked(pane.createMimeDataFromSelection());
    EXPECT_EQ(locked->text(), pane.Code());
}

TEST(RichTextBox, GivesBackExactlyTheTextItWasLoadedWith)
{
    const QString text = QString::fromUtf16(u"line\tone\u00a0\r\nLF\nCR\rlast\r\n");
    TestRichTextBox box;
    QSignalSpy edited(&box, &RichTextBox::Edited);
    box.SetText(text);
    EXPECT_EQ(box.Text(), text);
    // toPlainText gives LF for each block end and a plain space for the no-break space, so it
    // cannot stand in for Text.
    EXPECT_NE(box.toPlainText(), text); // what Qt alone would give
    box.Select(text.indexOf(u"LF"), 2);
    EXPECT_EQ(box.SelectedText(), QStringLiteral("LF"));
    EXPECT_EQ(box.SelectionStart(), text.indexOf(u"LF"));

    // Loading the box's own RTF must also keep the lone LF and CR apart from CR LF, again without
    // an edit or an undo step.
    box.SetRtf(box.Rtf());
    EXPECT_EQ(box.Text(), text);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_FALSE(box.document()->isUndoAvailable());
}

TEST(RichTextBox, NotesKeepTheirFormattingThroughRtfAndTheClipboard)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}{\\f1 Verdana;}}{\\colortbl ;\\red128\\green0\\blue0;}"
        "\\pard\\qc\\f0\\fs28\\b\\cf1 Title\\b0\\cf0\\par"
        "\\pard{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0}\\fi-360\\li720\\f1\\fs18\\i "
        "point\\i0\\par"
        "\\pard plain}");
    TestRichTextBox box;
    box.SetRtf(rtf);
    const QString before = Describe(*box.document());
    // The \pntext group holds a bullet and a tab for readers that do not know \pn lists. Neither
    // belongs to the text, so the second line is just "point".
    EXPECT_EQ(box.Text(), QStringLiteral("Title\r\npoint\r\nplain"));

    TestRichTextBox copy;
    copy.SetRtf(box.Rtf());
    EXPECT_EQ(Describe(*copy.document()), before);

    // Copy and paste of everything into an empty box gives the same notes.
    box.selectAll();
    const std::unique_ptr<QMimeData> copied(box.createMimeDataFromSelection());
    EXPECT_TRUE(copied->hasFormat(kRtfMime));
    EXPECT_EQ(copied->text(), box.Text());
    TestRichTextBox pasted;
    QSignalSpy edited(&pasted, &RichTextBox::Edited);
    ASSERT_TRUE(pasted.canInsertFromMimeData(copied.get()));
    // Unlike SetRtf, a paste is an edit and must be signalled, but the formatting has to arrive
    // the same.
    pasted.insertFromMimeData(copied.get());
    EXPECT_GT(edited.count(), 0);
    EXPECT_EQ(Describe(*pasted.document()), before);

    // An empty box still writes a document.
    TestRichTextBox empty;
    EXPECT_TRUE(empty.Rtf().startsWith(u"{\\rtf1"));
}
TEST(CodePane, EditsBesideALoneLineEndKeepIt)
{
    struct Case {
        qsizetype at;
        Qt::Key key;
        const char* code;
    };
    // In "ab\ncd\r\nef" the lone LF is at 2 and the CR LF at 5 and 6. Return at 2 puts its CR LF
    // before the old LF. Backspace at 3 and Delete at 2 remove the same LF, and Backspace at 7
    // takes CR and LF together.
    const Case cases[] = {
        { 1, Qt::Key_Return, "a\r\nb\ncd\r\nef" }, // the line end typed is CR LF, the old one stays
        { 2, Qt::Key_Return, "ab\r\n\ncd\r\nef" },
        { 3, Qt::Key_Backspace, "abcd\r\nef" }, // joined lines keep the next line end
        { 2, Qt::Key_Delete, "abcd\r\nef" },
        { 7, Qt::Key_Backspace, "ab\ncdef" },
    };
    for (const Case& c : cases) {
        TestCodePane pane;
        pane.SetCode(u"ab\ncd\r\nef");
        pane.Select(c.at);
        QTest::keyClick(&pane, c.key);
        EXPECT_EQ(pane.Code(), QString::fromLatin1(c.code)) << c.at << " " << c.key;
    }
}
