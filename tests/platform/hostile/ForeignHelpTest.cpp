// A help file compiled for another language: its pages, contents, index, title and search
// are read in that language's code page unless a page declares its own charset. The file
// is compiled here, from pages written in Shift_JIS, as a Japanese help author's would be.
#include "TestEnvironment.h"
#include "platform/help/CodePage.h"
#include "platform/help/HelpFile.h"

#include <QDir>
#include <QProcess>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace vx;
using namespace vx::help;
using namespace vx::test;

namespace {

// Text that the code page cannot hold fails the test here, so a page is never written with
// replacement characters that the later comparisons would blame on the reader. Shift_JIS and
// windows-1251 are not among Qt's built-in encodings such as UTF-8 and Latin-1, so they depend on
// what the Qt build supports.
QByteArray Encoded(const char* codec, const QString& text)
{
    // encode() gives a lazy result, and the conversion runs when that becomes a QByteArray. The
    // type of bytes must therefore stay written out, and hasError() has to be asked after it.
    QStringEncoder encoder(codec);
    const QByteArray bytes = encoder.encode(text);
    EXPECT_FALSE(encoder.hasError()) << codec;
    return bytes;
}

QByteArray ShiftJis(const QString& text)
{
    return Encoded("Shift_JIS", text);
}

// The charset is only written into the page as a declaration. The caller has to encode the result
// to match, and leaving it empty gives a page that can be read only by the file's own language.
QString Page(const QString& title, const QString& body, const QString& charset = {})
{
    const QString meta = charset.isEmpty()
        ? QString()
        : QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%1\">").arg(charset);
    // One arg() call with three values fills the places in a single pass, so a percent sign inside
    // a title or body is not taken for another place.
    return QStringLiteral("<html><head>%1<title>%2</title></head><body><p>%3</p></body></html>\r\n")
        .arg(meta, title, body);
}

// The list item is left open, so a list that follows it in the contents file becomes its children.
QString SitemapObject(const QString& name, const QString& local)
{
    return QStringLiteral("<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"%1\">"
                          "<param name=\"Local\" value=\"%2\"></object>\r\n")
        .arg(name, local);
}

