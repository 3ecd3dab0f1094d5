/*
 * Measures the captions of a laid-out window and reports, as readable lines, those that don't fit
 * and those that share an access key. CutTexts walks the child widgets and hands each to the check
 * for its kind, which appends to one list of faults. The two key checks feed captions to a
 * KeyOwners, which groups them by key and leaves out the accepted groups. An empty list means
 * nothing was found, and ExpectWholeOnTheScreen turns anything else into test failures.
 */
#include "CutTexts.h"

#include "DesktopWindows.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

QString NameOf(const QWidget& widget)
{
    return widget.objectName().isEmpty() ? QString::fromLatin1(widget.metaObject()->className())
                                         : widget.objectName();
}

// Gives the caption as the user sees it. Doubled ampersands are parked as \x01 while the single
// ones are removed, so "Save && &Close" becomes "Save & Close"; line breaks end up as single
// spaces.
QString Shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.simplified();
}

QString Lack(const QWidget& widget, const QString& text, int needed, int has, const char* what)
{
    return QStringLiteral("%1 \"%2\": %3 %4 px, has %5")
        .arg(NameOf(widget), Shown(text).left(60), QString::fromLatin1(what))
        .arg(needed)
        .arg(has);
}

// Whether the widget lies inside something that scrolls, where running past
// the visible part is the point.
bool InScrolledContents(const QWidget& widget, const QWidget& window)
{
    // Starts at the parent, so a scroll area is itself still checked. Testing against the viewport
    // exempts just the scrolled contents, not other children of the area such as its scroll bars.
    for (const QWidget* up = widget.parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up);
            area && area->viewport()->isAncestorOf(&widget))
            return true;
    }
    return false;
}

void CheckLabel(const QLabel& label, QStringList& faults)
{
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText || !label.pixmap().isNull())
        return;
    const QRect room = label.contentsRect();
    if (label.wordWrap()) {
        // A wrapped label can trade width for height, so only the height at its present width
        // counts.
        const int needed = label.heightForWidth(label.width());
        if (needed > label.height())
            faults << Lack(label, label.text(), needed, label.height(), "needs a height of");
        return;
    }
    // The size hint includes the label's margins and is therefore compared with the full width,
    // while the text height below is compared with the contents rectangle, which excludes them.
    const QSize needed = label.sizeHint();
    if (needed.width() > label.width())
        faults << Lack(label, label.text(), needed.width(), label.width(), "needs a width of");
    // A height in pixels, not a count of lines; explicit line breaks in the text add to it.
    const int lines = label.fontMetrics().boundingRect(room, Qt::TextExpandTabs, label.text()).height();
    if (lines > room.height())
        faults << Lack(label, label.text(), lines, room.height(), "needs a height of");
}

