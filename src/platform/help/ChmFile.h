// One compiled help file (.chm), opened for reading. The owner holds it for as long as it
// shows pages from it; it is not shared between threads.
//
// libchm opens damaged files and fails later, and a damaged directory can make it corrupt
// its heap. So the file is read by a child process of ours that holds the library handle;
// this side checks every answer and its length. A damaged file, or a child that dies or
// stops answering, gives an Error and never takes the program with it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vx::help {

// A window type defined inside the file (its "Main" and so on).
struct ChmWindowType {
    QString name;
    QString caption;
    QString contentsFile;
    QString indexFile;
    QString defaultTopic;
    QString homeTopic;
};

class ChmFile {
public:
    // Throws Error 53 when the file is missing, and an Error naming the file when it is
    // not a compiled help file or is damaged.
    explicit ChmFile(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    const QString& Path() const { return m_path; }

    // The names of every file inside, as stored: "/ocx_intro.htm", "/htm/Page.htm".
    const QStringList& Entries() const { return m_entries; }

    // The stored name for a topic given with either slash, any letter case, with or
    // without its leading slash, and with "." and ".." steps. Nothing when there is none.
    std::optional<QString> Find(QStringView name) const;

    // The whole entry. Throws when there is none or when it cannot be read in full.
    QByteArray Read(QStringView name) const;

    // What the file says about itself; empty where it says nothing.
    const QString& Title() const { return m_title; }
    const QString& DefaultTopic() const { return m_defaultTopic; }
    const QString& ContentsFile() const { return m_contentsFile; }
    const QString& IndexFile() const { return m_indexFile; }
    std::optional<ChmWindowType> WindowType(QStringView name) const;

    // The language the file was compiled for (a Windows locale id; 0 when it names none),
    // and the code page of its texts that declare no charset: title, window types, pages,
    // contents and index.
    quint32 Locale() const { return m_locale; }
    int CodePage() const { return m_codePage; }

    // Entries at most this long are read; a longer one counts as damage.
    static constexpr qint64 MaxEntrySize = qint64 { 64 } * 1024 * 1024;

private:
    class Reader;

    void ReadSystemFile();
    void ReadWindowTypes();
    [[noreturn]] void ThrowDamaged() const;

    QString m_path;
    std::unique_ptr<Reader> m_reader;
    QStringList m_entries;
    QHash<QString, QString> m_byFoldedName;
    QString m_title;
    QString m_defaultTopic;
    QString m_contentsFile;
    QString m_indexFile;
    quint32 m_locale = 0;
    int m_codePage = 1252;
    QList<ChmWindowType> m_windowTypes;
};

} // namespace vx::help
