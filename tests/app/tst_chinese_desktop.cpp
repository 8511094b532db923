/*
 * Runs the program's platform layer and shell under different locales on a demo database and
 * checks what a Chinese desktop depends on. Qt's dialog and menu texts are checked with and
 * without Chinese, formatted figures must keep C-locale separators, and one font family must draw
 * both screen text and printed PDFs. Tall report windows must fit the main area. The helpers show
 * a message box or a child's system menu and read back the texts, or lay out a line and report
 * which font families drew its glyphs. Qt Test runs the slots in declaration order, so the English
 * check comes before the one that turns Chinese texts on.
 */
#include "DemoDatabase.h"
#include "ModalWait.h"
#include "Prerequisite.h"
#include "ReportWindows.h"
#include "Wait.h"
#include "platform/core/Money.h"
#include "platform/core/Twips.h"
#include "platform/core/VbFormat.h"
#include "platform/db/basDBUtility.h"
#include "platform/print/QPrinterSurface.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/QtTranslation.h"
#include "platform/ui/ReportWindow.h"
#include "shell/Forms.h"
#include "shell/MDIForm1.h"
#include "shell/ReportRegistry.h"
#include "shell/frmLogin.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGlyphRun>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <functional>

using Figure = std::function<QString()>;
// Registers the function type with the meta-type system, so a QTest data column can hold it. Each
// row then carries code to run later under each locale.
Q_DECLARE_METATYPE(Figure)

namespace {

// A text without its mnemonic: "是(&Y)" and "&Yes" read "是" and "Yes".
QString withoutMnemonic(QString text)
{
    // The bracketed form goes first: removing '&' first would leave "是(Y)", which the pattern no
    // longer matches. Only a single character between "(&" and ")" counts.
    static const QRegularExpression marked(QStringLiteral("\\(&[^)]\\)"));
    text.remove(marked);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// The buttons of the message box that a message of that style shows, left to right; the reason
// instead when no box came.
QStringList messageBoxButtons(int style)
{
    QStringList texts;
    // The handler gets the box the message opens; it records the button texts and closes the box
    // with done(0), so that show returns.
    ModalWait<QMessageBox> wait([&texts](QMessageBox *box) {
        QList<QAbstractButton *> buttons = box->buttons();
        // Sorting by x gives the order on screen, whatever the order of the list.
        std::sort(buttons.begin(), buttons.end(),
            [](const QAbstractButton *a, const QAbstractButton *b) { return a->x() < b->x(); });
        for (const QAbstractButton *b : buttons)
            texts << withoutMnemonic(b->text());
        box->done(0);
    });
    plat::MsgBox::show(QStringLiteral("继续吗？"), style);
    // When no box was handled, the one-element list holding the reason makes the comparison print
    // why.
    return wait.answered() ? texts : QStringList { wait.why() };
}

// The family every text is drawn with whatever the locale, under the names fontconfig gives it (the
// font database lists it under the locale's one).
const QStringList DrawingFamily
    = { QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("文泉驿微米黑"), QStringLiteral("文泉驛微米黑") };

// The families a line of text is drawn with, as their font files name them.
QStringList drawnFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    // Each run is drawn with one raw font; a character the font lacks is taken from a fallback
    // family and adds a second name.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (!families.contains(run.rawFont().familyName()))
            families << run.rawFont().familyName();
    }
    return families;
}

QStringList systemMenuOfAChild()
{
    // A real, shown main window, so that the child gets its sub-window and system menu.
    plat::MdiMainWindow main;
    main.resize(640, 480);
    main.show();
    auto *child = new plat::ReportWindow;
    child->resize(200, 100);
    main.addChild(child);
    QStringList texts;
    // Separators are skipped. The texts keep any tab and key, which captions strips when needed.
    for (const QAction *a : child->subWindow()->systemMenu()->actions()) {
        if (!a->isSeparator())
            texts << withoutMnemonic(a->text());
    }
    return texts;
}

// The entries' captions, without the key a menu shows at the right of one.
QStringList captions(const QStringList &entries)
{
    QStringList out;
    for (const QString &entry : entries)
        out << entry.section(QLatin1Char('\t'), 0, 0);
    return out;
}

} // namespace

