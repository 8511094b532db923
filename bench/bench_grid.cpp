// Fills a report grid of 100 000 rows × 30 columns through the calls the reports make, then paints a
// screenful at the bottom. Prints the times; run it offscreen (QT_QPA_PLATFORM=offscreen).

#include "platform/core/Twips.h"
#include "platform/grid/FillGuard.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace plat;

namespace {

constexpr int DataRows = 100000;
constexpr int Cols = 30;

QString headerFormat()
{
    QStringList fields { "<序号", "<部门名称         ", "<员工编号  ", "<员工姓名" };
    for (int c = 4; c < Cols; ++c)
        fields << QStringLiteral(">项目%1    ").arg(c);
    return fields.join('|');
}

// The fill of a roster-like report: header by FormatString, then per row "Rows + 1, Row = last",
// every cell's text, and a stripe on columns 4..15 of even rows through the current cell.
double fill(GridWidget &grid, const std::function<QString(int, int)> &text, bool hideWhileFilling)
{
    GridStore &g = grid.store();
    QElapsedTimer t;
    t.start();
    if (hideWhileFilling)
        grid.setVisible(false);
    g.setRows(1);
    g.setCols(1);
    g.setFormatString(headerFormat());
    g.setFixedCols(4);
    g.setMergeCells(merge::RestrictColumns);
    g.setMergeCol(1, true);
    for (int i = 1; i <= DataRows; ++i) {
        g.setRows(g.rows() + 1);
        g.setRow(g.rows() - 1);
        for (int c = 0; c < Cols; ++c)
            g.setTextMatrix(g.row(), c, text(i, c));
        if (i % 2 == 0) {
            for (int c = 4; c <= 15; ++c) {
                g.setCol(c);
                g.setCellBackColor(vbcolor::rgb(208, 218, 250));
            }
        }
    }
    if (hideWhileFilling)
        grid.setVisible(true);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Twips::setDpi(96);
    QTextStream out(stdout);

    // A small pool of texts, so the first figure is the grid's own cost.
    QStringList pool;
    for (int i = 0; i < 1000; ++i)
        pool << QString::number(i * 37.25, 'f', 2);
    auto pooled = [&pool](int r, int c) -> QString {
        if (c == 0)
            return pool.at(r % pool.size());
        if (c == 1)
            return QStringLiteral("部门") + QString::number(r / 25); // runs of 25 merge
        return pool.at((r * 31 + c) % pool.size());
    };
    auto formatted = [](int r, int c) -> QString {
        if (c == 0)
            return QString::number(r);
        if (c == 1)
            return QStringLiteral("部门") + QString::number(r / 25);
        return QString::number((r * 31 + c) * 0.25, 'f', 2);
    };

    // What making the texts alone costs, so the grid's share of a fill can be told apart.
    auto textsAlone = [](const std::function<QString(int, int)> &text) {
        QElapsedTimer t;
        t.start();
        qsizetype sink = 0;
        for (int i = 1; i <= DataRows; ++i) {
            for (int c = 0; c < Cols; ++c)
                sink += text(i, c).size();
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        return sink > 0 ? ms : 0.0;
    };
    const double pooledAlone = textsAlone(pooled);
    const double formattedAlone = textsAlone(formatted);

    GridWidget grid;
    grid.resize(1280, 800);
    grid.show();
    QApplication::processEvents();

    const double fillPooled = fill(grid, pooled, true);
    QApplication::processEvents();
    const double fillFormatted = fill(grid, formatted, true);
    QApplication::processEvents();
    const double fillVisible = fill(grid, formatted, false);
    QApplication::processEvents();

    grid.setTopRow(grid.store().rows() - 1);
    QApplication::processEvents();
    constexpr int Paints = 50;
    QList<double> paints;
    for (int i = 0; i < Paints; ++i) {
        QElapsedTimer t;
        t.start();
        grid.viewport()->repaint();
        paints << double(t.nsecsElapsed()) / 1e6;
    }
    const double first = paints.first();
    std::sort(paints.begin(), paints.end());
    const double median = paints.at(Paints / 2);
    const double worst = paints.last();

    out << "grid " << DataRows << " rows x " << Cols << " columns, stripes on columns 4-15 of even rows\n";
    auto ms = [](double v) { return QString::number(v, 'f', 1) + " ms"; };
    out << "fill, grid hidden, texts from a pool:        " << ms(fillPooled) << " (texts alone " << ms(pooledAlone)
        << ")\n";
    out << "fill, grid hidden, texts formatted per cell: " << ms(fillFormatted) << " (texts alone "
        << ms(formattedAlone) << ")\n";
    out << "fill, grid shown, texts formatted per cell:  " << ms(fillVisible) << "\n";
    out << "paint 1280 x 800 at the bottom (top row " << grid.topRow() << "), " << Paints << " paints: first "
        << QString::number(first, 'f', 2) << " ms, median " << QString::number(median, 'f', 2) << " ms, worst "
        << QString::number(worst, 'f', 2) << " ms\n";
    return 0;
}
