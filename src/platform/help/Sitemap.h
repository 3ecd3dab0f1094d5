// The contents (.hhc) and index (.hhk) files of a help file: HTML lists of <OBJECT
// type="text/sitemap"> elements whose <param> lines name an entry and its pages.
#pragma once

#include <QList>
#include <QString>

namespace vx::help {

struct SitemapTopic {
    QString title; // empty: the entry's name
    QString local; // a page inside the file, or an address
};

struct SitemapEntry {
    QString name;
    QList<SitemapTopic> topics; // an index keyword may lead to several pages
    QString seeAlso; // an index entry that refers to another keyword
    QList<SitemapEntry> children;

    // The first page, or empty for a heading without one.
    QString Local() const { return topics.isEmpty() ? QString() : topics.front().local; }
};

// Tolerant of what help compilers and hand-written files do: nested lists inside an
// object, stray end tags, unclosed lists, parameters repeated for several pages.
QList<SitemapEntry> ParseSitemap(QStringView html);

} // namespace vx::help
