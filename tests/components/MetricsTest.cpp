// Text metrics of real fonts on real widgets, large fonts by the application's font, the
// enumeration of the installed fonts into a sink, and flat list headers.
#include "ComponentsTest.h"

#include "components/CTextMetrics.h"
#include "components/mAPIs.h"
#include "components/mEnumerateFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

namespace vx::test {
namespace {

using namespace components;

// Runs one step and gives back the number of the Error it threw, less ObjectErrorBase, or 0 when
// nothing was thrown. A step that should fail but does not therefore shows up as 0 against 18361.
// Other exception types are not caught here and fail the test themselves.
long NumberOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& error) {
        EXPECT_EQ(error.Source(), QStringLiteral("Vorlex.CTextMetrics"));
        return error.Number() - ErrorNumber::ObjectErrorBase;
    }
    return 0;
}

using MetricsTest = ComponentsTest;

TEST_F(MetricsTest, AMetricBeforeASuccessfulReadIsAnError)
{
    CTextMetrics metrics;
    // The order matters: a fresh object, then a failed read, then a getter again. The second 18361
    // shows that the failed InitFromHWnd did not leave half-filled measures behind.
    EXPECT_EQ(NumberOf([&] { metrics.Height(); }), 18361);
    EXPECT_EQ(NumberOf([&] { metrics.InitFromHWnd(nullptr); }), 18363);
    EXPECT_EQ(NumberOf([&] { metrics.Ascent(); }), 18361) << "a failed read leaves it uninitialised";
    EXPECT_EQ(NumberOf([&] { metrics.InitFromHDC(nullptr); }), 18362);
    try {
        metrics.Weight();
    } catch (const Error& error) {
        EXPECT_EQ(error.Description(), QStringLiteral("Object not properly initialized"));
    }
}

TEST_F(MetricsTest, AWindowsFontGivesItsMeasuresInPixels)
{
    struct Case {
        QFont font;
        std::int32_t weight;
        bool italic;
        std::int32_t family;
    };
    QFont boldItalic = ClassicFont(QStringLiteral("Tahoma"), 12, true);
    boldItalic.setItalic(true);
    // The bold italic case is the one with weight 700; the two plain ones must read 400. The
    // fixed-pitch face differs from the other two in its family value.
    const Case cases[] = {
        { ClassicFont(QStringLiteral("Tahoma"), 8.25), 400, false, 0x20 },
        { boldItalic, 700, true, 0x20 },
        { ClassicFont(QStringLiteral("Courier New"), 10), 400, false, 0x30 },
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setFont(c.font);
        CTextMetrics metrics;
        metrics.InitFromHWnd(&window);
        // Built from the same font on the same widget as the metrics under test, so both sides
        // measure at that widget's resolution and the comparison holds on any screen.
        const QFontMetrics expected(c.font, &window);
        const std::string name = c.font.family().toStdString();
        EXPECT_EQ(metrics.Ascent(), expected.ascent()) << name;
        EXPECT_EQ(metrics.Descent(), expected.descent()) << name;
        // Height is ascent plus descent, with no line spacing added.
        EXPECT_EQ(metrics.Height(), expected.ascent() + expected.descent()) << name;
        EXPECT_EQ(metrics.AverageCharWidth(), expected.averageCharWidth()) << name;
        EXPECT_GE(metrics.MaxCharWidth(), metrics.AverageCharWidth()) << name;
        EXPECT_EQ(metrics.Weight(), c.weight) << name;
        EXPECT_EQ(metrics.Italic() != 0, c.italic) << name;
        EXPECT_EQ(metrics.PitchAndFamily(), c.family) << name;
        // The low four bits stay zero for the fixed-pitch face too, so code that looks there for a
        // pitch finds none.
        EXPECT_EQ(metrics.PitchAndFamily() & 0x0F, 0) << name;
        EXPECT_EQ(metrics.FirstChar(), 32) << name;
        EXPECT_EQ(metrics.LastChar(), 255) << name;
        EXPECT_EQ(metrics.CharSet(), 0) << name;
        EXPECT_EQ(metrics.DigitizedAspectY(), window.logicalDpiY()) << name;
    }

    // A device other than a window measures the application's font.
    QImage page(100, 100, QImage::Format_RGB32);
    CTextMetrics onPage;
    onPage.InitFromHDC(&page);
    EXPECT_EQ(onPage.Ascent(), QFontMetrics(QApplication::font(), &page).ascent());
}

