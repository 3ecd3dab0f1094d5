// The intrinsic classes' rows: how each one's widget is made from its block,
// and a setter for each property it takes.
#include "viewer/designer/ui/IntrinsicClasses.h"

#include "viewer/designer/ui/IntrinsicControls.h"
#include "viewer/designer/ui/PreviewColours.h"
#include "viewer/designer/ui/PreviewWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

namespace vx::viewer::designer {

// Takes a truth value in either way it can be written: the bare word True in any case, or a number
// other than zero. So -1 and True give true, while 0, an empty value and a quoted "True" give
// false, since ToInt is 0 for anything but a number.
bool Flag(const DesignerValue& value)
{
    if (value.kind == DesignerValue::Kind::Other)
        return value.text.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0;
    return value.ToInt() != 0;
}

// Works on a copy of the palette and changes one role, so colours set earlier for other roles
// stay. The number is turned into a colour against the palette as it was before the change.
void SetColour(QWidget& widget, QPalette::ColorRole role, const DesignerValue& value)
{
    QPalette colours = widget.palette();
    const QColor colour = ColourFromNumber(value.ToInt(), colours);
    // Qt draws from another colour group when the window is inactive or the widget disabled;
    // setting all three keeps the written colour in each state.
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        colours.setColor(group, role, colour);
    widget.setPalette(colours);
}

// A frame's ForeColor is its caption's alone: every role set keeps the widget
// off its parent's.
void OwnPalette(QWidget& widget)
{
    // Starts from the application's palette for this kind of widget, so colours set on the widget
    // before this call are lost; a SetColour has to come after it.
    QPalette colours = QApplication::palette(&widget);
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            // Setting a role to the colour it already has still marks it as set, and a set role no
            // longer follows the parent's palette. NoRole is left out because it names no colour,
            // though its number lies within the range.
            if (r != QPalette::NoRole)
                colours.setColor(g, r, colours.color(g, r));
        }
    }
    widget.setPalette(colours);
}

