#pragma once

#include "platform/print/PrinterSurface.h"

#include <QFont>
#include <QPainter>

#include <memory>

class QPrinter;
class QWidget;

namespace plat {

/**
 * Prints on a QPrinter: a printer chosen in the print dialog, or a PDF file. The painter works in
 * twips through its window/viewport, and text is measured with the printer's own font metrics.
 * The job starts with the first drawing and is handed to the printer by endDoc().
 */
class QPrinterSurface final : public PrinterSurface
{
public:
    explicit QPrinterSurface(std::shared_ptr<QPrinter> printer);
    ~QPrinterSurface() override;

    // A PDF file on A4 portrait; change the page through printer() before the first drawing.
    static std::unique_ptr<QPrinterSurface> pdf(const QString &fileName);
    // The print dialog (through plat::Modal); null when the user cancels it. It offers the printer
    // chosen last, with its paper and orientation, until the program ends.
    static std::unique_ptr<QPrinterSurface> choose(QWidget *parent);

    QPrinter &printer() { return *m_printer; }
    bool started() const { return m_painter.isActive(); }

    void newPage() override;
    void endDoc() override;

protected:
    double pageWidthTwips() const override;
    double pageHeightTwips() const override;
    double measureWidthTwips(const QString &line) const override;
    double lineHeightTwips() const override;
    void drawText(double xTwips, double yTwips, const QString &text) override;
    void drawLine(double x1Twips, double y1Twips, double x2Twips, double y2Twips) override;
    void fontChanged() override;

private:
    void start();

    std::shared_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font; // point size, measured on the printer
    QFont m_drawFont; // the same face sized in twips, for the twips painter
};

} // namespace plat
