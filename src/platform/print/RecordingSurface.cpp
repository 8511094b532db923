/*
 * Records each drawing call as a PrintOp instead of drawing, using fixed metrics so tests get
 * predictable layouts, and turns the record back into text lines or per-page text lists. Pages
 * come from the record: anything recorded opens page one, and each NewPage op adds one more.
 * clear() empties the record for another run.
 */
#include "platform/print/RecordingSurface.h"

namespace plat {

namespace {
    // Uses up to 12 significant digits in 'g' form, so converted values print without trailing
    // zeros or float noise.
    QString num(double v) { return QString::number(v, 'g', 12); }
} // namespace

RecordingSurface::RecordingSurface(double pageWidthTwips, double pageHeightTwips)
    : m_width(pageWidthTwips)
    , m_height(pageHeightTwips)
{
}

double RecordingSurface::measureWidthTwips(const QString &line) const
{
    // Every character is as wide as the font size in twips; 3 characters at 9 pt measure 3 × 9 ×
    // 20 = 540.
    return double(line.size()) * fontSize() * 20.0;
}

// A line is 1.25 times the size in twips, so 9 pt gives 225.
double RecordingSurface::lineHeightTwips() const { return fontSize() * 25.0; }

void RecordingSurface::drawText(double xTwips, double yTwips, const QString &text)
{
    PrintOp op;
    op.kind = PrintOp::Text;
    op.x1 = xTwips;
    op.y1 = yTwips;
    op.text = text;
    // The current font is copied into the op, so later font changes do not alter recorded text.
    op.fontName = fontName();
    op.fontSize = fontSize();
    op.bold = fontBold();
    m_ops.append(op);
}

void RecordingSurface::drawLine(double x1Twips, double y1Twips, double x2Twips, double y2Twips)
{
    PrintOp op;
    op.kind = PrintOp::Line;
    op.x1 = x1Twips;
    op.y1 = y1Twips;
    op.x2 = x2Twips;
    op.y2 = y2Twips;
    m_ops.append(op);
}

void RecordingSurface::newPage()
{
    PrintOp op;
    op.kind = PrintOp::NewPage;
    m_ops.append(op);
    resetPosition();
}

void RecordingSurface::endDoc()
{
    // With nothing recorded, nothing is appended and m_ended stays false.
    if (m_ops.isEmpty())
        return;
    PrintOp op;
    op.kind = PrintOp::EndDoc;
    m_ops.append(op);
    m_ended = true;
}

QString RecordingSurface::describe(const PrintOp &op)
{
    switch (op.kind) {
    case PrintOp::Text:
        // A bold 9 point "Hi" at 0,0 in font F reads: text 0,0 F 9 B "Hi".
        return QStringLiteral("text %1,%2 %3 %4%5 \"%6\"")
            .arg(num(op.x1), num(op.y1), op.fontName, num(op.fontSize), op.bold ? QStringLiteral(" B") : QString(),
                op.text);
    case PrintOp::Line:
        return QStringLiteral("line %1,%2-%3,%4").arg(num(op.x1), num(op.y1), num(op.x2), num(op.y2));
    case PrintOp::NewPage:
        return QStringLiteral("newpage");
    case PrintOp::EndDoc:
        return QStringLiteral("enddoc");
    }
    return QString();
}

QStringList RecordingSurface::log() const
{
    QStringList out;
    out.reserve(m_ops.size());
    for (const PrintOp &op : m_ops)
        out.append(describe(op));
    return out;
}

QList<QStringList> RecordingSurface::pageTexts() const
{
    QList<QStringList> pages;
    if (m_ops.isEmpty())
        return pages;
    // The first page opens as soon as anything is recorded, so a record holding only lines still
    // gives one empty page.
    pages.append(QStringList());
    for (const PrintOp &op : m_ops) {
        if (op.kind == PrintOp::NewPage)
            pages.append(QStringList());
        else if (op.kind == PrintOp::Text)
            pages.last().append(op.text);
    }
    return pages;
}

int RecordingSurface::pageCount() const
{
    if (m_ops.isEmpty())
        return 0;
    // Counting starts at one, so this agrees with pageTexts: 0 for an empty record, otherwise one
    // more than the number of NewPage ops.
    int pages = 1;
    for (const PrintOp &op : m_ops) {
        if (op.kind == PrintOp::NewPage)
            ++pages;
    }
    return pages;
}

void RecordingSurface::clear()
{
    // Also resets m_ended and the position, so the next run starts like a new surface.
    m_ops.clear();
    m_ended = false;
    resetPosition();
}

} // namespace plat
