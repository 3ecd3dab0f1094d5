// What the UI components share: where a failure that a component does not raise goes, the
// source and number of the errors it raises, the classic fonts under their own names and the
// system colours of the old drawing code, taken from the palette.
#pragma once

#include "platform/basic/Error.h"
#include "services/ErrorSink.h"
#include "services/ui/Looks.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <source_location>

class QWidget;

namespace vx::components {

// The error report as the components see it: the program hands its report in (the same four
// values as the report's ProcessError). A component given none writes a warning, so that a
// failure is never lost without a trace.
using ErrorReporter
    = std::function<void(const QString& description, const QString& location, long line, long number)>;

// Hands the failure of the step under way to report, with the caller's line.
void ReportCurrentException(const ErrorReporter& report, const QString& location, std::source_location where);

// Runs one step; a failure goes to report under location and the step counts as done.
// True when the step ran through.
template <class Step>
bool Guarded(const ErrorReporter& report, const QString& location, Step&& step,
    std::source_location where = std::source_location::current())
{
    try {
        step();
        return true;
    } catch (...) {
        ReportCurrentException(report, location, where);
        return false;
    }
}

// Runs one step and drops whatever it throws: the few places that must go on quietly.
template <class Step> void Quietly(Step&& step) noexcept
{
    try {
        step();
    } catch (...) {
    }
}

// The error numbers and sources of component classes are the services' own.
using services::ComponentSource;
using services::ObjectError;
using services::RaiseComponentError;
using services::SetComponentProgramName;

// Tahoma, Verdana, Arial and Courier New keep their names and are drawn with
// installed substitutes, as in every window of the program.
using services::ui::ClassicFont;
using services::ui::InstallFontSubstitutes;

// The system colours that the components draw with, from the palette of the widget.
enum class SystemColour {
    ButtonFace,
    ButtonShadow,
    DarkShadow3D,
    Highlight3D,
    WindowBackground,
    ActiveBorder,
};
QColor SystemColourOf(const QWidget& widget, SystemColour colour);

// Fixed colours of the tab strip.
inline const QColor kLightGrey = QColor(224, 224, 224);

} // namespace vx::components
