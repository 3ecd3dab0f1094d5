#include "platform/help/FullTextIndex.h"

#include "platform/basic/Error.h"
#include "platform/basic/Text.h"
#include "platform/help/ChmFile.h"
#include "platform/help/HtmlText.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace vx::help {
namespace {

bool IsPage(QStringView name)
{
    return name.endsWith(u".htm", Qt::CaseInsensitive) || name.endsWith(u".html", Qt::CaseInsensitive);
}

bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

QList<int> Intersect(const QList<int>& a, const QList<int>& b)
{
    QList<int> both;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(both));
    return both;
}

} // namespace

QStringList FullTextIndex::Words(QStringView text)
{
    QStringList words;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && !IsWordCharacter(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && IsWordCharacter(text[i]))
            ++i;
        if (i > start)
            words.append(FoldCase(text.mid(start, i - start)));
    }
    return words;
}

void FullTextIndex::Build(const ChmFile& file)
{
    m_pages.clear();
    m_pagesByWord.clear();
    m_unreadable = 0;
    for (const QString& entry : file.Entries()) {
        if (!IsPage(entry))
            continue;
        QString html;
        try {
            html = DecodeHtml(file.Read(entry));
        } catch (const Error&) {
            ++m_unreadable;
            continue;
        }
        const int page = static_cast<int>(m_pages.size());
        QString title = HtmlTitle(html);
        m_pages.append({ entry.mid(1), title.isEmpty() ? entry.mid(1) : title });
        QSet<QString> seen;
        for (const QString& word : Words(HtmlPlainText(html))) {
            if (!seen.contains(word)) {
                seen.insert(word);
                m_pagesByWord[word].append(page);
            }
        }
    }
}

QList<SearchHit> FullTextIndex::Search(QStringView query) const
{
    const QStringList terms = Words(query);
    if (terms.isEmpty())
        return {};
    // Words() drops the "*", so find which terms carried one in the query.
    const QString folded = FoldCase(query);
    std::optional<QList<int>> pages;
    for (const QString& term : terms) {
        QList<int> found;
        if (folded.contains(term + u'*')) {
            QSet<int> any;
            for (auto it = m_pagesByWord.constBegin(); it != m_pagesByWord.constEnd(); ++it) {
                if (it.key().startsWith(term))
                    any.unite(QSet<int>(it.value().begin(), it.value().end()));
            }
            found = QList<int>(any.begin(), any.end());
            std::sort(found.begin(), found.end());
        } else {
            found = m_pagesByWord.value(term);
        }
        pages = pages ? Intersect(*pages, found) : found;
        if (pages->isEmpty())
            return {};
    }
    QList<SearchHit> hits;
    for (int page : *pages)
        hits.append(m_pages[page]);
    std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        const int order = CompareText(a.title, b.title);
        return order != 0 ? order < 0 : a.topic < b.topic;
    });
    return hits;
}

} // namespace vx::help
