#include "VxDiag/Diagnosis.h"

#include "VxDiag/CEnvironment.h"
#include "VxDiag/CFileFinder.h"
#include "VxDiag/DiagnosisSteps.h"
#include "VxDiag/LibraryResolver.h"
#include "VxDiag/SystemPackages.h"
#include "platform/basic/Path.h"
#include "services/CStringBag.h"

#include <QDate>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

namespace vx::diag {

Diagnosis::Diagnosis(DiagnosisHost& host, DiagnosisSetup setup)
    : m_host(host)
    , m_setup(std::move(setup))
{
    if (!m_setup.registry)
        m_setup.registry = &registry::Registry::Default();
    if (m_setup.programFolder.isEmpty())
        m_setup.programFolder = ProgramFolder();
    if (!m_setup.programFolder.endsWith(u'/'))
        m_setup.programFolder += u'/';
    if (m_setup.packageLists.isEmpty())
        m_setup.packageLists = kSystemPackageLists;
    m_registry = std::make_unique<services::cRegistry>(*m_setup.registry, services::FailurePolicy::Raise);
}

Diagnosis::~Diagnosis() = default;

QString Diagnosis::Explorer() const
{
    return m_setup.programFolder + ProgramFileName(u"Vorlex.exe");
}

void Diagnosis::Cancel()
{
    m_cancelled = true;
    if (m_search)
        m_search->Cancel();
}

void Diagnosis::Pump()
{
    m_host.Pump();
    if (m_cancelled)
        throw RunCancelled {};
}

void Diagnosis::AddLine(const QString& text)
{
    m_report.AddLine(text);
    m_host.ReportChanged();
}

void Diagnosis::AddText(const QString& text)
{
    m_report.AddText(text);
    m_host.ReportChanged();
}

void Diagnosis::AddSep()
{
    m_report.AddSep();
    m_host.ReportChanged();
}

void Diagnosis::AddProblem(const QString& status, const QString& description, const QString& details)
{
    const auto finished = [](QString text) {
        // The bag refuses a TAB, which ends its entries; one in a path or an
        // error's message would end the whole run here, so it becomes a blank.
        text.replace(u'\t', u' ');
        if (text.isEmpty() || !(text.endsWith(u'.') || text.back().isDigit()))
            text += u'.';
        return text;
    };
    services::CStringBag bag;
    bag.WriteItem(QStringLiteral("Status"), finished(status));
    bag.WriteItem(QStringLiteral("Description"), finished(description));
    bag.WriteItem(QStringLiteral("Details"), finished(details));
    m_problems.append(bag.Contents());
}

void Diagnosis::EndRow(int row)
{
    m_host.SetState(row, RowFailed(row) ? RowStates::Failed : RowStates::Passed);
}

Diagnosis::Located Diagnosis::Locate(const QString& fileName, Place place) const
{
    Located located;
    switch (place) {
    case Place::Windows:
        located.folder = CEnvironment::WindowsDirectory() + u'/';
        located.path = located.folder + fileName;
        return located;
    case Place::DisplayPlugins:
        located.folder = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/");
        located.path = located.folder + fileName;
        return located;
    case Place::System:
    case Place::Program:
        break;
    }
    if (const auto found = LibraryResolver(Explorer()).Resolve(fileName)) {
        located.path = *found;
        located.folder = FolderOf(*found);
        return located;
    }
    located.folder = place == Place::Program ? m_setup.programFolder : CEnvironment::SystemDirectory() + u'/';
    located.path = located.folder + fileName;
    return located;
}

bool Diagnosis::Start()
{
    m_problems.clear();
    try {
        AddSep();
        // The month's full name in the system's language, a two-digit day and
        // the year; the toolkit writes day and year codes in lower case.
        const QString format = QStringLiteral("MMMM DD YYYY").replace(u'D', u'd').replace(u'Y', u'y');
        const QString date = QLocale::system().toString(QDate::currentDate(), format);
        AddLine(QStringLiteral("STARTED Vorlex 2000 Diagnostics (") + date + QStringLiteral(", ")
            + CEnvironment::OsName() + u')');
        AddSep();
        AnalyzeSystemLibraries();

        m_host.SetState(1, RowStates::Working);
        AnalyzeDao();
        EndRow(1);

        m_host.SetState(2, RowStates::Working);
        AnalyzeUninstallSection();
        EndRow(2);

        m_host.SetState(3, RowStates::Working);
        AddLine(QStringLiteral("STEP 4: Analyzing the install directories"));
        // Once for all folders: a sound last folder must not hide a broken one.
        ClearRow(3);
        for (const QString& folder : QStringList(m_installFolders))
            AnalyzeDirectory(folder);
        EndRow(3);

        m_host.SetState(4, RowStates::Working);
        AnalyzeComponents();
        EndRow(4);

        m_host.SetState(5, RowStates::Working);
        ClearRow(5);
        AnalyzeVbAddinIni();
        AnalyzeRegistryAddins();
        EndRow(5);

        m_host.SetState(6, RowStates::Working);
        AnalyzeRegSettings();
        EndRow(6);

        m_host.SetState(7, RowStates::Working);
        AnalyzeIdeConfiguration();
        EndRow(7);

        AddLine(QStringLiteral("SUMMARY: "));
        if (m_problems.isEmpty()) {
            AddText(QStringLiteral("No problems found."));
        } else {
            AddText(QStringLiteral("A total of %1 problem(s) were found.").arg(m_problems.size()));
            for (qsizetype j = 0; j < m_problems.size(); ++j) {
                services::CStringBag bag;
                bag.SetContents(m_problems[j]);
                AddLine(QStringLiteral("    Problem %1:").arg(j + 1));
                AddLine(
                    QStringLiteral("        Description: ") + bag.ReadItem(QStringLiteral("Description")));
                AddLine(QStringLiteral("        Status: ") + bag.ReadItem(QStringLiteral("Status")));
                AddLine(QStringLiteral("        Details: ") + bag.ReadItem(QStringLiteral("Details")));
            }
        }
        AddSep();
        AddLine(QStringLiteral("FINISHED"));
        AddSep();
        return true;
    } catch (const RunCancelled&) {
        return false;
    }
}

} // namespace vx::diag
