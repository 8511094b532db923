/*
 * Fills the shared export window's column chooser from a source grid, points the window at that
 * grid and shows it modal.
 */
#include "services/OfferColumnsToExcel.h"

#include "services/frmToExcel.h"

#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"

#include <QLineEdit>

void OfferColumnsToExcel(
    plat::GridStore &source, const QString &title, const QString &sheetName, const QString &subtitle)
{
    frmToExcel &form = frmToExcel::instance();
    plat::GridStore &chooser = form.Grid1->store();
    chooser.setCols(source.cols());
    for (int i = 0; i < source.cols(); ++i) {
        chooser.setTextMatrix(0, i, source.textMatrix(0, i));
        chooser.setFixedAlignment(i, source.fixedAlignment(i));
        // Row 1 holds each column's mark, and every column starts marked.
        chooser.setTextMatrix(1, i, QStringLiteral("√"));
        chooser.setColWidth(i, source.colWidth(i));
    }
    // The window holds the source's address, not a copy, so its texts are read when OK is pressed.
    form.Grid = &source;
    form.Text1[1]->setText(title);
    form.Text1[2]->setText(sheetName);
    form.setTag(subtitle);
    form.Show(true);
}
