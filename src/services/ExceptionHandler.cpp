/*
 * Catches fatal signals, writes a crash line to the log, tries to show the error box and then lets
 * the default action end the program. InstallExceptionHandler stores the report, fills a snapshot
 * of settings, paths and locale texts, and sets the signal handler. At a crash, Handler reads that
 * snapshot instead of asking the report, and formats the line with fixed buffers and system calls.
 * RefreshSnapshot must run again after a change of switches, paths or locale, or the handler goes
 * on with the earlier values. RaiseAnException takes the same path on purpose, leaving its code in
 * a shared variable for the handler.
 */
#include "services/ExceptionHandler.h"

#include "platform/basic/Text.h"
#include "services/ErrorReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::services::MExceptionHandler {
namespace {

struct CodeText {
    std::uint32_t code;
    const char* name;
    const char* description;
};

// Names and descriptions are string literals in constant storage, so the signal handler can read
// them without allocating.
constexpr CodeText codeTable[] = {
    { ExceptionCodes::AccessViolation, "EXCEPTION_ACCESS_VIOLATION", "Access Violation" },
    { ExceptionCodes::DatatypeMisalignment, "EXCEPTION_DATATYPE_MISALIGNMENT", "Data Type Misalignment" },
    { ExceptionCodes::Breakpoint, "EXCEPTION_BREAKPOINT", "Breakpoint" },
    { ExceptionCodes::SingleStep, "EXCEPTION_SINGLE_STEP", "Single Step" },
    { ExceptionCodes::ArrayBoundsExceeded, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED", "Array Bounds Exceeded" },
    { ExceptionCodes::FltDenormalOperand, "EXCEPTION_FLT_DENORMAL_OPERAND", "Float Denormal Operand" },
    { ExceptionCodes::FltDivideByZero, "EXCEPTION_FLT_DIVIDE_BY_ZERO", "Divide By Zero" },
    { ExceptionCodes::FltInexactResult, "EXCEPTION_FLT_INEXACT_RESULT", "Floating Point Inexact Result" },
    { ExceptionCodes::FltInvalidOperation, "EXCEPTION_FLT_INVALID_OPERATION", "Invalid Operation" },
    { ExceptionCodes::FltOverflow, "EXCEPTION_FLT_OVERFLOW", "Float Overflow" },
    { ExceptionCodes::FltStackCheck, "EXCEPTION_FLT_STACK_CHECK", "Float Stack Check" },
    { ExceptionCodes::FltUnderflow, "EXCEPTION_FLT_UNDERFLOW", "Float Underflow" },
    { ExceptionCodes::IntDivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO", "Integer Divide By Zero" },
    { ExceptionCodes::IntOverflow, "EXCEPTION_INT_OVERFLOW", "Integer Overflow" },
    { ExceptionCodes::PrivilegedInstruction, "EXCEPTION_PRIVILEGED_INSTRUCTION", "Privileged Instruction" },
    { ExceptionCodes::InPageError, "EXCEPTION_IN_PAGE_ERROR", "In Page Error" },
    { ExceptionCodes::IllegalInstruction, "EXCEPTION_ILLEGAL_INSTRUCTION", "Illegal Instruction" },
    { ExceptionCodes::NoncontinuableException, "EXCEPTION_NONCONTINUABLE_EXCEPTION",
        "Non Continuable Exception" },
    { ExceptionCodes::StackOverflow, "EXCEPTION_STACK_OVERFLOW", "Stack Overflow" },
    { ExceptionCodes::InvalidDisposition, "EXCEPTION_INVALID_DISPOSITION", "Invalid Disposition" },
    { ExceptionCodes::GuardPageViolation, "EXCEPTION_GUARD_PAGE_VIOLATION", "Guard Page Violation" },
    { ExceptionCodes::InvalidHandle, "EXCEPTION_INVALID_HANDLE", "Invalid Handle" },
    { ExceptionCodes::ControlCExit, "EXCEPTION_CONTROL_C_EXIT", "Control-C Exit" },
};

const CodeText* Lookup(std::uint32_t code) noexcept
{
    for (const CodeText& entry : codeTable)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

// Install and uninstall both walk this list, so a signal added here is set and reset alike.
constexpr int handledSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP };

// A date or time pattern taken apart once, outside the handler, so that the
// handler formats with plain arithmetic.
struct Token {
    // Compile also stores the kind 'z' for milliseconds, which Format passes over without output.
    char kind = 0; // d M y h H m s A a, or 0 for literal text
    // The number of repeated letters: "MM" has width 2, "MMMM" width 4.
    int width = 0;
    // Holds up to 15 bytes and the closing zero; longer text is spread over several tokens.
    char literal[16] = {};
};

struct Pattern {
    Token tokens[48];
    int count = 0;
};

// Everything the handler needs, prepared beforehand: two copies, so that a
// refresh never changes the one a handler may be reading.
struct Snapshot {
    bool logging = true;
    bool reportErrors = true;
    // Stays empty when the path could not be found out; an empty logFile makes the handler skip
    // the log.
    char logsFolder[4096] = {};
    char logFile[4096] = {};
    Pattern date;
    Pattern time;
    char am[16] = {};
    char pm[16] = {};
    // The names that "MMM", "MMMM", "ddd" and "dddd" stand for, January and
    // Monday first, in the log's code page.
    char monthShort[12][32] = {};
    char monthLong[12][64] = {};
    char dayShort[7][32] = {};
    char dayLong[7][64] = {};
    // Seconds to add to UTC, taken at the last refresh, since a time zone lookup is not
    // signal-safe.
    long utcOffset = 0;
};

Snapshot snapshots[2];
// Index of the snapshot in use; the other one is free to be filled.
std::atomic<int> currentSnapshot { 0 };
std::atomic<mSupport::ErrorReport*> installedReport { nullptr };
std::atomic<bool> installed { false };
// Set by the first signal and never set back, because the handler ends with the end of the
// program.
std::atomic<bool> inHandler { false };
std::atomic<std::uint32_t> pendingCode { 0 };
// An atomic that used a lock inside could hang the handler if the signal struck while the lock was
// held.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free);

// Cuts text that is too long and adds the closing zero in either case; size must be at least 1,
// since size - 1 is computed unsigned.
void CopyBytes(char* target, std::size_t size, const QByteArray& bytes)
{
    const std::size_t length = std::min(size - 1, static_cast<std::size_t>(bytes.size()));
    std::memcpy(target, bytes.constData(), length);
    target[length] = 0;
}

// Splits a date or time pattern into at most 48 tokens; what goes beyond that is dropped.
// "dd.MM.yyyy" gives five: d with width 2, ".", M with width 2, "." and y with width 4.
Pattern Compile(const QString& pattern)
{
    Pattern result;
    auto literal = [&](const QByteArray& text) {
        // Steps of 15 bytes fit the literal field with its zero: a text of 40 bytes takes three
        // tokens of 15, 15 and 10.
        for (qsizetype start = 0; start < text.size() && result.count < 48; start += 15) {
            Token& token = result.tokens[result.count++];
            CopyBytes(token.literal, sizeof token.literal, text.mid(start, 15));
        }
    };
    // In these patterns "h" means a 12-hour clock only together with an AM/PM marker. This is
    // settled before the loop because the marker mostly comes after the hour.
    const bool twelveHour = pattern.contains(u'A') || pattern.contains(u'a');
    for (qsizetype i = 0; i < pattern.size() && result.count < 48;) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            // Quoted text is taken without its quotes; if the closing quote is missing, the rest
            // of the pattern is literal.
            literal(ToCp1252(pattern.mid(i + 1, end < 0 ? -1 : end - i - 1)));
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (QStringLiteral("dMyhHmsAaz").contains(c)) {
            qsizetype run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c)
                ++run;
            Token& token = result.tokens[result.count++];
            char kind = c.toLatin1();
            if (kind == 'h' && !twelveHour)
                kind = 'H';
            token.kind = kind;
            token.width = static_cast<int>(run);
            i += run;
            // The marker is written "AP" or "ap", so its second letter is skipped here and does
            // not become literal text.
            if ((kind == 'A' || kind == 'a') && i < pattern.size() && pattern[i].toUpper() == u'P')
                ++i;
            continue;
        }
        literal(ToCp1252(QString(c)));
        ++i;
    }
    return result;
}

// Signal-safe text building into a fixed buffer.
struct Line {
    char text[8192];
    std::size_t length = 0;

