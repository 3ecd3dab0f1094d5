// The full-text search of a help file: every word of every page, found again by a query
// of one or more words. Built from the pages themselves; the owner builds it once, on
// the first search, and keeps it with the file.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace vx::help {

class ChmFile;

struct SearchHit {
    QString topic; // the stored name, without the leading "/"
    QString title;
};

class FullTextIndex {
public:
    // Reads every page (.htm, .html). A page that cannot be read is left out and counted.
    void Build(const ChmFile& file);

    // Pages holding every word of the query, case-blind, by title. A word ending in "*"
    // matches the words that begin with it; a word in a script written without blanks
    // (Japanese, Chinese, Thai ...) is found anywhere inside the page's runs of text.
    QList<SearchHit> Search(QStringView query) const;

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int UnreadableCount() const { return m_unreadable; }

    // The words of a text as the index holds them: letters, digits and "_", case-folded.
    static QStringList Words(QStringView text);

private:
    QList<SearchHit> m_pages;
    QHash<QString, QList<int>> m_pagesByWord; // each list ascending, without repeats
    int m_unreadable = 0;
};

} // namespace vx::help
