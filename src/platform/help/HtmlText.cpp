/*
 * Turns the raw bytes of a help page into text and reduces its HTML to a title or to words for
 * searching. DecodeHtml picks an encoding and yields a string; the other functions scan such a
 * string directly, without building a document tree. HtmlTitle and HtmlPlainText both pass text
 * through DecodeEntities and then CollapseBlanks, so titles and search text share one normal form.
 * What is kept between calls is constant: the entity table and the regular expressions, built at
 * first use.
 */
#include "platform/help/HtmlText.h"

#include "platform/help/CodePage.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace vx::help {
namespace {

// Keys are case-sensitive, because "Eacute" and "eacute" are different letters.
const QHash<QString, char32_t>& EntityTable()
{
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> entities { { QStringLiteral("amp"), U'&' }, { QStringLiteral("lt"), U'<' },
            { QStringLiteral("gt"), U'>' }, { QStringLiteral("quot"), U'"' },
            { QStringLiteral("apos"), U'\'' }, { QStringLiteral("trade"), U'\u2122' },
            { QStringLiteral("hellip"), U'\u2026' }, { QStringLiteral("mdash"), U'\u2014' },
            { QStringLiteral("ndash"), U'\u2013' }, { QStringLiteral("lsquo"), U'\u2018' },
            { QStringLiteral("rsquo"), U'\u2019' }, { QStringLiteral("ldquo"), U'\u201C' },
            { QStringLiteral("rdquo"), U'\u201D' }, { QStringLiteral("bull"), U'\u2022' },
            { QStringLiteral("euro"), U'\u20AC' } };
        // The Latin-1 entities in code order, from U+00A0.
        static const char* const latin1
            = "nbsp iexcl cent pound curren yen brvbar sect uml copy ordf laquo not shy reg macr deg plusmn "
              "sup2 sup3 acute micro para middot cedil sup1 ordm raquo frac14 frac12 frac34 iquest Agrave "
              "Aacute Acirc Atilde Auml Aring AElig Ccedil Egrave Eacute Ecirc Euml Igrave Iacute Icirc Iuml "
              "ETH Ntilde Ograve Oacute Ocirc Otilde Ouml times Oslash Ugrave Uacute Ucirc Uuml Yacute THORN "
              "szlig agrave aacute acirc atilde auml aring aelig ccedil egrave eacute ecirc euml igrave "
              "iacute "
              "icirc iuml eth ntilde ograve oacute ocirc otilde ouml divide oslash ugrave uacute ucirc uuml "
              "yacute thorn yuml";
        // Each name takes the next code: nbsp gets A0, iexcl A1, and yuml, the 96th, FF. A name
        // added, dropped or moved in the string shifts the codes of the names after it.
        char32_t code = 0xA0;
        for (const QString& name : QString::fromLatin1(latin1).split(u' '))
            entities.insert(name, code++);
        return entities;
    }();
    return table;
}

// Zero, surrogates and values above 10FFFF are not characters and become U+FFFD, so "&#55357;"
// (D83D) cannot leave half a pair in the text. A code above FFFF adds two QChars.
void AppendCode(QString& out, char32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = U'\uFFFD';
    out += QString::fromUcs4(&code, 1);
}

// Elements whose content a reader never sees.
bool IsHiddenElement(QStringView name)
{
    return name.compare(u"script", Qt::CaseInsensitive) == 0
        || name.compare(u"style", Qt::CaseInsensitive) == 0;
}

// A blank is only remembered when met and written before the next visible character. Leading
// blanks are dropped because out is still empty, and trailing ones because nothing follows: " a \n
// b " gives "a b".
QString CollapseBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (QChar c : text) {
        if (c.isSpace() || c == QChar(0xA0)) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += u' ';
        blank = false;
        out += c;
    }
    return out;
}

} // namespace

