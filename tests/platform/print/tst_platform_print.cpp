/*
 * Checks the print surfaces: RecordingSurface, which logs each drawing call as text and tracks
 * position, pages and end state, and QPrinterSurface, which prints through QPrinter to a PDF file
 * or to whatever a print dialog chose. The recording tests compare positions, unit conversions and
 * text metrics against that log. The PDF tests draw, end the document and read the file back with
 * pdftotext and pdfinfo. The dialog tests install a plat::Modal handler that answers the dialog in
 * code, then clear it so no later test inherits it.
 */
#include "Prerequisite.h"
#include "platform/core/PlatformError.h"
#include "platform/print/QPrinterSurface.h"
#include "platform/print/RecordingSurface.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Modal.h"

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using plat::PrintOp;
using plat::RecordingSurface;

namespace {

// Words of a PDF with their boxes in points, from `pdftotext -bbox`.
struct PdfWord
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Runs pdftotext with -bbox and "-" as the output, so the word list arrives on standard output,
// then picks out every word element in document order. If the tool prints nothing, the list is
// empty, and the caller's size check reports that.
QList<PdfWord> pdfWords(const QString &pdftotext, const QString &pdf)
{
    QProcess p;
    p.start(pdftotext, { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Static, so the pattern is compiled once. Captures 1 to 4 are the box corners and capture 5
    // is the text, which holds no '<'.
    static const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Capture 5 goes first to follow PdfWord's field order: text, then xMin, yMin, xMax, yMax.
        words.append({ m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble() });
    }
    return words;
}

} // namespace

class TestPlatformPrint : public QObject
{
    Q_OBJECT

private slots:
    void printAdvancesToTheNextLine();
    void linesMoveThePositionAndNewPageResetsIt();
    void scaleModeConvertsUnits_data();
    void scaleModeConvertsUnits();
    void refusesUnknownScaleModeAndSize();
    void measuresWithTheCurrentFont();
    void nothingDrawnStartsNoJob();
    void pdfPlacesTextInTwipsWithChineseFont();
    void pdfCountsPages();
    void printDialogCancelGivesNoSurface();
    void nextPrintOffersThePrinterAsLastSet();
};

void TestPlatformPrint::printAdvancesToTheNextLine()
{
    RecordingSurface s(10000, 14000);
    s.setFontName(QStringLiteral("宋体"));
    s.setFontSize(16);
    s.setFontBold(true);
    s.setCurrentX(1200);
    s.setCurrentY(100);
    // Print draws at the current point, then moves x back to 0 and y down one line. The expected
    // 400 is 16 × 25, so the step is 25 twips per point of font size.
    s.print(QStringLiteral("公司"));
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 100.0 + 400.0);
    // With no text, print still advances a line (500 to 900) but logs nothing.
    s.print();
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 900.0);
    s.setFontBold(false);
    s.setFontSize(9);
    // At 9 points the line is 9 × 25 = 225 twips, so y goes from 900 to 1125; the log shows x 0,
    // as the previous print left it.
    s.print(QStringLiteral("ab"));
    QCOMPARE(s.currentY(), 900.0 + 225.0);
    // The empty print draws nothing.
    QCOMPARE(s.log(),
        (QStringList {
            QStringLiteral("text 1200,100 宋体 16 B \"公司\""), QStringLiteral("text 0,900 宋体 9 \"ab\"") }));
}

void TestPlatformPrint::linesMoveThePositionAndNewPageResetsIt()
{
    RecordingSurface s;
    s.line(10, 20, 300.5, 40);
    QCOMPARE(s.currentX(), 300.5);
    QCOMPARE(s.currentY(), 40.0);
    s.newPage();
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 0.0);
    s.endDoc();
    QCOMPARE(s.log(),
        (QStringList { QStringLiteral("line 10,20-300.5,40"), QStringLiteral("newpage"), QStringLiteral("enddoc") }));
    // Two pages: the one the line went on and the one newPage opened.
    QCOMPARE(s.pageCount(), 2);
    QVERIFY(s.ended());
}

void TestPlatformPrint::scaleModeConvertsUnits_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("lineOp");
    QTest::addRow("twips") << 1 << 14400.0 << QStringLiteral("line 10,20-30,40");
    // Points: 14400 / 20 = 720, and each coordinate is logged × 20.
    QTest::addRow("points") << 2 << 720.0 << QStringLiteral("line 200,400-600,800");
    // Inches: 14400 / 1440 = 10, and each inch is logged as 1440 twips.
    QTest::addRow("inches") << 5 << 10.0 << QStringLiteral("line 14400,28800-43200,57600");
    // Ten inches are 25.4 cm; 10 cm is 10 / 2.54 × 1440 ≈ 5669.29 twips. The row expects this
    // exact text, so it depends on how the log prints doubles.
    QTest::addRow("centimetres") << 7 << 25.4
                                 << QStringLiteral("line 5669.29133858,11338.5826772-17007.8740157,22677.1653543");
}

