#include "ControlLookup.h"
#include "DemoDatabase.h"
#include "TextFit.h"
#include "Wait.h"
#include "platform/db/Session.h"
#include "platform/tree/CheckTree.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TwipsPlacer.h"
#include "reports/collection_rate/CaptionedBar.h"
#include "reports/collection_rate/ChartCaption.h"
#include "reports/collection_rate/Frm商用物业收缴率横向比.h"
#include "reports/collection_rate/Frm商用物业收缴率纵向比.h"
#include "reports/collection_rate/Frm小区收缴率.h"
#include "reports/collection_rate/Frm小区收缴率同期比较.h"
#include "reports/collection_rate/Frm小区收缴率比较.h"
#include "reports/collection_rate/Frm小区旧欠收缴率比较.h"
#include "reports/collection_rate/Frm小区纵向收缴率比较.h"
#include "services/SpecialPermission.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The bar popups of the collection-rate windows and the rates a click writes onto bars, on the demo:
// a popup opened in a large window stays whole in its chart once the window is made small again, and
// a rate written onto a narrow bar reads whole.
class DemoComparisonPopupsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void popupStaysWholeInASmallerChart_data();
    void popupStaysWholeInASmallerChart();
    void rateOnANarrowBarReadsWhole_data();
    void rateOnANarrowBarReadsWhole();

private:
    QWidget *open(QWidget *(*make)());

    DemoDatabase m_demo;
    QPointer<QWidget> m_window;
};

namespace {

using plat::TwipsPlacer;
using Make = QWidget *(*)();
template <class W> QWidget *make() { return new W; }

// Chooses every office, item and type, the first office of a drop-down list and the years 2021 to
// 2023, whatever the window's kind, and runs it; the texts of the message boxes it showed.
QStringList runEverything(QWidget *w)
{
    for (auto *tree : w->findChildren<plat::CheckTree *>()) {
        for (int i = 1; i <= tree->count(); ++i)
            tree->node(i).setChecked(true);
    }
    for (auto *list : w->findChildren<plat::ListBox *>()) {
        for (int i = 0; i < list->listCount(); ++i)
            list->setSelected(i, true);
    }
    if (auto *office = w->findChild<plat::ComboBox *>(QStringLiteral("Combo1")); office && office->listIndex() < 0)
        office->setListIndex(0);
    control<QLineEdit>(w, "Text1")->setText(QStringLiteral("2021"));
    if (auto *end = w->findChild<QLineEdit *>(QStringLiteral("Text3")))
        end->setText(QStringLiteral("2023"));
    plat::MsgBoxRecorder boxes;
    control<QPushButton>(w, "Command2")->click();
    return boxes.texts();
}

// The shown bars of a series with a height to click, left to right.
QList<QWidget *> clickableBars(QWidget *w, const QString &series)
{
    QList<QWidget *> bars;
    for (int k = 0; auto *bar = w->findChild<QWidget *>(QStringLiteral("%1(%2)").arg(series).arg(k)); ++k) {
        if (!bar->isHidden() && bar->height() > 0)
            bars << bar;
    }
    return bars;
}

void clickMiddle(QWidget *bar) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center()); }

} // namespace

void DemoComparisonPopupsTest::initTestCase() { QVERIFY(m_demo.isValid()); }

void DemoComparisonPopupsTest::cleanup()
{
    delete m_window.data();
    DemoDatabase::close();
}

QWidget *DemoComparisonPopupsTest::open(Make make)
{
    delete m_window.data();
    // 1002: 商业物业部经理, who sees the residential and the commercial offices.
    db::CurrentLogin().DepartmentCode = QStringLiteral("03");
    db::CurrentLogin().PostCode = QStringLiteral("G09");
    db::CommercialSpecialRight() = HasSpecialPermission(QStringLiteral("商用项目管理"), true);
    m_window = make();
    m_window->show();
    return m_window;
}

void DemoComparisonPopupsTest::popupStaysWholeInASmallerChart_data()
{
    QTest::addColumn<Make>("window");
    QTest::addRow("小区收缴率统计") << &make<Frm小区收缴率>;
    QTest::addRow("小区收缴率比较") << &make<Frm小区收缴率比较>;
    QTest::addRow("商用物业收缴率横向比较") << &make<Frm商用物业收缴率横向比>;
    QTest::addRow("小区收缴率同期比较") << &make<Frm小区收缴率同期比较>;
    QTest::addRow("小区旧欠收缴率比较") << &make<Frm小区旧欠收缴率比较>;
    QTest::addRow("小区纵向收缴率比较") << &make<Frm小区纵向收缴率比较>;
    QTest::addRow("商用物业收缴率纵向比较") << &make<Frm商用物业收缴率纵向比>;
}

