/*
 * Turns the exception being handled into a number and a text, and supplies the source name that
 * component errors carry. The program name is shared under a lock: set from outside or worked out
 * on first use, then kept.
 */
#include "services/ErrorSink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>

namespace vx::services {
namespace {

QMutex programNameLock;
QString programName;

} // namespace

Failure DescribeCurrentException() noexcept
{
    try {
        // Rethrowing reveals the type, so this must run inside a catch block; without an active
        // exception it ends the program. std::bad_alloc stands before its base std::exception,
        // which would otherwise take it.
        throw;
    } catch (const Error& error) {
        return { error.Number(), error.Description() };
    } catch (const std::bad_alloc&) {
        return { ErrorNumber::OutOfMemory, QStringLiteral("Out of memory") };
    } catch (const std::exception& other) {
        return { ErrorNumber::InvalidProcedureCall, QString::fromLocal8Bit(other.what()) };
    } catch (...) {
        return { ErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument") };
    }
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

} // namespace vx::services
