// Coloured code as the code store makes it: the header from the colour and
// font settings, a body of \cfN runs with \par line ends, and "}". The body
// comes from a small colourer of the tests' own, which knows a handful of
// keywords, comments and strings: enough to give every colour index a run.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vx::test {

// Colour values hold red in the low byte; index 0 to 4 of the header's table.
struct CodeColours {
    quint32 comment = 0x8000; // Col1
    quint32 keyword = 0x800000; // Col2
    quint32 normal = 0; // Col3
    quint32 string = 0x808080; // Col4
    quint32 error = 0xFF; // Col5
};

enum CodeColourIndex { Normal = 0, Keyword = 1, Comment = 2, String = 3, ErrorText = 4 };

inline QString ColourEntry(quint32 colour)
{
    return QStringLiteral("\\Red%1\\Green%2\\Blue%3;")
        .arg(colour & 0xFF)
        .arg((colour >> 8) & 0xFF)
        .arg((colour >> 16) & 0xFF);
}

inline QString CodeHeader(const CodeColours& colours = {},
    const QString& fontName = QStringLiteral("Courier New"), int fontSize = 9)
{
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\colortbl") + ColourEntry(colours.normal)
        + ColourEntry(colours.keyword) + ColourEntry(colours.comment) + ColourEntry(colours.string)
        + ColourEntry(colours.error) + QStringLiteral("}{\\fonttbl{\\f0\\f ") + fontName
        + QStringLiteral(";}}\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs") + QString::number(fontSize * 2);
}

inline void AppendEscapedCode(QString& body, QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
        body += u'\\';
        body += c;
    } else if (u == u'\t') {
        body += u"\\tab ";
    } else if (u >= 0x20 && u < 0x7F) {
        body += c;
    } else if (u < 0x100 && !(u >= 0x80 && u < 0xA0)) {
        body += QStringLiteral("\\'%1").arg(int(u), 2, 16, QChar(u'0'));
    } else if (u == 0x20AC) {
        body += u"\\'80";
    } else {
        body += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
    }
}

// The colour index of each character of code.
inline QList<int> ColoursOf(const QString& code)
{
    static const QStringList keywords = { QStringLiteral("Public"), QStringLiteral("Private"),
        QStringLiteral("Sub"), QStringLiteral("End"), QStringLiteral("Dim"), QStringLiteral("As"),
        QStringLiteral("String"), QStringLiteral("If"), QStringLiteral("Then") };
    QList<int> colours(code.size(), Normal);
    qsizetype i = 0;
    while (i < code.size()) {
        const QChar c = code[i];
        if (c == u'\'') {
            while (i < code.size() && code[i] != u'\r' && code[i] != u'\n')
                colours[i++] = Comment;
        } else if (c == u'"') {
            const qsizetype start = i++;
            while (i < code.size() && code[i] != u'"' && code[i] != u'\r' && code[i] != u'\n')
                ++i;
            const bool closed = i < code.size() && code[i] == u'"';
            if (closed)
                ++i;
            for (qsizetype k = start; k < i; ++k)
                colours[k] = closed ? String : ErrorText;
        } else if (c.isLetter()) {
            const qsizetype start = i;
            while (i < code.size() && (code[i].isLetterOrNumber() || code[i] == u'_'))
                ++i;
            if (keywords.contains(code.mid(start, i - start))) {
                for (qsizetype k = start; k < i; ++k)
                    colours[k] = Keyword;
            }
        } else {
            ++i;
        }
    }
    return colours;
}

// The colour body: \cfN runs, \par for CR LF, \'0d and \'0a for lone line ends.
inline QString CodeBody(const QString& code)
{
    const QList<int> colours = ColoursOf(code);
    QString body;
    int current = -1;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'\r' && i + 1 < code.size() && code[i + 1] == u'\n') {
            body += u"\\par\r\n";
            ++i;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            body += c == u'\r' ? u"\\'0d" : u"\\'0a";
            continue;
        }
        if (colours[i] != current) {
            current = colours[i];
            body += QStringLiteral("\\cf%1 ").arg(current);
        }
        AppendEscapedCode(body, c);
    }
    if (current < 0)
        body.prepend(u"\\cf0 "); // the header ends in \fs18: the body begins with a control word
    return body;
}

inline QString ColouredCodeDocument(const QString& code, const CodeColours& colours = {})
{
    return CodeHeader(colours) + CodeBody(code) + u'}';
}

} // namespace vx::test
