/*
 * Reads the lists of a help file's contents or index into a tree of entries. ParseSitemap finds
 * each tag outside comments, ReadTag splits it into name and attributes, and Builder changes its
 * state tag by tag; text between tags is ignored. Builder keeps its place in the tree as indices,
 * not pointers, because the lists still grow while it reads. Tidy runs after the last tag, since
 * removing entries earlier would make those indices wrong.
 */
#include "platform/help/Sitemap.h"

#include "platform/help/HtmlText.h"

#include <QHash>

namespace vx::help {
namespace {

struct Tag {
    QString name; // lower case, "/ul" for an end tag
    QHash<QString, QString> attributes; // names in lower case, values decoded
};

// Reads the tag that begins at html[at] == '<'; at moves past it.
Tag ReadTag(QStringView html, qsizetype& at)
{
    Tag tag;
    qsizetype i = at + 1;
    const qsizetype size = html.size();
    const auto skipBlanks = [&] {
        while (i < size && html[i].isSpace())
            ++i;
    };
    // A slash ends a word only directly before ">". So "</ul>" yields "/ul", while "<br/>" yields
    // "br".
    const auto readWord = [&] {
        const qsizetype start = i;
        while (i < size && !html[i].isSpace() && html[i] != u'>' && html[i] != u'='
            && !(html[i] == u'/' && i + 1 < size && html[i + 1] == u'>'))
            ++i;
        return html.mid(start, i - start).toString().toLower();
    };
    skipBlanks();
    tag.name = readWord();
    for (;;) {
        skipBlanks();
        if (i >= size || html[i] == u'>')
            break;
        if (html[i] == u'/') {
            ++i;
            continue;
        }
        const QString name = readWord();
        // Here the character can only be a "=" without a name. Stepping over it keeps the loop
        // from standing still.
        if (name.isEmpty()) {
            ++i;
            continue;
        }
        skipBlanks();
        QString value;
        // An attribute without "=" is kept with an empty value.
        if (i < size && html[i] == u'=') {
            ++i;
            skipBlanks();
            // A quoted value may contain blanks and ">". If its closing quote is missing, it runs
            // to the end of the text, and parsing ends with this tag.
            if (i < size && (html[i] == u'"' || html[i] == u'\'')) {
                const QChar quote = html[i++];
                const qsizetype end = html.indexOf(quote, i);
                const qsizetype stop = end < 0 ? size : end;
                value = html.mid(i, stop - i).toString();
                i = end < 0 ? size : end + 1;
            } else {
                const qsizetype start = i;
                while (i < size && !html[i].isSpace() && html[i] != u'>')
                    ++i;
                value = html.mid(start, i - start).toString();
            }
        }
        // Entities are decoded after the value has been cut out, so a "&quot;" inside does not end
        // it. When a name is repeated, the last value stays.
        tag.attributes.insert(name, DecodeEntities(value));
    }
    at = i < size ? i + 1 : size;
    return tag;
}

// Holds the open lists as two stacks; m_last has one element more than m_levels. After the outer
// <ul> and a first entry they are {-1} and {-1, 0}. A nested <ul> makes them {-1, 0} and {-1, 0,
// -1}, so the next object becomes the first child of entry 0.
class Builder {
public:
    QList<SitemapEntry> Take() { return std::move(m_roots); }

    // Inside this class the method's name hides the struct's, hence the qualified parameter type.
    void Tag(const help::Tag& tag)
    {
        if (tag.name == u"object") {
            // An object of another type switches the flag off, so its parameters do not reach the
            // entry read before.
            m_inObject
                = tag.attributes.value(QStringLiteral("type")).compare(u"text/sitemap", Qt::CaseInsensitive)
                == 0;
            if (m_inObject) {
                QList<SitemapEntry>& list = CurrentList();
                list.append(SitemapEntry {});
                m_last.back() = list.size() - 1;
                // The full path is stored now because a <ul> inside the object changes m_levels;
                // parameters after it still belong to this entry.
                m_entryPath = ListPath();
                m_entryPath.append(list.size() - 1);
            }
        } else if (tag.name == u"/object") {
            m_inObject = false;
        } else if (tag.name == u"param" && m_inObject) {
            Param(
                tag.attributes.value(QStringLiteral("name")), tag.attributes.value(QStringLiteral("value")));
        } else if (tag.name == u"ul") {
            // A list nests under the entry read last at this level; a list before any entry
            // (the outermost one) stays at the same level.
            m_levels.append(m_last.back());
            m_last.append(-1);
        } else if (tag.name == u"/ul" && !m_levels.isEmpty()) {
            m_levels.removeLast();
            m_last.removeLast();
        }
    }

private:
    // Levels marked -1 add no step: {-1, 0} gives the path {0}.
    QList<qsizetype> ListPath() const
    {
        QList<qsizetype> path;
        for (qsizetype index : m_levels) {
            if (index >= 0)
                path.append(index);
        }
        return path;
    }

