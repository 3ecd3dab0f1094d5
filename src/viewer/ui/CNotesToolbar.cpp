/*
 * Formats the selected text of one rich text pane and shows the format found there. A click goes
 * through ToolClick and a box's new text through ComboChange; both end in a change to the pane's
 * text or paragraphs. In the other direction, the pane's cursor and selection signals run
 * SyncWithSelection, which reads FormatOfSelection and sets the tools and boxes. An empty value in
 * that result means that the selection is mixed. The flags bSyncingFormat and bFormatCombosReady
 * keep the two directions apart, so that showing a format never applies it.
 */
#include "viewer/ui/CNotesToolbar.h"

#include "pictures/Pictures.h"
#include "platform/richtext/ui/RichTextBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <utility>

namespace vx::viewer::ui {
namespace {

// The font box lists the system's fonts only once it is first used: asking
// for them all costs several milliseconds at start-up, when the box is not
// even shown. Filling it keeps its text and sends no change.
class LazyFontBox : public QComboBox {
public:
    LazyFontBox(QWidget* parent, std::function<void()> fill)
        : QComboBox(parent)
        , m_fill(std::move(fill))
    {
    }

    // Opening the list, taking the focus and turning the wheel all need the entries, so each fills
    // the box before the base class acts.
    void showPopup() override
    {
        Fill();
        QComboBox::showPopup();
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        Fill();
        QComboBox::focusInEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        Fill();
        QComboBox::wheelEvent(event);
    }

private:
    void Fill()
    {
        if (!m_fill)
            return;
        // Emptied before the call, so that the list is filled once only, even if filling leads
        // back here.
        const auto fill = std::exchange(m_fill, nullptr);
        const QSignalBlocker quiet(this);
        // Kept because the first entry added to an empty box becomes the current one and replaces
        // the text.
        const QString text = currentText();
        const int index = currentIndex();
        fill();
        // The index goes first: setting it rewrites the edit text, and -1 clears it, so the other
        // order would lose a typed name.
        setCurrentIndex(index);
        setEditText(text);
    }

    std::function<void()> m_fill;
};

// The indent step: 28 pixels, as the document counts them.
constexpr qreal kIndentStep = 28.0;
// Where a new bullet's text starts when its paragraph had no indent.
constexpr qreal kBulletIndent = 24.0;

// Folds one more value into the result: the first is taken, an equal one changes nothing, a
// different one empties it. Once empty it stays so: bold, plain, bold gives bold, then empty, then
// still empty.
template <class T> void Merge(std::optional<T>& into, bool& first, const T& value)
{
    if (first)
        into = value;
    else if (into && *into != value)
        into.reset();
}

Qt::Alignment HorizontalOf(Qt::Alignment alignment)
{
    // Drops the vertical flags and AlignAbsolute, which SetAlignment adds; with it left in, a
    // paragraph aligned by the tool would not compare equal to plain AlignLeft.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    return horizontal == Qt::AlignLeading ? Qt::AlignLeft
        : horizontal == Qt::AlignTrailing ? Qt::AlignRight
                                          : horizontal;
}

QString FontNameOf(const QTextCharFormat& format)
{
    // The first family listed is the one shown; a format that names none gives the family of its
    // resolved font.
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? format.font().family() : families.first();
}

// The blocks the selection touches, in order.
QList<QTextBlock> SelectedBlocks(const QTextCursor& cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument* document = cursor.document();
    QTextBlock block = document->findBlock(cursor.selectionStart());
    // Without a selection both ends are the cursor's position, so the list is its one paragraph. A
    // selection that ends at the very start of a paragraph includes that paragraph.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (; block.isValid(); block = block.next()) {
        blocks.append(block);
        if (block == last)
            break;
    }
    return blocks;
}

} // namespace

