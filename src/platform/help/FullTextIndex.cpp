/*
 * Maps each case-folded word to the numbers of the pages that hold it, and answers a query by
 * intersecting those lists. Build and Search both split text with Words, so query terms and
 * indexed words are cut and folded alike. A page number is a position in m_pages, which is why
 * Build clears and refills both containers together. Before Build has run, a search finds nothing.
 */
#include "platform/help/FullTextIndex.h"

#include "platform/basic/Error.h"
#include "platform/basic/Text.h"
#include "platform/help/ChmFile.h"
#include "platform/help/HtmlText.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

namespace vx::help {
namespace {

bool IsPage(QStringView name)
{
    return name.endsWith(u".htm", Qt::CaseInsensitive) || name.endsWith(u".html", Qt::CaseInsensitive);
}

bool IsWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || c == U'_';
}

// The code point at i, and how many units it takes.
std::pair<char32_t, qsizetype> CodePointAt(QStringView text, qsizetype i)
{
    // The bounds test comes before the look at the next unit, so a high surrogate at the end of
    // the text is safe to meet. An unpaired surrogate counts as one unit, so callers' loops move
    // forward.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(text[i], text[i + 1]), 2 };
    return { text[i].unicode(), 1 };
}

// Scripts written without blanks between words: a run of them is a phrase, so a word of
// the query is found inside it.
bool IsUnspaced(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
        return true;
    default:
        return false;
    }
}

bool HasUnspaced(QStringView word)
{
    for (qsizetype i = 0; i < word.size();) {
        const auto [c, units] = CodePointAt(word, i);
        if (IsUnspaced(c))
            return true;
        i += units;
    }
    return false;
}

// Both lists must be ascending, as std::set_intersection requires. The result is ascending too, so
// it can go straight into the next round.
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
        while (i < text.size() && !IsWordCharacter(CodePointAt(text, i).first))
            i += CodePointAt(text, i).second;
        const qsizetype start = i;
        while (i < text.size() && IsWordCharacter(CodePointAt(text, i).first))
            i += CodePointAt(text, i).second;
        // Trailing separators leave start at the end of the text, and this test keeps an empty
        // word out. "Open_File(2)" gives two words, Open_File and 2, each folded.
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
            html = DecodeHtml(file.Read(entry), file.CodePage());
        } catch (const Error&) {
            // The page gets no number, so the numbers in the word lists still match positions in
            // m_pages.
            ++m_unreadable;
            continue;
        }
        const int page = static_cast<int>(m_pages.size());
        QString title = HtmlTitle(html);
        m_pages.append({ entry.mid(1), title.isEmpty() ? entry.mid(1) : title });
        // One entry per word and page, with page numbers rising from page to page, keeps each list
        // ascending and without repeats, as Intersect needs.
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
    // No value means no term has been handled yet, which differs from an empty list: the first
    // term's pages are taken whole, later ones only narrow them.
    std::optional<QList<int>> pages;
    for (const QString& term : terms) {
        QList<int> found;
        const bool inside = HasUnspaced(term);
        if (inside || folded.contains(term + u'*')) {
            QSet<int> any;
            for (auto it = m_pagesByWord.constBegin(); it != m_pagesByWord.constEnd(); ++it) {
                if (inside ? it.key().contains(term) : it.key().startsWith(term))
                    any.unite(QSet<int>(it.value().begin(), it.value().end()));
            }
            // The set merges pages reached through several words but has no order, hence the sort
            // before Intersect. For "pri*", "print" on pages 0 and 2 and "private" on 2 and 5 give
            // 0, 2, 5.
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
    // Pages with equal titles are ordered by topic, so their order does not depend on the sort.
    std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        const int order = CompareText(a.title, b.title);
        return order != 0 ? order < 0 : a.topic < b.topic;
    });
    return hits;
}

} // namespace vx::help
