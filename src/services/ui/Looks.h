// What the windows of the application services share: the classic fonts under
// their own names (Tahoma, Verdana, Arial, Courier New) mapped to installed
// ones, twips converted to pixels, and our own pictures, painted so that they
// stay sharp at any scale.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace vx::services::ui {

// Registers the substitutes once; a font keeps the name it was asked by.
void InstallFontSubstitutes();
QFont ClassicFont(const QString& family, double points, bool bold = false);

QSize TwipsSize(int widthTwips, int heightTwips);

// The message box's picture set: each image type's picture by its key
// ("Information", "Warning", "Critical", "Question"); any other type has none.
class ImageList1 {
public:
    static QString KeyOf(int imageType);
    static QPixmap Picture(const QString& key, int pixels, qreal devicePixelRatio);
};
// The save prompt's picture, the product picture of the About box, the
// maker's logo and the banner's link picture.
QPixmap SavePicture(int pixels, qreal devicePixelRatio);
QPixmap ProductPicture(QSize size, qreal devicePixelRatio);
// The logo's letters are gold over a dark ground (the banner's black bar) and
// the deep blue of the product picture over a light one, such as a dialog's
// window colour; background says which it lies on.
QPixmap LogoPicture(QSize size, qreal devicePixelRatio, const QColor& background = Qt::black,
    Qt::Alignment alignment = Qt::AlignRight);
QPixmap LinkPicture(QSize size, qreal devicePixelRatio);
QPixmap StripPicture(QSize size, qreal devicePixelRatio);

// Centres the window on the screen it is on (or the primary one), wholly
// inside the screen's available area.
void CenterOnScreen(QWidget& form);

// The height a read-only text box needs to show its whole text at its
// present width, frame included, kept between the two limits.
int WholeTextHeight(const QPlainTextEdit& box, int minimum, int maximum);

// The maker's web site, opened by the About box and the banner.
QString MakerWebSite();

} // namespace vx::services::ui