// Gives the format that the whole selection shares, each property judged by itself: text that is
// all bold in two fonts has a bold value and an empty fontName. Character properties come from
// fragments, paragraph properties from blocks.
SelectionFormat FormatOfSelection(const richtext::ui::RichTextBox& pane)
{
    SelectionFormat result;
    const QTextCursor cursor = pane.textCursor();
    // Qt has no "mixed" value: the selection's fragments are compared.
    QList<QTextCharFormat> formats;
    if (!cursor.hasSelection()) {
        // With nothing selected, the cursor's own character format is the only one to show.
        formats.append(cursor.charFormat());
    } else {
        for (const QTextBlock& block : SelectedBlocks(cursor)) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int from = fragment.position();
                const int to = from + fragment.length();
                // Takes fragments that share at least one character with the selection. For a
                // selection from 10 to 12, a fragment from 5 to 10 only touches it and is left
                // out, while one from 5 to 11 counts.
                if (to > cursor.selectionStart() && from < cursor.selectionEnd())
                    formats.append(fragment.charFormat());
            }
        }
        // Empty paragraphs have no fragments; the cursor's format stands in, or every character
        // value would stay empty and look mixed.
        if (formats.isEmpty())
            formats.append(cursor.charFormat());
    }
    bool first = true;
    for (const QTextCharFormat& format : formats) {
        // Merge reads the flag to tell the first format from the later ones. Weights from Bold up
        // count as bold, so DemiBold does not.
        bool f = first;
        Merge(result.bold, f, format.fontWeight() >= QFont::Bold);
        f = first;
        Merge(result.italic, f, format.fontItalic());
        f = first;
        Merge(result.underline, f, format.fontUnderline());
        f = first;
        Merge(result.fontName, f, FontNameOf(format));
        f = first;
        // Text without a size of its own reports 0 points, so the document's default size is used
        // for it.
        const qreal size = format.hasProperty(QTextFormat::FontPointSize)
            ? format.fontPointSize()
            : pane.document()->defaultFont().pointSizeF();
        Merge(result.fontSize, f, size);
        first = false;
    }
    first = true;
    // Paragraph values cover whole paragraphs, even where only part of one is selected.
    for (const QTextBlock& block : SelectedBlocks(cursor)) {
        bool f = first;
        Merge(result.alignment, f, HorizontalOf(block.blockFormat().alignment()));
        f = first;
        Merge(result.bullet, f, block.textList() != nullptr);
        f = first;
        Merge(result.leftIndent, f, block.blockFormat().leftMargin());
        first = false;
    }
    return result;
}

const std::array<CNotesToolbar::ColourEntry, 16>& CNotesToolbar::Colours()
{
    // The colour menu is built from this table and ToolClick looks its ids up here, so a new row
    // serves both; the 16 in both array types must grow with it. Red is in the lowest byte of a
    // value, blue in the third.
    static const std::array<ColourEntry, 16> colours { {
        { "ID_Black", "Black", 0x000000 },
        { "ID_DarkBlue", "Dark Blue", 0x800000 },
        { "ID_Green", "Green", 0x008000 },
        { "ID_Teal", "Teal", 0x808000 },
        { "ID_DarkRed", "Dark Red", 0x000080 },
        { "ID_Violet", "Violet", 0x800080 },
        { "ID_DarkYellow", "Dark Yellow", 0x008080 },
        { "ID_Gray25", "Gray-25%", 0xC0C0C0 },
        { "ID_Gray50", "Gray-50%", 0x808080 },
        { "ID_Blue", "Blue", 0xFF0000 },
        { "ID_BrightGreen", "Bright Green", 0x00FF00 },
        { "ID_Turquoise", "Turquoise", 0xFFFF00 },
        { "ID_Red", "Red", 0x0000FF },
        { "ID_Pink", "Pink", 0xFF00FF },
        { "ID_Yellow", "Yellow", 0x00FFFF },
        { "ID_White", "White", 0xFFFFFF },
    } };
    return colours;
}

QColor CNotesToolbar::FromSystemColour(quint32 value)
{
    // QColor takes red, green, blue: 0x800000 has only its third byte set and becomes (0, 0, 128),
    // Dark Blue.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
        static_cast<int>((value >> 16) & 0xFF));
}

