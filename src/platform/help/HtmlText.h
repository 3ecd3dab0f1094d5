// The few things the help layer needs to know about a page's HTML without a web engine:
// its text encoding, its entities, its title and its plain text for searching.
#pragma once

#include <QByteArray>
#include <QString>

namespace vx::help {

// A byte-order mark or a declared UTF-8 charset gives UTF-8; everything else is taken as
// code page 1252, which help compilers write and which covers ISO 8859-1.
QString DecodeHtml(const QByteArray& bytes);

// "&amp;", "&eacute;", "&#233;" and "&#xE9;" become their characters; an unknown entity
// stays as written.
QString DecodeEntities(QStringView text);

// The text of the <title> element, blanks collapsed; empty when there is none.
QString HtmlTitle(QStringView html);

// The text a reader sees: tags, comments, scripts and style sheets removed, entities
// decoded, runs of blanks collapsed to one.
QString HtmlPlainText(QStringView html);

} // namespace vx::help