void TestPlatformPrint::scaleModeConvertsUnits()
{
    QFETCH(int, mode);
    QFETCH(double, width);
    QFETCH(QString, lineOp);
    RecordingSurface s(14400, 20160);
    s.setScaleMode(mode);
    QCOMPARE(s.scaleWidth(), width);
    s.line(10, 20, 30, 40);
    QCOMPARE(s.log(), QStringList { lineOp });
}

void TestPlatformPrint::refusesUnknownScaleModeAndSize()
{
    RecordingSurface s;
    // Each of these numbers must throw InvalidProperty; QFAIL is reached only if one is accepted.
    for (int mode : { 0, 4, 8, -1 }) {
        try {
            s.setScaleMode(mode);
            QFAIL("scale mode accepted");
        } catch (const plat::PlatformError &e) {
            QCOMPARE(e.number(), plat::err::InvalidProperty);
        }
    }
    // The refused modes leave the default mode 1 (twips), and the refused size 0 leaves the
    // default size 9.
    QCOMPARE(s.scaleMode(), 1);
    QVERIFY_THROWS_EXCEPTION(plat::PlatformError, s.setFontSize(0));
    QCOMPARE(s.fontSize(), 9.0);
}

void TestPlatformPrint::measuresWithTheCurrentFont()
{
    RecordingSurface s;
    // At 10 points the expected numbers give 200 twips per character and 250 per line. 中文ab is 4 ×
    // 200; the two-line text is as wide as its longest line, abc, 3 × 200; an empty string still
    // measures one line.
    s.setFontSize(10);
    QCOMPARE(s.textWidth(QStringLiteral("中文ab")), 800.0);
    QCOMPARE(s.textWidth(QStringLiteral("abc\r\nd")), 600.0);
    QCOMPARE(s.textHeight(QString()), 250.0);
    QCOMPARE(s.textHeight(QStringLiteral("a\r\nb")), 500.0);

    QTemporaryDir dir;
    auto pdf = plat::QPrinterSurface::pdf(dir.filePath(QStringLiteral("m.pdf")));
    pdf->setFontName(QStringLiteral("宋体"));
    pdf->setFontSize(10);
    const double w10 = pdf->textWidth(QStringLiteral("中中中中"));
    const double h10 = pdf->textHeight(QStringLiteral("中"));
    // The size changes after measuring, so the next width must follow it to about twice w10.
    pdf->setFontSize(20);
    // A CJK face: four ideographs are about four ems wide (1 em = 20 twips per point).
    QVERIFY2(qAbs(w10 - 800) < 40, qPrintable(QString::number(w10)));
    QVERIFY(h10 > 200 && h10 < 400);
    QVERIFY(qAbs(pdf->textWidth(QStringLiteral("中中中中")) - 2 * w10) < 20);
    QVERIFY(!pdf->started());
}

void TestPlatformPrint::nothingDrawnStartsNoJob()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("empty.pdf"));
    // A font set and text measured draw nothing, so endDoc must not create the file.
    auto pdf = plat::QPrinterSurface::pdf(file);
    pdf->setFontSize(16);
    (void)pdf->textWidth(QStringLiteral("Merrowind"));
    pdf->endDoc();
    QVERIFY(!QFile::exists(file));

    RecordingSurface rec;
    // With nothing drawn, endDoc logs nothing, not even "enddoc", and counts no page.
    rec.endDoc();
    QVERIFY(rec.log().isEmpty());
    QCOMPARE(rec.pageCount(), 0);
}