QString DecodeHtml(const QByteArray& bytes, int codePage)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The length counts 16-bit units after the two mark bytes, so 10 bytes hold 4 units. Data of
    // odd length goes on to the charset search instead.
    if (bytes.startsWith("\xFF\xFE") && bytes.size() % 2 == 0)
        return QString::fromUtf16(
            reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The declaration stands in the head, in ASCII whatever the page's code page.
    static const QRegularExpression declared(QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the ASCII declaration can be matched before the
    // encoding is known. A declaration beyond the first 2048 bytes has no effect.
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(2048)));
    if (match.hasMatch()) {
        const QString charset = match.captured(1);
        // Code pages the help layer knows come first, then the names Qt knows. A charset that
        // neither knows falls through to the caller's code page.
        if (const int known = CodePageOfCharset(charset))
            return DecodeCodePage(bytes, known);
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return DecodeCodePage(bytes, codePage);
}

// Works in a single pass and does not read its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<".
QString DecodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const qsizetype end = text.indexOf(u';', i + 1);
        // At most 11 characters may stand between "&" and ";". A plain ampersand in running text
        // is thus not paired with a semicolon far behind it.
        if (end < 0 || end - i > 12) {
            out += text[i];
            continue;
        }
        const QStringView name = text.mid(i + 1, end - i - 1);
        bool ok = false;
        char32_t code = 0;
        // The hexadecimal form is tested first, since "#x" also begins with "#". An empty or
        // overflowing number leaves ok false.
        if (name.startsWith(u"#x") || name.startsWith(u"#X"))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith(u'#'))
            code = name.mid(1).toUInt(&ok, 10);
        else if (const auto found = EntityTable().constFind(name.toString());
                 found != EntityTable().constEnd())
            code = *found, ok = true;
        // Only the ampersand is copied, and scanning goes on right behind it. In "&x &lt;" the
        // first try reads the name "x &lt" and fails, yet the second ampersand is still decoded,
        // giving "&x <".
        if (!ok) {
            out += text[i];
            continue;
        }
        AppendCode(out, code);
        i = end;
    }
    return out;
}

QString HtmlTitle(QStringView html)
{
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto match = title.match(html);
    // Entities are decoded before blanks are collapsed, so that "&nbsp;" counts as a blank too.
    return match.hasMatch() ? CollapseBlanks(DecodeEntities(match.capturedView(1))) : QString();
}

QString HtmlPlainText(QStringView html)
{
    QString text;
    text.reserve(html.size());
    qsizetype i = 0;
    while (i < html.size()) {
        // Decoded text goes straight to the output, so a "<" that comes from "&lt;" is not taken
        // for the start of a tag.
        if (html[i] != u'<') {
            const qsizetype next = html.indexOf(u'<', i);
            const qsizetype end = next < 0 ? html.size() : next;
            text += DecodeEntities(html.mid(i, end - i));
            i = end;
            continue;
        }
        // Comments are tested before tags, as a comment may hold ">" itself. One that is not
        // closed hides the rest of the page.
        if (html.mid(i, 4) == u"<!--") {
            const qsizetype close = html.indexOf(u"-->", i + 4);
            i = close < 0 ? html.size() : close + 3;
            continue;
        }
        const qsizetype close = html.indexOf(u'>', i);
        if (close < 0)
            break;
        // For an end tag the name is empty, because "/" is neither letter nor digit; it therefore
        // does not start a hidden element.
        qsizetype nameEnd = i + 1;
        while (nameEnd < close && (html[nameEnd].isLetterOrNumber()))
            ++nameEnd;
        const QStringView name = html.mid(i + 1, nameEnd - i - 1);
        i = close + 1;
        // The blank keeps neighbouring cells and paragraphs apart: "<td>a</td><td>b</td>" becomes
        // "a b", not "ab". Surplus blanks go at the end.
        text += u' ';
        if (IsHiddenElement(name)) {
            // Skip to the matching end tag; a page that never closes it shows nothing more.
            const QString endTag = QStringLiteral("</") + name.toString();
            const qsizetype end = html.indexOf(endTag, i, Qt::CaseInsensitive);
            if (end < 0)
                break;
            const qsizetype endClose = html.indexOf(u'>', end);
            i = endClose < 0 ? html.size() : endClose + 1;
        }
    }
    return CollapseBlanks(text);
}

} // namespace vx::help
