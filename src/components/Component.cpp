/*
 * Turns the exception in flight into a description and number for the error reporter, and maps the
 * components' system colours to palette roles.
 */
#include "components/Component.h"

#include <QPalette>
#include <QWidget>
#include <new>

namespace vx::components {
// Call this from inside a catch block, as Guarded does: the bare throw below ends the program when
// no exception is being handled.
void ReportCurrentException(const ErrorReporter& report, const QString& location, std::source_location where)
{
    // These two values stand for whatever the handlers do not replace. A std::exception changes
    // the description alone, and an unknown type changes neither.
    long number = ErrorNumber::InvalidProcedureCall;
    QString description = QStringLiteral("Invalid procedure call or argument");
    try {
        throw;
    } catch (const Error& error) {
        number = error.Number();
        description = error.Description();
    } catch (const std::bad_alloc&) {
        number = ErrorNumber::OutOfMemory;
        description = QStringLiteral("Out of memory");
    } catch (const std::exception& other) {
        description = QString::fromLocal8Bit(other.what());
    } catch (...) {
    }
    const long line = static_cast<long>(where.line());
    if (report) {
        // A reporter that throws is silenced here, because the exception would otherwise escape
        // from Guarded's catch block into the component.
        Quietly([&] { report(description, location, line, number); });
        return;
    }
    qWarning("%s (number: %ld) --- in %s / %ld", qUtf8Printable(description), number,
        qUtf8Printable(location), line);
}

QColor SystemColourOf(const QWidget& widget, SystemColour colour)
{
    const QPalette& palette = widget.palette();
    switch (colour) {
    case SystemColour::ButtonFace:
        return palette.color(QPalette::Button);
    case SystemColour::ButtonShadow:
        return palette.color(QPalette::Dark);
    case SystemColour::DarkShadow3D:
        return palette.color(QPalette::Shadow);
    case SystemColour::Highlight3D:
        return palette.color(QPalette::Light);
    case SystemColour::WindowBackground:
        return palette.color(QPalette::Base);
    case SystemColour::ActiveBorder:
        return palette.color(QPalette::Mid);
    }
    // A value outside the enumeration gives an invalid QColor.
    return {};
}

} // namespace vx::components