// Compiles the Japanese help file and gives its path; "" when it could not be made.
QString JapaneseHelpFile()
{
    // File names are appended directly to folder, so it has to end in a separator.
    const QString folder = NewFolder(QStringLiteral("japanese"));
    // This page declares nothing and is in Shift_JIS, so it reads correctly only through the code
    // page of the file's language. The next two declare UTF-8 and windows-1251 and are written in
    // them.
    WriteFile(folder + QStringLiteral("start.htm"),
        ShiftJis(Page(
            QStringLiteral("はじめに"), QStringLiteral("日本語のヘルプです。検索できる言葉があります。"))));
    WriteFile(folder + QStringLiteral("declared.htm"),
        Page(QStringLiteral("宣言"), QStringLiteral("このページはUTF-8で書かれています。"),
            QStringLiteral("utf-8"))
            .toUtf8());
    WriteFile(folder + QStringLiteral("russian.htm"),
        Encoded("windows-1251",
            Page(QStringLiteral("Справка"), QStringLiteral("Привет, мир"), QStringLiteral("windows-1251"))));
    // An entry with neither a name nor a topic of its own. It is put once at the top level and
    // once inside the nested list, since both levels must drop it.
    const QString merge = QStringLiteral("<li><object type=\"text/sitemap\"><param name=\"Merge\" "
                                         "value=\"more.chm::/more.hhc\"></object>\r\n");
    // The tree is: start page, merge, then a heading without a topic whose children are the
    // declared page, merge and the Russian page.
    WriteFile(folder + QStringLiteral("japanese.hhc"),
        ShiftJis(QStringLiteral("<html><body><ul>\r\n")
            + SitemapObject(QStringLiteral("はじめに"), QStringLiteral("start.htm")) + merge
            + QStringLiteral(
                "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"その他\"></object>\r\n<ul>")
            + SitemapObject(QStringLiteral("宣言"), QStringLiteral("declared.htm")) + merge
            + SitemapObject(QStringLiteral("ロシア語"), QStringLiteral("russian.htm"))
            + QStringLiteral("</ul></ul></body></html>\r\n")));
    WriteFile(folder + QStringLiteral("japanese.hhk"),
        ShiftJis(QStringLiteral("<html><body><ul>\r\n")
            + SitemapObject(QStringLiteral("検索"), QStringLiteral("start.htm"))
            + QStringLiteral("</ul></body></html>\r\n")));
    // Title and the caption of the Main window differ on purpose, so the test can tell which one
    // each Title() gives. The pages are listed under [FILES] by name.
    WriteFile(folder + QStringLiteral("japanese.hhp"),
        ShiftJis(
            QStringLiteral("[OPTIONS]\r\nCompiled file=japanese.chm\r\nContents file=japanese.hhc\r\n"
                           "Index file=japanese.hhk\r\nDefault topic=start.htm\r\n"
                           "Language=0x411 Japanese\r\nTitle=日本語のヘルプ\r\n\r\n"
                           "[WINDOWS]\r\nMain=\"日本語の窓\",\"japanese.hhc\",\"japanese.hhk\",\"start.htm\","
                           "\"start.htm\",,,,,0x2520,,0x3006,,,,,,,,0\r\n\r\n"
                           "[FILES]\r\nstart.htm\r\ndeclared.htm\r\nrussian.htm\r\n")));
    // The project names its files without a folder, so the working directory must be set before
    // the compiler starts.
    QProcess chmcmd;
    chmcmd.setWorkingDirectory(folder);
    chmcmd.start(
        QStringLiteral(VX_CHMCMD), { QStringLiteral("--no-html-scan"), QStringLiteral("japanese.hhp") });
    // waitForFinished() is also false when the program did not start or took over a minute, and
    // the exit code means something only once it has finished.
    if (!chmcmd.waitForFinished(60000) || chmcmd.exitCode() != 0) {
        ADD_FAILURE() << "chmcmd failed: " << chmcmd.readAll().toStdString();
        return {};
    }
    return folder + QStringLiteral("japanese.chm");
}

// Flattens the tree depth first, each parent before its children, whose names get the parent's as
// a prefix. A child "b" of "a" gives "a", "a/b", and a deeper "c" gives "a/b/c".
QStringList Names(const QList<SitemapEntry>& entries)
{
    QStringList names;
    for (const SitemapEntry& entry : entries) {
        names << entry.name;
        for (const QString& child : Names(entry.children))
            names << entry.name + u'/' + child;
    }
    return names;
}

// Joins topic and title, so one comparison checks which pages were found, their order and that
// their titles were decoded.
QStringList Topics(const QList<SearchHit>& hits)
{
    QStringList topics;
    for (const SearchHit& hit : hits)
        topics << hit.topic + u'=' + hit.title;
    return topics;
}

} // namespace

