/*
 * Draws on a QPrinter through a QPainter whose window maps twips onto the printer's device pixels,
 * so the base class's twips are painted unchanged. The painter begins lazily: drawText, drawLine
 * and newPage call start(), so a job with no drawing never begins, and endDoc only ends an active
 * painter. Two fonts are kept: m_font at its point size is measured against the printer's metrics,
 * and m_drawFont with a pixel size in twips is used for painting in the window's logical units.
 */
#include "platform/print/QPrinterSurface.h"

#include "platform/core/PlatformError.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
    // Rules are "thin": half a point, which every printer resolves.
    constexpr double RuleWidthTwips = 10.0;

    // The program's one printer: the print dialog offers it as the user last set it. It goes with the
    // application, while the printing support it uses is still there.
    std::shared_ptr<QPrinter> programPrinter()
    {
        // The printer is created on first use and shared by every surface from choose(), so the
        // dialog's last settings carry over. The post routine runs when the QCoreApplication is
        // destroyed and drops the static's reference there.
        static std::shared_ptr<QPrinter> printer;
        if (!printer) {
            printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
            qAddPostRoutine([] { printer.reset(); });
        }
        return printer;
    }
} // namespace

QPrinterSurface::QPrinterSurface(std::shared_ptr<QPrinter> printer)
    : m_printer(std::move(printer))
{
    // Builds both fonts from the base's default name, size and bold, so measuring works before any
    // font setter is called.
    fontChanged();
}

QPrinterSurface::~QPrinterSurface() = default;

std::unique_ptr<QPrinterSurface> QPrinterSurface::pdf(const QString &fileName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    return std::make_unique<QPrinterSurface>(std::move(printer));
}

std::unique_ptr<QPrinterSurface> QPrinterSurface::choose(QWidget *parent)
{
    std::shared_ptr<QPrinter> printer = programPrinter();
    {
        QPrintDialog dialog(printer.get(), parent);
        // An accepted dialog leaves its choices in the shared printer, which the new surface then
        // uses.
        if (Modal::exec(dialog) != QDialog::Accepted)
            return nullptr;
    }
    return std::make_unique<QPrinterSurface>(std::move(printer));
}

// Device pixels divided by the logical dpi give inches, and times 1440 give twips; 4960 pixels at
// 600 dpi, for example, is 11904 twips.
double QPrinterSurface::pageWidthTwips() const { return m_printer->width() * 1440.0 / m_printer->logicalDpiX(); }

double QPrinterSurface::pageHeightTwips() const { return m_printer->height() * 1440.0 / m_printer->logicalDpiY(); }

double QPrinterSurface::measureWidthTwips(const QString &line) const
{
    // Metrics are taken on the printer device, so widths match what prints rather than what the
    // screen shows.
    const QFontMetricsF fm(m_font, m_printer.get());
    return fm.horizontalAdvance(line) * 1440.0 / m_printer->logicalDpiX();
}

double QPrinterSurface::lineHeightTwips() const
{
    const QFontMetricsF fm(m_font, m_printer.get());
    return fm.height() * 1440.0 / m_printer->logicalDpiY();
}

void QPrinterSurface::fontChanged()
{
    m_font = Fonts::font(fontName(), fontSize(), fontBold());
    // The window/viewport scales text like everything else, so the painter's font is sized in
    // logical units (1 point = 20 twips).
    m_drawFont = m_font;
    // In the twips window a point is 20 logical units, so a 9 point font gets pixel size 180; the
    // floor of 1 keeps the size valid.
    m_drawFont.setPixelSize(std::max(1, int(std::lround(fontSize() * 20.0))));
    // An active painter gets the new font at once; otherwise start() sets it when the job begins.
    if (m_painter.isActive())
        m_painter.setFont(m_drawFont);
}

void QPrinterSurface::start()
{
    // Returns early when the job has already begun, so every drawing call can call it.
    if (m_painter.isActive())
        return;
    if (!m_painter.begin(m_printer.get()))
        throw PlatformError(PrinterErrorNumber, QStringLiteral("Printer error"));
    // Logical coordinates are twips over the printable area.
    const int w = m_printer->width();
    const int h = m_printer->height();
    // The viewport spans the printable device pixels and the window spans the same area in twips,
    // making one logical unit one twip. The font and pen are set after begin because begin resets
    // the painter's state.
    m_painter.setViewport(0, 0, w, h);
    m_painter.setWindow(0, 0, int(std::lround(pageWidthTwips())), int(std::lround(pageHeightTwips())));
    m_painter.setFont(m_drawFont);
    QPen pen(Qt::black);
    pen.setWidthF(RuleWidthTwips);
    m_painter.setPen(pen);
}

void QPrinterSurface::drawText(double xTwips, double yTwips, const QString &text)
{
    start();
    const QFontMetricsF fm(m_font, m_printer.get());
    // QPainter draws text with its baseline at the given point, so the ascent converted to twips
    // is added to put the text's top at y.
    const double ascent = fm.ascent() * 1440.0 / m_printer->logicalDpiY();
    m_painter.drawText(QPointF(xTwips, yTwips + ascent), text);
}

void QPrinterSurface::drawLine(double x1Twips, double y1Twips, double x2Twips, double y2Twips)
{
    start();
    m_painter.drawLine(QPointF(x1Twips, y1Twips), QPointF(x2Twips, y2Twips));
}

void QPrinterSurface::newPage()
{
    start();
    if (!m_printer->newPage())
        throw PlatformError(PrinterErrorNumber, QStringLiteral("Printer error"));
    resetPosition();
}

void QPrinterSurface::endDoc()
{
    // With no drawing the job never began, so nothing is ended or sent.
    if (!m_painter.isActive())
        return;
    const bool ok = m_painter.end();
    // The position is reset before a failure is raised, so it is back at the top-left corner
    // either way.
    resetPosition();
    if (!ok || m_printer->printerState() == QPrinter::Error)
        throw PlatformError(PrinterErrorNumber, QStringLiteral("Printer error"));
}

} // namespace plat
