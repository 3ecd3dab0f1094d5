// Help files and their contents are read from the program folder, where an
// update package may have put them. A compiled help file (an input that
// begins as one) is opened, its contents and index read and searched; any
// other input is read as the HTML of a contents file and of a page.
#include "FuzzSupport.h"

#include "platform/basic/Error.h"
#include "platform/help/CodePage.h"
#include "platform/help/FullTextIndex.h"
#include "platform/help/HelpFile.h"
#include "platform/help/HtmlText.h"
#include "platform/help/Sitemap.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>

namespace vx::fuzz {
namespace {

void Walk(const QList<help::SitemapEntry>& entries, int depth)
{
    if (depth > 100000)
        Fail("the contents are deeper than their text");
    for (const help::SitemapEntry& entry : entries) {
        (void)entry.Local();
        Walk(entry.children, depth + 1);
    }
}

void ReadCompiled(const QByteArray& bytes)
{
    const QString path = WriteScratch(QStringLiteral("input.chm"), bytes);
    try {
        const help::HelpFile file(path);
        (void)file.Title();
        const QString first = file.DefaultTopic();
        if (!first.isEmpty() && file.FindTopic(first))
            (void)help::HtmlPlainText(file.DecodePage(file.ReadTopic(first)));
        Walk(file.Contents(), 0);
        Walk(file.Index(), 0);
        (void)file.Search(u"the sub*");
        (void)file.Search(u"\u691C\u7D22 \u8A00\u8449"); // Japanese, written without blanks
        (void)file.UnsearchedPages();
    } catch (const Error&) {
    }
}

} // namespace

bool NeedsGui()
{
    return false;
}

// A Japanese help file: its pages in Shift_JIS with no charset of their own, and a
// contents entry that only merges another file. Made only where the help compiler is.
void WriteSeeds(const QString& folder)
{
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (chmcmd.isEmpty())
        return;
    const QString project = Scratch() + QStringLiteral("japanese/");
    QDir().mkpath(project);
    QStringEncoder shiftJis("Shift_JIS");
    const auto write = [&](const QString& name, const QString& text) {
        QFile file(project + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(shiftJis.encode(text));
    };
    write(QStringLiteral("start.htm"),
        QStringLiteral("<html><head><title>\u306F\u3058\u3081\u306B</title></head><body>"
                       "\u691C\u7D22\u3067\u304D\u308B\u8A00\u8449</body></html>"));
    write(QStringLiteral("japanese.hhc"),
        QStringLiteral(
            "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"\u306F\u3058\u3081\u306B\">"
            "<param name=\"Local\" value=\"start.htm\"></object><li><object type=\"text/sitemap\">"
            "<param name=\"Merge\" value=\"more.chm::/more.hhc\"></object></ul>"));
    write(QStringLiteral("japanese.hhp"),
        QStringLiteral(
            "[OPTIONS]\r\nCompiled file=japanese.chm\r\nContents file=japanese.hhc\r\n"
            "Default topic=start.htm\r\nLanguage=0x411 Japanese\r\nTitle=\u65E5\u672C\u8A9E\r\n\r\n"
            "[FILES]\r\nstart.htm\r\n"));
    QProcess compiler;
    compiler.setWorkingDirectory(project);
    compiler.start(chmcmd, { QStringLiteral("--no-html-scan"), QStringLiteral("japanese.hhp") });
    compiler.waitForFinished(60000);
    for (const QString& name :
        { QStringLiteral("japanese.chm"), QStringLiteral("start.htm"), QStringLiteral("japanese.hhc") })
        QFile::copy(project + name, folder + name);
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QByteArray bytes = fuzz::Bytes(data, size);
    if (bytes.startsWith("ITSF")) {
        fuzz::ReadCompiled(bytes);
        return 0;
    }
    // Pages without a charset of their own are read in their help file's code page.
    constexpr int codePages[] = { 1252, 932, 936, 949, 950, 1251, help::kUtf8CodePage };
    const QString html = help::DecodeHtml(bytes, codePages[bytes.isEmpty() ? 0 : uchar(bytes[0]) % 7]);
    fuzz::Walk(help::ParseSitemap(html), 0);
    (void)help::HtmlTitle(html);
    (void)help::HtmlPlainText(html);
    (void)help::DecodeEntities(html);
    (void)help::FullTextIndex::Words(html);
    return 0;
}
