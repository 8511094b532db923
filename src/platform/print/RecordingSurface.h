#pragma once

#include "platform/print/PrinterSurface.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace plat {

struct PrintOp
{
    enum Kind
    {
        Text,
        Line,
        NewPage,
        EndDoc
    };
    Kind kind = Text;
    // Text: x1/y1 is the top-left corner; Line: from (x1, y1) to (x2, y2). In twips.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    QString text;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
};

/**
 * A printer that records what is drawn on it, with fixed metrics so tests can state exact
 * positions: every character is fontSize × 20 twips wide (one em) and a line is fontSize × 25
 * twips high.
 */
class RecordingSurface final : public PrinterSurface
{
public:
    explicit RecordingSurface(double pageWidthTwips = 11000, double pageHeightTwips = 15000);

    void newPage() override;
    void endDoc() override;

    const QList<PrintOp> &ops() const { return m_ops; }
    // One line per operation: text x,y font size [B] "text" | line x1,y1-x2,y2 | newpage | enddoc.
    QStringList log() const;
    static QString describe(const PrintOp &op);
    // Texts printed on each page (page 1 first), in drawing order.
    QList<QStringList> pageTexts() const;
    // Pages the job holds so far; 0 before the first drawing.
    int pageCount() const;
    bool started() const { return !m_ops.isEmpty(); }
    bool ended() const { return m_ended; }
    void clear();

protected:
    double pageWidthTwips() const override { return m_width; }
    double pageHeightTwips() const override { return m_height; }
    double measureWidthTwips(const QString &line) const override;
    double lineHeightTwips() const override;
    void drawText(double xTwips, double yTwips, const QString &text) override;
    void drawLine(double x1Twips, double y1Twips, double x2Twips, double y2Twips) override;

private:
    double m_width;
    double m_height;
    QList<PrintOp> m_ops;
    bool m_ended = false;
};

} // namespace plat
