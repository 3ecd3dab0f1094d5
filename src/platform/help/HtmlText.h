// The few things the help layer needs to know about a page's HTML without a web engine:
// its text encoding, its entities, its title and its plain text for searching.
#pragma once

#include <QByteArray>
#include <QString>

namespace vx::help {

// A byte-order mark, else the charset the page declares, else codePage: the code page of
// the help file's language, or 1252 for a page from anywhere else, which help compilers
// write and which covers ISO 8859-1.
QString DecodeHtml(const QByteArray& bytes, int codePage = 1252);

// "&amp;", "&eacute;", "&#233;" and "&#xE9;" become their characters; an unknown entity
// stays as written.
QString DecodeEntities(QStringView text);

// The text of the <title> element, blanks collapsed; empty when there is none.
QString HtmlTitle(QStringView html);

// The text a reader sees: tags, comments, scripts and style sheets removed, entities
// decoded, runs of blanks collapsed to one.
QString HtmlPlainText(QStringView html);

} // namespace vx::help
