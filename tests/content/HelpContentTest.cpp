// The shipped help files against the topics the programs ask for: every topic has its page, its
// place in the contents and the index, and a home in the compiled file; every link between the
// pages leads somewhere. The sources are read from the source tree, the compiled files from the
// build's bin folder.
#include "ChmDirectory.h"
#include "content/HelpTopics.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace {

// Gives an empty string when the variable is unset, and the tests take that as the sign to skip.
// The value gets no separator of its own here: callers append a path that starts with a slash.
QString SourceDir()
{
    return qEnvironmentVariable("VORLEX_SOURCE_DIR");
}

// Empty when unset, like SourceDir. Callers look below this folder for NAME.chm and for the built
// copies of the web pages.
QString BuildBin()
{
    return qEnvironmentVariable("VORLEX_BUILD_BIN");
}

// A file that can't be opened fails the running test without ending it, and the caller goes on
// with empty bytes. An empty result alone therefore doesn't tell an empty file from an unreadable
// one; the recorded failure does.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// A topic as the help layer looks it up: either separator, no leading one, any case.
QString TopicKey(QString name)
{
    // Separators are unified first so that the loop below strips leading backslashes too:
    // "\Pages\Intro.htm" becomes "/Pages/Intro.htm" and ends as "pages/intro.htm". Both sides of a
    // comparison must go through this function, or equal topics look different.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name.toLower();
}

// One help file's sources: the folder that holds NAME.hhp, .hhc, .hhk and the pages.
struct HelpSources {
    // Also the stem of the compiled file, which the tests look for as NAME.chm in the build
    // folder.
    QString name;
    QString folder;

    QString ProjectFile() const { return folder + QLatin1Char('/') + name + QStringLiteral(".hhp"); }
    QString ContentsFile() const { return folder + QLatin1Char('/') + name + QStringLiteral(".hhc"); }
    QString IndexFile() const { return folder + QLatin1Char('/') + name + QStringLiteral(".hhk"); }

    // Every file below the folder, relative to it, but the project's own three files.
    QStringList Files() const
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The iterator yields paths that begin with the folder; topics, [FILES] lines and
            // compiled names are compared without it.
            const QString relative = QDir(folder).relativeFilePath(it.next());
            // The dot belongs to the prefix, so for "Vorlex" a file "VorlexIntro.htm" stays in the
            // list while "Vorlex.hhp" drops out. The prefix is tested on the relative path, so
            // files in subfolders stay as well.
            if (!relative.startsWith(name + QLatin1Char('.')))
                files << relative;
        }
        // The directory iterator promises no order; sorting keeps the order of failure messages
        // the same from run to run.
        files.sort();
        return files;
    }

    // The pattern isn't anchored, so a name with ".htm" anywhere in it counts as a page,
    // "Database.htm.htm" included. The result keeps the sorted order of Files.
    QStringList Pages() const { return Files().filter(QRegularExpression(QStringLiteral("\\.htm"))); }
};

HelpSources Vorlex()
{
    return { QStringLiteral("Vorlex"), SourceDir() + QStringLiteral("/content/help") };
}

HelpSources Tutor()
{
    return { QStringLiteral("Tutor"), SourceDir() + QStringLiteral("/content/tutor") };
}

