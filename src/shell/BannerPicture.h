#pragma once

#include <QIcon>
#include <QImage>
#include <QWidget>

class QPainter;

namespace shell {

// The product's mark: a ring in the product's colour around a dot of the background colour.
void paintProductMark(QPainter &p, const QRect &outer, const QColor &background);

// The program's icon: the banner's logo, the mark on the banner's colour behind it.
QIcon productIcon();
// Makes it the icon of every window of the program (main window, child windows, dialogs, message
// boxes) in place of the toolkit's own. Called once the QApplication exists.
void useProductIcon();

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
