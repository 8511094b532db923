#pragma once

// What a report's export names its rows by, read back from the workbook the export window writes.

#include "platform/excel/Workbook.h"
#include "platform/excel/Worksheet.h"
#include "platform/ui/Modal.h"
#include "services/frmToExcel.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>

// The sheet the export wrote (a new workbook's last), the title in A1 and the subtitle in A2, as
// "sheet / title / subtitle"; empty when no export window was there to write.
inline QString readExportedHeading(const QString &path)
{
    xlsx::Workbook book = xlsx::Workbook::openOrCreate(path);
    if (book.isNew())
        return QString();
    const int last = int(book.sheetNames().size()) - 1;
    xlsx::Worksheet &sheet = book.sheet(last);
    return book.sheetNames().value(last) + QStringLiteral(" / ") + sheet.text({ 1, 1 }) + QStringLiteral(" / ")
        + sheet.text({ 2, 1 });
}

// Presses a window's export button and has the export window it shows, modal or modeless, write a new
// workbook at path with its OK button; then reads the heading back.
inline QString exportedHeading(const std::function<void()> &press, const QString &path)
{
    auto write = [&path](frmToExcel &form) {
        form.Text1[0]->setText(path);
        form.Command2->click();
    };
    bool shownModal = false;
    plat::Modal::setHandler([&](QDialog &dialog) {
        if (auto *form = qobject_cast<frmToExcel *>(&dialog)) {
            shownModal = true;
            write(*form);
        }
        return 0;
    });
    press();
    plat::Modal::setHandler({});
    if (!shownModal && frmToExcel::isLoaded() && frmToExcel::instance().isVisible())
        write(frmToExcel::instance());
    return readExportedHeading(path);
}
