// A compiled help file as its reader sees it: title, first page, contents, index and a
// full-text search. The help window owns one per file it shows; the documentation pane
// may hold its own. Contents, index and search are read on first use.
#pragma once

#include "platform/help/ChmFile.h"
#include "platform/help/FullTextIndex.h"
#include "platform/help/HtmlText.h"
#include "platform/help/Sitemap.h"

#include <QString>
#include <optional>

namespace vx::help {

class HelpFile {
public:
    // windowType picks the window type whose files and pages are used ("Main"); where the
    // file defines no such type its own defaults hold. Throws like ChmFile.
    explicit HelpFile(const QString& path, const QString& windowType = QStringLiteral("Main"));

    const ChmFile& File() const { return m_file; }
    const QString& Path() const { return m_file.Path(); }

    // The window type's caption, else the file's title, else the file's name.
    QString Title() const;

    // The page shown first, without its leading "/"; empty when the file names none.
    QString DefaultTopic() const;

    // Empty when the file has no such list. Throw when the list is there but damaged.
    const QList<SitemapEntry>& Contents() const;
    const QList<SitemapEntry>& Index() const;

    // Builds the index on the first call.
    QList<SearchHit> Search(QStringView query) const;
    // Pages the search could not read, so that a damaged file does not pass for a
    // complete answer; 0 before the first search.
    int UnsearchedPages() const { return m_search ? m_search->UnreadableCount() : 0; }

    // The stored name of a topic given with either slash and any case, without its
    // leading "/"; nothing when the file lacks it.
    std::optional<QString> FindTopic(QStringView topic) const;

    // The page or picture bytes. Throws when the topic is missing or cannot be read.
    QByteArray ReadTopic(QStringView topic) const;

    // The text of a page or style sheet read from this file.
    QString DecodePage(const QByteArray& bytes) const { return DecodeHtml(bytes, m_file.CodePage()); }

private:
    QList<SitemapEntry> ReadSitemap(const QString& name, QStringView extension) const;

    ChmFile m_file;
    std::optional<ChmWindowType> m_windowType;
    mutable std::optional<QList<SitemapEntry>> m_contents;
    mutable std::optional<QList<SitemapEntry>> m_index;
    mutable std::optional<FullTextIndex> m_search;
};

} // namespace vx::help