void TestPlatformPrint::pdfPlacesTextInTwipsWithChineseFont()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ORV_REQUIRE_PREREQUISITE(!pdftotext.isEmpty(), "pdftotext (poppler-utils)");
    QVERIFY(QFontDatabase::families().contains(plat::Fonts::family(QStringLiteral("宋体"))));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.pdf"));
    auto pdf = plat::QPrinterSurface::pdf(file);
    const QRectF area = pdf->printer().pageLayout().paintRectPoints();
    pdf->setFontName(QStringLiteral("宋体"));
    pdf->setFontSize(12);
    // 1440 twips is 1 inch, or 72 points, to the right; 2880 twips is 144 points down.
    pdf->setCurrentX(1440);
    pdf->setCurrentY(2880);
    const double width = pdf->textWidth(QStringLiteral("打印日期"));
    pdf->print(QStringLiteral("打印日期"));
    QCOMPARE(pdf->currentY(), 2880 + pdf->textHeight(QStringLiteral("打印日期")));
    pdf->line(0, 0, 1440, 0);
    pdf->endDoc();
    QVERIFY(QFile::exists(file));

    const QList<PdfWord> words = pdfWords(pdftotext, file);
    QCOMPARE(words.size(), 1);
    const PdfWord &w = words.first();
    QCOMPARE(w.text, QStringLiteral("打印日期"));
    // One inch right and two inches down from the printable area's corner, in points.
    QVERIFY2(qAbs(w.xMin - (area.left() + 72)) < 1.5, qPrintable(QString::number(w.xMin)));
    // The tolerance is uneven: the word's top may lie up to 4 points below the intended top but
    // only 1.5 above it.
    QVERIFY2(w.yMin >= area.top() + 144 - 1.5 && w.yMin < area.top() + 144 + 4, qPrintable(QString::number(w.yMin)));
    // Drawn as wide as measured: the font is not scaled twice.
    QVERIFY2(qAbs((w.xMax - w.xMin) - width / 20) < 1.5, qPrintable(QString::number(w.xMax - w.xMin)));
}

void TestPlatformPrint::pdfCountsPages()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    ORV_REQUIRE_PREREQUISITE(!pdfinfo.isEmpty(), "pdfinfo (poppler-utils)");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.pdf"));
    auto pdf = plat::QPrinterSurface::pdf(file);
    pdf->print(QStringLiteral("1"));
    pdf->newPage();
    QCOMPARE(pdf->currentY(), 0.0);
    pdf->print(QStringLiteral("2"));
    pdf->newPage();
    pdf->print(QStringLiteral("3"));
    pdf->endDoc();
    QProcess p;
    p.start(pdfinfo, { file });
    p.waitForFinished();
    // The pattern needs 3 followed by the line end, so a count such as 30 does not match.
    QVERIFY(
        QString::fromUtf8(p.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
}

void TestPlatformPrint::printDialogCancelGivesNoSurface()
{
    QStringList seen;
    // The handler stands in for the dialog's modal run and returns its result. This one notes the
    // kind of dialog offered and rejects it, so choose gives no surface.
    plat::Modal::setHandler([&seen](QDialog &d) {
        seen.append(qobject_cast<QPrintDialog *>(&d) ? QStringLiteral("print dialog") : QStringLiteral("other"));
        return int(QDialog::Rejected);
    });
    QVERIFY(!plat::QPrinterSurface::choose(nullptr));
    plat::Modal::setHandler([](QDialog &d) {
        auto *pd = qobject_cast<QPrintDialog *>(&d);
        pd->printer()->setOutputFormat(QPrinter::PdfFormat);
        return int(QDialog::Accepted);
    });
    auto chosen = plat::QPrinterSurface::choose(nullptr);
    // An empty handler, so no later test meets this one.
    plat::Modal::setHandler({});
    QVERIFY(chosen);
    QCOMPARE(chosen->printer().outputFormat(), QPrinter::PdfFormat);
    QCOMPARE(seen, QStringList { QStringLiteral("print dialog") });
}

void TestPlatformPrint::nextPrintOffersThePrinterAsLastSet()
{
    // The user sets the print dialog to a file on A4 landscape and prints; the next print's dialog offers
    // the same, and prints so when accepted as offered.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("first.pdf"));
    plat::Modal::setHandler([&file](QDialog &d) {
        QPrinter *printer = qobject_cast<QPrintDialog *>(&d)->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    });
    {
        // The block destroys the first surface before the next choice, so what the second dialog
        // offers must outlast that surface.
        auto first = plat::QPrinterSurface::choose(nullptr);
        QVERIFY(first);
        first->print(QStringLiteral("1"));
        first->endDoc();
    }
    QVERIFY(QFile::exists(file));
    QPageLayout offered;
    QString offeredFile;
    plat::Modal::setHandler([&](QDialog &d) {
        const QPrinter *printer = qobject_cast<QPrintDialog *>(&d)->printer();
        offered = printer->pageLayout();
        offeredFile = printer->outputFileName();
        return int(QDialog::Accepted);
    });
    auto next = plat::QPrinterSurface::choose(nullptr);
    plat::Modal::setHandler({});
    QVERIFY(next);
    QCOMPARE(offered.orientation(), QPageLayout::Landscape);
    QCOMPARE(offered.pageSize().id(), QPageSize::A4);
    QCOMPARE(offeredFile, file);
    // Landscape A4 as accepted: the page is wider than it is tall in the surface's twips.
    QVERIFY2(next->scaleWidth() > next->scaleHeight(),
        qPrintable(QStringLiteral("%1 × %2 twips").arg(next->scaleWidth()).arg(next->scaleHeight())));
}

QTEST_MAIN(TestPlatformPrint)
#include "tst_platform_print.moc"