// Qt's own texts in Chinese, figures untouched by the locale, one font family whatever the locale, and
// windows that open in view, at a desktop of 1024 × 768 on the demo database. Run in the C locale and
// under zh_CN.UTF-8, where fontconfig prefers another CJK family.
class ChineseDesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void qtTextsStayEnglishWithoutTheTranslation();
    void qtTextsInChinese();
    void figuresDoNotFollowTheLocale_data();
    void figuresDoNotFollowTheLocale();
    void oneFamilyWhateverTheLocale_data();
    void oneFamilyWhateverTheLocale();
    void printedPagesUseTheOneFamily();
    void tallWindowsOpenInView_data();
    void tallWindowsOpenInView();

private:
    shell::MDIForm1 *loggedInMain();
    // One demo database serves every test; cleanupTestCase closes it.
    DemoDatabase m_demo;
};

void ChineseDesktopTest::initTestCase()
{
    // Twips map to pixels at 96 dots per inch, which the report test relies on when it converts
    // design sizes.
    plat::Twips::setDpi(96);
    plat::Fonts::useFormFontThroughout();
    // A failure here in initTestCase stops every test of the case.
    QVERIFY(m_demo.isValid());
    m_demo.prepareLoginForDay(QDate(2024, 5, 15));
    registerReportWindows();
}

void ChineseDesktopTest::cleanupTestCase()
{
    // Forms are destroyed before the database is closed, and the default locale changed during the
    // run goes back to C.
    shell::Forms::destroyAll();
    DemoDatabase::close();
    QLocale::setDefault(QLocale::c());
}

void ChineseDesktopTest::qtTextsStayEnglishWithoutTheTranslation()
{
    QTemporaryDir empty;
    // An empty directory holds no translation, so turning Chinese texts on fails and Qt keeps its
    // English texts.
    QVERIFY(!plat::useChineseQtTexts(empty.path()));
    QCOMPARE(messageBoxButtons(plat::mb::YesNoCancel), (QStringList { "Yes", "No", "Cancel" }));
    QCOMPARE(messageBoxButtons(plat::mb::OkOnly), QStringList { "OK" });
    // captions drops the key that a menu may show at the right of an entry.
    QVERIFY(captions(systemMenuOfAChild()).contains(QStringLiteral("Restore")));
}

void ChineseDesktopTest::qtTextsInChinese()
{
    QVERIFY2(plat::useChineseQtTexts(), "qtbase_zh_CN is missing: scripts/setup installs qt6-translations-l10n");
    // The Chinese switch must also leave zh_CN as the default locale; cleanupTestCase resets it.
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    QCOMPARE(messageBoxButtons(plat::mb::YesNoCancel), (QStringList { "是", "否", "取消" }));
    QCOMPARE(messageBoxButtons(plat::mb::OkOnly), QStringList { "确定" });
    QCOMPARE(messageBoxButtons(plat::mb::OkCancel), (QStringList { "确定", "取消" }));
    const QStringList menu = systemMenuOfAChild();
    // Each caption is checked on its own, and on failure the whole menu, joined by '|', is
    // printed.
    for (const char *entry : { "恢复", "移动", "大小", "最小化", "最大化", "关闭" })
        QVERIFY2(captions(menu).contains(QString::fromUtf8(entry)), qPrintable(menu.join(QLatin1Char('|'))));
    // The close entry names the key the main window binds for it, whatever the platform's scheme.
    QVERIFY2(menu.contains(QStringLiteral("关闭\tCtrl+F4")), qPrintable(menu.join(QLatin1Char('|'))));
}

void ChineseDesktopTest::figuresDoNotFollowTheLocale_data()
{
    QTest::addColumn<Figure>("figure");
    QTest::addColumn<QString>("expected");

    using namespace plat;
    QTest::addRow("amount") << Figure([] { return vb::format(1234567.891, "#0.00"); }) << "1234567.89";
    QTest::addRow("rate") << Figure([] { return vb::format(0.87654, "#0.00%"); }) << "87.65%";
    QTest::addRow("money") << Figure([] { return vb::format(*Money::parse("-1234.5"), "0.00"); }) << "-1234.50";
    QTest::addRow("money as text") << Figure([] { return Money::parse("1234567.5")->toString(); }) << "1234567.5";
    QTest::addRow("single") << Figure([] { return vb::strSingle(1234.5f); }) << "1234.5";
    QTest::addRow("value of a text") << Figure([] { return QString::number(vb::val("1234.5"), 'f', 2); }) << "1234.50";
    QTest::addRow("printed date") << Figure([] { return vb::formatDate(QDate(2024, 5, 15), "yyyy-mm-dd"); })
                                  << "2024-05-15";
    QTest::addRow("date and time") << Figure([] { return vb::dateText(QDateTime(QDate(2024, 5, 15), QTime(8, 5))); })
                                   << "2024-05-15 08:05:00";
    QTest::addRow("workbook date") << Figure([] {
        return QDate(2024, 5, 15).toString(QStringLiteral("yyyy年MM月dd日"));
    }) << "2024年05月15日";
    // The pickers are built inside the function, so their text is made under the locale that the
    // loop sets.
    QTest::addRow("date picker") << Figure([] {
        DatePicker picker;
        picker.setValue(QDate(2024, 5, 15));
        return picker.text();
    }) << "2024-05-15";
    QTest::addRow("month picker") << Figure([] {
        DatePicker picker;
        picker.setCustomFormat(QStringLiteral("yyyy年MM月"));
        picker.setValue(QDate(2024, 5, 15));
        return picker.text();
    }) << "2024年05月";
}