void CheckPushButton(const QPushButton& button, QStringList& faults)
{
    if (button.text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    // The style tells how much room is left inside the button's border, which is less than the
    // widget's own size.
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    int needed = button.fontMetrics().horizontalAdvance(Shown(button.text()));
    // The icon takes its width plus 4 px from the same room: a text of 60 px beside a 16 px icon
    // needs 80.
    if (!button.icon().isNull())
        needed += button.iconSize().width() + 4;
    if (needed > contents.width())
        faults << Lack(button, button.text(), needed, contents.width(), "needs a width of");
    if (button.fontMetrics().height() > contents.height())
        faults << Lack(
            button, button.text(), button.fontMetrics().height(), contents.height(), "needs a height of");
}

void CheckIndicatorButton(const QAbstractButton& button, QStringList& faults)
{
    if (button.text().isEmpty())
        return;
    // The hint covers the indicator and its gap as well as the text, so it is held against the
    // whole width. For the height only the font counts, and a button a little lower than its hint
    // passes.
    const QSize needed = button.sizeHint();
    if (needed.width() > button.width())
        faults << Lack(button, button.text(), needed.width(), button.width(), "needs a width of");
    if (button.fontMetrics().height() > button.height())
        faults << Lack(
            button, button.text(), button.fontMetrics().height(), button.height(), "needs a height of");
}

void CheckGroupBox(const QGroupBox& group, QStringList& faults)
{
    if (group.title().isEmpty())
        return;
    const int needed = group.fontMetrics().horizontalAdvance(Shown(group.title())) + 16;
    if (needed > group.width())
        faults << Lack(group, group.title(), needed, group.width(), "needs a width of");
}

void CheckTabBar(const QTabBar& bar, QStringList& faults)
{
    for (int tab = 0; tab < bar.count(); ++tab) {
        const int needed = bar.fontMetrics().horizontalAdvance(Shown(bar.tabText(tab)));
        const int has = bar.tabRect(tab).width();
        // Hidden tabs take no part, as they show no text to cut.
        if (bar.isTabVisible(tab) && needed > has)
            faults << Lack(bar, bar.tabText(tab), needed, has, "tab needs a width of");
    }
}

// Finds the first single ampersand and returns the letter after it in lower case, so that "&Save"
// and "&save" count as one key. A doubled ampersand is skipped as a pair: "R&&D &Open" gives 'o'.
// A trailing ampersand or none at all gives a null QChar.
QChar AccessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Captions that the program has always given one key, each group in one
// window or menu: the keys stay as users learnt them, and the key moves the
// focus between them.
const QList<QStringList>& KeptClashes()
{
    static const QList<QStringList> kept = {
        { QStringLiteral("Vorlex Library Update"), QStringLiteral("Configure Vorlex") },
        { QStringLiteral("Compact Database"), QStringLiteral("Close") },
        { QStringLiteral("Display"), QStringLiteral("Delete") },
        { QStringLiteral("Cancel changes automatically"), QStringLiteral("Cancel") },
        { QStringLiteral("Select Databases"), QStringLiteral("Select Folder") },
        { QStringLiteral("Change"), QStringLiteral("Close") },
        { QStringLiteral("Name:"), QStringLiteral("Next >>") },
    };
    return kept;
}

// Both sides are sorted copies, so order doesn't matter, but the group must match as a whole:
// "Close" and "Change" pass, while a third caption on the same key, or a second "Close", makes it
// a clash again. The captions are compared without their ampersands, as Shown leaves them.
bool IsKept(QStringList owners)
{
    owners.sort();
    for (QStringList kept : KeptClashes()) {
        kept.sort();
        if (kept == owners)
            return true;
    }
    return false;
}

// Who holds each access key.
class KeyOwners {
public:
    void Take(const QString& text)
    {
        if (const QChar key = AccessKey(text); !key.isNull())
            m_owners[key] << Shown(text);
    }

    QStringList Clashes() const
    {
        QStringList clashes;
        // The map is sorted by key, so the report comes out in the same order on each run, with
        // lines such as "Alt+S: Save, Search".
        for (auto owner = m_owners.cbegin(); owner != m_owners.cend(); ++owner)
            if (owner.value().size() > 1 && !IsKept(owner.value()))
                clashes << QStringLiteral("Alt+%1: %2")
                               .arg(owner.key().toUpper(), owner.value().join(QStringLiteral(", ")));
        return clashes;
    }

private:
    QMap<QChar, QStringList> m_owners;
};

} // namespace

QStringList CutTexts(const QWidget& window)
{
    QStringList faults;
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // Visibility is judged relative to the window, so the check also works before the window
        // is shown, yet skips hidden pages. Child windows have a frame of their own and are not
        // laid out inside this one.
        if (!widget->isVisibleTo(&window) || widget->isWindow() || InScrolledContents(*widget, window))
            continue;
        // A widget's geometry is in its parent's coordinates, hence the comparison with the
        // parent's rect. Widgets without any area can't be cut and are let through.
        if (const QWidget* parent = widget->parentWidget(); parent
            && !parent->rect().contains(widget->geometry()) && widget->width() > 0 && widget->height() > 0)
            faults << QStringLiteral("%1 lies partly outside %2").arg(NameOf(*widget), NameOf(*parent));
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            CheckLabel(*label, faults);
        else if (const auto* push = qobject_cast<const QPushButton*>(widget))
            CheckPushButton(*push, faults);
        else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
            CheckIndicatorButton(*static_cast<const QAbstractButton*>(widget), faults);
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            CheckGroupBox(*group, faults);
        else if (const auto* bar = qobject_cast<const QTabBar*>(widget))
            CheckTabBar(*bar, faults);
    }
    return faults;
}

QStringList ClashingAccessKeys(const QWidget& window)
{
    KeyOwners owners;
    const auto take = [&](const QString& text) { owners.Take(text); };
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // Scrolled contents are not skipped here, unlike in CutTexts: a widget out of view can
        // still hold a key.
        if (!widget->isVisibleTo(&window) || widget->isWindow())
            continue;
        // A label counts only with a buddy, since its key does nothing but move the focus there.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            take(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            take(label->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            take(group->title());
        else if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->isTabVisible(tab))
                    take(bar->tabText(tab));
        }
    }
    return owners.Clashes();
}

QStringList ClashingMenuKeys(const QWidget& menu)
{
    KeyOwners owners;
    // Looks at one menu level; a submenu adds its own title here, but its entries need a separate
    // call.
    for (const QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator())
            owners.Take(action->text());
    return owners.Clashes();
}

void ExpectWholeOnTheScreen(const QWidget& window)
{
    EXPECT_TRUE(AvailableArea().contains(Outer(window)))
        << window.objectName().toStdString() << " at " << Describe(Outer(window)) << " on "
        << Describe(AvailableArea());
    // Comparing the joined text with an empty one makes a failure print each fault on its own
    // line, instead of only a count.
    EXPECT_EQ(CutTexts(window).join(u'\n').toStdString(), "");
    EXPECT_EQ(ClashingAccessKeys(window).join(u'\n').toStdString(), "");
}

} // namespace vx::test
