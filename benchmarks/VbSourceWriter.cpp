/*
 * Writes made-up Visual Basic source, with the subject words, the code and the item names drawn
 * from a seeded generator. Component empties m_text, adds a form or class head where the type
 * calls for one, then the declarations and the routines, and returns the text. The parts append to
 * m_text, nearly all through Line, and make their choices through Pick, so one draw more or less
 * changes what comes after it. The words in m_theme are chosen once per writer and give its items
 * a common subject. Routine and Body also share m_lineNumber, which turns line numbers on.
 */
#include "VbSourceWriter.h"

namespace vx::bench {

namespace {

const QStringList kNouns = {
    QStringLiteral("Buffer"),
    QStringLiteral("Record"),
    QStringLiteral("Cache"),
    QStringLiteral("Customer"),
    QStringLiteral("Invoice"),
    QStringLiteral("Path"),
    QStringLiteral("Window"),
    QStringLiteral("Registry"),
    QStringLiteral("Printer"),
    QStringLiteral("Socket"),
    QStringLiteral("Timer"),
    QStringLiteral("Grid"),
    QStringLiteral("Column"),
    QStringLiteral("Retry"),
    QStringLiteral("Palette"),
    QStringLiteral("Folder"),
    QStringLiteral("Token"),
    QStringLiteral("Parser"),
    QStringLiteral("Report"),
    QStringLiteral("Account"),
    QStringLiteral("Order"),
    QStringLiteral("Stream"),
    QStringLiteral("Handle"),
    QStringLiteral("Cursor"),
    QStringLiteral("Größe"),
    QStringLiteral("Zähler"),
    QStringLiteral("Fenêtre"),
};
const QStringList kVerbs = {
    QStringLiteral("Get"),
    QStringLiteral("Set"),
    QStringLiteral("Load"),
    QStringLiteral("Save"),
    QStringLiteral("Find"),
    QStringLiteral("Parse"),
    QStringLiteral("Build"),
    QStringLiteral("Check"),
    QStringLiteral("Read"),
    QStringLiteral("Write"),
    QStringLiteral("Open"),
    QStringLiteral("Close"),
    QStringLiteral("Refresh"),
    QStringLiteral("Format"),
    QStringLiteral("Convert"),
    QStringLiteral("Draw"),
};
const QStringList kTypes = {
    QStringLiteral("Long"),
    QStringLiteral("String"),
    QStringLiteral("Integer"),
    QStringLiteral("Boolean"),
    QStringLiteral("Variant"),
    QStringLiteral("Double"),
    QStringLiteral("Date"),
    QStringLiteral("Object"),
    QStringLiteral("Byte"),
    QStringLiteral("Currency"),
    QStringLiteral("Collection"),
};
// Used behind an apostrophe and also, in Routine, between the quotes of a VB_Description. An entry
// must therefore hold no double quote, as nothing doubles it on the way.
const QStringList kComments = {
    QStringLiteral("Keeps the caller's order; a missing entry is skipped, not an error."),
    QStringLiteral("The API wants the length in bytes, not characters."),
    QStringLiteral("Called from the timer, so it must never show a box."),
    QStringLiteral("Don't use DoEvents here: the form may unload under us."),
    QStringLiteral("Returns -1 when nothing was found (True in VB terms is -1 too, so test <> 0)."),
    QStringLiteral("Old files write "
                   "8,25"
                   " for sizes; both separators are read."),
    QStringLiteral("TODO: move this into the class once the old callers are gone"),
    QStringLiteral("Straight from the help file's example, tidied."),
};
// One space parts the control's class from the prefix of its name; Control splits the entry there,
// so VB.Label lbl can give a label named lblCache.
const QStringList kControls = {
    QStringLiteral("VB.CommandButton cmd"),
    QStringLiteral("VB.TextBox txt"),
    QStringLiteral("VB.Label lbl"),
    QStringLiteral("VB.ListBox lst"),
    QStringLiteral("VB.ComboBox cbo"),
    QStringLiteral("VB.CheckBox chk"),
    QStringLiteral("VB.Frame fra"),
    QStringLiteral("VB.PictureBox pic"),
    QStringLiteral("MSComctlLib.ListView lvw"),
    QStringLiteral("VB.Timer tmr"),
};

} // namespace

// Domain words made of two syllables each ("Borvin", "Stalmex"), about six
// hundred of them, so that a word names the subject of a few items only.
const QStringList& DomainWords()
{
    static const QStringList words = [] {
        static const char* const onsets[] = { "B", "C", "D", "F", "G", "H", "K", "L", "M", "N", "P", "R", "S",
            "T", "V", "W", "Br", "Cr", "Gr", "Pl", "St", "Tr" };
        static const char* const vowels[] = { "a", "e", "i", "o", "u", "ai" };
        static const char* const endings[] = { "n", "r", "l", "x", "m", "nd", "rk", "st" };
        QStringList made;
        // A generator of its own with a fixed seed keeps the list the same whatever seed a writer
        // gets.
        std::mt19937 order(20261229u);
        // Two syllables from 22 onsets, 6 vowels and 8 endings give 1056 times 1056 combinations,
        // so 600 different words are soon found. A repeat is dropped and drawn again.
        while (made.size() < 600) {
            const auto pick
                = [&](const auto& list) { return QString::fromLatin1(list[order() % std::size(list)]); };
            const QString word = pick(onsets) + pick(vowels) + pick(endings) + pick(onsets).toLower()
                + pick(vowels) + pick(endings);
            if (!made.contains(word))
                made.append(word);
        }
        // The search rows look for this one: it must be a domain word, found
        // in few items.
        made[37] = QStringLiteral("Clipboard");
        return made;
    }();
    return words;
}

// Gives the writer ten different subject words. Clipboard goes in first about four times in a
// hundred, and can also come up among the drawn words, where it is one of 600.
VbSourceWriter::VbSourceWriter(std::uint32_t seed)
    : m_random(seed)
{
    const QStringList& domain = DomainWords();
    // A subject that more items share than a word drawn by chance: with
    // those, the two-word search finds a few in a hundred items, as a
    // search for a subject does in a real library.
    if (Pick(100) < 4)
        m_theme.append(QStringLiteral("Clipboard"));
    while (m_theme.size() < 10) {
        const QString& word = domain[Pick(int(domain.size()))];
        if (!m_theme.contains(word))
            m_theme.append(word);
    }
}

// Holds both sources that Word draws from, so a word it returns is in this list. Verbs and type
// names are not.
const QStringList& VbSourceWriter::Vocabulary()
{
    static const QStringList all = kNouns + DomainWords();
    return all;
}

// Gives 0 to count - 1. The count must be above zero, as it is the divisor, so a list whose size
// is passed here needs at least one entry.
int VbSourceWriter::Pick(int count)
{
    return int(m_random() % std::uint32_t(count));
}

// Pick(100) runs from 0 to 99, so 0 percent never holds and 100 always does. Either way one number
// is drawn.
bool VbSourceWriter::Chance(int percent)
{
    return Pick(100) < percent;
}

// Three words in four come from the theme, so an item keeps returning to its own subjects; the
// others are nouns that all writers share.
QString VbSourceWriter::Word()
{
    return Chance(75) ? m_theme[Pick(int(m_theme.size()))] : kNouns[Pick(int(kNouns.size()))];
}

QString VbSourceWriter::Identifier()
{
    static const QStringList prefixes = { QStringLiteral("s"), QStringLiteral("l"), QStringLiteral("i"),
        QStringLiteral("b"), QStringLiteral("o"), QStringLiteral("m_"), QString() };
    return prefixes[Pick(int(prefixes.size()))] + Word() + (Chance(30) ? Word() : QString());
}

QString VbSourceWriter::TypeName()
{
    return kTypes[Pick(int(kTypes.size()))];
}

// The texts are written as they stand between quotes in VB source: inner quotes are already
// doubled, and a backslash is an ordinary character, even right before the closing quote. The
// apostrophe in one of them does not start a comment, and the empty text gives just a pair of
// quotes.
QString VbSourceWriter::StringLiteral()
{
    static const QStringList texts = { QStringLiteral("Can't open the file"), QStringLiteral("Name=Value"),
        QStringLiteral("He said \"\"stop\"\" twice"), QStringLiteral("C:\\Program Files\\App\\"),
        QStringLiteral("' not a comment"), QStringLiteral("SELECT * FROM Orders WHERE Id = "),
        QStringLiteral("Überprüfung fehlgeschlagen"), QString() };
    return u'"' + texts[Pick(int(texts.size()))] + u'"';
}

// Line ends are CRLF and come from here alone. One indent level is four spaces, and empty text
// without indent gives a blank line.
void VbSourceWriter::Line(const QString& text, int indent)
{
    m_text += QString(indent * 4, u' ');
    m_text += text;
    m_text += QStringLiteral("\r\n");
}

void VbSourceWriter::CommentBlock(int indent)
{
    const int lines = Pick(4);
    for (int i = 0; i < lines; ++i)
        Line(QStringLiteral("' ") + kComments[Pick(int(kComments.size()))], indent);
    if (Chance(5)) {
        // A comment continued onto the next line, as the editor allows.
        Line(QStringLiteral("' See the notes of ") + Word() + QStringLiteral(" _"), indent);
        // This line has no apostrophe of its own: the space and underscore before it carry the
        // comment over. Read alone it would pass for code.
        Line(QStringLiteral("  before changing the order."), indent);
    }
}

// inClass is also true for forms and lets in what VB allows in such modules only, WithEvents and
// Event. The Option lines come first because VB wants them ahead of the declarations.
void VbSourceWriter::Declarations(bool inClass)
{
    Line(QStringLiteral("Option Explicit"));
    // A word that only a few items hold, for the rare-word search.
    if (Pick(1000) < 6)
        Line(QStringLiteral("' Marshalling the reply needs the heap lock held."));
    if (Chance(30))
        Line(QStringLiteral("Option Compare Text"));
    Line(QString());
    // Both branches declare the same two functions, so a reader that does not weigh the condition
    // meets each name twice, once with LongPtr handles and once with Long.
    if (Chance(40)) {
        Line(QStringLiteral("#If VBA7 Then"));
        Line(QStringLiteral("Private Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long"), 1);
        Line(QStringLiteral(
                 "Private Declare PtrSafe Function SendMessage Lib \"user32\" Alias \"SendMessageA\" _"),
            1);
        Line(QStringLiteral("(ByVal hwnd As LongPtr, ByVal wMsg As Long, ByVal wParam As LongPtr, lParam As "
                            "Any) As LongPtr"),
            2);
        Line(QStringLiteral("#Else"));
        Line(QStringLiteral("Private Declare Function GetTickCount Lib \"kernel32\" () As Long"), 1);
        Line(QStringLiteral("Private Declare Function SendMessage Lib \"user32\" Alias \"SendMessageA\" _"),
            1);
        Line(QStringLiteral(
                 "(ByVal hwnd As Long, ByVal wMsg As Long, ByVal wParam As Long, lParam As Any) As Long"),
            2);
        Line(QStringLiteral("#End If"));
        Line(QString());
    }
    // None to four constants. The counter in the name keeps them apart when Word repeats itself,
    // and the closing & makes the hex value a Long: &H8000& is 32768, while &H8000 alone is the
    // Integer -32768.
    const int constants = Pick(5);
    for (int i = 0; i < constants; ++i)
        Line(QStringLiteral("%1Const %2_%3 As Long = &H%4&")
                 .arg(Chance(50) ? QStringLiteral("Private ") : QStringLiteral("Public "), Word().toUpper())
                 .arg(i)
                 .arg(Pick(0xFFFF), 0, 16));
    if (Chance(25)) {
        // A list of constants on one line, now and then continued on the next.
        const QString prefix = Word().toUpper();
        const bool continued = Chance(30);
        Line(QStringLiteral("%1 %2_A = 0, %2_B = 1,%3")
                 .arg(inClass ? QStringLiteral("Private Const") : QStringLiteral("Global Const"), prefix,
                     continued ? QStringLiteral(" _") : QString()));
        Line(QStringLiteral("%1%2_C = 2 ' the last")
                 .arg(continued ? QStringLiteral("    ") : QStringLiteral("Private Const "), prefix));
    }
    if (Chance(30)) {
        Line(QStringLiteral("Private Type T") + Word()
            + (Chance(50) ? QStringLiteral(" ' one entry") : QString()));
        for (int i = 0; i < 3; ++i)
            Line(Identifier() + QStringLiteral(" As ") + TypeName(), 1);
        Line(QStringLiteral("End Type"));
    }
    if (Chance(20)) {
        Line(QStringLiteral("Public Enum e") + Word() + QStringLiteral("Kind"));
        // The counter ends the member's name and is its value too, so kCache0 = 0 and kCache1 = 1
        // stay distinct though the word repeats.
        for (int i = 0; i < 4; ++i)
            Line(QStringLiteral("k%1%2 = %3").arg(Word()).arg(i).arg(i), 1);
        Line(QStringLiteral("End Enum"));
    }
    // One to six fields. In a class they are all Private, and the test then stops before Chance,
    // so a class draws one number fewer per field here than a plain module.
    const int fields = 1 + Pick(6);
    for (int i = 0; i < fields; ++i)
        Line((inClass || Chance(60) ? QStringLiteral("Private ") : QStringLiteral("Public ")) + Identifier()
            + QStringLiteral(" As ") + TypeName());
    if (Chance(20))
        Line(QStringLiteral("Dim %1() As %2, %3(1 To 9, 0 To %4) As Long")
                 .arg(Identifier(), TypeName(), Identifier())
                 .arg(Pick(20)));
    if (inClass && Chance(20))
        Line(QStringLiteral("Private WithEvents m_%1 As %2").arg(Word(), QStringLiteral("VB.CommandButton")));
    if (inClass && Chance(30))
        Line(QStringLiteral("Public Event Changed(ByVal Name As String)"));
    Line(QString());
}

// Writes a run of random statements and calls itself for the insides of If, Else and For. The
// depth ends the nesting: these open at depths 0 to 2, so the innermost body is at depth 3.
void VbSourceWriter::Body(int indent, int depth)
{
    const int statements = 2 + Pick(depth == 0 ? 14 : 5);
    for (int i = 0; i < statements; ++i) {
        // One roll from 0 to 99 picks the statement, and a kind's share is the gap between two
        // limits: 18 to 29 is If, 12 in 100. A block ruled out by its depth falls through to the
        // continued call below 58, so a roll of 20 at depth 3 writes that call.
        const int what = Pick(100);
        // Zero means no line numbers. The number goes straight into m_text, since Line would end
        // the line, and the statement's indent follows it. The counter goes up first, so from
        // Routine's 10 the first number written is 20.
        if (m_lineNumber && Chance(10))
            m_text += QString::number(m_lineNumber += 10) + u' ';
        if (what < 18) {
            Line(QStringLiteral("Dim %1 As %2").arg(Identifier(), TypeName()), indent);
        } else if (what < 30 && depth < 3) {
            Line(QStringLiteral("If %1 > %2 Then").arg(Identifier()).arg(Pick(100)), indent);
            Body(indent + 1, depth + 1);
            if (Chance(40)) {
                Line(QStringLiteral("Else"), indent);
                Body(indent + 1, depth + 1);
            }
            Line(QStringLiteral("End If"), indent);
        } else if (what < 38 && depth < 3) {
            Line(QStringLiteral("For i = 1 To UBound(%1)").arg(Identifier()), indent);
            Body(indent + 1, depth + 1);
            Line(QStringLiteral("Next i"), indent);
        } else if (what < 44 && depth < 3) {
            Line(QStringLiteral("Select Case ") + Identifier(), indent);
            // Pick is called again at each test. Cases 0 and 1 are always written, case 2 needs a
            // draw of 1 or 2, case 3 a draw of 2, and case 4 never passes, so there are two to
            // four.
            for (int c = 0; c < 2 + Pick(3); ++c) {
                Line(QStringLiteral("Case %1").arg(c), indent + 1);
                Line(QStringLiteral("%1 = %2 & %3").arg(Identifier(), Identifier(), StringLiteral()),
                    indent + 2);
            }
            Line(QStringLiteral("Case Else"), indent + 1);
            Line(QStringLiteral("Err.Raise vbObjectError + 513, \"%1\", %2").arg(Word(), StringLiteral()),
                indent + 2);
            Line(QStringLiteral("End Select"), indent);
        } else if (what < 50 && depth < 2) {
            Line(QStringLiteral("With ") + Identifier(), indent);
            Line(QStringLiteral(".%1 = %2").arg(Word(), StringLiteral()), indent + 1);
            Line(QStringLiteral(".%1 = .%2 + 1").arg(Word(), Word()), indent + 1);
            Line(QStringLiteral("End With"), indent);
        } else if (what < 58) {
            // A call continued over lines.
            Line(QStringLiteral("%1 = %2%3(%4, _")
                     .arg(Identifier(), kVerbs[Pick(int(kVerbs.size()))], Word(), Identifier()),
                indent);
            Line(QStringLiteral("%1, %2)").arg(StringLiteral(), Identifier()), indent + 2);
        } else if (what < 64) {
            Line(QStringLiteral("' ") + kComments[Pick(int(kComments.size()))], indent);
        } else if (what < 70) {
            Line(QStringLiteral("Debug.Print %1; Len(%2); Chr$(34) & %3 & Chr$(34)")
                     .arg(StringLiteral(), Identifier(), Identifier()),
                indent);
        } else if (what < 72) {
            // The whole If stands on one line, so no End If follows, and End is here the statement
            // that stops the program, not the close of a block.
            Line(QStringLiteral("If %1 Is Nothing Then End").arg(Identifier()), indent);
        } else {
            Line(QStringLiteral("%1 = %2 %3 %4")
                     .arg(Identifier(), Identifier(), Chance(50) ? QStringLiteral("&") : QStringLiteral("+"),
                         Chance(50) ? StringLiteral() : QString::number(Pick(1000))),
                indent);
        }
    }
}

// Writes one routine, from the comments above it to the blank line behind it. The header is chosen
// together with the end line that must match it, and the body goes between them.
void VbSourceWriter::Routine(bool inClass, bool inForm)
{
    CommentBlock(0);
    if (inClass && !inForm && Chance(5)) {
        // An interface member: the body on the header's line.
        Line(QStringLiteral("Public Sub %1%2(ByVal %3 As Object): End Sub")
                 .arg(kVerbs[Pick(int(kVerbs.size()))], Word(), Identifier()));
        Line(QString());
        return;
    }
    static const QStringList scopes
        = { QStringLiteral("Public "), QStringLiteral("Private "), QStringLiteral("Friend "), QString() };
    // Outside a class the draw covers the first two entries only, Public and Private, so the order
    // of the list matters.
    QString scope = scopes[Pick(inClass ? 4 : 2)];
    if (scope == QStringLiteral("Friend ") && !inClass)
        scope = QStringLiteral("Public ");
    if (Chance(2))
        scope += QStringLiteral("Static ");
    const QString name = kVerbs[Pick(int(kVerbs.size()))] + Word() + (Chance(20) ? Word() : QString());
    // 0 to 3 give a Sub, 4 to 7 a Function, 8 and 9 a Property. Outside a class the draw stays
    // below 8, so no properties come up there.
    const int kind = Pick(inClass ? 10 : 8);
    QString keyword;
    QString end;
    QString header;
    if (inForm && Chance(30)) {
        header = QStringLiteral("Private Sub %1_Click()").arg(Word().left(3).toLower() + Word());
        end = QStringLiteral("End Sub");
    } else if (kind < 4) {
        keyword = QStringLiteral("Sub");
        header = scope + QStringLiteral("Sub ") + name
            + QStringLiteral("(ByVal %1 As %2)").arg(Identifier(), TypeName());
        end = QStringLiteral("End Sub");
    } else if (kind < 8) {
        header = scope + QStringLiteral("Function ") + name
            + QStringLiteral("(%1 As %2, Optional ByVal %3 As Long = -1) As %4")
                  .arg(Identifier(), TypeName(), Identifier(), TypeName());
        end = QStringLiteral("End Function");
    } else {
        static const QStringList accessors
            = { QStringLiteral("Get"), QStringLiteral("Let"), QStringLiteral("Set") };
        const QString accessor = accessors[Pick(3)];
        header
            = QStringLiteral("Public Property %1 %2(%3)%4")
                  .arg(accessor, Word(),
                      accessor == QStringLiteral("Get") ? QString() : QStringLiteral("ByVal vNew As Variant"),
                      accessor == QStringLiteral("Get") ? QStringLiteral(" As Variant") : QString());
        end = QStringLiteral("End Property");
    }
    const bool conditional = Chance(4);
    if (conditional) {
        Line(QStringLiteral("#If Win64 Then"));
        Line(header.replace(QStringLiteral("As Long"), QStringLiteral("As LongLong")));
        Line(QStringLiteral("#Else"));
        Line(header);
        Line(QStringLiteral("#End If"));
    } else if (Chance(8) && header.contains(u',')) {
        // A header continued after its first parameter.
        const qsizetype comma = header.indexOf(u',');
        // The comma stays on this line and the rest starts at comma + 2, past the comma and its
        // space: the second line begins with Optional ByVal. Of the headers above, only the
        // Function's has a comma.
        Line(header.left(comma + 1) + QStringLiteral(" _"));
        Line(header.mid(comma + 2), 2);
    } else {
        Line(header);
    }
    if (Chance(5))
        Line(QStringLiteral("Attribute %1.VB_Description = \"%2\"")
                 .arg(name, kComments[Pick(int(kComments.size()))]));
    m_lineNumber = Chance(5) ? 10 : 0;
    if (Chance(40)) {
        Line(QStringLiteral("On Error GoTo ErrHandler"), 1);
        Body(1, 0);
        // Dropping the first four characters turns End Function into Function, so this reads Exit
        // Function. It keeps the body from running on into the handler below.
        Line(QStringLiteral("Exit ") + end.mid(4), 1);
        Line(QStringLiteral("ErrHandler:"));
        Line(QStringLiteral("MsgBox \"Error \" & Err.Number & \": \" & Err.Description, vbExclamation"), 1);
    } else {
        Body(1, 0);
    }
    m_lineNumber = 0;
    Line(end);
    if (Chance(3)) {
        Line(QStringLiteral("'Public Sub Old") + name + QStringLiteral("()"));
        Line(QStringLiteral("'End Sub"));
    }
    Line(QString());
}

// Writes one Begin to End block as a form file holds it, with child controls inside their parent's
// block. Depth runs from 0 to 4, so five levels at most.
void VbSourceWriter::Control(int depth, int indent)
{
    const QString control = kControls[Pick(int(kControls.size()))];
    const QString name = control.section(u' ', 1) + Word();
    Line(QStringLiteral("Begin %1 %2 ").arg(control.section(u' ', 0, 0), name), indent);
    if (Chance(10))
        Line(QStringLiteral("Index           =   %1").arg(Pick(5)), indent + 1);
    Line(QStringLiteral("Height          =   %1").arg(Pick(4000) + 200), indent + 1);
    Line(QStringLiteral("Left            =   %1").arg(Chance(5) ? -10000 - Pick(2000) : Pick(8000)),
        indent + 1);
    Line(QStringLiteral("TabIndex        =   %1").arg(Pick(40)), indent + 1);
    // The fraction is padded to three digits: 1200 and 7 give 1200.007, where plain digits would
    // give 1200.7.
    Line(QStringLiteral("Top             =   %1.%2").arg(Pick(6000)).arg(Pick(1000), 3, 10, QChar(u'0')),
        indent + 1);
    Line(QStringLiteral("Width           =   %1").arg(Pick(6000) + 100), indent + 1);
    // The value holds doubled quotes and an equals sign of its own, so a reader has to split the
    // line at its first = and undo the doubling.
    if (Chance(50))
        Line(QStringLiteral("Caption         =   \"&%1 \"\"%2\"\" = ok\"").arg(Word(), Word()), indent + 1);
    if (Chance(40))
        Line(QStringLiteral("BackColor       =   &H8000000F&"), indent + 1);
    if (Chance(30))
        Line(QStringLiteral("Enabled         =   0   'False"), indent + 1);
    if (Chance(20)) {
        // This block closes with EndProperty, not End, so it stays out of the count of Begin and
        // End pairs that marks the controls.
        Line(QStringLiteral("BeginProperty Font "), indent + 1);
        Line(QStringLiteral("Name            =   \"MS Sans Serif\""), indent + 2);
        Line(QStringLiteral("Size            =   8.25"), indent + 2);
        Line(QStringLiteral("Charset         =   0"), indent + 2);
        Line(QStringLiteral("EndProperty"), indent + 1);
    }
    if (depth < 4 && Chance(15)) {
        // The limit is drawn anew at each test: one child is certain, a second needs a draw of 1
        // or 2, a third a draw of 2, and there is no fourth.
        for (int i = 0; i < 1 + Pick(3); ++i)
            Control(depth + 1, indent + 1);
    }
    Line(QStringLiteral("End"), indent);
}

void VbSourceWriter::FormDesigner(const QString& name)
{
    Line(QStringLiteral("VERSION 5.00"));
    if (Chance(40))
        Line(QStringLiteral("Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\""));
    Line(QStringLiteral("Begin VB.Form %1 ").arg(name));
    Line(QStringLiteral("BorderStyle     =   3  'Fixed Dialog"), 1);
    Line(QStringLiteral("Caption         =   \"%1 %2\"").arg(Word(), Word()), 1);
    Line(QStringLiteral("ClientHeight    =   %1").arg(3000 + Pick(5000)), 1);
    Line(QStringLiteral("ClientWidth     =   %1").arg(4000 + Pick(6000)), 1);
    Line(QStringLiteral("Icon            =   \"%1.frx\":0000").arg(name), 1);
    Line(QStringLiteral("ScaleHeight     =   %1").arg(3000 + Pick(5000)), 1);
    Line(QStringLiteral("StartUpPosition =   1  'CenterOwner"), 1);
    const int controls = 2 + Pick(14);
    for (int i = 0; i < controls; ++i)
        Control(0, 1);
    Line(QStringLiteral("End"));
}

// Types 0 to 4 have a prefix each; another type, such as 71, gets code like type 0. The name draws
// from m_random too, so asking for it before or after Component changes the text. Nothing looks
// for a name already given, so names can repeat.
QString VbSourceWriter::ItemName(int type)
{
    static const QStringList prefixes = { QStringLiteral("code"), QStringLiteral("frm"),
        QStringLiteral("mod"), QStringLiteral("cls"), QStringLiteral("ctl") };
    const QString prefix = type >= 0 && type < prefixes.size() ? prefixes[type] : QStringLiteral("code");
    // Subject, then a second word or a verb: names repeat about as rarely as
    // in real projects.
    return prefix + m_theme[Pick(int(m_theme.size()))]
        + (Chance(60) ? m_theme[Pick(int(m_theme.size()))] : kVerbs[Pick(int(kVerbs.size()))])
        + (Chance(15) ? QString::number(Pick(100)) : QString());
}

// m_random runs on between calls, so the same arguments give a different text the next time.
QString VbSourceWriter::Component(int type, const QString& name, int routines)
{
    m_text.clear();
    // Types 1 and 4 both count as forms and get the same VB.Form head. A form counts as a class as
    // well, so inForm never holds without inClass.
    const bool inForm = type == 1 || type == 4;
    const bool inClass = type == 3 || inForm;
    if (inForm) {
        FormDesigner(name);
    } else if (type == 3) {
        Line(QStringLiteral("VERSION 1.0 CLASS"));
        Line(QStringLiteral("BEGIN"));
        Line(QStringLiteral("MultiUse = -1  'True"), 1);
        Line(QStringLiteral("END"));
    }
    if (type >= 1 && type <= 4) {
        // The name the IDE stores differs from the file's now and then.
        Line(QStringLiteral("Attribute VB_Name = \"%1\"")
                 .arg(Chance(25) ? name + QStringLiteral("Old") : name));
        if (inClass) {
            Line(QStringLiteral("Attribute VB_GlobalNameSpace = False"));
            Line(QStringLiteral("Attribute VB_Creatable = %1")
                     .arg(inForm ? QStringLiteral("False") : QStringLiteral("True")));
            Line(QStringLiteral("Attribute VB_PredeclaredId = %1")
                     .arg(inForm ? QStringLiteral("True") : QStringLiteral("False")));
            Line(QStringLiteral("Attribute VB_Exposed = False"));
        }
    }
    Declarations(inClass);
    for (int i = 0; i < routines; ++i)
        Routine(inClass, inForm);
    if (Chance(10))
        m_text.chop(2); // no final line end
    return m_text;
}

} // namespace vx::bench