void ChineseDesktopTest::figuresDoNotFollowTheLocale()
{
    QFETCH(Figure, figure);
    QFETCH(QString, expected);
    // The default locale on entry, restored after the loop; cleanupTestCase sets C again in any
    // case.
    const QLocale kept;
    // Chinese as the program sets it, and German, whose separators differ from the C locale's.
    for (const QLocale &locale :
        { QLocale::c(), QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::German, QLocale::Germany) }) {
        QLocale::setDefault(locale);
        // Every locale must give the same text. Under German, a format that followed the locale
        // would turn the amount into "1234567,89".
        QCOMPARE(figure(), expected);
    }
    QLocale::setDefault(kept);
}

void ChineseDesktopTest::oneFamilyWhateverTheLocale_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    // Three fonts times seven texts give 21 rows, each named by the font label and the text.
    const std::pair<const char *, QFont> fonts[] = {
        { "application", QApplication::font() },
        { "宋体 9", plat::Fonts::font(QStringLiteral("宋体"), 9) },
        { "黑体 15 bold", plat::Fonts::font(QStringLiteral("黑体"), 15, true) },
    };
    // Chinese, digits, Latin letters, full-width and other punctuation, the area's superscript.
    const char *texts[] = { "隐藏条件", "2175683.77", "Ctrl+End [S01] A-z", "总人数：1234（人），共有“3”份；",
        "100% 90 -5.5", "建筑面积M²", "南京西路…|沪A" };
    for (const auto &[name, font] : fonts) {
        for (const char *text : texts)
            QTest::addRow("%s %s", name, text) << font << QString::fromUtf8(text);
    }
}

void ChineseDesktopTest::oneFamilyWhateverTheLocale()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    const QStringList drawn = drawnFamilies(text, font);
    // Exactly one family: a fallback for any digit, letter or punctuation mark would add a second.
    QCOMPARE(drawn.size(), 1);
    QVERIFY2(DrawingFamily.contains(drawn.first()), qPrintable(drawn.first()));
}

void ChineseDesktopTest::printedPagesUseTheOneFamily()
{
    // pdffonts lists the fonts a PDF embeds, which is how the test reads back the faces the
    // printed page used.
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    ORV_REQUIRE_PREREQUISITE(!pdffonts.isEmpty(), "pdffonts (poppler-utils)");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    auto pdf = plat::QPrinterSurface::pdf(file);
    // Two lines at different sizes and weights, so both a bold and a regular face are printed.
    pdf->setFontName(QStringLiteral("宋体"));
    pdf->setFontSize(16);
    pdf->setFontBold(true);
    pdf->print(QStringLiteral("收费清单"));
    pdf->setFontSize(9);
    pdf->setFontBold(false);
    pdf->print(QStringLiteral("打印日期：2024年06月15日 合计 2175683.77"));
    // endDoc finishes the file before pdffonts reads it.
    pdf->endDoc();

    QProcess p;
    p.start(pdffonts, { file });
    QVERIFY(p.waitForFinished());
    // After the two heading lines, one line per embedded font: "ABCDEF+Family-Style  type …".
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // More lines than the two headings, so at least one font is embedded and the loop below checks
    // something.
    QVERIFY(lines.size() > 2);
    for (const QString &line : lines.mid(2)) {
        // The first space-separated field, then the part after the last '+':
        // "ABCDEF+WenQuanYiMicroHei" gives "WenQuanYiMicroHei", and a name without a prefix is
        // kept whole.
        const QString face = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
        QVERIFY2(face.startsWith(QStringLiteral("WenQuanYi")), qPrintable(line));
    }
}