TEST_F(MetricsTest, LargeFontsFollowsTheApplicationsFont)
{
    // The application's font is shared by the whole process, so it is kept here and put back
    // below; otherwise later tests would measure with the 14 point font. The checks in between are
    // EXPECTs, which let the run go on to the restoring line after a failure.
    const QFont original = QApplication::font();
    CTextMetrics metrics;
    QFont font = original;
    font.setPointSizeF(8);
    // LargeFonts reads the font at the time of the call: the same object answers false at 8 points
    // and true at 14, without an Init in between.
    QApplication::setFont(font);
    EXPECT_FALSE(metrics.LargeFonts());
    font.setPointSizeF(14);
    QApplication::setFont(font);
    EXPECT_TRUE(metrics.LargeFonts());
    QApplication::setFont(original);
    EXPECT_EQ(NumberOf([&] { metrics.Height(); }), 18361) << "independent of the reads";
}

// Collects what GetFonts reports, optionally turning some away and starting a second
// enumeration from inside.
class Sink : public IEnumFontSink {
public:
    // Asked before a font is handed over, under a name made of the face and its script, such as
    // "DejaVu Sans Western". Returning true means the sink has it already, and AddFont is then not
    // called for it.
    bool HasFont(const QString& sFaceName) override
    {
        asked << sFaceName;
        return refuse.contains(sFaceName);
    }
    // Each call appends one entry to the four lists, so equal indexes belong to the same font. The
    // printer flag is overwritten, and holds what the last call said.
    void AddFont(const QString& sFaceName, const QString& sStyle, const QString& sCharset,
        std::int32_t lCharset, bool bPrinterFont) override
    {
        faces << sFaceName;
        styles << sStyle;
        scripts << sCharset;
        charsets << lCharset;
        printer = bPrinterFont;
        // The inner sink has nest off, so this goes one level deep even if the inner enumeration
        // did deliver fonts. Its result and its number of faces are kept for the test to check
        // afterwards.
        if (nest) {
            Sink inner;
            nested << mEnumerateFonts::GetFonts(nullptr, &inner, true, {}, 0);
            nestedFaces += inner.faces.size();
        }
    }

    // Entries must match the full name HasFont is given, script included; a bare face name would
    // refuse nothing.
    QStringList refuse;
    QStringList asked;
    QStringList faces;
    QStringList styles;
    QStringList scripts;
    QList<std::int32_t> charsets;
    bool printer = false;
    bool nest = false;
    QList<std::int32_t> nested;
    qsizetype nestedFaces = 0;
};