    // A full buffer drops the rest of the text, so no caller needs to check the length.
    void Add(const char* s) noexcept
    {
        while (*s && length < sizeof text)
            text[length++] = *s++;
    }
    void Number(long value, int width = 0) noexcept
    {
        char digits[24];
        int count = 0;
        // Negated as unsigned, because the smallest long has no positive counterpart.
        unsigned long magnitude
            = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        // Digits come out lowest first and are copied backwards below. The loop runs at least
        // once, so 0 gives "0".
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            Add("-");
        // The sign does not count towards the width: 7 with width 2 gives "07", and -5 gives
        // "-05".
        for (int pad = count; pad < width; ++pad)
            Add("0");
        while (count > 0 && length < sizeof text)
            text[length++] = digits[--count];
    }
    void Hex8(std::uint32_t value) noexcept
    {
        // Takes four bits at a time from the top, so leading zeros are kept and the result has
        // eight digits in every case.
        for (int shift = 28; shift >= 0; shift -= 4) {
            const char c[2] = { "0123456789ABCDEF"[(value >> shift) & 15], 0 };
            Add(c);
        }
    }
};

struct Civil {
    long year;
    int month, day, hour, minute, second;
    int weekday; // 1 Monday to 7 Sunday
};

// Days since 1970 to a calendar date, by plain arithmetic.
Civil CivilFrom(long seconds) noexcept
{
    long days = seconds / 86400;
    long rest = seconds % 86400;
    // Division rounds towards zero, so moments before 1970 need a correction: -1 second gives day
    // 0 and rest -1, which becomes day -1 and rest 86399, that is 23:59:59 on 31 December 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // 1 January 1970 was a Thursday.
    const int weekday = static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
    // Moves the count to start at 1 March of year 0. With years that begin in March the leap day
    // comes last, and the month formula needs no special case for it.
    days += 719468;
    // An era is 400 years or 146097 days, after which the calendar repeats. The subtraction makes
    // the division round down for negative days.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from 0 for March. Day 0 of 1970 gives dayOfYear 306 and mp 10, hence day 1 and
    // month 1.
    const long mp = (5 * dayOfYear + 2) / 153;
    Civil civil {};
    civil.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    civil.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year that began before them, so they need one more:
    // 369 + 4 * 400 + 1 = 1970.
    civil.year = yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0);
    civil.hour = static_cast<int>(rest / 3600);
    civil.minute = static_cast<int>(rest % 3600 / 60);
    civil.second = static_cast<int>(rest % 60);
    civil.weekday = weekday;
    return civil;
}

