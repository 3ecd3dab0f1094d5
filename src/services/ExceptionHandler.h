// The crash filter: a processor fault (invalid memory access, bus error,
// arithmetic fault, illegal instruction, trap) becomes program error 10000 with
// a readable text, logged like any other report. The handlers run on an
// alternate stack and write the log line with signal-safe calls only; then they
// try the error box and end the program by the signal's default action.
// Installed by the program's start-up for the error report it owns.
#pragma once

#include <QString>
#include <cstdint>

namespace vx::services::mSupport {
class ErrorReport;
}

namespace vx::services::MExceptionHandler {

inline constexpr long ExceptionErrorNumber = 10000;

// Codes as the Windows exception records number them.
namespace ExceptionCodes {
inline constexpr std::uint32_t AccessViolation = 0xC0000005;
inline constexpr std::uint32_t DatatypeMisalignment = 0x80000002;
inline constexpr std::uint32_t Breakpoint = 0x80000003;
inline constexpr std::uint32_t SingleStep = 0x80000004;
inline constexpr std::uint32_t ArrayBoundsExceeded = 0xC000008C;
inline constexpr std::uint32_t FltDenormalOperand = 0xC000008D;
inline constexpr std::uint32_t FltDivideByZero = 0xC000008E;
inline constexpr std::uint32_t FltInexactResult = 0xC000008F;
inline constexpr std::uint32_t FltInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t FltOverflow = 0xC0000091;
inline constexpr std::uint32_t FltStackCheck = 0xC0000092;
inline constexpr std::uint32_t FltUnderflow = 0xC0000093;
inline constexpr std::uint32_t IntDivideByZero = 0xC0000094;
inline constexpr std::uint32_t IntOverflow = 0xC0000095;
inline constexpr std::uint32_t PrivilegedInstruction = 0xC0000096;
inline constexpr std::uint32_t InPageError = 0xC0000006;
inline constexpr std::uint32_t IllegalInstruction = 0xC000001D;
inline constexpr std::uint32_t NoncontinuableException = 0xC0000025;
inline constexpr std::uint32_t StackOverflow = 0xC00000FD;
inline constexpr std::uint32_t InvalidDisposition = 0xC0000026;
inline constexpr std::uint32_t GuardPageViolation = 0x80000001;
inline constexpr std::uint32_t InvalidHandle = 0xC0000008;
inline constexpr std::uint32_t ControlCExit = 0xC000013A;
} // namespace ExceptionCodes

// Installs the handlers once; a second call only points them at report.
void InstallExceptionHandler(mSupport::ErrorReport& report);
// Back to the default actions; a handler that was there before is not put back.
void UninstallExceptionHandler();
bool IsInstalled();
bool IsInstalledFor(const mSupport::ErrorReport& report);

QString GetExceptionName(std::uint32_t code);
QString GetExceptionDescription(std::uint32_t code);

// The code that a signal with its si_code stands for.
std::uint32_t ExceptionCodeOf(int signal, int signalCode);

// Raises the fault that stands for code, so the filter can be tried out.
void RaiseAnException(std::uint32_t code);

// Reads the switches and the log's place again; the report calls it after
// each report and the settings after a change of section "General".
void RefreshSnapshot();

} // namespace vx::services::MExceptionHandler