    QList<SitemapEntry>& CurrentList()
    {
        QList<SitemapEntry>* list = &m_roots;
        for (qsizetype index : ListPath())
            list = &(*list)[index].children;
        return *list;
    }

    // Walks down from the roots on each call. The pointer holds only until an entry is appended,
    // and is null before the first entry.
    SitemapEntry* Current()
    {
        QList<SitemapEntry>* list = &m_roots;
        SitemapEntry* entry = nullptr;
        for (qsizetype index : m_entryPath) {
            entry = &(*list)[index];
            list = &entry->children;
        }
        return entry;
    }

    // The order of the parameters decides their meaning. Name "Print", Name "Setup", Local
    // "a.htm", Name "Run", Local "b.htm" gives the entry "Print" with the topics Setup/a.htm and
    // Run/b.htm. With a single Name, the topic's title stays empty.
    void Param(const QString& name, const QString& value)
    {
        SitemapEntry* entry = Current();
        if (!entry)
            return;
        if (name.compare(u"Name", Qt::CaseInsensitive) == 0) {
            if (entry->name.isEmpty() && entry->topics.isEmpty())
                entry->name = value;
            else
                entry->topics.append({ value, {} }); // the title of the page named next
        } else if (name.compare(u"Local", Qt::CaseInsensitive) == 0) {
            if (!entry->topics.isEmpty() && entry->topics.back().local.isEmpty())
                entry->topics.back().local = value;
            else
                entry->topics.append({ {}, value });
        } else if (name.compare(u"URL", Qt::CaseInsensitive) == 0 && entry->topics.isEmpty()) {
            entry->topics.append({ {}, value });
        } else if (name.compare(u"See Also", Qt::CaseInsensitive) == 0) {
            entry->seeAlso = value;
        }
    }

    QList<SitemapEntry> m_roots;
    QList<qsizetype> m_levels; // per open list: the entry it nests under, -1 for none
    QList<qsizetype> m_last { -1 }; // per level: the entry read last there
    QList<qsizetype> m_entryPath; // the entry whose parameters are being read
    bool m_inObject = false;
};

// Drops the page-title placeholders that name no page, and the entries that show nothing:
// one that only merges another file's list has neither name nor page. What such an entry
// holds takes its place.
void Tidy(QList<SitemapEntry>& entries)
{
    for (qsizetype i = 0; i < entries.size();) {
        SitemapEntry& entry = entries[i];
        // Done before the test below, so a title without a page cannot keep an otherwise empty
        // entry.
        entry.topics.removeIf([](const SitemapTopic& topic) { return topic.local.isEmpty(); });
        Tidy(entry.children);
        if (entry.name.isEmpty() && entry.topics.isEmpty() && entry.seeAlso.isEmpty()) {
            // The children are moved out first, because remove() destroys the entry they belong
            // to.
            const QList<SitemapEntry> children = std::move(entry.children);
            entries.remove(i);
            for (qsizetype j = 0; j < children.size(); ++j)
                entries.insert(i + j, children[j]);
            // The children were tidied above and are stepped over. In A, x, D with B and C under
            // x, i goes from 1 to 3 and continues at D.
            i += children.size();
            continue;
        }
        ++i;
    }
}

} // namespace

QList<SitemapEntry> ParseSitemap(QStringView html)
{
    Builder builder;
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype open = html.indexOf(u'<', at);
        if (open < 0)
            break;
        if (html.mid(open, 4) == u"<!--") {
            const qsizetype close = html.indexOf(u"-->", open + 4);
            at = close < 0 ? html.size() : close + 3;
            continue;
        }
        // ReadTag moves at by at least one character, so the loop ends on malformed input as well.
        at = open;
        builder.Tag(ReadTag(html, at));
    }
    QList<SitemapEntry> entries = builder.Take();
    Tidy(entries);
    return entries;
}

} // namespace vx::help