// Writes one moment by the compiled tokens. Weekday and month count from 1, so 1 is taken off to
// index the name tables.
void Format(Line& line, const Pattern& pattern, const Civil& when, const Snapshot& snapshot) noexcept
{
    for (int i = 0; i < pattern.count; ++i) {
        const Token& token = pattern.tokens[i];
        // For numbers only: one letter writes no leading zero, two or more pad to two digits.
        const int width = token.width >= 2 ? 2 : 1;
        switch (token.kind) {
        case 0:
            line.Add(token.literal);
            break;
        case 'd':
            if (token.width >= 3)
                line.Add(token.width >= 4 ? snapshot.dayLong[when.weekday - 1]
                                          : snapshot.dayShort[when.weekday - 1]);
            else
                line.Number(when.day, width);
            break;
        case 'M':
            if (token.width >= 3)
                line.Add(token.width >= 4 ? snapshot.monthLong[when.month - 1]
                                          : snapshot.monthShort[when.month - 1]);
            else
                line.Number(when.month, width);
            break;
        case 'y':
            // Four letters or more write the full year; fewer write its last two digits, padded,
            // so 2005 gives "05".
            line.Number(token.width >= 4 ? when.year : when.year % 100, token.width >= 4 ? 4 : 2);
            break;
        case 'H':
            line.Number(when.hour, width);
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            line.Number(when.hour % 12 == 0 ? 12 : when.hour % 12, width);
            break;
        case 'm':
            line.Number(when.minute, width);
            break;
        case 's':
            line.Number(when.second, width);
            break;
        case 'A':
        case 'a':
            line.Add(when.hour < 12 ? snapshot.am : snapshot.pm);
            break;
        default:
            break;
        }
    }
}

