// Results as they cross a server's boundary: no exception may, so every interface member returns
// an HResult, and the layer turns failures into vx::Error on the caller's side with the numbers
// and texts that Visual Basic code expects (429 "ActiveX component can't create object", ...).
#pragma once

#include "platform/basic/Error.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vx::com {

using HResult = std::int32_t;

namespace Result {
inline constexpr HResult Ok = 0;
inline constexpr HResult False = 1;
inline constexpr HResult NotImplemented = static_cast<HResult>(0x80004001);
inline constexpr HResult NoInterface = static_cast<HResult>(0x80004002);
inline constexpr HResult Pointer = static_cast<HResult>(0x80004003);
inline constexpr HResult Fail = static_cast<HResult>(0x80004005);
inline constexpr HResult Unexpected = static_cast<HResult>(0x8000FFFF);
inline constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000E);
inline constexpr HResult InvalidArgument = static_cast<HResult>(0x80070057);
inline constexpr HResult ModuleNotFound = static_cast<HResult>(0x8007007E);
inline constexpr HResult NoAggregation = static_cast<HResult>(0x80040110);
inline constexpr HResult ClassNotAvailable = static_cast<HResult>(0x80040111);
inline constexpr HResult ClassNotRegistered = static_cast<HResult>(0x80040154);
inline constexpr HResult UnknownName = static_cast<HResult>(0x80020006);
inline constexpr HResult MemberNotFound = static_cast<HResult>(0x80020003);
inline constexpr HResult BadParameterCount = static_cast<HResult>(0x8002000E);
inline constexpr HResult TypeMismatch = static_cast<HResult>(0x80020005);
inline constexpr HResult LibraryNotRegistered = static_cast<HResult>(0x8002801D);
inline constexpr HResult NoConnection = static_cast<HResult>(0x80040200);
inline constexpr HResult CannotConnect = static_cast<HResult>(0x80040202);
// A Visual Basic run-time error n travels as 0x800A0000 + n.
inline constexpr HResult ControlFacility = static_cast<HResult>(0x800A0000);
} // namespace Result

constexpr bool Succeeded(HResult result)
{
    return result >= 0;
}
constexpr bool Failed(HResult result)
{
    return result < 0;
}

// The error a caller sees for a failed result: a Visual Basic error travels back as its number;
// the COM failures become the numbers and texts that Visual Basic gives them, others "Automation
// error" with the result as the number.
Error ErrorFromResult(HResult result, const QString& source);

// Throws ErrorFromResult when result is a failure.
void Check(HResult result, const QString& source);

// The result that carries error across the boundary.
HResult ResultFromError(const Error& error);

// Runs body inside a server member: nothing escapes, a vx::Error becomes its result and any other
// exception E_FAIL (out of memory: E_OUTOFMEMORY).
HResult Guarded(const std::function<void()>& body) noexcept;

// The same for a body that gives a result of its own: that result unless the body threw.
HResult GuardedResult(const std::function<HResult()>& body) noexcept;

} // namespace vx::com
