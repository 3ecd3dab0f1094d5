// The numbered errors of the diagnosis tool's classes: the COM base for object
// errors plus the class's own number, with "VxDiag.<class>" as the source.
#pragma once

#include "platform/basic/Error.h"

namespace vx::diag {

[[noreturn]] void Raise(const char* className, long number, const char* message);

// Runs step; any failure that is not already one of the class's own errors
// becomes its "component failure".
template <class Step>
auto Translated(const char* className, long failureNumber, const char* failure, Step&& step)
{
    try {
        return step();
    } catch (const Error&) {
        throw;
    } catch (...) {
        Raise(className, failureNumber, failure);
    }
}

} // namespace vx::diag