void WriteAll(int fd, const Line& line) noexcept
{
    std::size_t done = 0;
    while (done < line.length) {
        // write may take only a part of the bytes, so the loop goes on from where it stopped; an
        // error or a zero result gives up, as the handler has nowhere to report it.
        const ssize_t written = ::write(fd, line.text + done, line.length - done);
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

void Stamp(Line& line, const Snapshot& snapshot) noexcept
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The offset is added before the split into date and time, so the arithmetic for UTC yields
    // local values.
    const Civil when = CivilFrom(static_cast<long>(now.tv_sec) + snapshot.utcOffset);
    Format(line, snapshot.date, when, snapshot);
    line.Add("  - ");
    Format(line, snapshot.time, when, snapshot);
    line.Add(" --- ");
}

// Gives the same words as GetExceptionDescription but into the fixed buffer, because QString
// allocates and may not be used before the log line is written.
void Describe(Line& line, std::uint32_t code) noexcept
{
    if (const CodeText* entry = Lookup(code)) {
        line.Add(entry->description);
    } else {
        line.Add("Unknown (&H");
        line.Hex8(code);
        line.Add(")");
    }
}

void Handler(int signal, siginfo_t* info, void*)
{
    // A fault inside the handler (or the box) ends the program at once.
    if (inHandler.exchange(true)) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    // Signals sent by raise or kill carry a code of zero or less, while faults found by the kernel
    // carry a positive one.
    const bool sent = info == nullptr || info->si_code <= 0;
    // Taken and cleared in one step. The code counts only for a sent signal, so a real fault that
    // comes in between is still reported as what it is.
    const std::uint32_t raised = pendingCode.exchange(0);
    const std::uint32_t code
        = sent && raised != 0 ? raised : ExceptionCodeOf(signal, info ? info->si_code : 0);
    const Snapshot& snapshot = snapshots[currentSnapshot.load()];
    mSupport::ErrorReport* report = installedReport.load();
    // Kept in a variable so that the log line and the box name the same line number.
    const long raisingLine = __LINE__;

    if (snapshot.logging && snapshot.logFile[0] != 0) {
        ::mkdir(snapshot.logsFolder, 0777);
        // A failed open only skips the log; the box is still tried.
        const int fd = ::open(snapshot.logFile, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Static, so that its 8 KB take no room on the signal stack; inHandler keeps a second
            // run from using it at the same time.
            static Line line;
            line.length = 0;
            // The same flag as in ErrorReport::ProcessError, so whichever of the two logs first
            // writes the session line.
            if (report && !report->SessionWritten().exchange(true)) {
                Stamp(line, snapshot);
                line.Add("New session");
                for (int dot = 0; dot < 53; ++dot)
                    line.Add(".");
                line.Add("\r\n");
            }
            Stamp(line, snapshot);
            Describe(line, code);
            line.Add(" (number: ");
            line.Number(ExceptionErrorNumber);
            // The two blanks match ErrorLine, where the second one comes from NumberWithSign.
            line.Add(") --- in MExceptionHandler.ExceptionHandler /  ");
            line.Number(raisingLine);
            line.Add("\r\n");
            WriteAll(fd, line);
            ::close(fd);
        }
    }

    // Trying the box is not signal-safe; the log line is already written, and
    // the alarm ends the program should the box never come back.
    if (snapshot.reportErrors && report && report->Presenter()) {
        ::alarm(30);
        try {
            MessageRequest request;
            request.caption = mSupport::ErrorReport::BoxCaption();
            request.title = report->BoxTitle();
            request.text = report->BoxText(GetExceptionDescription(code),
                QStringLiteral("MExceptionHandler.ExceptionHandler"), raisingLine, ExceptionErrorNumber);
            request.imageType = ImageTypes::Critical;
            request.button2 = QStringLiteral("&Close");
            report->Presenter()->ShowMessage(request);
        } catch (...) {
        }
    }

    // The default action ends the program: a sent signal is raised again; a
    // fault happens again when the instruction is retried.
    ::signal(signal, SIG_DFL);
    // The signal is blocked while its handler runs, so the raised one is delivered when this
    // function returns.
    if (sent)
        ::raise(signal);
}

// Picks the signal that stands for a code. Several codes share one signal, so the signal alone
// cannot bring the code back; unlisted codes go out as SIGSEGV.
int SignalOfCode(std::uint32_t code)
{
    switch (code) {
    case ExceptionCodes::InPageError:
    case ExceptionCodes::DatatypeMisalignment:
        return SIGBUS;
    case ExceptionCodes::FltDenormalOperand:
    case ExceptionCodes::FltDivideByZero:
    case ExceptionCodes::FltInexactResult:
    case ExceptionCodes::FltInvalidOperation:
    case ExceptionCodes::FltOverflow:
    case ExceptionCodes::FltStackCheck:
    case ExceptionCodes::FltUnderflow:
    case ExceptionCodes::IntDivideByZero:
    case ExceptionCodes::IntOverflow:
    case ExceptionCodes::ArrayBoundsExceeded:
        return SIGFPE;
    case ExceptionCodes::IllegalInstruction:
    case ExceptionCodes::PrivilegedInstruction:
        return SIGILL;
    case ExceptionCodes::Breakpoint:
    case ExceptionCodes::SingleStep:
        return SIGTRAP;
    default:
        return SIGSEGV;
    }
}

} // namespace