namespace {

// The file listing of a file list box stops here; a preview needs no more.
constexpr int kMaximumListedFiles = 200;

// A number gives its raw text, so a caption written as 12 without quotes still shows as "12".
QString Text(const DesignerValue& value)
{
    return value.text;
}

int Int(const DesignerValue& value)
{
    return value.ToInt();
}

// Reads a property straight from the block, for the create functions that must know it before any
// setter can run. The fallback stands both for a property that is not written and for one whose
// value is not a number.
int WrittenInt(const DesignerObject& object, const QString& name, int fallback)
{
    const DesignerProperty* property = object.Find(name);
    return property && property->value.IsNumber() ? property->value.ToInt() : fallback;
}

// Gives the horizontal half only; callers add the vertical flag themselves. 0 and any unknown
// number fall to the left.
Qt::Alignment HorizontalAlignment(int alignment)
{
    switch (alignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// The cast is unchecked. It holds only while a setter stands in the row of the create function
// that makes a W, so moving a setter to another row means checking this pairing.
template <class W> W& As(QWidget& widget)
{
    return static_cast<W&>(widget);
}

// The caption of a check box or option button on the right of its box.
void SetJustify(QWidget& widget, const DesignerValue& value)
{
    // RightToLeft mirrors the button: with 1 the box goes to the right edge and the caption to its
    // left. Any other number keeps the box on the left.
    widget.setLayoutDirection(Int(value) == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

void Opaque(QWidget& widget, bool opaque)
{
    widget.setAutoFillBackground(opaque);
}

// Like the other create functions, hands the new widget to its parent, which deletes it. What is
// set here holds until a property in the block replaces it.
QWidget* CreateLabel(const DesignerObject&, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Without this QLabel would guess the format, and a caption such as "<b>x</b>" would show as
    // bold text instead of as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A child widget lets its parent show through unless it fills its background, so the label
    // starts opaque and only BackStyle 0 makes it transparent.
    label->setAutoFillBackground(true);
    return label;
}

void SetLabelBorder(QWidget& widget, const DesignerValue& value)
{
    As<QLabel>(widget).setFrameStyle(Int(value) == 1 ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
}

// MultiLine decides the widget's class, which cannot change later, so it is read here and not in a
// setter. The text box setters must therefore cope with both a QPlainTextEdit and a QLineEdit.
QWidget* CreateTextBox(const DesignerObject& object, QWidget* parent)
{
    if (WrittenInt(object, QStringLiteral("MultiLine"), 0) != 0) {
        auto* memo = new QPlainTextEdit(parent);
        const int bars = WrittenInt(object, QStringLiteral("ScrollBars"), 0);
        // ScrollBars is read as two bits: 1 is the horizontal bar, 2 the vertical one. So 3 shows
        // both and 0 neither, however long the text is.
        memo->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        memo->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A horizontal bar means long lines run on and can be scrolled to; without one they wrap
        // at the widget's width.
        memo->setLineWrapMode(bars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        return memo;
    }
    return new QLineEdit(parent);
}

void SetTextBoxText(QWidget& widget, const DesignerValue& value)
{
    // Asks for the class instead of using As, because CreateTextBox returns one of two unrelated
    // classes.
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        line->setText(Text(value));
        // setText leaves the cursor at the end, which would scroll a long text so that its
        // beginning is out of sight.
        line->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget)) {
        memo->setPlainText(Text(value));
    }
}

void SetTextBoxBorder(QWidget& widget, const DesignerValue& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(&widget))
        line->setFrame(Int(value) != 0);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget))
        memo->setFrameStyle(Int(value) != 0 ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

QWidget* CreateFrame(const DesignerObject&, QWidget* parent)
{
    auto* frame = new PreviewFrame(parent);
    frame->setAutoFillBackground(true);
    return frame;
}

// Style is needed later by SetButtonBack, which sees only the widget and one value, so the answer
// travels on the widget as the dynamic property "vxGraphical". The name must be the same in both
// places.
QWidget* CreateButton(const DesignerObject& object, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    // Only a graphical button shows its BackColor.
    button->setProperty("vxGraphical", WrittenInt(object, QStringLiteral("Style"), 0) == 1);
    return button;
}

void SetButtonBack(QWidget& widget, const DesignerValue& value)
{
    if (widget.property("vxGraphical").toBool())
        SetColour(widget, QPalette::Button, value);
}

QWidget* CreateCheckBox(const DesignerObject&, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setAutoFillBackground(true);
    return box;
}

void SetCheckValue(QWidget& widget, const DesignerValue& value)
{
    auto& box = As<QCheckBox>(widget);
    const int state = Int(value);
    // The third state is allowed only when 2 is written, so a box with 0 or 1 switches between two
    // states. A number outside 0 to 2 leaves the box unchecked.
    box.setTristate(state == 2);
    box.setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

QWidget* CreateOption(const DesignerObject&, QWidget* parent)
{
    auto* option = new QRadioButton(parent);
    option->setAutoFillBackground(true);
    return option;
}

// A combo box of style 2 (drop-down list) shows its own name at design time,
// the others their Text.
QWidget* CreateCombo(const DesignerObject& object, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    if (WrittenInt(object, QStringLiteral("Style"), 0) == 2) {
        // The first item added to an empty combo box becomes the current one, so the name shows
        // without being selected.
        combo->addItem(object.name);
    } else {
        // Must come before setEditText, which has no effect on a combo box without a line edit.
        // The name shows until a Text property replaces it.
        combo->setEditable(true);
        combo->setEditText(object.name);
    }
    return combo;
}

void SetComboText(QWidget& widget, const DesignerValue& value)
{
    auto& combo = As<QComboBox>(widget);
    // A combo box of style 2 was never made editable and has no line edit: lineEdit() would be
    // null there, and its Text is ignored in favour of the name.
    if (combo.isEditable()) {
        combo.setEditText(Text(value));
        combo.lineEdit()->setCursorPosition(0);
    }
}

// A list box shows its own name at design time.
QWidget* CreateList(const DesignerObject& object, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->addItem(object.name);
    // Giving an item a check state is what makes Qt draw a check box beside it, so style 1 shows
    // as a list with check boxes. item(0) exists because the name was added just before.
    if (WrittenInt(object, QStringLiteral("Style"), 0) == 1)
        list->item(0)->setCheckState(Qt::Unchecked);
    return list;
}

QWidget* CreateHorizontalBar(const DesignerObject&, QWidget* parent)
{
    return new QScrollBar(Qt::Horizontal, parent);
}

QWidget* CreateVerticalBar(const DesignerObject&, QWidget* parent)
{
    return new QScrollBar(Qt::Vertical, parent);
}

void SetBarMinimum(QWidget& widget, const DesignerValue& value)
{
    auto& bar = As<QScrollBar>(widget);
    bar.setRange(std::min(Int(value), bar.maximum()), std::max(Int(value), bar.maximum()));
}

void SetBarMaximum(QWidget& widget, const DesignerValue& value)
{
    auto& bar = As<QScrollBar>(widget);
    bar.setRange(std::min(Int(value), bar.minimum()), std::max(Int(value), bar.minimum()));
}

QWidget* CreatePicture(const DesignerObject&, QWidget* parent)
{
    auto* picture = new QFrame(parent);
    picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picture->setAutoFillBackground(true);
    return picture;
}

void SetPictureBorder(QWidget& widget, const DesignerValue& value)
{
    // Only 0 takes the border away; any other number gives the same sunken panel that
    // CreatePicture starts with.
    As<QFrame>(widget).setFrameStyle(
        Int(value) == 0 ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
}

QWidget* CreateImage(const DesignerObject&, QWidget* parent)
{
    // A plain QFrame has no border and does not fill its background, so an image without
    // properties lets its parent show through.
    return new QFrame(parent);
}

void SetImageBorder(QWidget& widget, const DesignerValue& value)
{
    // The other way round from a picture box: only 1 draws a border, any other number removes it.
    As<QFrame>(widget).setFrameStyle(Int(value) == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
}

QWidget* CreateShape(const DesignerObject&, QWidget* parent)
{
    auto* shape = new PreviewShape(parent);
    // Fills the two colours from system colours, looked up in the shape's own palette, so they are
    // sensible when the block writes neither. BackColor and BorderColor overwrite them later.
    shape->backColour = ColourFromNumber(SystemColours::WindowBackground, shape->palette());
    shape->borderColour = ColourFromNumber(SystemColours::WindowText, shape->palette());
    return shape;
}

// For shapes and lines, which keep their colours in fields of their own; unlike SetColour it
// leaves the palette as it is and only looks system colours up in it.
QColor OwnColour(QWidget& widget, const DesignerValue& value)
{
    return ColourFromNumber(value.ToInt(), widget.palette());
}

QWidget* CreateLine(const DesignerObject&, QWidget* parent)
{
    auto* line = new PreviewLine(parent);
    line->borderColour = ColourFromNumber(SystemColours::WindowText, line->palette());
    return line;
}

QWidget* CreateTimer(const DesignerObject&, QWidget* parent)
{
    return new PreviewTimer(parent);
}

QWidget* CreateData(const DesignerObject&, QWidget* parent)
{
    return new PreviewData(parent);
}

QWidget* CreateDrives(const DesignerObject&, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // Lists the drives of the machine the preview runs on, so the entries differ from one machine
    // to the next. On Windows "C:/" becomes "C:\".
    for (const QFileInfo& drive : QDir::drives())
        combo->addItem(QDir::toNativeSeparators(drive.absoluteFilePath()));
    return combo;
}

// The folders from the root down to the current one, each one step further in.
QWidget* CreateFolders(const DesignerObject&, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    const QIcon open = list->style()->standardIcon(QStyle::SP_DirOpenIcon);
    // For "/home/ann/forms" the parts become "/", "home", "ann" and "forms". SkipEmptyParts drops
    // the empty piece before the first slash, and the root is then put back as an entry of its
    // own. Each entry is indented by its index, so "forms" gets three spaces.
    QStringList parts = QDir::currentPath().split(u'/', Qt::SkipEmptyParts);
    parts.prepend(QStringLiteral("/"));
    for (qsizetype i = 0; i < parts.size(); ++i)
        list->addItem(new QListWidgetItem(open, QString(i, u' ') + parts[i]));
    // The last part is the current folder. The root was added above, so the list is never empty
    // and the row is always valid.
    list->setCurrentRow(static_cast<int>(parts.size() - 1));
    return list;
}

// The current folder's files that match the Pattern ("*.txt;*.doc"); "*.*"
// matches a name without a dot too, as it always did.
QWidget* CreateFiles(const DesignerObject& object, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    QString pattern = QStringLiteral("*.*");
    // A Pattern that is missing or not a quoted string leaves "*.*", which lists every file.
    if (const DesignerProperty* written = object.Find(QStringLiteral("Pattern"));
        written && written->value.IsString())
        pattern = written->value.text;
    // "*.txt; *.*" becomes "*.txt" and "*": the blank after the semicolon has to go before the
    // comparison, or "*.*" would not be recognised. An empty Pattern gives no filters at all,
    // which entryList takes as matching everything.
    QStringList filters = pattern.split(u';', Qt::SkipEmptyParts);
    for (QString& filter : filters) {
        filter = filter.trimmed();
        if (filter == QLatin1StringView("*.*"))
            filter = QStringLiteral("*");
    }
    const QStringList files = QDir::current().entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The limit is applied after sorting, so a large folder shows its first 200 names in
    // alphabetical order, whatever their case.
    for (qsizetype i = 0; i < files.size() && i < kMaximumListedFiles; ++i)
        list->addItem(files[i]);
    return list;
}

} // namespace

const std::vector<IntrinsicClass>& IntrinsicClasses()
{
    // Built once, on the first call, and shared by all callers for the rest of the run, so
    // references into the table stay valid. Some rows list a property with a setter that does
    // nothing: either the create function has already read it, as with Style, MultiLine and
    // Pattern, or it changes nothing in the preview, as with Locked and Interval.
    static const std::vector<IntrinsicClass> classes = [] {
        using K = QLatin1StringView;
        std::vector<IntrinsicClass> table;
        table.push_back({ K("Label"), CreateLabel,
            {
                { K("Caption"),
                    [](QWidget& w, const DesignerValue& v) {
                        // A QLabel without a buddy shows "&" as it stands, so the caption goes
                        // through WithoutMnemonic first. The buttons below take theirs unchanged,
                        // because Qt itself reads "&" there as marking the shortcut letter.
                        As<QLabel>(w).setText(WithoutMnemonic(Text(v)));
                    } },
                { K("Alignment"),
                    [](QWidget& w, const DesignerValue& v) {
                        // setAlignment replaces both directions at once; without AlignTop here the
                        // text would lose the top position CreateLabel gave it.
                        As<QLabel>(w).setAlignment(HorizontalAlignment(Int(v)) | Qt::AlignTop);
                    } },
                { K("BackStyle"), [](QWidget& w, const DesignerValue& v) { Opaque(w, Int(v) != 0); } },
                { K("BorderStyle"), SetLabelBorder },
                { K("WordWrap"), [](QWidget&, const DesignerValue&) {} },
            } });
        table.push_back({ K("TextBox"), CreateTextBox,
            {
                { K("Text"), SetTextBoxText },
                { K("Alignment"),
                    [](QWidget& w, const DesignerValue& v) {
                        // Applies to the single-line box only; a multi-line one keeps its text on
                        // the left.
                        if (auto* line = qobject_cast<QLineEdit*>(&w))
                            line->setAlignment(HorizontalAlignment(Int(v)) | Qt::AlignVCenter);
                    } },
                { K("BorderStyle"), SetTextBoxBorder },
                { K("PasswordChar"),
                    [](QWidget& w, const DesignerValue& v) {
                        // Any character switches masking on, but the one written is not used: Qt
                        // draws its own. An empty string leaves the text readable, and a
                        // multi-line box ignores the property.
                        if (auto* line = qobject_cast<QLineEdit*>(&w); line && !Text(v).isEmpty())
                            line->setEchoMode(QLineEdit::Password);
                    } },
                { K("Locked"), [](QWidget&, const DesignerValue&) {} },
                { K("MultiLine"), [](QWidget&, const DesignerValue&) {} },
                { K("ScrollBars"), [](QWidget&, const DesignerValue&) {} },
            },
            QPalette::Base, QPalette::Text });
        table.push_back({ K("Frame"), CreateFrame,
            {
                { K("Caption"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewFrame>(w).caption = Text(v); } },
                { K("BorderStyle"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewFrame>(w).bordered = Int(v) != 0; } },
            } });
        table.push_back({ K("CommandButton"), CreateButton,
            {
                { K("Caption"),
                    [](QWidget& w, const DesignerValue& v) { As<QPushButton>(w).setText(Text(v)); } },
                { K("Default"),
                    [](QWidget& w, const DesignerValue& v) { As<QPushButton>(w).setDefault(Flag(v)); } },
                { K("BackColor"), SetButtonBack },
                { K("Style"), [](QWidget&, const DesignerValue&) {} },
            },
            QPalette::Button, QPalette::ButtonText });
        table.push_back({ K("CheckBox"), CreateCheckBox,
            {
                { K("Caption"),
                    [](QWidget& w, const DesignerValue& v) { As<QCheckBox>(w).setText(Text(v)); } },
                { K("Value"), SetCheckValue },
                { K("Alignment"), SetJustify },
            } });
        // Value goes through Flag here because an option button is either on or off, while a check
        // box needs the number for its third state. Radio buttons with the same parent exclude
        // each other, so checking one clears the others.
        table.push_back({ K("OptionButton"), CreateOption,
            {
                { K("Caption"),
                    [](QWidget& w, const DesignerValue& v) { As<QRadioButton>(w).setText(Text(v)); } },
                { K("Value"),
                    [](QWidget& w, const DesignerValue& v) { As<QRadioButton>(w).setChecked(Flag(v)); } },
                { K("Alignment"), SetJustify },
            } });
        table.push_back({ K("ComboBox"), CreateCombo,
            {
                { K("Text"), SetComboText },
                { K("Style"), [](QWidget&, const DesignerValue&) {} },
            },
            QPalette::Base, QPalette::Text });
        table.push_back({ K("ListBox"), CreateList,
            {
                { K("Style"), [](QWidget&, const DesignerValue&) {} },
            },
            QPalette::Base, QPalette::Text });
        // Both scroll bar rows get a copy of this list. QScrollBar cuts a Value to the range it
        // has at that moment, 0 to 99 on a new bar, so a Value of 500 is kept only if Max was
        // applied before it.
        const std::vector<PropertyEntry> bar {
            { K("Min"), SetBarMinimum },
            { K("Max"), SetBarMaximum },
            { K("Value"), [](QWidget& w, const DesignerValue& v) { As<QScrollBar>(w).setValue(Int(v)); } },
            { K("SmallChange"),
                [](QWidget& w, const DesignerValue& v) { As<QScrollBar>(w).setSingleStep(Int(v)); } },
            { K("LargeChange"),
                [](QWidget& w, const DesignerValue& v) { As<QScrollBar>(w).setPageStep(Int(v)); } },
        };
        table.push_back(
            { K("HScrollBar"), CreateHorizontalBar, bar, QPalette::Button, QPalette::ButtonText });
        table.push_back({ K("VScrollBar"), CreateVerticalBar, bar, QPalette::Button, QPalette::ButtonText });
        table.push_back({ K("PictureBox"), CreatePicture,
            {
                { K("BorderStyle"), SetPictureBorder },
                { K("Appearance"),
                    [](QWidget& w, const DesignerValue& v) {
                        auto& frame = As<QFrame>(w);
                        // Flat appearance swaps the sunken panel for a plain box, but must not
                        // bring back a border that BorderStyle 0 has removed.
                        if (Int(v) == 0 && frame.frameShape() != QFrame::NoFrame)
                            frame.setFrameStyle(QFrame::Box | QFrame::Plain);
                    } },
            } });
        table.push_back({ K("Image"), CreateImage,
            {
                { K("BorderStyle"), SetImageBorder },
            } });
        table.push_back({ K("Shape"), CreateShape,
            {
                { K("Shape"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewShape>(w).shape = Int(v); } },
                { K("BorderColor"),
                    [](QWidget& w, const DesignerValue& v) {
                        As<PreviewShape>(w).borderColour = OwnColour(w, v);
                    } },
                { K("BorderStyle"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewShape>(w).borderStyle = Int(v); } },
                { K("BorderWidth"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewShape>(w).borderWidth = Int(v); } },
                { K("BackStyle"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewShape>(w).opaque = Int(v) != 0; } },
                { K("BackColor"),
                    [](QWidget& w, const DesignerValue& v) {
                        As<PreviewShape>(w).backColour = OwnColour(w, v);
                    } },
                { K("FillStyle"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewShape>(w).fillStyle = Int(v); } },
                { K("FillColor"),
                    [](QWidget& w, const DesignerValue& v) {
                        As<PreviewShape>(w).fillColour = OwnColour(w, v);
                    } },
            } });
        // The end points take the number unrounded and unconverted, as the form writes it, so
        // fractions survive; Int would round them.
        table.push_back({ K("Line"), CreateLine,
            {
                { K("X1"), [](QWidget& w, const DesignerValue& v) { As<PreviewLine>(w).x1 = v.number; } },
                { K("Y1"), [](QWidget& w, const DesignerValue& v) { As<PreviewLine>(w).y1 = v.number; } },
                { K("X2"), [](QWidget& w, const DesignerValue& v) { As<PreviewLine>(w).x2 = v.number; } },
                { K("Y2"), [](QWidget& w, const DesignerValue& v) { As<PreviewLine>(w).y2 = v.number; } },
                { K("BorderColor"),
                    [](QWidget& w, const DesignerValue& v) {
                        As<PreviewLine>(w).borderColour = OwnColour(w, v);
                    } },
                { K("BorderStyle"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewLine>(w).borderStyle = Int(v); } },
                { K("BorderWidth"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewLine>(w).borderWidth = Int(v); } },
            } });
        table.push_back({ K("Timer"), CreateTimer,
            {
                { K("Interval"), [](QWidget&, const DesignerValue&) {} },
            },
            QPalette::Button, QPalette::ButtonText, QSizeF(420, 420) });
        table.push_back({ K("Data"), CreateData,
            {
                { K("Caption"),
                    [](QWidget& w, const DesignerValue& v) { As<PreviewData>(w).caption = Text(v); } },
            } });
        table.push_back({ K("DriveListBox"), CreateDrives, {}, QPalette::Base, QPalette::Text });
        table.push_back({ K("DirListBox"), CreateFolders, {}, QPalette::Base, QPalette::Text });
        table.push_back({ K("FileListBox"), CreateFiles,
            {
                { K("Pattern"), [](QWidget&, const DesignerValue&) {} },
            },
            QPalette::Base, QPalette::Text });
        return table;
    }();
    return classes;
}

} // namespace vx::viewer::designer
