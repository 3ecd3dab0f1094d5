// Steps 1, 2 and 5: the libraries, the database engine and our servers, each
// against its least version.
#include "VxDiag/CFileVersion.h"
#include "VxDiag/DiagnosisSteps.h"
#include "VxDiag/LibraryResolver.h"

namespace vx::diag {

// Checks each library row where the loader or its given place finds it, then the component rows,
// then the HTML view library. Steps are numbered from 1 but rows from 0, so step 1 reports on row
// 0. A validation that repairs the file returns true, so a mended library does not fail the row
// even though it is recorded as a problem.
void Diagnosis::AnalyzeSystemLibraries()
{
    m_host.SetState(0, RowStates::Working);
    AddLine(QStringLiteral("STEP 1: Analyzing system libraries"));
    ClearRow(0);
    for (const SystemRequirement& row : SystemLibraries(m_setup.displayPlatform)) {
        Guard("AnalyzeSystemLibraries", 0, [&] {
            if (!ValidateSystemLibrary(row.fileName, row.minimum, row.place))
                FailRow(0);
        });
    }
    // SystemComponents returns an empty list, so this loop does nothing until a row is added
    // there; such a row would be looked up through its registry key.
    for (const ComRequirement& row : SystemComponents()) {
        Guard("AnalyzeSystemLibraries", 0, [&] {
            if (!ValidateComComponent(row.key, row.fileName, row.minimum))
                FailRow(0);
        });
    }
    // This check calls FailRow itself, so there is no result to test here.
    Guard("CheckInternetExplorer", 0, [&] { CheckInternetExplorer(); });
    AddSep();
    EndRow(0);
}

// Reports on the library but offers no repair, so both kinds of failure are recorded as NOT FIXED.
void Diagnosis::CheckInternetExplorer()
{
    // The original asked for the web browser's version; our pages are shown by
    // the toolkit's HTML view, so its library is what must be new enough.
    const HtmlViewRequirement view = HtmlView();
    // Stays empty when the file is missing as well as when its version cannot be read; both are
    // reported as not found.
    QString version;
    CFileVersion file;
    const Located located = Locate(view.fileName, Place::System);
    if (file.ExtractInfo(located.path))
        version = file.FileVersion();
    // With the fallback row of HtmlView this is "Qt Widgets 6.4", and the messages below add "or
    // later not found" or put it after "at least".
    const QString wanted = view.name + u' ' + view.minimum;
    AddLine(QStringLiteral("    Checking '") + view.name + QStringLiteral("' for proper version"));
    if (version.isEmpty()) {
        AddLine(QStringLiteral("        PROBLEM: ") + wanted
            + QStringLiteral(" or later not found. Vorlex 2000 requires at least ") + wanted);
        AddProblem(QStringLiteral("NOT FIXED"), wanted + QStringLiteral(" or later not found."),
            QStringLiteral("Vorlex 2000 requires at least ") + wanted);
        FailRow(0);
    } else if (CFileVersion::CompareVersions(view.minimum, version) == 1) {
        // The minimum is the first argument of the comparison, so 1 means that the minimum is the
        // higher one: 6.4 wanted and 6.2 found ends here. Swapping the arguments would turn the
        // verdict round.
        AddLine(QStringLiteral("        PROBLEM: The current ") + view.name
            + QStringLiteral(" version is too old (") + version
            + QStringLiteral("). Vorlex 2000 requires at least ") + wanted);
        AddProblem(QStringLiteral("NOT FIXED"),
            QStringLiteral("The current ") + view.name + QStringLiteral(" version is too old (") + version
                + u')',
            QStringLiteral("Vorlex 2000 requires at least ") + wanted);
        FailRow(0);
    } else {
        AddLine(QStringLiteral("        The current ") + view.name
            + QStringLiteral(" version seems to be OK (version ") + version + u')');
    }
}

void Diagnosis::AnalyzeDao()
{
    AddLine(QStringLiteral("STEP 2: Analyzing DAO"));
    ClearRow(1);
    Guard("AnalyzeDao", 1, [&] {
        // The registry object is shared with the other checks, so each block sets the root key
        // before it reads.
        m_registry->SetRootKey(kLocalMachine);
        AddLine(QStringLiteral("    Looking for DAO 3.5"));
        if (!m_registry->KeyExists(QStringLiteral("SOFTWARE\\Microsoft\\Jet\\3.5"))) {
            AddLine(QStringLiteral("        PROBLEM: DAO 3.5 probably not correctly set up on this machine"));
            AddProblem(QStringLiteral("NOT SOLVABLE"),
                QStringLiteral("DAO 3.5 probably not correctly set up on this machine."),
                QStringLiteral("DAO 3.5 registry settings not found."));
            FailRow(1);
        } else {
            AddLine(QStringLiteral("        Found settings for DAO 3.5"));
            const QString systemDb = m_registry
                                         ->GetValue(QStringLiteral("SOFTWARE\\Microsoft\\Jet\\3.5\\Engines"),
                                             QStringLiteral("SystemDB"), QString())
                                         .ToString();
            // An empty SystemDB is written as "Undetermined" and does not count as a problem.
            AddLine(QStringLiteral("        DAO 3.5 SystemDB: ")
                + (systemDb.isEmpty() ? QStringLiteral("Undetermined") : systemDb));
        }
    });
    Guard("AnalyzeDao", 1, [&] {
        m_registry->SetRootKey(kLocalMachine);
        AddLine(QStringLiteral("    Looking for DAO 4.0"));
        if (!m_registry->KeyExists(QStringLiteral("SOFTWARE\\Microsoft\\Jet\\4.0"))) {
            // No AddProblem and no FailRow here: the 4.0 engine may be absent.
            AddLine(QStringLiteral("        DAO 4.0 probably not installed on this machine"));
        } else {
            AddLine(QStringLiteral("        Found settings for DAO 4.0"));
            const QString systemDb = m_registry
                                         ->GetValue(QStringLiteral("SOFTWARE\\Microsoft\\Jet\\4.0\\Engines"),
                                             QStringLiteral("SystemDB"), QString())
                                         .ToString();
            AddLine(QStringLiteral("        DAO 4.0 SystemDB: ")
                + (systemDb.isEmpty() ? QStringLiteral("Undetermined") : systemDb));
        }
    });
    for (const SystemRequirement& row : DatabaseLibraries()) {
        Guard("AnalyzeDao", 1, [&] {
            if (!ValidateSystemLibrary(row.fileName, row.minimum, row.place))
                FailRow(1);
        });
    }
    // The layer is checked by its registration, under
    // SOFTWARE\Classes\TypeLib\{00025E01-0000-0000-C000-000000000046}\4.0\0\win32.
    const ComRequirement layer = DatabaseLayer();
    Guard("AnalyzeDao", 1, [&] {
        if (!ValidateComComponent(layer.key, layer.fileName, layer.minimum))
            FailRow(1);
    });
    AddSep();
}

// Validates each component by the file its registry key names, not by a search of the loader's
// folders. Step 5 reports on row 4.
void Diagnosis::AnalyzeComponents()
{
    ClearRow(4);
    AddLine(QStringLiteral("STEP 5: Analyzing components"));
    for (const ComRequirement& row : Components()) {
        Guard("AnalyzeComponents", 4, [&] {
            if (!ValidateComComponent(row.key, row.fileName, row.minimum))
                FailRow(4);
        });
    }
    AddSep();
}

} // namespace vx::diag
