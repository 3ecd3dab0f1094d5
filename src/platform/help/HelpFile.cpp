/*
 * Answers questions about one help file, preferring what the window type says and falling back to
 * the file's own values. The window type is looked up once, at construction. Contents, index and
 * search index are built on first use and kept in mutable members, so later calls return the
 * stored result.
 */
#include "platform/help/HelpFile.h"

#include "platform/basic/Path.h"
#include "platform/help/HtmlText.h"

namespace vx::help {

// m_file must stay declared before m_windowType, because members are initialized in declaration
// order and the lookup reads the opened file.
HelpFile::HelpFile(const QString& path, const QString& windowType)
    : m_file(path)
    , m_windowType(m_file.WindowType(windowType))
{
}

QString HelpFile::Title() const
{
    if (m_windowType && !m_windowType->caption.isEmpty())
        return m_windowType->caption;
    if (!m_file.Title().isEmpty())
        return m_file.Title();
    return FileNameOf(m_file.Path());
}

QString HelpFile::DefaultTopic() const
{
    QString topic = m_windowType ? m_windowType->defaultTopic : QString();
    if (topic.isEmpty() && m_windowType)
        topic = m_windowType->homeTopic;
    if (topic.isEmpty())
        topic = m_file.DefaultTopic();
    while (topic.startsWith(u'/'))
        topic.remove(0, 1);
    return topic;
}

QList<SitemapEntry> HelpFile::ReadSitemap(const QString& name, QStringView extension) const
{
    // An empty name skips the lookup. A name the file does not hold ends up in the same scan by
    // extension below.
    std::optional<QString> stored = name.isEmpty() ? std::nullopt : m_file.Find(name);
    if (!stored) {
        // A file without the record still has its list: the first entry of that kind.
        for (const QString& entry : m_file.Entries()) {
            if (entry.endsWith(extension, Qt::CaseInsensitive)) {
                stored = entry;
                break;
            }
        }
    }
    if (!stored)
        return {};
    return ParseSitemap(DecodeHtml(m_file.Read(*stored), m_file.CodePage()));
}

const QList<SitemapEntry>& HelpFile::Contents() const
{
    // An empty list is stored as well, so a file without contents is scanned once. If reading
    // throws, nothing is stored and the next call tries again.
    if (!m_contents) {
        const QString name = m_windowType && !m_windowType->contentsFile.isEmpty()
            ? m_windowType->contentsFile
            : m_file.ContentsFile();
        m_contents = ReadSitemap(name, u".hhc");
    }
    return *m_contents;
}

const QList<SitemapEntry>& HelpFile::Index() const
{
    if (!m_index) {
        const QString name = m_windowType && !m_windowType->indexFile.isEmpty() ? m_windowType->indexFile
                                                                                : m_file.IndexFile();
        m_index = ReadSitemap(name, u".hhk");
    }
    return *m_index;
}

QList<SearchHit> HelpFile::Search(QStringView query) const
{
    if (!m_search) {
        // Filled as a local and moved in only when complete, so an exception leaving Build does
        // not leave a partial index behind.
        FullTextIndex index;
        index.Build(m_file);
        m_search = std::move(index);
    }
    return m_search->Search(query);
}

std::optional<QString> HelpFile::FindTopic(QStringView topic) const
{
    const auto stored = m_file.Find(topic);
    if (!stored)
        return std::nullopt;
    return stored->mid(1);
}

QByteArray HelpFile::ReadTopic(QStringView topic) const
{
    return m_file.Read(topic);
}

} // namespace vx::help
