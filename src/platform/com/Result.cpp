#include "platform/com/Result.h"

#include <new>

namespace vx::com {
namespace {

struct KnownResult {
    HResult result;
    long number;
    const char* description;
};

// The numbers and texts Visual Basic reports for these results.
constexpr KnownResult kKnownResults[] = {
    { Result::ClassNotRegistered, 429, "ActiveX component can't create object" },
    { Result::ClassNotAvailable, 429, "ActiveX component can't create object" },
    { Result::ModuleNotFound, 429, "ActiveX component can't create object" },
    { Result::NoInterface, 430, "Class does not support Automation or does not support expected interface" },
    { Result::UnknownName, 438, "Object doesn't support this property or method" },
    { Result::MemberNotFound, 438, "Object doesn't support this property or method" },
    { Result::BadParameterCount, 450, "Wrong number of arguments or invalid property assignment" },
    { Result::TypeMismatch, ErrorNumber::TypeMismatch, "Type mismatch" },
    { Result::InvalidArgument, ErrorNumber::InvalidProcedureCall, "Invalid procedure call or argument" },
    { Result::OutOfMemory, ErrorNumber::OutOfMemory, "Out of memory" },
    { Result::Pointer, ErrorNumber::ObjectVariableNotSet, "Object variable or With block variable not set" },
    { Result::NoAggregation, 429, "ActiveX component can't create object" },
    { Result::LibraryNotRegistered, Result::LibraryNotRegistered,
        "Automation error: library not registered" },
};

} // namespace

Error ErrorFromResult(HResult result, const QString& source)
{
    if ((static_cast<std::uint32_t>(result) & 0xFFFF0000u)
        == static_cast<std::uint32_t>(Result::ControlFacility)) {
        const long number = static_cast<long>(result & 0xFFFF);
        return Error(number, QStringLiteral("Application-defined or object-defined error"), source);
    }
    for (const KnownResult& known : kKnownResults) {
        if (known.result == result)
            return Error(known.number, QString::fromLatin1(known.description), source);
    }
    return Error(static_cast<long>(result),
        QStringLiteral("Automation error (0x%1)")
            .arg(static_cast<std::uint32_t>(result), 8, 16, QLatin1Char('0')),
        source);
}

void Check(HResult result, const QString& source)
{
    if (Failed(result))
        throw ErrorFromResult(result, source);
}

HResult ResultFromError(const Error& error)
{
    const long number = error.Number();
    if (number < 0)
        return static_cast<HResult>(number);
    if (number > 0 && number <= 0xFFFF)
        return static_cast<HResult>(
            static_cast<std::uint32_t>(Result::ControlFacility) | static_cast<std::uint32_t>(number));
    return Result::Fail;
}

HResult Guarded(const std::function<void()>& body) noexcept
{
    try {
        body();
        return Result::Ok;
    } catch (const Error& error) {
        return ResultFromError(error);
    } catch (const std::bad_alloc&) {
        return Result::OutOfMemory;
    } catch (...) {
        return Result::Fail;
    }
}

HResult GuardedResult(const std::function<HResult()>& body) noexcept
{
    HResult outcome = Result::Ok;
    const HResult guarded = Guarded([&] { outcome = body(); });
    return Failed(guarded) ? guarded : outcome;
}

} // namespace vx::com
