// Steps 3, 4 and 6 to 10: the installed copies and their folders, the add-in
// registrations (mended where they are missing), the settings and the
// development environment's window mode.
#include "VxDiag/CEnvironment.h"
#include "VxDiag/CFile.h"
#include "VxDiag/CFileFinder.h"
#include "VxDiag/CFileVersion.h"
#include "VxDiag/CIniFile.h"
#include "VxDiag/CStringSplitter.h"
#include "VxDiag/DiagnosisSteps.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"

#include <QFileInfo>

namespace vx::diag {
namespace {

const QString kUninstallKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
const QString kAddinSection = QStringLiteral("Add-Ins32");
const QString kAddinEntry = QStringLiteral("VxVbLink.Connect");
const QString kVbaAddinKey = QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins\\VxVbaLink.Connect");

struct AddinValue {
    const char* name;
    long type;
    Variant data;
};

const std::vector<AddinValue>& VbaAddinValues()
{
    static const std::vector<AddinValue> values {
        { "CommandLineSafe", services::RegistryTypes::DWord, Variant(0) },
        { "Description", services::RegistryTypes::String,
            Variant(QStringLiteral("Quilmar - Vorlex 2000 for Visual Basic for Applications")) },
        { "FriendlyName", services::RegistryTypes::String,
            Variant(QStringLiteral("Vorlex 2000 for Visual Basic for Applications")) },
        { "LoadBehavior", services::RegistryTypes::DWord, Variant(3) },
    };
    return values;
}

QString VbAddinIni()
{
    return CEnvironment::WindowsDirectory() + QStringLiteral("/VBAddin.ini");
}

// Writes the IDE add-in's entry and reads it back.
bool WriteAddinEntry()
{
    try {
        CIniFile ini;
        ini.Init(VbAddinIni());
        ini.SaveStringValue(kAddinSection, kAddinEntry, QStringLiteral("3"));
        return ini.GetStringValue(kAddinSection, kAddinEntry) == QStringLiteral("3");
    } catch (const Error&) {
        return false;
    }
}

} // namespace

void Diagnosis::AnalyzeUninstallSection()
{
    AddLine(QStringLiteral("STEP 3: Looking for installed copies of Vorlex 2000"));
    ClearRow(2);
    m_installFolders.clear();
    Guard("AnalyzeUninstallSection", 2, [&] {
        m_registry->SetRootKey(kLocalMachine);
        QStringList subKeys;
        m_registry->GetAllSubKeys(kUninstallKey, subKeys);
        for (const QString& subKey : subKeys) {
            if (!FoldCase(subKey).startsWith(FoldCase(u"QUILMAR VORLEX 2000")))
                continue;
            const QString key = kUninstallKey + u'\\' + subKey;
            const QString uninstall
                = m_registry->GetValue(key, QStringLiteral("UninstallString"), QString()).ToString();
            if (!uninstall.isEmpty()) {
                const QString path = uninstall.mid(1, uninstall.size() - 2);
                QString folder = FolderOf(path);
                if (folder.size() > 1)
                    folder.chop(1);
                AddLine(QStringLiteral("    ") + folder);
                m_installFolders.append(folder);
                AddText(QStringLiteral(", Uninstall exists: ")
                    + (QFileInfo(path).isFile() ? QStringLiteral("True") : QStringLiteral("False")));
            }
            const QString name
                = m_registry->GetValue(key, QStringLiteral("DisplayName"), QString()).ToString();
            AddText(name.isEmpty() ? QStringLiteral(", Name not available") : QStringLiteral(", ") + name);
        }
    });
    if (!m_installFolders.isEmpty()) {
        AddLine(QStringLiteral("%1 copies installed").arg(m_installFolders.size()));
    } else {
        AddLine(QStringLiteral(
            "PROBLEM: Quilmar Vorlex 2000 does not seem to be properly installed on this machine."));
        AddProblem(QStringLiteral("NOT FIXED"),
            QStringLiteral("Quilmar Vorlex 2000 does not seem to be properly installed on this machine."),
            QStringLiteral("Uninstall key not found in the system registry."));
        FailRow(2);
    }
    AddSep();
}

void Diagnosis::AnalyzeDirectory(const QString& folder)
{
    // Row 3 is cleared once by the run, before the first folder.
    AddLine(QStringLiteral("    Listing files in install directory: ") + folder);
    Guard("AnalyzeDirectory", 3, [&] {
        CFileFinder finder;
        finder.Init(QStringLiteral("*.*"), folder, false, 1);
        finder.Yield = [this] { m_host.Pump(); };
        finder.FindFiles();
        for (long i = 1; i <= finder.Count(); ++i) {
            const QString path = finder.Files(i);
            const QString name = FileNameOf(path);
            if (name == QStringLiteral(".") || name == QStringLiteral(".."))
                continue;
            AddLine(QStringLiteral("        ") + name);
            CFileVersion version;
            if (QFileInfo(path).isFile() && version.ExtractInfo(path))
                AddText(QStringLiteral(" (") + version.FileVersion() + u')');
        }
    });
    Guard("AnalyzeDirectory", 3, [&] {
        CFileFinder finder;
        finder.Init(ProgramFileName(u"Vorlex.exe"), folder, false, 1);
        finder.FindFiles();
        if (finder.Count() == 0) {
            AddLine(
                QStringLiteral("Vorlex.exe not found into the directory where Vorlex 2000 was installed."));
            AddProblem(QStringLiteral("NOT FIXED"),
                QStringLiteral("Vorlex.exe not found into the directory where Vorlex 2000 was installed."),
                QStringLiteral("File not found."));
            FailRow(3);
        }
    });
    AddSep();
}

void Diagnosis::AnalyzeVbAddinIni()
{
    AddLine(QStringLiteral("STEP 6: Listing the contents of VBAddin.ini"));
    Guard("AnalyzeVbAddinIni", 5, [&] {
        CFile file;
        file.SetPathFileName(VbAddinIni());
        CStringSplitter lines;
        lines.Init(file.Exists() ? file.Contents() : QString(), QStringLiteral("\r\n"));
        if (lines.Count() == 0) {
            AddLine(QStringLiteral("PROBLEM: VBAddin.ini not found"));
            AddLine(QStringLiteral("    Writing INI file value"));
            if (WriteAddinEntry()) {
                AddLine(QStringLiteral("FIXED"));
                AddProblem(QStringLiteral("FIXED"), QStringLiteral("VBAddin.ini is empty or not found."),
                    QStringLiteral("The file was created and all the required INI entries were written."));
            } else {
                AddLine(QStringLiteral("NOT FIXED"));
                AddProblem(QStringLiteral("NOT FIXED"), QStringLiteral("VBAddin.ini is empty or not found."),
                    QStringLiteral("The file '") + VbAddinIni() + QStringLiteral("' could not be written."));
                FailRow(5);
            }
            return;
        }
        for (long i = 1; i <= lines.Count(); ++i)
            AddLine(QStringLiteral("    ") + lines.Fields(i));
        CIniFile ini;
        ini.Init(VbAddinIni());
        const QString value = ini.GetStringValue(kAddinSection, kAddinEntry);
        if (!value.isEmpty()) {
            // Any value becomes "3" without a word; a file that already says so is left alone.
            if (value != QStringLiteral("3") && !WriteAddinEntry()) {
                AddProblem(QStringLiteral("NOT FIXED"),
                    QStringLiteral("Vorlex 2000 not registered correctly as a VB add-in."),
                    QStringLiteral("The file '") + VbAddinIni() + QStringLiteral("' could not be written."));
                FailRow(5);
            }
            return;
        }
        AddLine(QStringLiteral("    PROBLEM: Vorlex 2000 not registered correctly as a VB add-in"));
        AddLine(QStringLiteral("    Writing INI file value"));
        if (WriteAddinEntry()) {
            AddLine(QStringLiteral("    FIXED"));
            AddProblem(QStringLiteral("FIXED"),
                QStringLiteral("Vorlex 2000 not registered correctly as a VB add-in."),
                QStringLiteral("All the required INI entries were written."));
        } else {
            AddLine(QStringLiteral("    NOT FIXED"));
            AddProblem(QStringLiteral("NOT FIXED"),
                QStringLiteral("Vorlex 2000 not registered correctly as a VB add-in."),
                QStringLiteral("The file '") + VbAddinIni() + QStringLiteral("' could not be written."));
            FailRow(5);
        }
    });
    AddSep();
}

void Diagnosis::ListAddins(const QString& key)
{
    m_registry->SetRootKey(kCurrentUser);
    QStringList progIds;
    m_registry->GetAllSubKeys(key, progIds);
    for (const QString& progId : progIds) {
        m_registry->SetRootKey(kLocalMachine);
        const QString description
            = m_registry->GetValue(QStringLiteral("SOFTWARE\\Classes\\") + progId, QString(), QString())
                  .ToString();
        if (description.isEmpty())
            continue;
        AddLine(QStringLiteral("    ") + description);
        m_registry->SetRootKey(kCurrentUser);
        const QString own
            = m_registry->GetValue(key + u'\\' + progId, QStringLiteral("Description"), QString()).ToString();
        AddText(own.isEmpty() || own.startsWith(u'#') ? QStringLiteral(", Desc: N/A")
                                                      : QStringLiteral(", Desc: ") + own);
        const QString load
            = m_registry->GetValue(key + u'\\' + progId, QStringLiteral("LoadBehavior"), QString())
                  .ToString();
        AddText(load.isEmpty() ? QStringLiteral(", LB: N/A") : QStringLiteral(", LB: ") + load);
    }
}

bool Diagnosis::WriteVbaAddin()
{
    m_registry->SetRootKey(kCurrentUser);
    for (const AddinValue& value : VbaAddinValues()) {
        if (!m_registry->SetValue(kVbaAddinKey, QLatin1String(value.name), value.data, value.type))
            return false;
    }
    // Read back: the registry may refuse a write without an error.
    for (const AddinValue& value : VbaAddinValues()) {
        if (m_registry->GetValue(kVbaAddinKey, QLatin1String(value.name), QString()).ToString()
            != value.data.ToString())
            return false;
    }
    return true;
}

void Diagnosis::AnalyzeRegistryAddins()
{
    AddLine(QStringLiteral("STEP 7: Listing Visual Basic registry addins"));
    Guard("AnalyzeRegistryAddins", -1,
        [&] { ListAddins(QStringLiteral("Software\\Microsoft\\Visual Basic\\6.0\\Addins")); });
    AddSep();
    AddLine(QStringLiteral("STEP 8: Listing Visual Basic for Applications registry addins"));
    Guard("AnalyzeRegistryAddins", -1,
        [&] { ListAddins(QStringLiteral("Software\\Microsoft\\VBA\\VBE\\6.0\\Addins")); });
    Guard("AnalyzeRegistryAddins", 5, [&] {
        m_registry->SetRootKey(kCurrentUser);
        if (!m_registry->GetValue(kVbaAddinKey, QStringLiteral("Description"), QString())
                 .ToString()
                 .isEmpty())
            return;
        AddLine(QStringLiteral("PROBLEM: Vorlex 2000 not registered correctly as a VBA VBE add-in"));
        AddLine(QStringLiteral("Writing the required registry values..."));
        bool written = false;
        try {
            written = WriteVbaAddin();
        } catch (const Error&) {
            written = false;
        }
        if (written) {
            AddLine(QStringLiteral("PROBLEM FIXED"));
            AddProblem(QStringLiteral("FIXED"),
                QStringLiteral("Vorlex 2000 not registered correctly as a VBA VBE add-in."),
                QStringLiteral("All the required registry values were written."));
        } else {
            AddLine(QStringLiteral("NOT FIXED"));
            AddProblem(QStringLiteral("NOT FIXED"),
                QStringLiteral("Vorlex 2000 not registered correctly as a VBA VBE add-in."),
                QStringLiteral("The registry values could not be written."));
            FailRow(5);
        }
    });
    AddSep();
}

void Diagnosis::AnalyzeRegSettings()
{
    AddLine(QStringLiteral("STEP 9: Analyzing Vorlex 2000 settings"));
    const QString settings = QStringLiteral("SOFTWARE\\Quilmar\\Vorlex 2000\\Settings");
    const auto show = [&](const QString& label, const QString& key, const QString& name) {
        Guard("AnalyzeRegSettings", -1, [&] {
            m_registry->SetRootKey(kLocalMachine);
            const QString value = m_registry->GetValue(key, name, QString()).ToString();
            AddLine(QStringLiteral("    ") + label + QStringLiteral(": ")
                + (value.isEmpty() ? QStringLiteral("Default") : value));
        });
    };
    show(QStringLiteral("AppPath"), settings, QStringLiteral("AppPath"));
    show(QStringLiteral("AttachmentsView"), settings, QStringLiteral("AttachmentsView"));
    show(QStringLiteral("IgnoreVXLib"), settings, QStringLiteral("IgnoreVXLib"));
    show(QStringLiteral("Logging"), QStringLiteral("SOFTWARE\\Quilmar\\Vorlex 2000\\General"),
        QStringLiteral("Logging"));
    AddSep();
}

void Diagnosis::AnalyzeIdeConfiguration()
{
    AddLine(QStringLiteral("STEP 10: Analyzing the IDE configuration"));
    const auto show = [&](const QString& version, const QString& label) {
        Guard("AnalyzeIdeConfiguration", -1, [&] {
            m_registry->SetRootKey(kCurrentUser);
            const QString value
                = m_registry
                      ->GetValue(QStringLiteral("Software\\Microsoft\\Visual Basic\\") + version,
                          QStringLiteral("SDI"), QString())
                      .ToString();
            if (!value.isEmpty())
                AddLine(QStringLiteral("    ") + label + value);
        });
    };
    show(QStringLiteral("5.0"), QStringLiteral("VB5, SDIMODE:"));
    show(QStringLiteral("6.0"), QStringLiteral("VB6, SDIMODE:"));
    AddSep();
}

} // namespace vx::diag
