#include "VxDiag/CIniFile.h"

#include "VxDiag/DiagError.h"
#include "platform/basic/Path.h"
#include "platform/basic/Profile.h"

namespace vx::diag {
namespace {

const char kClass[] = "CIniFile";

} // namespace

CIniFile::CIniFile()
    : m_fileName(ProgramFolder() + QStringLiteral("MyFileSettings.ini"))
{
}

void CIniFile::SetFileName(const QString& fileName)
{
    if (fileName.isEmpty())
        Raise(kClass, 15001, "Invalid file name");
    m_fileName = fileName;
}

void CIniFile::NeedFile() const
{
    if (m_fileName.isEmpty())
        Raise(kClass, 15003, "Object not properly initialized ");
    if (!ProfileFile(m_fileName).Exists())
        Raise(kClass, 15002, "File not found");
}

QString CIniFile::GetStringValue(const QString& section, const QString& key) const
{
    NeedFile();
    return ProfileFile(m_fileName).ReadString(section, key).value_or(QString()).left(255);
}

void CIniFile::SaveStringValue(const QString& section, const QString& key, const QString& text)
{
    if (m_fileName.isEmpty())
        Raise(kClass, 15003, "Object not properly initialized ");
    if (!ProfileFile(m_fileName).WriteString(section, key, text))
        Raise(kClass, 15006, "CIniFile component failure");
}

int CIniFile::GetNumericValue(const QString& section, const QString& key) const
{
    NeedFile();
    const auto text = ProfileFile(m_fileName).ReadString(section, key);
    if (!text)
        return -1;
    // As the profile functions read a number: the leading digits, 0 for none.
    qsizetype end = 0;
    while (end < text->size() && (text->at(end).isDigit() || (end == 0 && text->at(0) == u'-')))
        ++end;
    return text->left(end).toInt();
}

void CIniFile::SaveNumericValue(const QString& section, const QString& key, int data)
{
    SaveStringValue(section, key, QString::number(data));
}

bool CIniFile::DeleteKey(const QString& section, const QString& key)
{
    if (section.isEmpty())
        Raise(kClass, 15004, "Invalid section");
    if (key.isEmpty())
        Raise(kClass, 15005, "Invalid key");
    NeedFile();
    return ProfileFile(m_fileName).DeleteKey(section, key);
}

bool CIniFile::DeleteSection(const QString& section)
{
    if (section.isEmpty())
        Raise(kClass, 15004, "Invalid section");
    NeedFile();
    return ProfileFile(m_fileName).DeleteSection(section);
}

long CIniFile::EnumerateAllKeys(const QString& section, QStringList& keys) const
{
    if (section.isEmpty())
        Raise(kClass, 15004, "Invalid section");
    NeedFile();
    keys = ProfileFile(m_fileName).Keys(section);
    return static_cast<long>(keys.size());
}

long CIniFile::EnumerateAllSections(QStringList& sections) const
{
    NeedFile();
    sections = ProfileFile(m_fileName).Sections();
    return static_cast<long>(sections.size());
}

} // namespace vx::diag
