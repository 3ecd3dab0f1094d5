#include "VxDiag/CRegisterServer.h"

#include "platform/basic/Path.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace vx::diag {
namespace {

// The child's stages, one line each, so the parent knows how far it came.
constexpr char kLoaded[] = "loaded";
constexpr char kFound[] = "found";
constexpr char kReturned[] = "returned ";

constexpr int kExitNoEntryPoint = 2;
constexpr int kExitLoadFailed = 1;
constexpr int kExitDone = 0;

void Say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int RunRegistrationHelper(const char* argument, const char* libraryPath)
{
    const bool registering = std::strcmp(argument, kRegisterArgument) == 0;
    // A damaged library can break the loader or its own entry point; that ends
    // this child by its signal, which the parent reads from the stages reached.
    // No handler of this process (nor a sanitizer's) has anything to add.
    for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL })
        std::signal(signal, SIG_DFL);
    void* handle = ::dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return kExitLoadFailed;
    Say(kLoaded);
    using EntryPoint = std::int32_t (*)();
    auto* entry = reinterpret_cast<EntryPoint>(
        ::dlsym(handle, registering ? "DllRegisterServer" : "DllUnregisterServer"));
    if (!entry)
        return kExitNoEntryPoint;
    Say(kFound);
    const long result = entry();
    char line[64];
    std::snprintf(line, sizeof line, "%s%ld", kReturned, result);
    Say(line);
    // No dlclose and no static destructors: the library's own may be what breaks.
    std::fflush(stdout);
    std::_Exit(kExitDone);
}

CRegisterServer::CRegisterServer(QString helper, int timeoutMs)
    : m_helper(helper.isEmpty() ? ProgramFolder() + QStringLiteral("VxDiag") : std::move(helper))
    , m_timeoutMs(timeoutMs)
{
}

long CRegisterServer::Register()
{
    return Run(true);
}

long CRegisterServer::Unregister()
{
    return Run(false);
}

long CRegisterServer::Run(bool registering)
{
    using namespace RegisterResults;
    m_entryResult = 0;
    if (m_fileName.isEmpty())
        return NotStarted;
    QProcess child;
    child.setProgram(m_helper);
    child.setArguments({ QLatin1String(registering ? kRegisterArgument : kUnregisterArgument), m_fileName });
    if (!m_libraryFolder.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString path = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
            path.isEmpty() ? m_libraryFolder : path + u':' + m_libraryFolder);
        child.setProcessEnvironment(environment);
    }
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QIODevice::ReadOnly);
    if (!child.waitForStarted(5000))
        return NotStarted;
    const bool finished = child.waitForFinished(m_timeoutMs);
    if (!finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    const QList<QByteArray> stages = child.readAllStandardOutput().split('\n');
    const auto reached = [&](const char* stage) {
        return std::any_of(
            stages.begin(), stages.end(), [&](const QByteArray& line) { return line.startsWith(stage); });
    };
    const bool ran = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == kExitDone
        && reached(kReturned);
    if (ran) {
        for (const QByteArray& line : stages) {
            if (line.startsWith(kReturned))
                m_entryResult = line.mid(static_cast<qsizetype>(std::strlen(kReturned))).toLong();
        }
        return registering ? Registered : Unregistered;
    }
    if (reached(kFound))
        return registering ? RegisterTimedOut : UnregisterTimedOut;
    if (reached(kLoaded) && finished && child.exitStatus() == QProcess::NormalExit
        && child.exitCode() == kExitNoEntryPoint)
        return NoEntryPoint;
    return LoadFailed;
}

} // namespace vx::diag