// The pages a sitemap file (.hhc or .hhk) points at, as "Local" parameters.
QStringList SitemapTargets(const QString& path)
{
    // Expects the name attribute before the value and both in double quotes. The raw string needs
    // its own delimiter because the pattern itself contains a parenthesis followed by a quote,
    // which would end a plain raw string.
    static const QRegularExpression local(QStringLiteral(R"re(<param\s+name="Local"\s+value="([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList targets;
    const QString text = QString::fromLatin1(ReadAll(path));
    for (const auto& match : local.globalMatch(text))
        targets << match.captured(1);
    return targets;
}

// The [FILES] section of a project file.
QStringList ProjectFiles(const QString& path)
{
    QStringList files;
    bool inFiles = false;
    // With the lines "[OPTIONS]", "Title=x", "[FILES]", "a.htm", "[MAP]", "b", only "a.htm" is
    // returned: each line that opens with a bracket decides anew whether the lines after it count.
    for (QString line : QString::fromLatin1(ReadAll(path)).split(QLatin1Char('\n'))) {
        // Splitting at LF leaves the CR of a CR LF line end on the line; without trimming,
        // "[FILES]" wouldn't compare equal and file names would carry the CR.
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inFiles = line.compare(QStringLiteral("[FILES]"), Qt::CaseInsensitive) == 0;
        else if (inFiles && !line.isEmpty())
            files << line;
    }
    return files;
}

// Holds all names of the directory, the help system's internal ones such as "#SYSTEM" as well as
// pages. TopicKey takes off a leading slash, so "/Intro.htm" in the directory meets "Intro.htm"
// from the source folder.
QSet<QString> CompiledTopics(const QString& chmPath)
{
    QSet<QString> topics;
    const auto names = vx::test::ChmDirectory(ReadAll(chmPath));
    if (!names) {
        // The failure is recorded here and an empty set goes back, so each lookup the caller then
        // makes fails too; this message is the one that gives the cause.
        ADD_FAILURE() << chmPath.toStdString() << " is not a readable compiled help file";
        return topics;
    }
    for (const QString& name : *names)
        topics << TopicKey(name);
    return topics;
}

// Names that differ only in case or separator fall together into one key, so the set serves for
// membership tests and not for counting files.
QSet<QString> Keys(const QStringList& names)
{
    QSet<QString> keys;
    for (const QString& name : names)
        keys << TopicKey(name);
    return keys;
}

// The size is deduced from the argument, so topic tables of different lengths can share this one
// conversion.
template <std::size_t N> QStringList Names(const std::array<const char*, N>& table)
{
    QStringList names;
    for (const char* name : table)
        names << QString::fromLatin1(name);
    return names;
}

// The sources are held as a function, not as a value: the cases are built during static
// initialization, while the environment is read only when SetUp calls the function. The label
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct HelpCase {
    const char* label;
    HelpSources (*sources)();
    QStringList topics;
};

class HelpFileTest : public testing::TestWithParam<HelpCase> {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so no test of this fixture sees
        // m_sources unfilled.
        if (SourceDir().isEmpty() || BuildBin().isEmpty())
            GTEST_SKIP() << "run through ctest, which names the source and build folders";
        m_sources = GetParam().sources();
    }

    HelpSources m_sources;
};

TEST_P(HelpFileTest, EveryTopicHasItsPageItsContentsEntryAndItsIndexEntry)
{
    const QSet<QString> pages = Keys(m_sources.Pages());
    const QSet<QString> contents = Keys(SitemapTargets(m_sources.ContentsFile()));
    const QSet<QString> index = Keys(SitemapTargets(m_sources.IndexFile()));
    for (const QString& topic : GetParam().topics) {
        // The exact name must exist: a near miss ("Database.htm" for "Database.htm.htm") is a fault.
        EXPECT_TRUE(pages.contains(TopicKey(topic))) << "no page for " << topic.toStdString();
        EXPECT_TRUE(contents.contains(TopicKey(topic))) << "not in the contents: " << topic.toStdString();
        EXPECT_TRUE(index.contains(TopicKey(topic))) << "not in the index: " << topic.toStdString();
    }
}

TEST_P(HelpFileTest, EveryPageIsReachableFromTheContentsAndListedInTheProject)
{
    // The checks go both ways: pages and files on disk must be listed, and listed files must be on
    // disk. Pages need a place in the contents, while other files, such as images, need only their
    // line in [FILES].
    const QSet<QString> contents = Keys(SitemapTargets(m_sources.ContentsFile()));
    const QSet<QString> project = Keys(ProjectFiles(m_sources.ProjectFile()));
    for (const QString& page : m_sources.Pages())
        EXPECT_TRUE(contents.contains(TopicKey(page))) << page.toStdString() << " is not in the contents";
    for (const QString& file : m_sources.Files())
        EXPECT_TRUE(project.contains(TopicKey(file))) << file.toStdString() << " is missing from [FILES]";
    // Uses the line as written instead of its key, because it has to name a real path on disk.
    for (const QString& listed : ProjectFiles(m_sources.ProjectFile()))
        EXPECT_TRUE(QFileInfo::exists(m_sources.folder + QLatin1Char('/') + listed))
            << "[FILES] names " << listed.toStdString() << ", which does not exist";
}

TEST_P(HelpFileTest, TheCompiledFileHoldsEveryTopicAndEverySourceFile)
{
    const QString chm = BuildBin() + QLatin1Char('/') + m_sources.name + QStringLiteral(".chm");
    // Ends the test here when the file is absent; going on would add one failure for each topic
    // and source file.
    ASSERT_TRUE(QFileInfo::exists(chm)) << chm.toStdString() << " was not built";
    const QSet<QString> compiled = CompiledTopics(chm);
    for (const QString& topic : GetParam().topics)
        EXPECT_TRUE(compiled.contains(TopicKey(topic)))
            << topic.toStdString() << " is not in " << chm.toStdString();
    for (const QString& file : m_sources.Files())
        EXPECT_TRUE(compiled.contains(TopicKey(file)))
            << file.toStdString() << " is not in " << chm.toStdString();
    // The contents, the index and the full-text search of the help window.
    for (const QString& part :
        { m_sources.name + QStringLiteral(".hhc"), m_sources.name + QStringLiteral(".hhk"),
            QStringLiteral("$FIftiMain"), QStringLiteral("#SYSTEM") })
        EXPECT_TRUE(compiled.contains(TopicKey(part)))
            << part.toStdString() << " is not in " << chm.toStdString();
}

TEST_P(HelpFileTest, EverySitemapEntryPointsAtAPage)
{
    for (const QString& file : { m_sources.ContentsFile(), m_sources.IndexFile() }) {
        const QStringList targets = SitemapTargets(file);
        // An empty list would let the loop below pass without checking anything, for instance
        // after a change of format that the pattern no longer matches.
        EXPECT_FALSE(targets.isEmpty()) << file.toStdString() << " lists nothing";
        for (const QString& target : targets)
            EXPECT_TRUE(QFileInfo::exists(m_sources.folder + QLatin1Char('/') + target))
                << QFileInfo(file).fileName().toStdString() << " points at the missing "
                << target.toStdString();
    }
}

const HelpCase kHelpCases[] = {
    { "Vorlex", &Vorlex, Names(vx::content::VorlexTopics) },
    { "Tutor", &Tutor, Names(vx::content::TutorTopics) },
};

// The label ends the test's full name, as in
// ShippedHelp/HelpFileTest.EverySitemapEntryPointsAtAPage/Vorlex, which lets a filter pick one
// help file.
INSTANTIATE_TEST_SUITE_P(ShippedHelp, HelpFileTest, testing::ValuesIn(kHelpCases),
    [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.label); });

// The pages of one folder tree and what they link to.
struct PageLinks {
    // Full path, beginning with the folder handed to LinksBelow; the tests rely on that prefix to
    // shorten names and to tell whether a link stays inside.
    QString page;
    QStringList targets; // href and src values, as written
};

QList<PageLinks> LinksBelow(const QString& folder)
{
    static const QRegularExpression link(
        QStringLiteral(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re"), QRegularExpression::CaseInsensitiveOption);
    QList<PageLinks> all;
    QDirIterator it(folder, { QStringLiteral("*.htm") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        PageLinks page { it.next(), {} };
        for (const auto& match : link.globalMatch(QString::fromLatin1(ReadAll(page.page))))
            page.targets << match.captured(1);
        // Pages without links are added too, since the test for plain ASCII, title and heading
        // uses this list to find its pages.
        all << page;
    }
    return all;
}

QStringList ShippedPageFolders()
{
    return { SourceDir() + QStringLiteral("/content/help"), SourceDir() + QStringLiteral("/content/tutor"),
        SourceDir() + QStringLiteral("/content/web") };
}

TEST(ShippedPages, EveryLinkLeadsToAFileOfTheSameHelpFile)
{
    if (SourceDir().isEmpty())
        GTEST_SKIP() << "run through ctest";
    int links = 0;
    for (const QString& root : ShippedPageFolders()) {
        for (const PageLinks& page : LinksBelow(root)) {
            for (const QString& target : page.targets) {
                ++links;
                // Pages are shown offline and a link leaves its help file only by a fault.
                EXPECT_FALSE(target.contains(QLatin1Char(':')) || target.startsWith(QLatin1Char('/')))
                    << page.page.toStdString() << " links outside: " << target.toStdString();
                // "a.htm#top" splits into "a.htm" and "top"; "#top" gives an empty path, which
                // stands for the page itself; "a.htm" gives an empty fragment and skips the anchor
                // check.
                const QString path = target.section(QLatin1Char('#'), 0, 0);
                const QString fragment = target.section(QLatin1Char('#'), 1);
                // A link is resolved from the folder of its page, not from the root, as a browser
                // does it.
                const QString file = path.isEmpty() ? page.page : QFileInfo(page.page).dir().filePath(path);
                ASSERT_TRUE(QFileInfo::exists(file))
                    << page.page.toStdString() << " links to the missing " << target.toStdString();
                // Existing isn't enough: from a page directly in content/help, "../tutor/a.htm"
                // may exist but cleans to a path under content/tutor and fails. The slash after
                // the root keeps a sibling folder such as "help2" from passing as "help". The root
                // itself isn't cleaned, so the source folder must be given in clean form.
                EXPECT_TRUE(QDir::cleanPath(file).startsWith(root + QLatin1Char('/')))
                    << page.page.toStdString() << " links out of its help file: " << target.toStdString();
                if (!fragment.isEmpty()) {
                    const QString text = QString::fromLatin1(ReadAll(file));
                    EXPECT_TRUE(text.contains(QStringLiteral("name=\"%1\"").arg(fragment))
                        || text.contains(QStringLiteral("id=\"%1\"").arg(fragment)))
                        << page.page.toStdString() << " links to a missing anchor: " << target.toStdString();
                }
            }
        }
    }
    // Guards against a pass with nothing checked, as when no page is found or the link pattern
    // matches nothing.
    EXPECT_GT(links, 0);
}

TEST(ShippedPages, PagesArePlainAsciiHtmlWithATitleAndNoScript)
{
    if (SourceDir().isEmpty())
        GTEST_SKIP() << "run through ctest";
    static const QRegularExpression script(
        QStringLiteral(R"re(<script|<object|<iframe|<frame|\bon[a-z]+\s*=|javascript:)re"),
        QRegularExpression::CaseInsensitiveOption);
    // The first character after the tag must be neither blank nor the start of another tag, so an
    // empty or blank title fails. The tags must be lower case and without attributes, and the same
    // holds for the heading.
    static const QRegularExpression title(QStringLiteral(R"re(<title>[^<\s][^<]*</title>)re"));
    static const QRegularExpression heading(QStringLiteral(R"re(<h1>[^<\s][^<]*</h1>)re"));
    for (const QString& root : ShippedPageFolders()) {
        for (const PageLinks& page : LinksBelow(root)) {
            const QByteArray bytes = ReadAll(page.page);
            const QString name = page.page.mid(root.size() + 1);
            // Help viewers read these pages in differing code pages; ASCII reads the same in all.
            for (const char c : bytes)
                ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80)
                    << name.toStdString() << " is not plain ASCII";
            // Decoded only after the ASCII check, so each character here is exactly the byte in
            // the file.
            const QString text = QString::fromLatin1(bytes);
            EXPECT_FALSE(script.match(text).hasMatch()) << name.toStdString() << " holds script or an object";
            EXPECT_TRUE(title.match(text).hasMatch()) << name.toStdString() << " has no title";
            EXPECT_TRUE(heading.match(text).hasMatch()) << name.toStdString() << " has no heading";
        }
    }
}

TEST(ShippedPages, TheViewersLocalPagesLieInTheBuildAsInTheSources)
{
    if (SourceDir().isEmpty() || BuildBin().isEmpty())
        GTEST_SKIP() << "run through ctest";
    for (const char* page : vx::content::WebPages) {
        const QString name = QString::fromLatin1(page);
        // Only the file name is kept for the source: an entry "web/a.htm" is compared between
        // content/web/a.htm in the source tree and web/a.htm in the build folder.
        const QString source = SourceDir() + QStringLiteral("/content/web/") + QFileInfo(name).fileName();
        const QString built = BuildBin() + QLatin1Char('/') + name;
        ASSERT_TRUE(QFileInfo::exists(source)) << "no source for " << name.toStdString();
        ASSERT_TRUE(QFileInfo::exists(built)) << name.toStdString() << " is not in the build";
        // Compares raw bytes, so a build step that changes even the line ends fails here.
        EXPECT_EQ(ReadAll(built), ReadAll(source)) << name.toStdString();
    }
}

} // namespace
