/*
 * Writes the source of an HTML Help project from a WrittenLibrary: pages for the library, its
 * folders, their items and the public members, then the contents, index and project files.
 * WriteLibDocProject does it in one walk over the folders; every page goes through its write
 * lambda, which also notes the file name, while a Sitemap gathers the contents and index entries.
 * The project files come last because they need those finished lists. A member's page is drawn
 * from the item's code by DeclarationOf and DocumentationOf. A failure is thrown and ends the
 * walk, leaving the pages written so far.
 */
#include "LibDoc.h"

#include "platform/basic/Error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace vx::tools {
namespace {

Error Failure(const QString& what)
{
    return Error(ErrorNumber::InvalidProcedureCall, what);
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The pages are plain ASCII; anything else becomes a character reference.
QByteArray AsciiPage(const QString& text)
{
    // Runs on finished HTML, after Escaped, so the & of a reference is not escaped again: U+00E4
    // becomes &#228;.
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            bytes += char(c.unicode());
        else
            bytes += "&#" + QByteArray::number(c.unicode()) + ';';
    }
    return bytes;
}

void WriteFile(const QString& path, const QString& text)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half-written page at the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(AsciiPage(text)) < 0 || !file.commit())
        throw Failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

QString Paragraphs(const QString& text)
{
    // Blank lines part the paragraphs, and simplified joins the lines within one: "A\nB\n\nC"
    // gives "A B" and "C". Empty text gives no markup.
    QString html;
    for (const QString& paragraph :
        text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts))
        html += QStringLiteral("<p>%1</p>\n").arg(Escaped(paragraph.simplified()));
    return html;
}

// A page: depth is how many folders below the project's root it lies, for the style sheet.
QString Page(const QString& title, const QString& trail, const QString& body)
{
    // Only the title is escaped here; trail and body are HTML already, so callers escape what they
    // put in them. The three values go in by one arg call, so a "%2" inside a title is not taken
    // for a place to fill.
    return QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=us-ascii\">\n"
        "<title>%1</title>\n</head>\n<body style=\"font-family: Tahoma, sans-serif; font-size: 9pt\">\n"
        "<p style=\"font-size: 8pt\">%2</p>\n<h1>%1</h1>\n%3</body>\n</html>\n")
        .arg(Escaped(title), trail, body);
}

QString Link(const QString& target, const QString& text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), Escaped(text));
}

QString KindOf(int type)
{
    return type == 3 ? QStringLiteral("Class module") : QStringLiteral("Module");
}

// The declaration of name: the first line that declares it Public, with its continuations.
QString DeclarationOf(const QStringList& lines, qsizetype at)
{
    // The index must be a valid line, not the -1 of DeclarationLine. Dropping the underscore
    // leaves the space before it: "Public Sub A(x, _" and "    y)" give "Public Sub A(x, y)".
    QString declaration = lines[at].trimmed();
    while (declaration.endsWith(QStringLiteral(" _")) && ++at < lines.size())
        declaration = declaration.chopped(1) + lines[at].trimmed();
    return declaration;
}

qsizetype DeclarationLine(const QStringList& lines, const QString& name)
{
    // The keyword is optional, so a plain variable such as "Public Count As Long" is found too.
    // The \b keeps Open from matching OpenFile, and escape keeps characters of the name from
    // acting as a pattern. Of a property's Get and Let, the one that stands first counts.
    const QRegularExpression declaration(
        QStringLiteral("^\\s*Public\\s+(?:(?:Sub|Function|Property\\s+(?:Get|Let|Set)|Enum|Type|Const|Event|"
                       "Declare\\s+(?:Sub|Function))\\s+)?%1\\b")
            .arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (declaration.match(lines[i]).hasMatch())
            return i;
    return -1;
}

struct Sitemap {
    QString contents;
    QStringList index; // name, then target
    // The depth only indents the text; the nesting itself comes from the UL tags that the caller
    // adds to contents around its entries. Member entries pass indexed as false because the caller
    // indexes them under longer names.
    void Entry(int depth, const QString& name, const QString& target, bool indexed)
    {
        const QString indent(qsizetype { 2 } * depth, QLatin1Char(' '));
        contents
            += QStringLiteral("%1<LI><OBJECT type=\"text/sitemap\">\n%1  <param name=\"Name\" value=\"%2\">\n"
                              "%1  <param name=\"Local\" value=\"%3\">\n%1</OBJECT>\n")
                   .arg(indent, Escaped(name), Escaped(target));
        if (indexed)
            index << name << target;
    }
};

const QString kSitemapHead
    = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD>\n"
                     "<meta name=\"GENERATOR\" content=\"VxMakeData\">\n</HEAD>\n<BODY>\n");

