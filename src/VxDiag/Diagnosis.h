// One diagnosis run: the ten report steps, their problem records and the
// repairs, apart from any window. The window (ui/FMain) owns one, shows its
// report and its eight status rows, and answers through DiagnosisHost; tests
// answer with a script. Everything runs on the caller's thread; the host's
// Pump gives its message loop a turn at the fixed points of a run.
#pragma once

#include "VxDiag/Report.h"
#include "VxDiag/Requirements.h"
#include "platform/registry/Registry.h"
#include "services/MessageRequest.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <source_location>

namespace vx::services {
class cRegistry;
}

namespace vx::diag {

namespace RowStates {
inline constexpr int Working = 0;
inline constexpr int Failed = 1;
inline constexpr int Passed = 2;
} // namespace RowStates

inline constexpr int kRowCount = 8;

class DiagnosisHost {
public:
    virtual ~DiagnosisHost() = default;
    virtual void ReportChanged() = 0; // repaint the report
    virtual void SetState(int row, int state) = 0; // with the pause before a row's work
    virtual void Pump() = 0; // one turn of the message loop
    virtual void StopBlinking() = 0;
    virtual void ResumeBlinking() = 0;
    // 0 for the first button, 1 for the second.
    virtual int Ask(const services::MessageRequest& request) = 0;
    virtual void ShowError(const QString& description, const QString& procedure, long line) = 0;
};

struct DiagnosisSetup {
    registry::Registry* registry = nullptr; // default: the user's
    QString programFolder; // the installed explorer's folder; default: this program's
    QString displayPlatform; // the display plug-in in use ("xcb")
    QString registrationHelper; // default: VxDiag beside this program
    int registrationTimeoutMs = 10000;
    QString packageLists; // the system package manager's lists of files; default: the system's
};

class Diagnosis {
public:
    Diagnosis(DiagnosisHost& host, DiagnosisSetup setup = {});
    ~Diagnosis();

    // The run. False when it was cancelled; the report then has no summary.
    bool Start();
    // Ends a run at its next turn of the message loop, a search included.
    void Cancel();
    bool Cancelled() const { return m_cancelled; }

    const Report& GetReport() const { return m_report; }
    Report& GetReport() { return m_report; }
    const QStringList& Problems() const { return m_problems; }
    bool RowFailed(int row) const { return m_rowFailed[static_cast<size_t>(row)]; }
    const QStringList& InstallFolders() const { return m_installFolders; }

    void AddLine(const QString& text);
    void AddText(const QString& text);
    void AddSep();
    void AddProblem(const QString& status, const QString& description, const QString& details);

    // The steps, in the order of a run.
    void AnalyzeSystemLibraries();
    void CheckInternetExplorer();
    void AnalyzeDao();
    void AnalyzeUninstallSection();
    void AnalyzeDirectory(const QString& folder);
    void AnalyzeComponents();
    void AnalyzeVbAddinIni();
    void AnalyzeRegistryAddins();
    void AnalyzeRegSettings();
    void AnalyzeIdeConfiguration();

    // Validation and repair of one file.
    bool ValidateSystemLibrary(const QString& fileName, const QString& baseVersion, Place place);
    bool ValidateComComponent(
        const QString& registryKey, const QString& fileName, const QString& baseVersion);
    // The version of the file at path against baseVersion, with what is wrong
    // logged: unreadable is a problem recorded, too old is m_problemDescription,
    // for the repair. found is the version read.
    enum class VersionCheck { Ok, Unreadable, TooOld };
    VersionCheck CheckVersion(
        const QString& path, const QString& fileName, const QString& baseVersion, QString& found);
    QString SearchForNewestComponent(const QString& fileName);
    // Logs the newest copy found and reads its version; a copy without one is
    // a problem recorded under m_problemDescription.
    bool ReadNewestVersion(const QString& newest, class CFileVersion& version);
    bool SearchAndCopyProperVersion(
        const QString& fileName, const QString& baseVersion, const QString& targetFolder);
    bool SearchAndRegProperVersion(
        const QString& fileName, const QString& baseVersion, const QString& registryKey);

    // Where the loader finds a file of a requirement for the installed
    // explorer, and the folder a repair would put it in when it is missing.
    struct Located {
        QString path;
        QString folder; // with a trailing "/"
    };
    Located Locate(const QString& fileName, Place place) const;

private:
    struct RunCancelled { };

    void Pump();
    void ClearRow(int row) { m_rowFailed[static_cast<size_t>(row)] = false; }
    void FailRow(int row) { m_rowFailed[static_cast<size_t>(row)] = true; }
    void EndRow(int row);
    // Runs one statement of a procedure: an error goes to the error box, is
    // recorded as a problem and, for a row's item test, fails the row.
    template <class Step>
    bool Guard(const char* procedure, int row, Step&& step,
        std::source_location where = std::source_location::current());
    void ListAddins(const QString& key);
    bool WriteVbaAddin();
    QString Explorer() const;

    DiagnosisHost& m_host;
    DiagnosisSetup m_setup;
    Report m_report;
    std::array<bool, kRowCount> m_rowFailed {};
    QStringList m_problems;
    QStringList m_installFolders;
    QString m_problemDescription;
    bool m_cancelled = false;
    class CFileFinder* m_search = nullptr; // the search in progress, for Cancel
    std::unique_ptr<services::cRegistry> m_registry;
};

} // namespace vx::diag
