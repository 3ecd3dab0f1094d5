// A file type's icons and type name, asked by name alone: the file need not
// exist ("Fake.bas" asks for the icon of ".bas"). Types come from the
// desktop's MIME database by extension, icons from its icon theme, with
// pictures of our own where it has none.
#pragma once

#include <QImage>
#include <QString>

namespace vx::services {

class CFileInfos {
public:
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }

    QImage SmallIcon() const; // 16 pixels
    QImage LargeIcon() const; // 32 pixels
    QString FileDescription() const;

private:
    // The theme's icon for the type as a picture, or ours.
    QImage IconToPicture(int pixels) const;

    QString m_fileName;
};

} // namespace vx::services
