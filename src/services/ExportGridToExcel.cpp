/*
 * Hands a grid to the shared export window and shows it modeless.
 */
#include "services/ExportGridToExcel.h"

#include "services/frmToExcel.h"

void ExportGridToExcel(
    plat::GridStore &grid, const QString &sheetName, const QString &title, const std::optional<QString> &subtitle)
{
    frmToExcel &form = frmToExcel::instance();
    // Without a subtitle, the window keeps its earlier Tag.
    if (subtitle)
        form.setTag(*subtitle);
    form.Config(grid, sheetName, title);
    form.Show();
}