// Builds the tools first and connects the pane last, since SyncWithSelection looks up every tool
// and box. The pane is held by reference and must outlive the bar's use.
CNotesToolbar::CNotesToolbar(richtext::ui::RichTextBox& pane, QWidget* parent)
    : QWidget(parent)
    , m_pane(pane)
{
    setObjectName(QStringLiteral("frameTbr"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    atbNotes = new QToolBar(this);
    atbNotes->setObjectName(QStringLiteral("atbNotes"));
    atbNotes->setIconSize(QSize(16, 16));
    layout->addWidget(atbNotes);

    AddTool("ID_Bold", QStringLiteral("&Bold"), QStringLiteral("Makes the selected text bold."), true);
    AddTool("ID_Italic", QStringLiteral("&Italic"), QStringLiteral("Makes the selected text italic."), true);
    AddTool(
        "ID_Underline", QStringLiteral("&Underline"), QStringLiteral("Underlines the selected text."), true);
    atbNotes->addSeparator();
    AddTool("ID_Left", QStringLiteral("&Align Left"), QStringLiteral("Aligns the selected text to the left."),
        true);
    AddTool("ID_Center", QStringLiteral("&Center"), QStringLiteral("Centers the selected text."), true);
    AddTool("ID_Right", QStringLiteral("Align &Right"),
        QStringLiteral("Aligns the selected text to the right."), true);
    atbNotes->addSeparator();

    // Runs on the box's first use, not here; AddFont then puts the names into it.
    m_font = new LazyFontBox(atbNotes, [this] {
        components::mEnumerateFonts::GetFonts(
            this, this, true, QString(), components::mEnumerateFonts::DefaultCharset);
    });
    m_font->setObjectName(QStringLiteral("ID_Font"));
    m_font->setEditable(true);
    m_font->setInsertPolicy(QComboBox::NoInsert);
    m_font->setToolTip(QStringLiteral("Changes the font of the selected text."));
    m_font->setMinimumContentsLength(14);
    QAction* fontTool = atbNotes->addWidget(m_font);
    fontTool->setText(QStringLiteral("&Font"));
    m_font->setAccessibleName(QStringLiteral("Font"));
    m_size = new QComboBox(atbNotes);
    m_size->setObjectName(QStringLiteral("ID_Size"));
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->setToolTip(QStringLiteral("Changes the size of the selected text."));
    // Wide enough for a size such as 8.25, which loaded notes often carry.
    m_size->setMinimumContentsLength(5);
    for (const int size : { 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72 })
        m_size->addItem(QString::number(size));
    QAction* sizeTool = atbNotes->addWidget(m_size);
    sizeTool->setText(QStringLiteral("Font &Size"));
    m_size->setAccessibleName(QStringLiteral("Font Size"));
    // Connected after the sizes are in, because adding the first one makes 8 the current text and
    // would raise this signal.
    connect(m_font, &QComboBox::currentTextChanged, this,
        [this](const QString& text) { ComboChange(QStringLiteral("ID_Font"), text); });
    connect(m_size, &QComboBox::currentTextChanged, this,
        [this](const QString& text) { ComboChange(QStringLiteral("ID_Size"), text); });

    QAction* colour = AddTool("ID_Color", QStringLiteral("Font Co&lor"),
        QStringLiteral("Changes the color of the selected text"), false);
    m_colours = new QMenu(QStringLiteral("Colors"), this);
    m_colours->setObjectName(QStringLiteral("ID_MenuColor"));
    for (const ColourEntry& entry : Colours()) {
        QAction* action = m_colours->addAction(QLatin1String(entry.caption));
        action->setObjectName(QLatin1String(entry.id));
        action->setStatusTip(QStringLiteral("Sets the color of the selected text."));
        // Framed, so that White shows on a white menu too.
        QPixmap swatch(12, 12);
        swatch.fill(FromSystemColour(entry.value));
        QPainter frame(&swatch);
        frame.setPen(QColor(128, 128, 128));
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so 11 by 11 just
        // covers the edge of the 12 by 12 swatch.
        frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
        // The painter has to let go of the pixmap before the icon takes it.
        frame.end();
        action->setIcon(QIcon(swatch));
        m_tools.insert(QLatin1String(entry.id), action);
        const QString id = QLatin1String(entry.id);
        connect(action, &QAction::triggered, this, [this, id] { ToolClick(id); });
    }
    colour->setMenu(m_colours);
    if (auto* button = qobject_cast<QToolButton*>(atbNotes->widgetForAction(colour))) {
        // Splits the button: its face triggers ID_Color, which applies the last colour again, and
        // its arrow opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        m_colourButton = button;
    }
    atbNotes->addSeparator();
    AddTool("ID_Bullet", QStringLiteral("Bullet"), QStringLiteral("Bullets"), true);
    AddTool("ID_Outdent", QStringLiteral("Outdent"), QStringLiteral("Decrease Indent"), false);
    AddTool("ID_Indent", QStringLiteral("Indent"), QStringLiteral("Increase Indent"), false);

    {
        // The boxes start on Arial 9 without applying it to anything.
        const bool ready = std::exchange(bFormatCombosReady, false);
        // In an editable box this sets the text without needing a matching entry, so it works
        // while the font list is still empty. It does raise currentTextChanged, which ComboChange
        // ignores while the flag is off.
        m_font->setCurrentText(QStringLiteral("Arial"));
        m_size->setCurrentText(QStringLiteral("9"));
        bFormatCombosReady = ready;
    }
    bFormatCombosReady = true;
    connect(&m_pane, &QTextEdit::cursorPositionChanged, this, &CNotesToolbar::SyncWithSelection);
    connect(&m_pane, &QTextEdit::selectionChanged, this, &CNotesToolbar::SyncWithSelection);
}

QSize CNotesToolbar::sizeHint() const
{
    return atbNotes->sizeHint();
}

bool CNotesToolbar::HasFont(const QString&)
{
    // Answers false for every name without looking at the box.
    return false;
}

void CNotesToolbar::AddFont(const QString& sFaceName, const QString&, const QString&, std::int32_t, bool)
{
    m_font->addItem(sFaceName);
}

// The id serves as object name, as key for the picture and for m_tools, and as the argument of
// ToolClick, so all of these must use the same spelling.
QAction* CNotesToolbar::AddTool(
    const char* id, const QString& caption, const QString& description, bool checkable)
{
    QAction* action = atbNotes->addAction(caption);
    action->setObjectName(QLatin1String(id));
    // Menu-style captions mark their shortcut letter: "Font Co&lor" gives the tip "Font Color".
    action->setToolTip(QString(caption).remove(u'&'));
    action->setStatusTip(description);
    action->setCheckable(checkable);
    const std::string_view picture = pictures::CommandPicture(id);
    if (!picture.empty())
        action->setIcon(QIcon(pictures::ResourcePath(picture)));
    m_tools.insert(QLatin1String(id), action);
    const QString name = QLatin1String(id);
    // triggered comes from the user's click and not from setChecked, so SyncWithSelection can
    // check a tool without running it.
    connect(action, &QAction::triggered, this, [this, name] { ToolClick(name); });
    return action;
}

// Runs a tool or a colour entry by its id, then shows the resulting format. An id that matches
// nothing changes no text.
void CNotesToolbar::ToolClick(const QString& id)
{
    if (bSyncingFormat)
        return;
    if (id == QStringLiteral("ID_Bold") || id == QStringLiteral("ID_Italic")
        || id == QStringLiteral("ID_Underline"))
        ToggleCharacter(id);
    else if (id == QStringLiteral("ID_Left"))
        SetAlignment(Qt::AlignLeft);
    else if (id == QStringLiteral("ID_Center"))
        SetAlignment(Qt::AlignHCenter);
    else if (id == QStringLiteral("ID_Right"))
        SetAlignment(Qt::AlignRight);
    else if (id == QStringLiteral("ID_Bullet"))
        ToggleBullet();
    else if (id == QStringLiteral("ID_Outdent"))
        ChangeIndent(-kIndentStep);
    else if (id == QStringLiteral("ID_Indent"))
        ChangeIndent(kIndentStep);
    else if (id == QStringLiteral("ID_Color"))
        SetColour(m_lastColour);
    else
        for (const ColourEntry& entry : Colours())
            if (id == QLatin1String(entry.id)) {
                // Remembered for the next click on ID_Color itself.
                m_lastColour = FromSystemColour(entry.value);
                SetColour(m_lastColour);
            }
    // Qt has already flipped a checkable tool by now. Clicking Align Left on left-aligned text
    // unchecks it although the text stays left, and this checks it again.
    SyncWithSelection();
}

void CNotesToolbar::ToggleCharacter(const QString& id)
{
    const SelectionFormat format = FormatOfSelection(m_pane);
    QTextCharFormat change;
    if (id == QStringLiteral("ID_Bold")) {
        // Mixed text has no state to reverse, so it is left alone.
        if (!format.bold)
            return;
        // Turning bold off gives Normal, whatever heavier weight the text had.
        change.setFontWeight(*format.bold ? QFont::Normal : QFont::Bold);
    } else if (id == QStringLiteral("ID_Italic")) {
        if (!format.italic)
            return;
        change.setFontItalic(!*format.italic);
    } else {
        if (!format.underline)
            return;
        change.setFontUnderline(!*format.underline);
    }
    // Only the property set in change is merged; fonts, colours and the rest stay. Without a
    // selection it applies to what is typed next.
    m_pane.mergeCurrentCharFormat(change);
}

void CNotesToolbar::SetAlignment(Qt::Alignment alignment)
{
    // AlignAbsolute keeps left and right as they are in right-to-left paragraphs, where Qt would
    // otherwise swap them.
    m_pane.setAlignment(alignment | Qt::AlignAbsolute);
}

// Removes the bullets only if every selected paragraph has one; a mixed selection gets them
// throughout.
void CNotesToolbar::ToggleBullet()
{
    const SelectionFormat format = FormatOfSelection(m_pane);
    QTextCursor cursor = m_pane.textCursor();
    // Groups the changes to all the paragraphs into one undo step.
    cursor.beginEditBlock();
    const QList<QTextBlock> blocks = SelectedBlocks(cursor);
    if (format.bullet && *format.bullet) {
        for (const QTextBlock& block : blocks) {
            if (QTextList* list = block.textList())
                list->remove(block);
            QTextCursor at(block);
            // Read after the removal: a format taken earlier would still name the list and put the
            // paragraph back into it. The removal adds the list's indent to the paragraph's, which
            // is why the indent is set to 0; the left margin is kept.
            QTextBlockFormat paragraph = block.blockFormat();
            paragraph.setIndent(0);
            paragraph.setTextIndent(0);
            at.setBlockFormat(paragraph);
        }
    } else {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(0); // the paragraph's own margins place it, as stored notes do
        QTextList* created = nullptr;
        for (const QTextBlock& block : blocks) {
            QTextCursor at(block);
            QTextBlockFormat paragraph = block.blockFormat();
            // Raises small margins only: 10 becomes 24, 28 stays. This comes before the list is
            // made, because setBlockFormat replaces the whole format and an older copy would take
            // the paragraph out of its new list.
            if (paragraph.leftMargin() < kBulletIndent) {
                paragraph.setLeftMargin(kBulletIndent);
                at.setBlockFormat(paragraph);
            }
            // A paragraph that already has a bullet stays in its own list.
            if (block.textList())
                continue;
            // The first paragraph without a bullet starts the list and the others join it, so that
            // they form one list.
            if (!created)
                created = at.createList(list);
            else
                created->add(at.block());
        }
    }
    cursor.endEditBlock();
}

void CNotesToolbar::ChangeIndent(qreal by)
{
    const SelectionFormat format = FormatOfSelection(m_pane);
    // Does nothing for mixed margins, or for an outdent at the left edge, where it would change
    // nothing.
    if (!format.leftIndent || (by < 0 && *format.leftIndent <= 0))
        return;
    QTextCursor cursor = m_pane.textCursor();
    cursor.beginEditBlock();
    for (const QTextBlock& block : SelectedBlocks(cursor)) {
        QTextCursor at(block);
        QTextBlockFormat paragraph = block.blockFormat();
        // Stops at 0: outdenting from 40 gives 12, and once more gives 0, not -16.
        paragraph.setLeftMargin(std::max<qreal>(0, paragraph.leftMargin() + by));
        at.setBlockFormat(paragraph);
    }
    cursor.endEditBlock();
}

void CNotesToolbar::SetColour(const QColor& colour)
{
    QTextCharFormat change;
    change.setForeground(colour);
    m_pane.mergeCurrentCharFormat(change);
}

void CNotesToolbar::ComboChange(const QString& id, const QString& text)
{
    // Skips text that the bar set itself, and the empty text of a box that shows a mixed selection
    // or has just been cleared.
    if (bSyncingFormat || !bFormatCombosReady || text.isEmpty())
        return;
    QTextCharFormat change;
    if (id == QStringLiteral("ID_Font")) {
        change.setFontFamilies(QStringList { text });
    } else {
        bool number = false;
        // Fractions such as 8.25 pass; words, 0, negative sizes and anything above 1638 leave the
        // text as it is.
        const qreal size = text.toDouble(&number);
        if (!number || size <= 0 || size > 1638)
            return;
        change.setFontPointSize(size);
    }
    m_pane.mergeCurrentCharFormat(change);
    // Hands the keyboard back to the pane, so that typing goes on in the text.
    m_pane.setFocus();
}

void CNotesToolbar::SyncWithSelection()
{
    // Stays set while the tools and boxes change, so that ToolClick and ComboChange return at once
    // if a change reaches them.
    bSyncingFormat = true;
    // A hidden bar keeps its last state and does not compare the selection's formats.
    if (!isHidden()) {
        const SelectionFormat format = FormatOfSelection(m_pane);
        atbNotes->setUpdatesEnabled(false);
        // The lookup is not tested for null, so each id used here must have been added by the
        // constructor.
        const auto check = [&](const char* id, bool on) { m_tools.value(QLatin1String(id))->setChecked(on); };
        check("ID_Bold", format.bold.value_or(false));
        check("ID_Italic", format.italic.value_or(false));
        check("ID_Underline", format.underline.value_or(false));
        // Mixed paragraphs leave all three alignment tools unchecked, and so does justified text,
        // which has no tool.
        const Qt::Alignment alignment = format.alignment.value_or(Qt::Alignment());
        check("ID_Left", format.alignment && alignment == Qt::AlignLeft);
        check("ID_Center", format.alignment && alignment == Qt::AlignHCenter);
        check("ID_Right", format.alignment && alignment == Qt::AlignRight);
        check("ID_Bullet", format.bullet.value_or(false));
        // Mixed margins disable both tools, matching ChangeIndent, which would do nothing for
        // them.
        m_tools.value(QStringLiteral("ID_Outdent"))->setEnabled(format.leftIndent.has_value());
        m_tools.value(QStringLiteral("ID_Indent"))->setEnabled(format.leftIndent.has_value());
        // Setting the texts below raises currentTextChanged; if ComboChange acted on it, moving
        // the cursor would write the shown font and size back into the text.
        bFormatCombosReady = false;
        if (format.fontName) {
            m_font->setCurrentText(*format.fontName);
        } else {
            // A mixed font shows as an empty box with no entry chosen.
            m_font->setCurrentIndex(-1);
            m_font->setEditText(QString());
        }
        if (format.fontSize) {
            // Shows the size in its shortest form, 9 or 8.25, whether or not the list has it.
            m_size->setCurrentText(QString::number(*format.fontSize));
        } else {
            m_size->setCurrentIndex(-1);
            m_size->setEditText(QString());
        }
        bFormatCombosReady = true;
        atbNotes->setUpdatesEnabled(true);
    }
    bSyncingFormat = false;
}

} // namespace vx::viewer::ui
