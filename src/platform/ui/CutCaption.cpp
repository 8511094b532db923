/*
 * Gives a cut caption its whole text as tool tip; a caption shown whole gets an empty tip, which
 * clears any earlier one.
 */
#include "platform/ui/CutCaption.h"

#include <QLabel>
#include <QString>

namespace plat {

void tipCutCaption(QWidget &caption, const QString &shown, const QString &whole)
{
    caption.setToolTip(shown == whole ? QString() : whole);
}

void showCaption(QLabel &label, const QString &shown, const QString &whole)
{
    label.setText(shown);
    tipCutCaption(label, shown, whole);
}

} // namespace plat
