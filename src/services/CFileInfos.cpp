/*
 * Turns a file name into a type, and the type into an icon picture or a descriptive text. Both
 * paths start at TypeOf, which asks the MIME database by name only. IconToPicture tries the
 * desktop theme and falls back to a picture drawn here; FileDescription takes the database's text
 * and turns to the local table only for types the database does not know. An empty name gives a
 * null image or "". The stored name is the only state, so changing it changes the next answers.
 */
#include "services/CFileInfos.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>

namespace vx::services {
namespace {

// MatchExtension keeps the content out of the decision, so nothing is opened and the answer
// depends on the name alone.
QMimeType TypeOf(const QString& name)
{
    return QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
}

// A page with a folded corner, or a folder: sharp at any size, drawn for the
// screen's pixel ratio as the theme's icons are.
QImage OwnIcon(int pixels, bool folder, qreal ratio)
{
    // At size 16 and ratio 2 the image holds 32 x 32 device pixels, but with the ratio set before
    // the painter starts, drawing still uses coordinates from 0 to 16.
    QImage image(QSize(pixels, pixels) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined content, so it must be cleared before anything is painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes are laid out on a 16 x 16 grid: at 32 pixels unit is 2 and grid point 15 lands at
    // 30. Outlines stay between 1 and 15, which leaves room for half the pen's width.
    const qreal unit = pixels / 16.0;
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), unit * 0.8));
    if (folder) {
        painter.setBrush(QColor(0xf2, 0xc0, 0x5e));
        QPainterPath path;
        path.moveTo(1 * unit, 3 * unit);
        path.lineTo(6 * unit, 3 * unit);
        path.lineTo(7.5 * unit, 4.5 * unit);
        path.lineTo(15 * unit, 4.5 * unit);
        path.lineTo(15 * unit, 14 * unit);
        path.lineTo(1 * unit, 14 * unit);
        path.closeSubpath();
        painter.drawPath(path);
    } else {
        painter.setBrush(Qt::white);
        QPainterPath page;
        page.moveTo(3 * unit, 1 * unit);
        page.lineTo(10 * unit, 1 * unit);
        page.lineTo(13 * unit, 4 * unit);
        page.lineTo(13 * unit, 15 * unit);
        page.lineTo(3 * unit, 15 * unit);
        page.closeSubpath();
        painter.drawPath(page);
        // These two lines draw the fold; the page's outline already cuts the corner from (10, 1)
        // to (13, 4).
        painter.drawLine(QPointF(10 * unit, 1 * unit), QPointF(10 * unit, 4 * unit));
        painter.drawLine(QPointF(10 * unit, 4 * unit), QPointF(13 * unit, 4 * unit));
    }
    return image;
}

// The desktop's type database knows none of the Visual Basic component files
// (it calls them "unknown"): their own names, as a Windows desktop gives them.
QString OwnTypeName(const QString& name)
{
    static const QList<std::pair<QString, QString>> kNames = {
        { QStringLiteral("frm"), QStringLiteral("Visual Basic Form File") },
        { QStringLiteral("bas"), QStringLiteral("Visual Basic Module") },
        { QStringLiteral("cls"), QStringLiteral("Visual Basic Class Module") },
        { QStringLiteral("ctl"), QStringLiteral("Visual Basic User Control") },
        { QStringLiteral("dob"), QStringLiteral("Visual Basic User Document") },
        { QStringLiteral("dsr"), QStringLiteral("Visual Basic ActiveX Designer") },
        { QStringLiteral("pag"), QStringLiteral("Visual Basic Property Page") },
        { QStringLiteral("vbp"), QStringLiteral("Visual Basic Project") },
        { QStringLiteral("vbg"), QStringLiteral("Visual Basic Group Project") },
        { QStringLiteral("frx"), QStringLiteral("Visual Basic Binary Form File") },
        { QStringLiteral("GenericCode"), QStringLiteral("Generic Code") },
    };
    // Without a dot the extension is empty and matches no entry. With a dot only in a folder name,
    // the rest of the path follows it, which matches none either.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    for (const auto& [known, text] : kNames) {
        // Letter case does not matter: "Fake.BAS" gives "Visual Basic Module".
        if (extension.compare(known, Qt::CaseInsensitive) == 0)
            return text;
    }
    return {};
}

} // namespace

QImage CFileInfos::IconToPicture(int pixels) const
{
    if (m_fileName.isEmpty())
        return {};
    const QMimeType type = TypeOf(m_fileName);
    // The type's name decides, not a look at the disk, and it matters only if the drawn picture is
    // used.
    const bool folder = type.name() == QStringLiteral("inode/directory");
    // Theme icons need a running GUI; without one, our own pictures serve.
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The cast also gives null when there is no application object at all, so the drawn picture is
    // then made at ratio 1.
    if (gui) {
        QIcon icon = QIcon::fromTheme(type.iconName());
        // The specific icon comes first, then the generic one of the type's family. An icon that
        // yields no picture also falls through to OwnIcon.
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
        if (!icon.isNull()) {
            QImage image = icon.pixmap(pixels, pixels).toImage();
            if (!image.isNull())
                return image;
        }
    }
    return OwnIcon(pixels, folder, gui ? gui->devicePixelRatio() : 1.0);
}

QImage CFileInfos::SmallIcon() const
{
    return IconToPicture(16);
}

QImage CFileInfos::LargeIcon() const
{
    return IconToPicture(32);
}

QString CFileInfos::FileDescription() const
{
    if (m_fileName.isEmpty())
        return {};
    const QMimeType type = TypeOf(m_fileName);
    // isDefault() means the database found no match. A type it does know keeps the desktop's own
    // text, even for an extension in the table.
    if (type.isDefault()) {
        const QString own = OwnTypeName(m_fileName);
        if (!own.isEmpty())
            return own;
    }
    return type.comment();
}

} // namespace vx::services
