#include "components/Component.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QPalette>
#include <QWidget>
#include <new>

namespace vx::components {
namespace {

QMutex programNameLock;
QString programName;

} // namespace

void ReportCurrentException(const ErrorReporter& report, const QString& location, std::source_location where)
{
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
        Quietly([&] { report(description, location, line, number); });
        return;
    }
    qWarning("%s (number: %ld) --- in %s / %ld", qUtf8Printable(description), number,
        qUtf8Printable(location), line);
}

void SetComponentProgramName(const QString& name)
{
    QMutexLocker lock(&programNameLock);
    programName = name;
}

QString ComponentSource(const QString& className)
{
    QMutexLocker lock(&programNameLock);
    if (programName.isEmpty()) {
        QString file = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
        if (file.isEmpty())
            file = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        programName = QFileInfo(file).completeBaseName();
    }
    return programName + u'.' + className;
}

void RaiseComponentError(long offset, const QString& className, const QString& description)
{
    throw Error(ObjectError(offset), description, ComponentSource(className));
}

void InstallFontSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // DejaVu Sans has the build of Tahoma and Verdana; Liberation the metrics of Arial and
    // Courier New.
    QFont::insertSubstitutions(
        QStringLiteral("Tahoma"), { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") });
    QFont::insertSubstitutions(
        QStringLiteral("Verdana"), { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") });
    QFont::insertSubstitutions(
        QStringLiteral("Arial"), { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
        { QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono") });
}

QFont ClassicFont(const QString& family, double points, bool bold)
{
    InstallFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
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
    return {};
}

} // namespace vx::components
