/*
 * Builds the widgets both receipts windows share: captions and titles, the left strip whose label
 * toggles the condition panel, and the report grid's setup. It also shows the message box for
 * faults no handler expected. Placement is in twips through TwipsPlacer. buildHideStrip places
 * only the frame and label inside the strip, leaving the strip's own geometry to the caller.
 */
#include "reports/receipts/WindowParts.h"

#include "platform/core/AppInfo.h"
#include "platform/grid/GridStore.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/receipts/ClickLabel.h"

#include <QFrame>
#include <QLabel>

using plat::TwipsPlacer;

namespace receipts::parts {

QLabel *caption(QWidget *parent, const QString &name, const QString &text, double left, double top, double width)
{
    auto *l = named(new QLabel(text, parent), name);
    // Every caption is 255 twips high, one line.
    TwipsPlacer::setGeometryTwips(l, left, top, width, 255);
    return l;
}

void showUnexpected(const plat::PlatformError &e)
{
    // Shown as the number, a space and the description, titled with the executable's name.
    plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Information,
        plat::AppInfo::exeName());
}

void showUnexpected(const std::exception &e)
{
    // The exception text is read in the local 8-bit encoding.
    plat::MsgBox::show(QString::fromLocal8Bit(e.what()), plat::mb::Information, plat::AppInfo::exeName());
}

HideStrip buildHideStrip(QWidget *window, double stripWidth)
{
    HideStrip s;
    s.Picture4 = named(new QFrame(window), QStringLiteral("Picture4"));
    s.Picture4->setAutoFillBackground(true);
    s.Picture4->setBackgroundRole(QPalette::Mid);
    s.Shape1 = named(new QFrame(s.Picture4), QStringLiteral("Shape1"));
    s.Shape1->setFrameShape(QFrame::Box);
    // The frame and label are children of the strip, so their twips are relative to it. The box is
    // 45 twips narrower than the strip.
    TwipsPlacer::setGeometryTwips(s.Shape1, 15, 1140, stripWidth - 45, 1050);
    s.Label6 = named(new ClickLabel(QStringLiteral("隐藏条件"), s.Picture4), QStringLiteral("Label6"));
    s.Label6->setWordWrap(true);
    s.Label6->setAlignment(Qt::AlignCenter);
    s.Label6->setCursor(Qt::PointingHandCursor);
    // One character a line: four lines of the window's font need 930 twips.
    TwipsPlacer::setGeometryTwips(s.Label6, 45, 1200, 195, 930);
    return s;
}

QLabel *titleLabel(QWidget *window, const QString &name, const QString &text)
{
    auto *l = named(new QLabel(text, window), name);
    l->setFont(plat::Fonts::font(QStringLiteral("黑体"), 15));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

void setUpReportGrid(plat::GridWidget &grid, const QFont &font, const QString &format, int fixedCols)
{
    grid.setFont(font);
    plat::GridStore &g = grid.store();
    g.setFont(font);
    g.setFormatString(format, plat::FontMeasurer(font));
    // A single row that is also fixed: the heading alone, with data rows added later by the report
    // writers.
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(fixedCols);
}

} // namespace receipts::parts
