// An ordered list of named pictures for trees, menus and toolbars, drawn from
// SVG so that they stay sharp at any scale. Also holds which pictures serve as
// overlays (small marks drawn over a node's own picture). Owned by the window
// that shows the pictures; views keep a pointer to it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vx::controls {

// An icon drawn from SVG at whatever size and pixel ratio it is asked for.
// Throws Error when the bytes are not a picture.
QIcon SvgIcon(const QByteArray& svg);

class ImageList {
public:
    static constexpr int DefaultSize = 16;

    explicit ImageList(QSize size = QSize(DefaultSize, DefaultSize));

    QSize Size() const { return m_size; }

    // Appends a picture. A key may be empty (the picture is then reached by its
    // position only); a key already in the list throws Error. Invalid SVG throws.
    void AddSvg(const QString& key, const QByteArray& svg);
    void AddSvgFile(const QString& key, const QString& path);
    // For pictures that come from elsewhere, such as the system's file icons.
    void AddIcon(const QString& key, const QIcon& icon);
    // A second name for a picture already in the list.
    void AddCopy(const QString& key, const QString& existing);

    bool Contains(const QString& key) const { return m_byKey.contains(key); }
    int Count() const { return int(m_icons.size()); }
    // 0-based position, or -1.
    int IndexOf(const QString& key) const { return m_byKey.value(key, -1); }
    QString KeyAt(int index) const;
    QStringList Keys() const;

    // A null icon for an unknown key or position.
    QIcon Icon(const QString& key) const;
    QIcon IconAt(int index) const;
    // The picture at the list's size for a screen of the given pixel ratio.
    QPixmap Pixmap(const QString& key, qreal devicePixelRatio = 1.0) const;

    // Overlay numbers start at 1; the picture is given by key. Number 0 is none.
    void SetOverlay(int number, const QString& key);
    QIcon Overlay(int number) const;

private:
    void Append(const QString& key, const QIcon& icon);

    QSize m_size;
    QList<QIcon> m_icons;
    QStringList m_keys;
    QHash<QString, int> m_byKey;
    QHash<int, QString> m_overlays;
};

} // namespace vx::controls
