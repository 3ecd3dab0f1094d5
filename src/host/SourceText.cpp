/*
 * Takes component files apart into editable text and puts them together again. SplitComponentText
 * sorts the lines from SplitLines into header, visible code and hidden Attribute lines;
 * JoinComponentText and JoinLines reverse those two steps, ending in bytes for WriteWholeFile. The
 * header functions work line by line on the text itself, with no parsed model behind them, so
 * lines they don't recognise stay as they are. Two switches and TypeOfFile tie component types to
 * file extensions. Failures are thrown as Error, and no state is kept between calls except
 * compiled patterns.
 */
#include "host/SourceText.h"

#include "platform/basic/Error.h"
#include "platform/basic/Path.h"
#include "platform/basic/SaveFile.h"
#include "platform/basic/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace vx::host {
namespace {

using vbe::ComponentType;

const QString kAttribute = QStringLiteral("Attribute ");
const QString kBegin = QStringLiteral("Begin ");

bool IsAttributeLine(const QString& line)
{
    return line.trimmed().startsWith(kAttribute);
}

bool IsVbAttributeLine(const QString& line)
{
    return line.trimmed().startsWith(QStringLiteral("Attribute VB_"));
}

QStringList Words(const QString& line)
{
    return line.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Matches a quoted file name followed by a colon and a hexadecimal offset; capture 1 is the name
// without its quotes. The pattern has no anchor, so a "$" or other text before the quote doesn't
// matter.
const QRegularExpression& CompanionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\"([^\"]+)\":[0-9A-Fa-f]+"));
    return pattern;
}

} // namespace

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    // Tested before opening so that a missing path, or one that is a folder, gives FileNotFound
    // and not the access error below.
    if (!QFileInfo(path).isFile())
        throw Error(
            ErrorNumber::FileNotFound, QStringLiteral("File not found: ") + path, QStringLiteral("VxHost"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Path/File access error: ") + path,
            QStringLiteral("VxHost"));
    return file.readAll();
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure, so a short write throws before
    // commit is reached.
    if (!OpenSaveFile(file) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(ErrorNumber::PathFileAccessError, QStringLiteral("Path/File access error: ") + path,
            QStringLiteral("VxHost"));
}

QStringList SplitLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        // One CR is cut from each line: "a\r\nb\n" splits into "a\r", "b" and "", and ends up as
        // "a", "b".
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // One empty entry is dropped, so a blank line before the final line end survives, and an empty
    // text gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray JoinLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += ToCp1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

ComponentText SplitComponentText(const QStringList& lines)
{
    ComponentText text;
    // The header runs through the first block of "Attribute VB_" lines.
    qsizetype headerEnd = 0;
    qsizetype i = 0;
    // Without an "Attribute VB_" line this runs to the end and headerEnd stays 0: the header is
    // empty and the whole text is sorted into code and hidden lines.
    while (i < lines.size() && !IsVbAttributeLine(lines[i]))
        ++i;
    if (i < lines.size()) {
        while (i < lines.size() && IsVbAttributeLine(lines[i]))
            ++i;
        headerEnd = i;
    }
    text.header = lines.mid(0, headerEnd);
    for (qsizetype j = headerEnd; j < lines.size(); ++j) {
        // The position is the count of code lines collected so far. For code lines A and B, an
        // Attribute line and then C, it is 2. Neighbouring hidden lines share a position and keep
        // their order in the vector.
        if (IsAttributeLine(lines[j]))
            text.hidden.push_back({ static_cast<int>(text.code.size()), lines[j] });
        else
            text.code.append(lines[j]);
    }
    return text;
}

QStringList JoinComponentText(const ComponentText& text)
{
    QStringList lines = text.header;
    std::size_t hidden = 0;
    // Runs one step past the last code line so that hidden lines at the very end are written too.
    // A position of 2 puts the line before code[2]; if only one code line is left, it comes out at
    // i = 1. The walk needs the hidden lines in ascending position, as SplitComponentText makes
    // them.
    for (qsizetype i = 0; i <= text.code.size(); ++i) {
        // Lines shortened by deletions keep their hidden lines, at the end.
        while (hidden < text.hidden.size() && (text.hidden[hidden].after <= i || i == text.code.size())) {
            lines.append(text.hidden[hidden].text);
            ++hidden;
        }
        if (i < text.code.size())
            lines.append(text.code[i]);
    }
    return lines;
}

QString NameFromHeader(const QStringList& header)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*Attribute\\s+VB_Name\\s*=\\s*\"([^\"]*)\""));
    for (const QString& line : header) {
        const auto match = pattern.match(line);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

void RenameInHeader(QStringList& header, const QString& name)
{
    // The two captures hold what stands before and after the old name, so spacing and any trailing
    // text survive the change.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\s*Attribute\\s+VB_Name\\s*=\\s*\")[^\"]*(\".*)$"));
    bool topSeen = false;
    for (QString& line : header) {
        const auto match = pattern.match(line);
        if (match.hasMatch()) {
            line = match.captured(1) + name + match.captured(2);
            continue;
        }
        // The line isn't trimmed, so an indented Begin of an inner control doesn't match, and
        // topSeen leaves later ones in the first column alone. A top line with fewer than three
        // words has no name to replace and stays unchanged.
        if (!topSeen && line.startsWith(kBegin)) {
            topSeen = true;
            QStringList words = Words(line);
            if (words.size() >= 3) {
                // "Begin VB.Form frmMain " keeps its class and its final blank.
                const bool blank = line.endsWith(u' ');
                line = kBegin + words[1] + u' ' + name + (blank ? QStringLiteral(" ") : QString());
            }
        }
    }
}

std::vector<DesignerControl> DesignerControls(const QStringList& header)
{
    std::vector<DesignerControl> controls;
    int depth = 0;
    for (const QString& line : header) {
        const QString trimmed = line.trimmed();
        // The blank at the end of kBegin matters: "BeginProperty" doesn't match it, and
        // "EndProperty" isn't equal to "End", so property blocks leave the depth alone.
        if (trimmed.startsWith(kBegin)) {
            ++depth;
            // The form itself is depth 1. For Begin form, Begin button, End, End the depth goes 1,
            // 2, 1, 0, and the button is recorded at 2. A word missing from the line becomes an
            // empty string.
            if (depth >= 2) {
                const QStringList words = Words(trimmed);
                controls.push_back({ words.value(1), words.value(2) });
            }
        } else if (trimmed == QStringLiteral("End")) {
            // An End too many leaves depth at -1, which the test after the loop reports just like
            // a block left open.
            if (--depth < 0)
                break;
        }
    }
    if (depth != 0)
        throw Error(ErrorNumber::PathFileAccessError,
            QStringLiteral("The designer's Begin and End lines do not match"), QStringLiteral("VxHost"));
    return controls;
}

QString TopClass(const QStringList& header)
{
    for (const QString& line : header) {
        if (line.startsWith(kBegin))
            return Words(line).value(1);
    }
    return {};
}

QString CompanionReference(const QStringList& header)
{
    for (const QString& line : header) {
        const auto match = CompanionPattern().match(line);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

void RenameCompanion(QStringList& header, const QString& oldName, const QString& leaf)
{
    for (QString& line : header) {
        QString result;
        qsizetype from = 0;
        auto matches = CompanionPattern().globalMatch(line);
        bool changed = false;
        while (matches.hasNext()) {
            const auto match = matches.next();
            if (!EqualText(match.captured(1), oldName))
                continue;
            // Copies the text since the last replacement, then the new name. The capture lies
            // inside the quotes, so "a.frx":0000 becomes "b.frx":0000 with quotes and offset kept.
            // Names that don't match are carried along with the next copy or the tail.
            result += line.mid(from, match.capturedStart(1) - from) + leaf;
            from = match.capturedEnd(1);
            changed = true;
        }
        if (changed)
            line = result + line.mid(from);
    }
}

ComponentType TypeOfFile(const QString& path, const QStringList& header, bool vba)
{
    const QString extension = FoldCase(QFileInfo(FileNameOf(path)).suffix());
    if (extension == u"bas")
        return ComponentType::StdModule;
    if (extension == u"cls")
        return ComponentType::ClassModule;
    if (extension == u"frm") {
        const QString top = TopClass(header);
        // The header decides here, as several kinds share this extension. A top class that starts
        // with a brace means a UserForm even when vba is false.
        if (vba || top.startsWith(u'{'))
            return ComponentType::MSForm;
        return EqualText(top, u"VB.MDIForm") ? ComponentType::VBMDIForm : ComponentType::VBForm;
    }
    if (extension == u"pag")
        return ComponentType::PropPage;
    if (extension == u"ctl")
        return ComponentType::UserControl;
    if (extension == u"dob")
        return ComponentType::DocObject;
    if (extension == u"dsr")
        return ComponentType::ActiveXDesigner;
    throw Error(ErrorNumber::InvalidProcedureCall,
        QStringLiteral("'%1' is no component file").arg(FileNameOf(path)), QStringLiteral("VxHost"));
}

QString ExtensionOf(ComponentType type)
{
    switch (type) {
    case ComponentType::StdModule:
        return QStringLiteral(".bas");
    case ComponentType::ClassModule:
    // Shares its extension with class modules, so TypeOfFile gives ClassModule for such a file;
    // the way back loses the difference.
    case ComponentType::Document:
        return QStringLiteral(".cls");
    case ComponentType::MSForm:
    case ComponentType::VBForm:
    case ComponentType::VBMDIForm:
        return QStringLiteral(".frm");
    case ComponentType::PropPage:
        return QStringLiteral(".pag");
    case ComponentType::UserControl:
        return QStringLiteral(".ctl");
    case ComponentType::DocObject:
        return QStringLiteral(".dob");
    case ComponentType::ActiveXDesigner:
        return QStringLiteral(".dsr");
    default:
        return {};
    }
}

QString CompanionExtensionOf(ComponentType type)
{
    switch (type) {
    case ComponentType::MSForm:
    case ComponentType::VBForm:
    case ComponentType::VBMDIForm:
        return QStringLiteral(".frx");
    case ComponentType::PropPage:
        return QStringLiteral(".pgx");
    case ComponentType::UserControl:
        return QStringLiteral(".ctx");
    case ComponentType::DocObject:
        return QStringLiteral(".dox");
    case ComponentType::ActiveXDesigner:
        return QStringLiteral(".dsx");
    default:
        return {};
    }
}

bool HasDesigner(ComponentType type)
{
    // Follows the switch above, so giving a type a companion extension there also makes it count
    // as having a designer.
    return !CompanionExtensionOf(type).isEmpty();
}

bool IsValidName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z\\x{00C0}-\\x{00FF}][A-Za-z0-9_\\x{00C0}-\\x{00FF}]{0,39}$"));
    return pattern.match(name).hasMatch();
}

} // namespace vx::host
