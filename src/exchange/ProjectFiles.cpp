/*
 * Turns the text of project and group files into lists of the files they name, and finds those
 * files on disk. ReadLines supplies the lines, the two parse functions pick out entries by line
 * ending, and ResolveEntry turns an entry into a path. The counting functions run the same steps
 * without importing, to give a total beforehand. ComponentKinds fixes the order in which the kinds
 * are handled and the text shown for each. Nothing is kept between calls.
 */
#include "exchange/ProjectFiles.h"

#include "exchange/ItemTypes.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QFile>
#include <QFileInfo>

namespace vx::exchange {
namespace {

// Ties a line ending to a kind and to the character its file name follows. Endings are in upper
// case because they are compared with an upper-cased line end.
struct LineRule {
    const char16_t* ending;
    ComponentKind kind;
    QChar separator;
};

// Class and module lines carry a name before the file, as in "Class=Widget; Widget.cls". Cutting
// at ";" gives "Widget.cls", where "=" would give "Widget; Widget.cls". A form line such as
// "Form=Main.frm" has only the file after "=".
constexpr LineRule kRules[] = {
    { u".FRM", ComponentKind::Form, u'=' },
    { u".CLS", ComponentKind::ClassModule, u';' },
    { u".BAS", ComponentKind::Module, u';' },
    { u".CTL", ComponentKind::UserControl, u'=' },
    { u".PAG", ComponentKind::PropertyPage, u'=' },
    { u".DSR", ComponentKind::Designer, u'=' },
    { u".DOB", ComponentKind::UserDocument, u'=' },
};

// A line shorter than four characters comes back whole, so it simply matches no ending.
QString LastFourUpper(const QString& line)
{
    return line.right(4).toUpper();
}

// Cuts at the first separator, so later ones stay in the value. Without a separator the whole line
// is the value.
QString ValueAfter(const QString& line, QChar separator)
{
    const qsizetype at = line.indexOf(separator);
    return (at < 0 ? line : line.mid(at + 1)).trimmed();
}

const LineRule* RuleOf(const QString& line)
{
    const QString ending = LastFourUpper(line);
    for (const LineRule& rule : kRules) {
        if (ending == QStringView(rule.ending))
            return &rule;
    }
    return nullptr;
}

} // namespace

// Built once and shared. Importing and counting both walk this list, so a kind missing from it
// would be parsed but neither imported nor counted.
const QList<KindInfo>& ComponentKinds()
{
    static const QList<KindInfo> kinds = {
        { ComponentKind::Designer, CodeType::Designer, QStringLiteral("ActiveX Designers"),
            QStringLiteral(". Importing ActiveX Designers ("),
            QStringLiteral("' referenced by the project file '") },
        { ComponentKind::ClassModule, CodeType::ClassModule, QStringLiteral("Class Modules"),
            QStringLiteral(". Importing Class Modules ("),
            QStringLiteral("' referenced by the project file '") },
        { ComponentKind::Form, CodeType::Form, QStringLiteral("Forms"), QStringLiteral(". Importing Forms ("),
            QStringLiteral("' referenced by the project file '") },
        { ComponentKind::Module, CodeType::Module, QStringLiteral("Modules"),
            QStringLiteral(". Importing Modules ("), QStringLiteral("'referenced by the project file '") },
        { ComponentKind::PropertyPage, CodeType::PropertyPage, QStringLiteral("Property Pages"),
            QStringLiteral(". Importing Property Pages ("),
            QStringLiteral("' referenced in the project file '") },
        { ComponentKind::UserControl, CodeType::UserControl, QStringLiteral("User Controls"),
            QStringLiteral(". Importing User Controls ("),
            QStringLiteral("' referenced in the project file '") },
        { ComponentKind::UserDocument, CodeType::UserDocument, QStringLiteral("User Documents"),
            QStringLiteral(". Importing User Documents ("),
            QStringLiteral("' referenced in the project file '") },
    };
    return kinds;
}

const QStringList& ProjectComponents::Of(ComponentKind kind) const
{
    // The other overload only selects a list and changes nothing, so the const is dropped just to
    // share its switch, and the result goes out as const again.
    return const_cast<ProjectComponents*>(this)->Of(kind);
}

QStringList& ProjectComponents::Of(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Designer:
        return designers;
    case ComponentKind::ClassModule:
        return classes;
    case ComponentKind::Form:
        return forms;
    case ComponentKind::Module:
        return modules;
    case ComponentKind::PropertyPage:
        return propertyPages;
    case ComponentKind::UserControl:
        return userControls;
    case ComponentKind::UserDocument:
        return userDocuments;
    }
    // Reached only by a value outside the enumeration. With no default in the switch, a compiler
    // can warn when a new kind is not handled.
    return forms;
}

// An empty file gives a list with one empty line, not nothing, so callers can tell it from a file
// that could not be read.
std::optional<QStringList> ReadLines(const QString& path)
{
    if (!NotAFileReason(path).isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error. Without this check a partly read project
    // would pass for a complete, shorter one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QString text = FromCp1252(bytes);
    // CR LF has to go first. If single CRs were replaced before it, "a\r\nb" would become "a\n\nb"
    // and gain an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

// Entries keep the file's order within their kind, and an entry listed twice is kept twice.
ProjectComponents ParseProjectLines(const QStringList& lines)
{
    ProjectComponents components;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const LineRule* rule = RuleOf(line);
        if (!rule)
            continue;
        const QString value = ValueAfter(line, rule->separator);
        if (!value.isEmpty())
            components.Of(rule->kind).append(value);
    }
    return components;
}

// The key before "=" is not looked at: "Project=Lib\Lib.vbp" gives "Lib\Lib.vbp" and
// "StartupProject=Shop.vbp" gives "Shop.vbp".
QStringList ParseGroupLines(const QStringList& lines)
{
    QStringList projects;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (LastFourUpper(line) != u".VBP")
            continue;
        const QString value = ValueAfter(line, u'=');
        if (!value.isEmpty())
            projects.append(value);
    }
    return projects;
}

QString JoinedEntry(const QString& folder, const QString& entry)
{
    // Adds a slash only where the folder does not already end in one. The entry is left as written
    // and the disk is not consulted, so this also works for files that do not exist.
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder + entry : folder + u'/' + entry;
}

std::optional<QString> ResolveEntry(const QString& folder, const QString& entry)
{
    // The separator between folder and entry keeps an absolute entry inside
    // the folder, where it is not found.
    std::optional<QString> found = FindPath(folder + u'/' + entry);
    // The path may lead to a folder; only a file counts as found.
    if (found && !QFileInfo(*found).isFile())
        return std::nullopt;
    return found;
}

// Counts lines, not files on disk, so components that are missing are included in the total.
int ProjectItemsCount(const QString& projectFile)
{
    const std::optional<QStringList> lines = ReadLines(projectFile);
    if (!lines)
        return 0;
    const ProjectComponents components = ParseProjectLines(*lines);
    int count = 0;
    for (const KindInfo& kind : ComponentKinds())
        count += static_cast<int>(components.Of(kind.kind).size());
    return count;
}

int GroupItemsCount(const QString& groupFile)
{
    const std::optional<QStringList> lines = ReadLines(groupFile);
    if (!lines)
        return 0;
    int count = 0;
    for (const QString& project : ParseGroupLines(*lines)) {
        // A project that cannot be found adds nothing, and one named twice is counted twice, just
        // as it would be imported twice.
        if (const std::optional<QString> path = ResolveEntry(FolderOf(groupFile), project))
            count += ProjectItemsCount(*path);
    }
    return count;
}

} // namespace vx::exchange