QString GetExceptionName(std::uint32_t code)
{
    const CodeText* entry = Lookup(code);
    return entry ? QString::fromLatin1(entry->name) : QStringLiteral("Unknown");
}

QString GetExceptionDescription(std::uint32_t code)
{
    if (const CodeText* entry = Lookup(code))
        return QString::fromLatin1(entry->description);
    // Padded to eight digits like Hex8, so &H1F reads "Unknown (&H0000001F)" here and in the log.
    return QStringLiteral("Unknown (&H") + QString::number(code, 16).toUpper().rightJustified(8, u'0') + u')';
}

// Derives the code from what the kernel tells. The signal codes overlap between signals, so each
// signal has its own comparison. A stack overflow arrives as SIGSEGV and is therefore reported as
// an access violation.
std::uint32_t ExceptionCodeOf(int signal, int signalCode)
{
    switch (signal) {
    case SIGBUS:
        return signalCode == BUS_ADRALN ? ExceptionCodes::DatatypeMisalignment : ExceptionCodes::InPageError;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return ExceptionCodes::IntDivideByZero;
        case FPE_INTOVF:
            return ExceptionCodes::IntOverflow;
        case FPE_FLTDIV:
            return ExceptionCodes::FltDivideByZero;
        case FPE_FLTOVF:
            return ExceptionCodes::FltOverflow;
        case FPE_FLTUND:
            return ExceptionCodes::FltUnderflow;
        case FPE_FLTRES:
            return ExceptionCodes::FltInexactResult;
        case FPE_FLTSUB:
            return ExceptionCodes::ArrayBoundsExceeded;
        default:
            return ExceptionCodes::FltInvalidOperation;
        }
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? ExceptionCodes::PrivilegedInstruction
                                                                    : ExceptionCodes::IllegalInstruction;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? ExceptionCodes::SingleStep : ExceptionCodes::Breakpoint;
    default:
        return ExceptionCodes::AccessViolation;
    }
}