// A member's line in its item's table: the first sentence of its comment,
// which may run over more than one comment line.
QString FirstSentence(const QStringList& comment)
{
    // "Opens a file. Returns its size." gives "Opens a file."; a lone sentence has no ". " and is
    // returned whole.
    const QString text = comment.join(QLatin1Char(' '));
    const qsizetype end = text.indexOf(QStringLiteral(". "));
    return end < 0 ? text : text.left(end + 1);
}

} // namespace

QStringList DocumentationOf(const QString& code, const QString& name)
{
    const QStringList lines
        = QString(code).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    const qsizetype at = DeclarationLine(lines, name);
    QStringList comment;
    // Walks up from the declaration and stops at the first line that is not a comment, so a blank
    // line cuts off what stands above it. Prepending restores the reading order. A name that is
    // not found (-1) or is declared on the first line gives an empty list.
    for (qsizetype i = at - 1; i >= 0; --i) {
        const QString line = lines[i].trimmed();
        if (!line.startsWith(QLatin1Char('\'')))
            break;
        comment.prepend(line.mid(1).trimmed());
    }
    return comment;
}

void WriteLibDocProject(const WrittenLibrary& library, const QString& folder)
{
    // Whatever the folder held is deleted, so pages of members that are gone do not linger; the
    // caller must name a folder kept for this output alone.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QStringList files;
    Sitemap map;
    const auto write = [&](const QString& topic, const QString& text) {
        WriteFile(folder + QLatin1Char('/') + topic, text);
        files << topic;
    };

    QString folderList = QStringLiteral("<h2>Folders</h2>\n<ul>\n");
    for (const auto& [name, notes] : library.folders)
        folderList += QStringLiteral("<li>%1</li>\n").arg(Link(name + QStringLiteral("/Index.htm"), name));
    folderList += QStringLiteral("</ul>\n");
    write(QStringLiteral("Index.htm"),
        Page(QStringLiteral("Vorlex Library"), QStringLiteral("Vorlex Library"),
            Paragraphs(library.notes) + folderList));
    map.Entry(1, QStringLiteral("Vorlex Library"), QStringLiteral("Index.htm"), true);
    // Each UL opened in contents needs its closing tag after the inner loop, or the tree nests
    // wrongly.
    map.contents += QStringLiteral("  <UL>\n");

    for (const auto& [folderName, folderNotes] : library.folders) {
        const QString up = Link(QStringLiteral("../Index.htm"), QStringLiteral("Vorlex Library"));
        QString itemList = QStringLiteral("<h2>Items</h2>\n<ul>\n");
        // Items are tied to folders by name alone, so an item is written only if its folder is in
        // library.folders.
        for (const WrittenItem& item : library.items)
            if (item.folder == folderName)
                itemList += QStringLiteral("<li>%1 (%2)</li>\n")
                                .arg(Link(item.name + QStringLiteral(".htm"), item.name),
                                    KindOf(item.type).toLower());
        itemList += QStringLiteral("</ul>\n");
        write(folderName + QStringLiteral("/Index.htm"),
            Page(folderName, up, Paragraphs(folderNotes) + itemList));
        map.Entry(2, folderName, folderName + QStringLiteral("/Index.htm"), true);
        map.contents += QStringLiteral("    <UL>\n");

        for (const WrittenItem& item : library.items) {
            if (item.folder != folderName)
                continue;
            // Serves the member pages below too, as they lie in the same folder as the item's
            // page.
            const QString itemTrail = Link(QStringLiteral("../Index.htm"), QStringLiteral("Vorlex Library"))
                + QStringLiteral(" &gt; ") + Link(QStringLiteral("Index.htm"), folderName);
            QString routines
                = QStringLiteral("<h2>Public members</h2>\n<table border=\"0\" cellpadding=\"3\">\n");
            const QStringList lines = QString(item.code)
                                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                          .split(QLatin1Char('\n'));
            for (const QString& name : item.publicNames) {
                const QStringList comment = DocumentationOf(item.code, name);
                // Also catches a listed name without a Public declaration, whose comment is empty
                // as well. All the item's members pass here before the second loop, so
                // DeclarationLine cannot hand DeclarationOf a -1 there.
                if (comment.isEmpty())
                    throw Failure(
                        QStringLiteral("%1.%2 is public but has no comment above it").arg(item.name, name));
                routines += QStringLiteral("<tr><td valign=\"top\">%1</td><td>%2</td></tr>\n")
                                .arg(Link(item.name + QLatin1Char('_') + name + QStringLiteral(".htm"), name),
                                    Escaped(FirstSentence(comment)));
            }
            routines += QStringLiteral("</table>\n");
            const QString itemPage = folderName + QLatin1Char('/') + item.name + QStringLiteral(".htm");
            write(itemPage,
                Page(item.name, itemTrail,
                    QStringLiteral("<p>%1 in the folder %2.</p>\n")
                            .arg(KindOf(item.type), Link(QStringLiteral("Index.htm"), folderName))
                        + routines));
            map.Entry(3, item.name, itemPage, true);
            map.contents += QStringLiteral("      <UL>\n");

            for (const QString& name : item.publicNames) {
                const QStringList comment = DocumentationOf(item.code, name);
                const QString declaration = DeclarationOf(lines, DeclarationLine(lines, name));
                const QString trail = itemTrail + QStringLiteral(" &gt; ")
                    + Link(item.name + QStringLiteral(".htm"), item.name);
                QString others;
                for (const QString& other : item.publicNames)
                    if (other != name)
                        others += (others.isEmpty() ? QString() : QStringLiteral(", "))
                            + Link(item.name + QLatin1Char('_') + other + QStringLiteral(".htm"), other);
                const QString body
                    = QStringLiteral("<pre>%1</pre>\n%2%3")
                          .arg(Escaped(declaration), Paragraphs(comment.join(QLatin1Char(' '))),
                              others.isEmpty() ? QString()
                                               : QStringLiteral("<p>See also: %1.</p>\n").arg(others));
                const QString topic = folderName + QLatin1Char('/') + item.name + QLatin1Char('_') + name
                    + QStringLiteral(".htm");
                write(topic, Page(item.name + QLatin1Char('.') + name, trail, body));
                map.Entry(4, name, topic, false);
                // Two index entries for each member, so it is found by either name: Open of Files
                // is listed as "Files.Open" and as "Open (Files)".
                map.index << item.name + QLatin1Char('.') + name << topic;
                map.index << name + QStringLiteral(" (") + item.name + QLatin1Char(')') << topic;
            }
            map.contents += QStringLiteral("      </UL>\n");
        }
        map.contents += QStringLiteral("    </UL>\n");
    }
    map.contents += QStringLiteral("  </UL>\n");

    // Written by WriteFile rather than write, so that the project files do not list themselves
    // under [FILES].
    WriteFile(folder + QStringLiteral("/LibDoc.hhc"),
        kSitemapHead
            + QStringLiteral(
                "<OBJECT type=\"text/site properties\">\n  <param name=\"ImageType\" value=\"Folder\">\n"
                "</OBJECT>\n<UL>\n")
            + map.contents + QStringLiteral("</UL>\n</BODY>\n</HTML>\n"));
    QString index = kSitemapHead + QStringLiteral("<UL>\n");
    for (qsizetype i = 0; i + 1 < map.index.size(); i += 2)
        index
            += QStringLiteral("  <LI><OBJECT type=\"text/sitemap\">\n    <param name=\"Name\" value=\"%1\">\n"
                              "    <param name=\"Local\" value=\"%2\">\n  </OBJECT>\n")
                   .arg(Escaped(map.index[i]), Escaped(map.index[i + 1]));
    WriteFile(folder + QStringLiteral("/LibDoc.hhk"), index + QStringLiteral("</UL>\n</BODY>\n</HTML>\n"));
    // The list of files keeps the order of writing, so Index.htm, also the default topic, comes
    // first.
    WriteFile(folder + QStringLiteral("/LibDoc.hhp"),
        QStringLiteral(
            "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=LibDoc.chm\nContents file=LibDoc.hhc\n"
            "Index file=LibDoc.hhk\nDefault topic=Index.htm\nDisplay compile progress=No\n"
            "Full-text search=Yes\nLanguage=0x409 English (United States)\nTitle=Vorlex Library\n\n[FILES]\n")
            + files.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace vx::tools
