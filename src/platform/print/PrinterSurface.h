#pragma once

#include <QString>

namespace plat {

/**
 * A page the way the report code prints on it: a current position, a current font, texts printed
 * with their top-left corner at the current position and lines between two points. Positions and
 * sizes are in the unit set by setScaleMode (twips unless changed); y grows downward from the top of
 * the printable area.
 *
 * Backends supply the page size, the text metrics and the drawing itself (QPrinterSurface for a
 * printer or a PDF file, RecordingSurface for tests).
 */
class PrinterSurface
{
public:
    // Number of the run-time error raised when the printer refuses the job.
    static constexpr int PrinterErrorNumber = 482;

    virtual ~PrinterSurface();
    PrinterSurface(const PrinterSurface &) = delete;
    PrinterSurface &operator=(const PrinterSurface &) = delete;

    // Scale modes as the windows state them: 1 twips, 2 points, 3 pixels, 5 inches, 6 millimetres,
    // 7 centimetres. Any other mode raises PlatformError 380.
    void setScaleMode(int mode);
    int scaleMode() const { return m_scaleMode; }

    // The printable width and height in the current unit.
    double scaleWidth() const;
    double scaleHeight() const;

    // The face name as the forms write it ("宋体"); the backend resolves it to an installed font.
    void setFontName(const QString &name);
    const QString &fontName() const { return m_fontName; }
    void setFontSize(double points);
    double fontSize() const { return m_fontSize; }
    void setFontBold(bool bold);
    bool fontBold() const { return m_fontBold; }

    // Width of the widest line and height of all lines of a text in the current font.
    double textWidth(const QString &text) const;
    // An empty text measures one line.
    double textHeight(const QString &text) const;

    double currentX() const { return m_x; }
    void setCurrentX(double x) { m_x = x; }
    double currentY() const { return m_y; }
    void setCurrentY(double y) { m_y = y; }

    // Prints the text at the current position, then moves to the start of the next line:
    // x back to 0, y down by one line of that text. An empty text only moves down.
    void print(const QString &text = QString());
    // A thin solid black line; the current position moves to its end point.
    void line(double x1, double y1, double x2, double y2);

    // Ends the page and starts the next one; the position goes back to the top-left corner.
    virtual void newPage() = 0;
    // Ends the document and hands it to the printer.
    virtual void endDoc() = 0;

protected:
    PrinterSurface();

    // The backend's side, in twips.
    virtual double pageWidthTwips() const = 0;
    virtual double pageHeightTwips() const = 0;
    virtual double measureWidthTwips(const QString &line) const = 0;
    // Height of one line of the current font.
    virtual double lineHeightTwips() const = 0;
    virtual void drawText(double xTwips, double yTwips, const QString &text) = 0;
    virtual void drawLine(double x1Twips, double y1Twips, double x2Twips, double y2Twips) = 0;
    virtual void fontChanged() { }

    void resetPosition();

private:
    double toTwips(double units) const { return units * m_twipsPerUnit; }
    double fromTwips(double twips) const { return twips / m_twipsPerUnit; }

    int m_scaleMode = 1;
    double m_twipsPerUnit = 1.0;
    QString m_fontName;
    double m_fontSize = 9.0;
    bool m_fontBold = false;
    double m_x = 0;
    double m_y = 0;
};

} // namespace plat