TEST_F(MetricsTest, EveryInstalledTypefaceWithAWesternSetReachesTheSinkOnce)
{
    Sink sink;
    EXPECT_EQ(mEnumerateFonts::GetFonts(nullptr, &sink, true, {}, mEnumerateFonts::AnsiCharset, Report()), 1);
    // An ASSERT, because the loops and all_of checks below would pass on empty lists.
    ASSERT_FALSE(sink.faces.isEmpty());
    EXPECT_TRUE(sink.faces.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(sink.faces.contains(QStringLiteral("Liberation Mono")));
    // A set drops duplicates, so equal sizes mean that no face came twice.
    EXPECT_EQ(QSet<QString>(sink.faces.begin(), sink.faces.end()).size(), sink.faces.size()) << "once each";
    EXPECT_TRUE(sink.asked.contains(QStringLiteral("DejaVu Sans Western")));
    for (const QString& style : sink.styles)
        EXPECT_TRUE(style.isEmpty()) << "styles only with a face name";
    EXPECT_TRUE(
        std::all_of(sink.charsets.begin(), sink.charsets.end(), [](std::int32_t c) { return c == 0; }));
    EXPECT_TRUE(sink.printer);
    for (const QString& face : sink.faces)
        EXPECT_TRUE(QFontDatabase::writingSystems(face).contains(QFontDatabase::Latin)) << face.toStdString();

    // A sink that has a font already is not given it again.
    Sink picky;
    picky.refuse << QStringLiteral("DejaVu Sans Western");
    mEnumerateFonts::GetFonts(nullptr, &picky, true, {}, 0, Report());
    EXPECT_FALSE(picky.faces.contains(QStringLiteral("DejaVu Sans")));
    // Exactly one face fewer: refusing one name must not cost the sink other fonts.
    EXPECT_EQ(picky.faces.size(), sink.faces.size() - 1);
}

TEST_F(MetricsTest, AFaceNameGivesThatFaceOncePerStyle)
{
    Sink sink;
    EXPECT_EQ(
        mEnumerateFonts::GetFonts(nullptr, &sink, false, QStringLiteral("DejaVu Sans"), 0, Report()), 1);
    ASSERT_FALSE(sink.faces.isEmpty());
    // The count of this one face equals the length of the list, so no other typeface slipped in.
    EXPECT_EQ(sink.faces.count(QStringLiteral("DejaVu Sans")), sink.faces.size());
    // Compared as lists, so the styles must come in the font database's order and without repeats.
    EXPECT_EQ(QStringList(sink.styles), QFontDatabase::styles(QStringLiteral("DejaVu Sans")));
    EXPECT_FALSE(sink.printer);

    Sink none;
    // A face that is not installed gives the result 0 and no AddFont, where a successful
    // enumeration gives 1.
    EXPECT_EQ(
        mEnumerateFonts::GetFonts(nullptr, &none, true, QStringLiteral("No Such Typeface"), 0, Report()), 0);
    EXPECT_TRUE(none.faces.isEmpty());
}

TEST_F(MetricsTest, WithoutPrinterFontsOnlyOutlineFontsComeAndANestedEnumerationGetsNothing)
{
    Sink sink;
    sink.nest = true;
    mEnumerateFonts::GetFonts(nullptr, &sink, false, {}, 0, Report());
    ASSERT_FALSE(sink.faces.isEmpty());
    for (const QString& face : sink.faces)
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(face)) << face.toStdString();
    // Every AddFont call adds one entry to nested, so with faces not empty this list is not empty
    // either and the check has something to test.
    EXPECT_TRUE(std::all_of(sink.nested.begin(), sink.nested.end(), [](std::int32_t r) { return r == 0; }));
    EXPECT_EQ(sink.nestedFaces, 0);

    // The first enumeration was not disturbed, and the next one runs again.
    Sink plain;
    mEnumerateFonts::GetFonts(nullptr, &plain, false, {}, 0, Report());
    // Compares content and order, so a nested call that cut the first enumeration short, or left
    // it marked as running, would show here.
    EXPECT_EQ(plain.faces, sink.faces);
}

TEST_F(MetricsTest, ListHeadersLoseTheirButtonStyle)
{
    QTreeWidget list;
    list.setHeaderLabels({ QStringLiteral("Name"), QStringLiteral("Size") });
    // Clickable sections are what HeaderStyle reports as HeaderButtons, so they are switched on
    // first to give SetListViewStyle something to remove.
    list.header()->setSectionsClickable(true);
    EXPECT_EQ(mAPIs::HeaderStyle(&list), mAPIs::HeaderButtons);
    mAPIs::SetListViewStyle(&list, Report());
    EXPECT_FALSE(list.header()->sectionsClickable());
    EXPECT_EQ(mAPIs::HeaderStyle(&list), 0);

    QTreeWidget hidden;
    hidden.header()->setSectionsClickable(false);
    hidden.setHeaderHidden(true);
    // The style is read before and compared after, since what matters for a hidden header is that
    // the call changes nothing and does not bring it into view.
    const int before = mAPIs::HeaderStyle(&hidden);
    mAPIs::SetListViewStyle(&hidden, Report());
    EXPECT_EQ(mAPIs::HeaderStyle(&hidden), before);
    EXPECT_TRUE(hidden.isHeaderHidden());
}

} // namespace
} // namespace vx::test
