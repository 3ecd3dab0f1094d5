// The rows of the intrinsic classes that IntrinsicControls builds: each
// class's widget maker, its properties' setters and its colour roles, and the
// readers of values that the rows and the common properties share.
// Inside the preview only.
#pragma once

#include "viewer/designer/DesignerText.h"

#include <QLatin1StringView>
#include <QPalette>
#include <QSizeF>
#include <vector>

class QWidget;

namespace vx::viewer::designer {

using Setter = void (*)(QWidget&, const DesignerValue&);

struct PropertyEntry {
    QLatin1StringView name;
    Setter set;
};

struct IntrinsicClass {
    QLatin1StringView name;
    QWidget* (*create)(const DesignerObject& object, QWidget* parent);
    std::vector<PropertyEntry> properties;
    QPalette::ColorRole backRole = QPalette::Window;
    QPalette::ColorRole foreRole = QPalette::WindowText;
    QSizeF defaultSize; // twips, for a class whose block gives no size
};

// The classes by name, as forms write them.
const std::vector<IntrinsicClass>& IntrinsicClasses();

// True, or any number but 0.
bool Flag(const DesignerValue& value);

// A colour number (or system colour) for one role in every colour group.
void SetColour(QWidget& widget, QPalette::ColorRole role, const DesignerValue& value);

// Colours do not pass from a container to its controls: every role is set on
// the widget itself.
void OwnPalette(QWidget& widget);

} // namespace vx::viewer::designer
