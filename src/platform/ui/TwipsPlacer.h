#pragma once

class QWidget;

namespace plat {

// Places controls in twips, one assignment at a time, as the windows' resize handlers do: a negative
// width or height is refused and the control keeps its previous size, while the other assignments
// still apply. Positions may be negative. The exact twips last set are read back unchanged as long as
// the control has not been moved by other means.
class TwipsPlacer
{
public:
    static void setLeft(QWidget *w, double left);
    static void setTop(QWidget *w, double top);
    // False (nothing changed) for a negative width.
    static bool setWidth(QWidget *w, double width);
    static bool setHeight(QWidget *w, double height);
    // Each part applied on its own; false when a size was refused.
    static bool setGeometryTwips(QWidget *w, double left, double top, double width, double height);

    static double left(const QWidget *w);
    static double top(const QWidget *w);
    static double width(const QWidget *w);
    static double height(const QWidget *w);
};

} // namespace plat
