#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace shell {

// The product's mark: a ring in the product's colour around a dot of the background colour.
void paintProductMark(QPainter &p, const QRect &outer, const QColor &background);

// The banner box across the top of the main window (Picture1): 810 twips high, its picture at its
// natural size from the left edge, stretched across any width by the banner's slice copies.
class BannerPicture : public QWidget
{
public:
    explicit BannerPicture(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    // Inner width and height in twips.
    double scaleWidth() const;
    double scaleHeight() const;

    static constexpr double HeightTwips = 810;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace shell