shell::MDIForm1 *ChineseDesktopTest::loggedInMain()
{
    // The main window is made once and reused by every row of the report test.
    if (shell::MDIForm1 *main = shell::Forms::mainIfMade())
        return main;
    // Records every message box during the login; any recorded box makes the helper return null.
    plat::MsgBoxRecorder boxes;
    shell::Forms::start();
    shell::frmLogin *login = shell::Forms::login();
    if (!login)
        return nullptr;
    login->TxtUser->setText(QStringLiteral("1001"));
    login->txtPassword->setText(QStringLiteral("demo1001"));
    login->cmdOK->click();
    shell::MDIForm1 *main = shell::Forms::mainIfMade();
    if (!main || !boxes.calls().isEmpty())
        return nullptr;
    main->showNormal();
    // The report checks assume a main window of exactly 1024 × 768 at the top left, shown normal
    // rather than maximised.
    main->setGeometry(0, 0, 1024, 768);
    if (!waitfor::idleOrFail())
        return nullptr;
    return main;
}

void ChineseDesktopTest::tallWindowsOpenInView_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name :
        { "Frm小区收缴率比较", "Frm小区收缴率同期比较", "Frm小区旧欠收缴率比较", "Frm小区纵向收缴率比较" })
        QTest::addRow("%s", name) << QString::fromUtf8(name);
}

void ChineseDesktopTest::tallWindowsOpenInView()
{
    QFETCH(QString, name);
    shell::MDIForm1 *main = loggedInMain();
    QVERIFY(main);
    QCOMPARE(main->size(), QSize(1024, 768));
    QMdiArea *area = main->mdiArea();
    QScrollBar *h = area->horizontalScrollBar();
    QScrollBar *v = area->verticalScrollBar();

    plat::MsgBoxRecorder boxes;
    plat::ReportWindow *w = main->openReport(name);
    QVERIFY(w);
    QVERIFY(waitfor::idle());
    // No message box may appear while the report opens.
    QCOMPARE(boxes.texts(), QStringList());
    QMdiSubWindow *sub = w->subWindow();
    const QSize client = area->viewport()->size();
    const QSizeF design = shell::ReportRegistry::find(name)->designSize;
    // Design sizes are kept in twips; converting them at the 96 dpi set in initTestCase gives
    // pixels.
    const QSize designed(plat::Twips::toPixels(design.width()), plat::Twips::toPixels(design.height()));
    // sub->height() - w->height() is the frame and title bar around the report, so the left side
    // is the height the sub-window would need at its design size. The row only tests something
    // when that is taller than the viewport.
    QVERIFY2(designed.height() + sub->height() - w->height() > client.height(),
        "the window at its design size is not taller than the client area");

    // As tall as the area allows, its width kept, the title bar at the top edge, centred across:
    // all of it in view, without scroll bars.
    QCOMPARE(w->width(), designed.width());
    QCOMPARE(sub->y(), 0);
    QCOMPARE(sub->height(), client.height());
    // Centred within a pixel, since the integer division can round either way: with a client width
    // of 1020 and a sub-window 601 wide, (1020 - 601) / 2 = 209, and any x from 208 to 210 passes.
    QVERIFY2(qAbs(sub->x() - (client.width() - sub->width()) / 2) <= 1,
        qPrintable(QStringLiteral("at %1 in %2").arg(sub->x()).arg(client.width())));
    // The whole frame lies inside the viewport, and neither scroll bar shows.
    QVERIFY(area->viewport()->rect().contains(sub->geometry()));
    QVERIFY(!v->isVisible());
    QVERIFY(!h->isVisible());

    // Closed, it leaves a plain client area.
    QPointer<QMdiSubWindow> closing(sub);
    QVERIFY(main->closeAllChildren());
    // QTRY_VERIFY keeps polling, since the closing and the deletion may finish later in the event
    // loop.
    QTRY_VERIFY(area->subWindowList().isEmpty());
    QTRY_VERIFY(!closing);
    QVERIFY(waitfor::idle());
    QVERIFY(!v->isVisible());
    QVERIFY(!h->isVisible());
}

QTEST_MAIN(ChineseDesktopTest)
#include "tst_chinese_desktop.moc"