// Opened while the window is as large as a maximised one in a 1920 × 1080 main window, the popup
// stays whole (every row and "关闭") inside its chart once the window is back at its own size.
void DemoComparisonPopupsTest::popupStaysWholeInASmallerChart()
{
    QFETCH(Make, window);
    QVERIFY(m_demo.openForDay(QDate(2024, 6, 15)));
    QWidget *w = open(window);
    QVERIFY(waitfor::idle());
    const QSize restored = w->size();
    w->resize(1900, 950);
    QVERIFY(waitfor::idle());
    QCOMPARE(runEverything(w), QStringList());
    const QList<QWidget *> bars = clickableBars(w, QStringLiteral("Shape1"));
    QVERIFY(!bars.isEmpty());
    clickMiddle(bars.last());
    auto *popup = control<QWidget>(w, "Picture3");
    QVERIFY(!popup->isHidden());

    w->resize(restored);
    QVERIFY(waitfor::idle());
    QVERIFY(!popup->isHidden());
    const auto *chart = control<QWidget>(w, "Picture1");
    const QRect inChart(popup->mapTo(chart, QPoint(0, 0)), popup->size());
    QVERIFY2(chart->rect().contains(inChart),
        qPrintable(QStringLiteral("popup at %1, %2 (%3 × %4) in a chart %5 × %6")
                       .arg(inChart.x())
                       .arg(inChart.y())
                       .arg(inChart.width())
                       .arg(inChart.height())
                       .arg(chart->width())
                       .arg(chart->height())));
    const QRect inHolder(popup->pos(), popup->size());
    QVERIFY(popup->parentWidget()->rect().contains(inHolder));
    QStringList cut;
    for (const QString &line : textfit::cutTexts(w, w->rect())) {
        // The popup's own texts; what the popup covers is meant to be covered.
        if (line.section(QLatin1Char('"'), 0, 0).contains(QStringLiteral("Picture3")))
            cut << line;
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void DemoComparisonPopupsTest::rateOnANarrowBarReadsWhole_data()
{
    QTest::addColumn<Make>("window");
    QTest::addRow("小区收缴率比较") << &make<Frm小区收缴率比较>;
    QTest::addRow("商用物业收缴率横向比较") << &make<Frm商用物业收缴率横向比>;
}

// With as many offices as the axis holds readably, a bar is narrower than its rate "0.00": the rate
// a click writes onto the bar is painted whole, centred on the bar, and nothing covers it.
void DemoComparisonPopupsTest::rateOnANarrowBarReadsWhole()
{
    QFETCH(Make, window);
    demodb::DemoOptions options = m_demo.optionsFor(QDate(2024, 6, 15));
    options.offices = 12;
    options.commercial = 3;
    QVERIFY(m_demo.openDated(options));
    QWidget *w = open(window);
    int narrow = 0;
    for (const QString &series : { QStringLiteral("Shape1"), QStringLiteral("Shape2") }) {
        // A run of its own for each series: the pair's two rates would meet over the pair.
        QCOMPARE(runEverything(w), QStringList());
        const QList<QWidget *> bars = clickableBars(w, series);
        QVERIFY2(bars.size() >= 10, qPrintable(QString::number(bars.size())));
        // Every other office: the rates of neighbouring offices' bars as narrow as these would meet.
        for (int i = 0; i < bars.size(); i += 2) {
            auto *bar = static_cast<collection_rate::CaptionedBar *>(bars[i]);
            clickMiddle(bar);
            // The popup would take the next click of a bar under it.
            control<QWidget>(w, "Picture3")->hide();
            const QString rate = bar->caption();
            QVERIFY(!rate.isEmpty());
            if (QFontMetrics(bar->font()).horizontalAdvance(rate) > bar->width())
                ++narrow;
            const auto *caption = bar->captionLabel();
            QVERIFY(caption && !caption->isHidden());
            QCOMPARE(caption->text(), rate);
            // Centred on its bar, from its top.
            QVERIFY(std::abs((caption->x() + caption->width() / 2.0) - (bar->x() + bar->width() / 2.0)) <= 1);
            QCOMPARE(caption->y(), bar->y());
            if (i == 0) {
                // The bar of a rate near 0, lower than a line of text, under its value caption: the rate
                // stands on the value caption, neither under the axis nor over the value.
                QString valueName = bar->objectName();
                valueName.replace(series, series == QLatin1String("Shape1") ? QStringLiteral("text2") : QStringLiteral("text4"));
                auto *value = control<QWidget>(w, qPrintable(valueName));
                value->show();
                const QRect full = bar->geometry();
                bar->setGeometry(full.x(), full.bottom() - 3, full.width(), 4);
                value->move(value->x(), bar->y() - value->height());
                QVERIFY2(caption->geometry().bottom() <= bar->geometry().bottom(), qPrintable(rate));
                QVERIFY2(!caption->geometry().intersects(value->geometry()), qPrintable(rate));
                bar->setGeometry(full);
                value->move(value->x(), bar->y() - value->height());
                QCOMPARE(caption->y(), bar->y());
            }
        }
        QStringList cut;
        for (const QString &line : textfit::cutTexts(w, w->rect())) {
            if (line.contains(QStringLiteral("caption")))
                cut << line;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }
    // The case this pins: bars narrower than their rates.
    QVERIFY(narrow > 0);
}

QTEST_MAIN(DemoComparisonPopupsTest)
#include "tst_demo_comparison_popups.moc"
