#include "shell/BannerPicture.h"

#include "platform/core/Twips.h"
#include "platform/ui/BannerSlices.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace shell {

void paintProductMark(QPainter &p, const QRect &outer, const QColor &background)
{
    const int inset = (outer.width() * 5 + 9) / 18;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xB1, 0x34));
    p.drawEllipse(outer);
    p.setBrush(background);
    p.drawEllipse(outer.adjusted(inset, inset, -inset, -inset));
}

namespace {
    constexpr int PictureWidth = 1028;
    constexpr int PictureHeight = 54;
    // The banner's colour at its left end, behind the logo.
    const QColor BannerBlue(0x16, 0x3E, 0x78);

    // The banner picture: logo and title at the left end on a gradient that settles into one colour
    // before the slice point, so repeated slices and the squeezed end join without seams.
    QImage bannerPicture(const QFont &base)
    {
        QImage image(PictureWidth, PictureHeight, QImage::Format_RGB32);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 560, 0);
        g.setColorAt(0, BannerBlue);
        g.setColorAt(1, QColor(0x6F, 0xA0, 0xD8));
        p.fillRect(image.rect(), g);
        paintProductMark(p, QRect(12, 9, 36, 36), BannerBlue);
        QFont title = base;
        title.setPointSizeF(17);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRect(60, 0, 480, PictureHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Orvandel系统"));
        return image;
    }
} // namespace

QIcon productIcon()
{
    // Drawn at each size rather than scaled, so the ring stays sharp in a title bar.
    QIcon icon;
    for (const int size : { 16, 20, 24, 32, 48, 64, 128, 256 }) {
        QPixmap pixmap(size, size);
        pixmap.fill(BannerBlue);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // A margin of the banner's colour around the mark, as round the logo in the banner.
        const int margin = size / 8;
        paintProductMark(p, QRect(margin, margin, size - 2 * margin, size - 2 * margin), BannerBlue);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void useProductIcon() { QApplication::setWindowIcon(productIcon()); }

BannerPicture::BannerPicture(QWidget *parent)
    : QWidget(parent)
    , m_picture(bannerPicture(font()))
{
    setObjectName(QStringLiteral("Picture1"));
    setFixedHeight(plat::Twips::toPixels(HeightTwips));
}

double BannerPicture::scaleWidth() const { return plat::Twips::fromPixels(width()); }

double BannerPicture::scaleHeight() const { return plat::Twips::fromPixels(height()); }

void BannerPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.drawImage(0, 0, m_picture);
    const QRectF pictureTwips = plat::Twips::fromPixels(QRectF(m_picture.rect()));
    const QRectF whole(m_picture.rect());
    for (const plat::BannerCopy &copy :
        plat::bannerSlices(scaleWidth(), scaleHeight(), pictureTwips.width(), pictureTwips.height())) {
        const QRectF source = plat::Twips::toPixels(copy.source);
        const QRectF target = plat::Twips::toPixels(copy.target);
        // A source reaching past the picture keeps its scale: only the part inside is drawn.
        const QRectF inside = source.intersected(whole);
        if (inside.isEmpty())
            continue;
        const double sx = target.width() / source.width();
        const double sy = target.height() / source.height();
        const QRectF drawn(target.x() + (inside.x() - source.x()) * sx, target.y() + (inside.y() - source.y()) * sy,
            inside.width() * sx, inside.height() * sy);
        p.drawImage(drawn, m_picture, inside);
    }
}

} // namespace shell
