// Where the service classes send a failure that they do not raise: the error
// report, or nothing. The program's context owns the report and hands it to the
// classes that use it; a class given no sink swallows the failure.
#pragma once

#include "platform/basic/Error.h"

#include <QString>
#include <exception>
#include <new>
#include <source_location>

namespace vx::services {

class ErrorSink {
public:
    virtual ~ErrorSink() = default;

    // Location is the reporting member as "Class.Member"; never throws.
    virtual void ProcessError(const QString& description, const QString& location, long line, long number)
        = 0;
};

// Classes of one name that the explorer and the add-ins share differ only in
// what a failure does: the explorer's report it and go on, the add-ins' raise.
enum class FailurePolicy { Report, Raise };

// The number and description of whatever a step threw.
struct Failure {
    long number;
    QString description;
};
Failure DescribeCurrentException() noexcept;

// Runs one step. A failure goes to sink under location with the caller's line
// and the step counts as done; true when the step ran through.
template <class Step>
bool Guarded(ErrorSink* sink, const QString& location, Step&& step,
    std::source_location where = std::source_location::current())
{
    try {
        step();
        return true;
    } catch (...) {
        if (sink) {
            const Failure failure = DescribeCurrentException();
            sink->ProcessError(
                failure.description, location, static_cast<long>(where.line()), failure.number);
        }
        return false;
    }
}

// As Guarded under FailurePolicy::Report; under Raise the failure goes on to the
// caller as it came.
template <class Step>
bool Guarded(FailurePolicy policy, ErrorSink* sink, const QString& location, Step&& step,
    std::source_location where = std::source_location::current())
{
    if (policy == FailurePolicy::Raise) {
        step();
        return true;
    }
    return Guarded(sink, location, std::forward<Step>(step), where);
}

// The Source of a component class's errors: the program's file name without its
// extension, "." and the class ("Vorlex.CShell").
QString ComponentSource(const QString& className);

// The add-ins and the diagnosis tool name their own module here once at start;
// by default it is the running program's file name.
void SetComponentProgramName(const QString& name);

// ObjectErrorBase plus a class's own number.
constexpr long ObjectError(long offset)
{
    return static_cast<long>(
        static_cast<unsigned long>(ErrorNumber::ObjectErrorBase) + static_cast<unsigned long>(offset));
}

// Throws a component class's own error: ObjectError(offset), the class's source.
[[noreturn]] void RaiseComponentError(long offset, const QString& className, const QString& description);

// Runs a member of a component class: the class's own errors reach the caller
// as they are; anything else becomes the class's component failure, with the
// class's fixed description of it.
template <class Body>
decltype(auto) ComponentMember(
    const QString& className, long failureOffset, const QString& failureText, Body&& body)
{
    try {
        return body();
    } catch (const Error& error) {
        if (error.Source() == ComponentSource(className))
            throw;
    } catch (...) {
    }
    RaiseComponentError(failureOffset, className, failureText);
}

} // namespace vx::services
