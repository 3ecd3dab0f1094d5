/*
 * Turns a class name of designer text into a Qt widget and then sets that widget's colours, font
 * and other properties from parsed values. CreateIntrinsic finds the class row and AdoptControl
 * wraps a widget that has none; both give a BuiltControl, which SetControlProperty and
 * ApplyPropertyBlock go on to change. Left, Top, Width and Height are only noted in the control's
 * twips, so the caller has to place the widget once its properties are through. Both makers
 * prepare the widget's palette first, because later colour properties are written over it.
 */
#include "viewer/designer/ui/IntrinsicControls.h"

#include "services/ui/Looks.h"
#include "viewer/designer/ui/IntrinsicClasses.h"

#include <QMetaProperty>
#include <algorithm>

namespace vx::viewer::designer {
namespace {

bool IsNamed(QLatin1StringView entry, const QString& name)
{
    return name.compare(entry, Qt::CaseInsensitive) == 0;
}

// The Qt property of that name, any case, for controls that are not ours.
bool SetQtProperty(QWidget& widget, const QString& name, const DesignerValue& value)
{
    const QMetaObject* meta = widget.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable()
            || QString::fromLatin1(property.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A number goes in as it is, except for a bool property, where any whole number but 0,
        // such as -1, counts as true.
        QVariant data;
        if (value.IsNumber())
            data = property.metaType().id() == QMetaType::Bool ? QVariant(value.ToInt() != 0)
                                                               : QVariant(value.number);
        else
            data = value.text;
        if (!data.canConvert(property.metaType()))
            return false;
        data.convert(property.metaType());
        return property.write(&widget, data);
    }
    return false;
}

} // namespace

QString WithoutMnemonic(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // "E&xit" gives "Exit" and "A && B" gives "A & B". The second "&" of a pair is skipped
            // so that it is not read as a marker of its own; a single "&" at the very end is
            // dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                plain += u'&';
                ++i;
            }
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

void InstallFormFontSubstitutes()
{
    // Qt keeps one substitution table for the whole process, so one run is enough, although each
    // FontFromBlock call comes through here.
    static bool done = false;
    if (done)
        return;
    done = true;
    services::ui::InstallFontSubstitutes();
    const QStringList sans { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") };
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("MS Shell Dlg"), sans);
    QFont::insertSubstitutions(
        QStringLiteral("MS Serif"), { QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif") });
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
        { QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif") });
}

BuiltControl CreateIntrinsic(const QString& className, const DesignerObject& object, QWidget* parent)
{
    for (const IntrinsicClass& row : IntrinsicClasses()) {
        if (className == row.name) {
            BuiltControl control;
            control.widget = row.create(object, parent);
            // The control keeps the address of the row, so the table must not move or change while
            // a BuiltControl is in use.
            control.intrinsic = &row;
            control.widget->setBackgroundRole(row.backRole);
            control.widget->setForegroundRole(row.foreRole);
            // Has to come before the block below, which copies the button colour within the
            // widget's own palette.
            OwnPalette(*control.widget);
            // Opaque controls are button face until their text says otherwise.
            if (row.backRole == QPalette::Window) {
                // Done for each group separately, so that a disabled control takes the disabled
                // button colour and not the active one.
                QPalette colours = control.widget->palette();
                for (const QPalette::ColorGroup group :
                    { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
                    colours.setColor(group, QPalette::Window, colours.color(group, QPalette::Button));
                control.widget->setPalette(colours);
            }
            return control;
        }
    }
    // An unknown name gives a null widget, which callers must test for; ctlFormPreview then asks
    // for a PictureBox.
    return {};
}

BuiltControl AdoptControl(QWidget* widget)
{
    BuiltControl control;
    control.widget = widget;
    OwnPalette(*widget);
    return control;
}

bool SetControlProperty(BuiltControl& control, const QString& name, const DesignerValue& value)
{
    // Empty values and values kept in the companion file are turned away here, so no setter below
    // has to deal with them.
    if (!control.widget || name.isEmpty() || value.kind == DesignerValue::Kind::Empty
        || value.kind == DesignerValue::Kind::Companion)
        return false;
    QWidget& widget = *control.widget;
    if (value.IsNumber()) {
        if (IsNamed(QLatin1StringView("Left"), name)) {
            // moveLeft shifts the rectangle and keeps its width, where setLeft would keep the
            // right edge. The four place and size properties can therefore come in any order.
            control.twips.moveLeft(value.number);
            return true;
        }
        if (IsNamed(QLatin1StringView("Top"), name)) {
            control.twips.moveTop(value.number);
            return true;
        }
        if (IsNamed(QLatin1StringView("Width"), name)) {
            control.twips.setWidth(value.number);
            // Tells a written width from a missing one, so that a class's default size fills in
            // only what the block left out.
            control.hasWidth = true;
            return true;
        }
        if (IsNamed(QLatin1StringView("Height"), name)) {
            control.twips.setHeight(value.number);
            control.hasHeight = true;
            return true;
        }
    }
    if (control.intrinsic) {
        // The class's own table is asked before the common names below, so a row can give
        // BackColor or Enabled a meaning of its own.
        for (const PropertyEntry& entry : control.intrinsic->properties) {
            if (!IsNamed(entry.name, name))
                continue;
            entry.set(widget, value);
            return true;
        }
    }
    if (value.IsNumber() && IsNamed(QLatin1StringView("BackColor"), name)) {
        const QPalette::ColorRole role
            = control.intrinsic ? control.intrinsic->backRole : widget.backgroundRole();
        SetColour(widget, role, value);
        // A plain child widget paints its Window colour only with this switched on.
        if (role == QPalette::Window)
            widget.setAutoFillBackground(true);
        return true;
    }
    if (value.IsNumber() && IsNamed(QLatin1StringView("ForeColor"), name)) {
        SetColour(widget, control.intrinsic ? control.intrinsic->foreRole : widget.foregroundRole(), value);
        return true;
    }
    if (IsNamed(QLatin1StringView("Enabled"), name)) {
        widget.setEnabled(Flag(value));
        return true;
    }
    if (IsNamed(QLatin1StringView("ToolTipText"), name)) {
        widget.setToolTip(value.text);
        return true;
    }
    // Only widgets without a class row are searched by Qt property name. For an intrinsic class an
    // unlisted name is refused, so it cannot hit a Qt property that happens to share it.
    if (!control.intrinsic)
        return SetQtProperty(widget, name, value);
    return false;
}

QFont FontFromBlock(const PropertyBlock& block, const QFont& base)
{
    InstallFormFontSubstitutes();
    // Whatever the block leaves out stays as the base font has it.
    QFont font = base;
    if (const DesignerProperty* name = block.Find(QStringLiteral("Name")); name && name->value.IsString())
        font.setFamily(name->value.text);
    // Qt takes only point sizes above zero, so a size of 0 keeps the base's.
    if (const DesignerProperty* size = block.Find(QStringLiteral("Size")); size && size->value.number > 0)
        font.setPointSizeF(size->value.number);
    // Held to the range of Qt's named weights: 700 stays 700, while 0 becomes 100 and 1000 becomes
    // 900.
    if (const DesignerProperty* weight = block.Find(QStringLiteral("Weight"));
        weight && weight->value.IsNumber())
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight->value.ToInt(), 100, 900)));
    if (const DesignerProperty* italic = block.Find(QStringLiteral("Italic")))
        font.setItalic(Flag(italic->value));
    if (const DesignerProperty* underline = block.Find(QStringLiteral("Underline")))
        font.setUnderline(Flag(underline->value));
    if (const DesignerProperty* strike = block.Find(QStringLiteral("Strikethrough")))
        font.setStrikeOut(Flag(strike->value));
    return font;
}

bool ApplyPropertyBlock(BuiltControl& control, const PropertyBlock& block)
{
    // A block that names its class after the property ("Font {0BE35203-...}")
    // is not taken for the property, as it never was.
    if (!control.widget || !block.classId.isEmpty()
        || block.name.compare(QLatin1StringView("Font"), Qt::CaseInsensitive) != 0)
        return false;
    const QFont font = FontFromBlock(block, control.widget->font());
    if (!control.intrinsic) {
        // The lookup minds case, so this finds a "Font" property that the widget class declares
        // itself, not the "font" of every QWidget. If there is none or it refuses the value,
        // setFont below does the work.
        const int index = control.widget->metaObject()->indexOfProperty("Font");
        if (index >= 0 && control.widget->metaObject()->property(index).write(control.widget, font))
            return true;
    }
    control.widget->setFont(font);
    return true;
}

QSizeF DefaultTwipsSize(const BuiltControl& control)
{
    return control.intrinsic ? control.intrinsic->defaultSize : QSizeF();
}

} // namespace vx::viewer::designer
