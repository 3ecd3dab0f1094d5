// The readers of Visual Basic project (".vbp") and project group (".vbg")
// files: which component files a project lists, which projects a group
// lists. Lines may end in CR LF or LF. A line is sorted by its last four
// characters alone, so "Reference=", "Object=" and "[Section]" lines, which
// end otherwise, are not components. Entries stay as written, relative to the
// file's folder; ResolveEntry finds them on disk.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vx::exchange {

// The kinds of component in the order a project is imported.
enum class ComponentKind { Designer, ClassModule, Form, Module, PropertyPage, UserControl, UserDocument };

struct KindInfo {
    ComponentKind kind;
    int type; // the item type
    QString folderName; // "Forms"
    QString statusMiddle; // ". Importing Forms ("
    QString messageMiddle; // "' referenced by the project file '"
};
const QList<KindInfo>& ComponentKinds();

struct ProjectComponents {
    QStringList forms, classes, modules, userControls, propertyPages, designers, userDocuments;
    const QStringList& Of(ComponentKind kind) const;
    QStringList& Of(ComponentKind kind);
};

// The lines of a text file, split at CR LF, LF or CR; nothing when the file
// cannot be read.
std::optional<QStringList> ReadLines(const QString& path);

// The components of a project file's lines.
ProjectComponents ParseProjectLines(const QStringList& lines);
// The project entries of a group file's lines; a group may name its start-up
// project only as "StartupProject=".
QStringList ParseGroupLines(const QStringList& lines);

// The file an entry names: the folder always goes in front (an absolute entry
// is not recognised), "\" and ".." are followed, and a component in another
// letter case is found. Nothing when there is no such file.
std::optional<QString> ResolveEntry(const QString& folder, const QString& entry);
// The joined path as a message shows it.
QString JoinedEntry(const QString& folder, const QString& entry);

// The number of component lines of a project file; 0 when it is missing.
int ProjectItemsCount(const QString& projectFile);
// The sum over the projects a group names.
int GroupItemsCount(const QString& groupFile);

} // namespace vx::exchange