TEST(ForeignHelp, IsReadInItsLanguagesCodePageUnlessAPageDeclaresOne)
{
    const QString path = JapaneseHelpFile();
    // Compiling reports its own failure but cannot end the test from a function that returns a
    // value, so the empty path stops it here.
    ASSERT_FALSE(path.isEmpty());
    const HelpFile help(path);
    EXPECT_EQ(help.File().Locale(), 0x411u);
    EXPECT_EQ(help.File().CodePage(), 932);
    EXPECT_EQ(help.File().Title(), QStringLiteral("日本語のヘルプ"));
    EXPECT_EQ(help.Title(), QStringLiteral("日本語の窓"));

    EXPECT_TRUE(
        help.DecodePage(help.ReadTopic(u"start.htm")).contains(QStringLiteral("日本語のヘルプです。")));
    EXPECT_TRUE(
        help.DecodePage(help.ReadTopic(u"declared.htm")).contains(QStringLiteral("UTF-8で書かれています")));
    EXPECT_TRUE(help.DecodePage(help.ReadTopic(u"russian.htm")).contains(QStringLiteral("Привет, мир")));

    // The entries that only merge another file are left out, with nothing in their place.
    EXPECT_EQ(Names(help.Contents()),
        (QStringList { QStringLiteral("はじめに"), QStringLiteral("その他"), QStringLiteral("その他/宣言"),
            QStringLiteral("その他/ロシア語") }));
    // The size is asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(help.Index().size(), 1);
    EXPECT_EQ(help.Index().front().name, QStringLiteral("検索"));
    EXPECT_EQ(help.Index().front().Local(), QStringLiteral("start.htm"));

    // Japanese is written without blanks: a word is found inside the run that holds it.
    EXPECT_EQ(Topics(help.Search(u"検索")), QStringList { QStringLiteral("start.htm=はじめに") });
    // The page holds these two words apart and in the opposite order, so the blank separates terms
    // and the query is not one phrase.
    EXPECT_EQ(Topics(help.Search(u"言葉 ヘルプ")), QStringList { QStringLiteral("start.htm=はじめに") });
    EXPECT_EQ(Topics(help.Search(u"書かれています")), QStringList { QStringLiteral("declared.htm=宣言") });
    // The page has the word with a capital, so matching ignores case outside ASCII too.
    EXPECT_EQ(Topics(help.Search(u"привет")), QStringList { QStringLiteral("russian.htm=Справка") });
    // The start page holds the first two characters together and the third elsewhere, so matching
    // single characters or only the beginning of the word would wrongly give a hit.
    EXPECT_TRUE(help.Search(u"検索語").isEmpty());
    EXPECT_EQ(help.UnsearchedPages(), 0);
}

// The low ten bits of a locale, its primary language, are not enough to choose by: 0x0804 and
// 0x0404 share 0x04 but need 936 and 950, and 0x041A and 0x0C1A share 0x1A but need 1250 and 1251.
TEST(ForeignHelp, TakesTheCodePageOfEachLanguage)
{
    const struct {
        std::uint32_t locale;
        int codePage;
    } cases[] = {
        { 0x0411, 932 }, // Japanese
        { 0x0804, 936 }, // Chinese, simplified
        { 0x0404, 950 }, // Chinese, traditional
        { 0x0412, 949 }, // Korean
        { 0x0405, 1250 }, // Czech
        { 0x041A, 1250 }, // Croatian
        { 0x0C1A, 1251 }, // Serbian in Cyrillic
        { 0x0419, 1251 }, // Russian
        { 0x0408, 1253 }, // Greek
        { 0x041F, 1254 }, // Turkish
        { 0x040D, 1255 }, // Hebrew
        { 0x0401, 1256 }, // Arabic
        { 0x0426, 1257 }, // Latvian
        { 0x041E, 874 }, // Thai
        { 0x0409, 1252 }, // English
        { 0x0407, 1252 }, // German
        { 0, 1252 }, // none named
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageOfLocale(c.locale), c.codePage) << std::hex << c.locale;
    // Pages from elsewhere keep code page 1252, and a declared charset wins over the file's.
    EXPECT_EQ(DecodeHtml("caf\xe9"), QStringLiteral("café"));
    // Two characters of two bytes each. The last byte, 0x7B, is "{" in ASCII, so reading byte by
    // byte would go wrong.
    EXPECT_EQ(DecodeHtml("\x93\xfa\x96\x7b", 932), QStringLiteral("日本"));
    // In code page 932 the byte 0xE9 begins a two-byte character, so getting "é" shows that the
    // declaration overrode the 932 passed in.
    EXPECT_EQ(DecodeHtml("<meta charset=\"windows-1252\">caf\xe9", 932),
        QStringLiteral("<meta charset=\"windows-1252\">café"));
}
