// Help files and their contents are read from the program folder, where an
// update package may have put them. A compiled help file (an input that
// begins as one) is opened, its contents and index read and searched; any
// other input is read as the HTML of a contents file and of a page.
#include "FuzzSupport.h"

#include "platform/basic/Error.h"
#include "platform/help/FullTextIndex.h"
#include "platform/help/HelpFile.h"
#include "platform/help/HtmlText.h"
#include "platform/help/Sitemap.h"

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
            (void)help::HtmlPlainText(help::DecodeHtml(file.ReadTopic(first)));
        Walk(file.Contents(), 0);
        Walk(file.Index(), 0);
        (void)file.Search(u"the sub*");
        (void)file.UnsearchedPages();
    } catch (const Error&) {
    }
}

} // namespace

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString&)
{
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
    const QString html = help::DecodeHtml(bytes);
    fuzz::Walk(help::ParseSitemap(html), 0);
    (void)help::HtmlTitle(html);
    (void)help::HtmlPlainText(html);
    (void)help::DecodeEntities(html);
    (void)help::FullTextIndex::Words(html);
    return 0;
}
