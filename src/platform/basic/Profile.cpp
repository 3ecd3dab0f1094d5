/*
 * Treats an INI file as a list of lines and keeps none of it between calls: each read or change
 * loads the file again through ReadLines. A lookup first finds the section as a Span of line
 * indices, then the key inside that span, and the result is read, replaced, inserted or erased by
 * index. Changes go back through WriteLines, which writes the whole list again. Where a section,
 * or a key within it, occurs twice, lookups take the first.
 */
#include "platform/basic/Profile.h"

#include "platform/basic/SaveFile.h"
#include "platform/basic/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <unistd.h>

namespace vx {
namespace {

// "[name]" gives the name, anything else nothing.
std::optional<QString> SectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    // The first "]" ends the name and the rest of the line is ignored: " [ Main ] x" gives "Main".
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, or nothing for a comment or a line without "=".
std::optional<QString> KeyName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return std::nullopt;
    // The first "=" splits the line, here and in ValueOf: "a=b=c" is the key "a" with the value
    // "b=c".
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

// Expects a line that FindKey has matched, so that an "=" is present.
QString ValueOf(const QString& line)
{
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    // The size test keeps a value that is one lone quote, which is its own first and last
    // character.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

// Line indices into the list of one ReadLines call; both stay -1 when the section is missing.
struct Span {
    qsizetype header = -1; // the "[section]" line
    qsizetype end = -1; // one past the section's last line
};

Span FindSection(const QStringList& lines, const QString& section)
{
    Span span;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i]);
        if (!name)
            continue;
        // Whatever header comes next closes the section, even "[]" or one that repeats the same
        // name.
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (EqualText(*name, section))
            span.header = i;
    }
    if (span.header >= 0)
        span.end = lines.size();
    return span;
}

qsizetype FindKey(const QStringList& lines, const Span& span, const QString& key)
{
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        const auto name = KeyName(lines[i]);
        if (name && EqualText(*name, key))
            return i;
    }
    return -1;
}

} // namespace

bool ProfileFile::Exists() const
{
    return QFileInfo(m_path).isFile();
}

// A file that cannot be opened gives an empty list, as an empty file does; WriteString builds a
// new file from that.
QStringList ProfileFile::ReadLines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = FromCp1252(file.readAll()).split(u'\n');
    for (QString& line : lines) {
        // Lines ending in LF alone are read too, but WriteLines ends each line with CR LF.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // The line end after the last line is not a line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool ProfileFile::WriteLines(const QStringList& lines)
{
    const QFileInfo info(m_path);
    if (info.exists() && (!info.isFile() || ::access(QFile::encodeName(m_path).constData(), W_OK) != 0))
        return false;
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToCp1252(line) + "\r\n";
    QSaveFile file(m_path);
    // Where the folder allows no temporary file, Qt then writes straight into the existing one.
    file.setDirectWriteFallback(true);
    // Leaving before commit() makes QSaveFile drop what was written to its temporary file.
    if (!OpenSaveFile(file) || file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

std::optional<QString> ProfileFile::ReadString(const QString& section, const QString& key) const
{
    const QStringList lines = ReadLines();
    const Span span = FindSection(lines, section);
    if (span.header < 0)
        return std::nullopt;
    const qsizetype at = FindKey(lines, span, key);
    if (at < 0)
        return std::nullopt;
    return ValueOf(lines[at]);
}

QStringList ProfileFile::Sections() const
{
    QStringList names;
    for (const QString& line : ReadLines()) {
        const auto name = SectionName(line);
        if (name && !name->isEmpty())
            names.append(*name);
    }
    return names;
}

QStringList ProfileFile::Keys(const QString& section) const
{
    const QStringList lines = ReadLines();
    const Span span = FindSection(lines, section);
    QStringList names;
    for (qsizetype i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        const auto name = KeyName(lines[i]);
        if (name && !name->isEmpty())
            names.append(*name);
    }
    return names;
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QStringList lines = ReadLines();
    const Span span = FindSection(lines, section);
    // The value goes in as given; one whose outer blanks matter must come with its own quotes,
    // which ReadString takes off again.
    const QString entry = key + u'=' + value;
    if (span.header < 0) {
        lines.append(u'[' + section + u']');
        lines.append(entry);
        return WriteLines(lines);
    }
    const qsizetype at = FindKey(lines, span, key);
    if (at >= 0) {
        lines[at] = entry;
        return WriteLines(lines);
    }
    // After the section's last entry, before the blank lines that part it from the next.
    qsizetype insert = span.end;
    // With the header at 0, an entry at 1, a blank at 2 and the next header at 3, insert goes from
    // 3 to 2. It stops right after the header when the section holds only blanks.
    while (insert > span.header + 1 && lines[insert - 1].trimmed().isEmpty())
        --insert;
    lines.insert(insert, entry);
    return WriteLines(lines);
}

bool ProfileFile::DeleteKey(const QString& section, const QString& key)
{
    QStringList lines = ReadLines();
    const Span span = FindSection(lines, section);
    const qsizetype at = span.header < 0 ? -1 : FindKey(lines, span, key);
    // A key that is not there counts as deleted, provided the file exists.
    if (at < 0)
        return Exists();
    lines.removeAt(at);
    return WriteLines(lines);
}

bool ProfileFile::DeleteSection(const QString& section)
{
    QStringList lines = ReadLines();
    const Span span = FindSection(lines, section);
    if (span.header < 0)
        return Exists();
    // Takes the header and everything up to the next one, comments and blank lines included.
    lines.erase(lines.begin() + span.header, lines.begin() + span.end);
    return WriteLines(lines);
}

} // namespace vx
