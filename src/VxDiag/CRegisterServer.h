// Registers or unregisters one in-process server through its own entry point.
// The library is loaded and called in a child process (this program started
// again with RegistrationHelperArgument), since a thread that hangs in an entry
// point cannot be ended safely and a damaged library can kill the process that
// maps it. The child is killed once the time is up. Made per repair.
#pragma once

#include <QString>

namespace vx::diag {

namespace RegisterResults {
inline constexpr long NotStarted = 0; // no file name, or the child could not start
inline constexpr long LoadFailed = 1; // the loader refused the file, or it crashed loading it
inline constexpr long NoEntryPoint = 2;
inline constexpr long RegisterTimedOut = 3; // also a crash inside the entry point
inline constexpr long Registered = 4; // the entry point returned in time, whatever it returned
inline constexpr long Unregistered = 5;
inline constexpr long UnregisterTimedOut = 6;
} // namespace RegisterResults

// argv[1] of the child: "--register-server" or "--unregister-server", argv[2] the library.
inline constexpr char kRegisterArgument[] = "--register-server";
inline constexpr char kUnregisterArgument[] = "--unregister-server";

// The child's side; returns its exit code. Writes its stages to standard output.
int RunRegistrationHelper(const char* argument, const char* libraryPath);

class CRegisterServer {
public:
    // helper: the program to start as the child, by default this tool beside
    // the running program.
    explicit CRegisterServer(QString helper = {}, int timeoutMs = 10000);

    void Init(const QString& fileName) { m_fileName = fileName; }
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

    // Our own layers that a server needs lie in this folder, where the
    // explorer has them loaded already; the child looks there last.
    void SetLibraryFolder(const QString& folder) { m_libraryFolder = folder; }

    long Register();
    long Unregister();

    // What the entry point returned, when it returned; 0 otherwise.
    long LastEntryPointResult() const { return m_entryResult; }

private:
    long Run(bool registering);

    QString m_helper;
    int m_timeoutMs;
    QString m_fileName;
    QString m_libraryFolder;
    long m_entryResult = 0;
};

} // namespace vx::diag
