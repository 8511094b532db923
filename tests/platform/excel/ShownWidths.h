#pragma once

// Whether the columns of a written sheet, as openpyxl reads them (OpenpyxlProbe::read), are wide enough
// for their values. A value is shown as the client's number formats show it and measured with the font
// the spreadsheet program draws the workbook's default font (Calibri) with on this machine, in digits of
// that font at the default 11 points: the unit of column widths. Needs a QGuiApplication.

#include "platform/excel/CellRange.h"
#include "platform/excel/CellRef.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace ShownWidths {

// The text a cell shows for the formats the client writes; a null string for another format.
inline QString shown(const QJsonObject &cell)
{
    const QJsonValue value = cell.value(QStringLiteral("value"));
    if (value.isString())
        return value.toString();
    if (!value.isDouble())
        return QString();
    const double v = value.toDouble();
    const QString format = cell.value(QStringLiteral("format")).toString();
    if (format == u"0.00")
        return QString::number(v, 'f', 2);
    if (format == u"0.00_ ")
        return QString::number(v, 'f', 2) + u' ';
    if (format == u"0.00%")
        return QString::number(v * 100, 'f', 2) + u'%';
    if (format == u"General")
        return QString::number(v);
    return QString();
}

// A text's width at a font size in digits of the default font.
inline double digits(const QString &text, double points)
{
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(points);
    QFont standard(QStringLiteral("Calibri"));
    standard.setPointSizeF(11);
    return QFontMetricsF(font).horizontalAdvance(text) / QFontMetricsF(standard).horizontalAdvance(u'0');
}

// A column's width in characters from the file's width (which holds 5 pixels of padding at 7 a digit).
inline double characters(const QJsonObject &sheet, const QString &letters)
{
    const QJsonValue w = sheet.value(QStringLiteral("widths")).toObject().value(letters);
    return w.isDouble() ? std::round((w.toDouble() * 7 - 5) / 7 * 100) / 100 : 8.43;
}

// One line for every column of `letters` that is narrower than its minimum or than the widest value of
// rows first to last needs, or was widened to more than half as much again as that value needs.
// Cells merged across columns do not count.
inline QStringList problems(const QJsonObject &sheet, const QStringList &letters, int firstRow, int lastRow,
    const std::function<double(const QString &)> &minimum)
{
    std::vector<xlsx::CellRange> across;
    for (const QJsonValue &m : sheet.value(QStringLiteral("merges")).toArray()) {
        const xlsx::CellRange r = xlsx::CellRange::parse(m.toString());
        if (r.firstCol() != r.lastCol())
            across.push_back(r);
    }
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    QStringList out;
    for (const QString &col : letters) {
        double needed = 0;
        QString widest;
        for (int row = firstRow; row <= lastRow; ++row) {
            const QString a1 = col + QString::number(row);
            const xlsx::CellRef ref = *xlsx::CellRef::fromA1(a1);
            if (std::any_of(across.begin(), across.end(), [&](const auto &m) { return m.contains(ref.row, ref.col); }))
                continue;
            const QJsonObject cell = cells.value(a1).toObject();
            const QString text = shown(cell);
            if (text.isNull() && !cell.value(QStringLiteral("value")).isNull()) {
                out << QStringLiteral("%1: unknown format \"%2\"")
                           .arg(a1, cell.value(QStringLiteral("format")).toString());
                continue;
            }
            const double d = digits(text, cell.value(QStringLiteral("size")).toDouble(11));
            if (d > needed) {
                needed = d;
                widest = a1 + QStringLiteral(" \"") + text + u'"';
            }
        }
        const double width = characters(sheet, col);
        const double least = minimum(col);
        if (width < least - 0.01)
            out << QStringLiteral("%1: %2 characters, less than %3").arg(col).arg(width).arg(least);
        if (width < needed)
            out << QStringLiteral("%1: %2 characters, %3 needed by %4").arg(col).arg(width).arg(needed).arg(widest);
        else if (width > least + 0.01 && width > needed * 1.5 + 1)
            out << QStringLiteral("%1: %2 characters for %3 needed by %4").arg(col).arg(width).arg(needed).arg(widest);
    }
    return out;
}

} // namespace ShownWidths
