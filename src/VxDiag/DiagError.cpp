#include "VxDiag/DiagError.h"

#include "services/ErrorSink.h"

namespace vx::diag {

void Raise(const char* className, long number, const char* message)
{
    const QString name = QString::fromLatin1(className);
    throw Error(services::ObjectError(number), QString::fromLatin1(message), services::ComponentSource(name));
}

} // namespace vx::diag