// Fills the copy that is not in use and then switches the index, so a handler sees either the old
// or the new values. Calls must not overlap, as both would fill the same copy. Without an
// installed report it does nothing.
void RefreshSnapshot()
{
    mSupport::ErrorReport* report = installedReport.load();
    if (!report)
        return;
    const int next = 1 - currentSnapshot.load();
    Snapshot& snapshot = snapshots[next];
    // Clears what an earlier refresh left behind. If a step below throws, the fields after it keep
    // these defaults, and the copy is put to use all the same.
    snapshot = Snapshot {};
    try {
        snapshot.logging = report->LoggingOn();
        snapshot.reportErrors = report->ReportErrorsOn();
        const QString logFile = report->LogFile();
        CopyBytes(snapshot.logFile, sizeof snapshot.logFile, QFile::encodeName(logFile));
        CopyBytes(snapshot.logsFolder, sizeof snapshot.logsFolder,
            QFile::encodeName(QFileInfo(logFile).absolutePath()));
        const QLocale& locale = report->Locale();
        snapshot.date = Compile(mSupport::LogDatePattern(locale));
        snapshot.time = Compile(mSupport::LogTimePattern(locale));
        CopyBytes(snapshot.am, sizeof snapshot.am, ToCp1252(locale.amText()));
        CopyBytes(snapshot.pm, sizeof snapshot.pm, ToCp1252(locale.pmText()));
        for (int month = 1; month <= 12; ++month) {
            CopyBytes(snapshot.monthShort[month - 1], sizeof snapshot.monthShort[0],
                ToCp1252(locale.monthName(month, QLocale::ShortFormat)));
            CopyBytes(snapshot.monthLong[month - 1], sizeof snapshot.monthLong[0],
                ToCp1252(locale.monthName(month, QLocale::LongFormat)));
        }
        for (int day = 1; day <= 7; ++day) {
            CopyBytes(snapshot.dayShort[day - 1], sizeof snapshot.dayShort[0],
                ToCp1252(locale.dayName(day, QLocale::ShortFormat)));
            CopyBytes(snapshot.dayLong[day - 1], sizeof snapshot.dayLong[0],
                ToCp1252(locale.dayName(day, QLocale::LongFormat)));
        }
        // Now() goes through the report's clock, so a clock that was set also decides the offset.
        snapshot.utcOffset = report->Now().offsetFromUtc();
    } catch (...) {
    }
    currentSnapshot.store(next);
}

void InstallExceptionHandler(mSupport::ErrorReport& report)
{
    // Stored before the refresh, which reads it, and before the handlers are set. The report must
    // outlive the installation, as only its address is kept. A further call changes the report and
    // the snapshot but leaves the handlers alone.
    installedReport.store(&report);
    RefreshSnapshot();
    if (installed.exchange(true))
        return;
    // The handlers need a stack of their own: a stack overflow leaves none.
    static std::unique_ptr<char[]> alternate;
    // One mebibyte, because the error box runs on this stack too.
    constexpr std::size_t stackSize = 1 << 20;
    if (!alternate) {
        alternate = std::make_unique<char[]>(stackSize);
        stack_t stack {};
        stack.ss_sp = alternate.get();
        stack.ss_size = stackSize;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action { };
    action.sa_sigaction = Handler;
    // SA_SIGINFO passes the signal code that ExceptionCodeOf needs; SA_ONSTACK selects the
    // alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : handledSignals)
        ::sigaction(signal, &action, nullptr);
}

void UninstallExceptionHandler()
{
    if (!installed.exchange(false))
        return;
    // The default actions come back first and the report is cleared last, so a signal in between
    // does not find the handler without its report.
    for (int signal : handledSignals)
        ::signal(signal, SIG_DFL);
    installedReport.store(nullptr);
}

bool IsInstalled()
{
    return installed.load();
}

// Tells an owner whether its own report is the one in use, since a later install may have replaced
// it.
bool IsInstalledFor(const mSupport::ErrorReport& report)
{
    return installed.load() && installedReport.load() == &report;
}

void RaiseAnException(std::uint32_t code)
{
    // Must come before the raise, because the handler runs within it. Without the stored code,
    // DatatypeMisalignment sent as SIGBUS would be reported as InPageError.
    pendingCode.store(code);
    ::raise(SignalOfCode(code));
}

} // namespace vx::services::MExceptionHandler
