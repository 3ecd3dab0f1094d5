// The intrinsic classes of forms as the preview builds them: the Qt widget of
// each class and a table of its properties by name, set from designer text.
// Used by the preview for every control block; the widgets belong to the
// container they are built into.
#pragma once

#include "viewer/designer/DesignerText.h"

#include <QFont>
#include <QRectF>
#include <QWidget>

namespace vx::viewer::designer {

struct IntrinsicClass;

// A control while its block is applied: the widget, its class row (none for a
// placeholder or a control of a library) and the place and size written for
// it, in twips of its container.
struct BuiltControl {
    QWidget* widget = nullptr;
    const IntrinsicClass* intrinsic = nullptr;
    QRectF twips;
    bool hasWidth = false;
    bool hasHeight = false;
};

// The widget of an intrinsic class ("CommandButton"), or nothing for a name
// that is not one. The block is read for what decides the widget itself
// (a multi-line text box, a combo box's style). Matched as written.
BuiltControl CreateIntrinsic(const QString& className, const DesignerObject& object, QWidget* parent);

// Any other widget, with no class row: its properties beyond the common ones
// are its Qt properties, found by name without case.
BuiltControl AdoptControl(QWidget* widget);

// Sets a property by name; false when the control has none of that name or
// the value does not fit it (it is then left as it was). Pictures and texts
// kept in the companion file are never read.
bool SetControlProperty(BuiltControl& control, const QString& name, const DesignerValue& value);

// A BeginProperty block: only Font is an object property of these controls,
// and only when the block names no class after it.
bool ApplyPropertyBlock(BuiltControl& control, const PropertyBlock& block);

// A font block's Name, Size, Weight, Italic, Underline and Strikethrough over
// a base font.
QFont FontFromBlock(const PropertyBlock& block, const QFont& base);

// Forms are drawn in MS Sans Serif and friends; map them to installed fonts
// while the font keeps its name.
void InstallFormFontSubstitutes();

// The size a control of this class has when its block gives none (the timer's
// icon), in twips; empty for the others.
QSizeF DefaultTwipsSize(const BuiltControl& control);

// A caption's text without its mnemonic markers ("&&" stays one "&").
QString WithoutMnemonic(const QString& caption);

} // namespace vx::viewer::designer
