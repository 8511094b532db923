#include "platform/ui/AppInfo.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PointerGuard.h"
#include "platform/ui/TextFileAnsi.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbColor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <stdexcept>

class UiCoreTest : public QObject
{
    Q_OBJECT

private slots:
    void msgBoxTitlesAndAnswers();
    void pointerGuardRestoresOnEveryPath();
    void clockIsSettable();
    void twipsConversions();
    void colorsKeepTheirIntegers();
    void ansiTextFiles();
    void programFileJoinsOnce();
};

void UiCoreTest::msgBoxTitlesAndAnswers()
{
    plat::MsgBoxRecorder boxes(plat::MsgResult::Yes);
    QCOMPARE(plat::MsgBox::show(QStringLiteral("是否要修改打印设置？"), plat::mb::YesNo), plat::MsgResult::Yes);
    plat::MsgBox::show(QStringLiteral("数据库连接失败!"), plat::mb::Information, QStringLiteral("连接提示"));
    QCOMPARE(boxes.calls().size(), 2);
    QCOMPARE(boxes.calls()[0].title, QStringLiteral("Orvandel"));
    QCOMPARE(boxes.calls()[0].style, plat::mb::YesNo);
    QCOMPARE(boxes.calls()[1].title, QStringLiteral("连接提示"));
    QCOMPARE(boxes.calls()[1].style, 64);
    QCOMPARE(plat::AppInfo::exeName(), QStringLiteral("Orvandel"));
}

void UiCoreTest::pointerGuardRestoresOnEveryPath()
{
    QWidget top;
    QWidget w(&top);
    QVERIFY(!w.testAttribute(Qt::WA_SetCursor));
    try {
        plat::PointerGuard guard(&w);
        QCOMPARE(w.cursor().shape(), Qt::WaitCursor);
        throw std::runtime_error("fails mid-run");
    } catch (const std::runtime_error &) {
    }
    QVERIFY(!w.testAttribute(Qt::WA_SetCursor));

    w.setCursor(Qt::PointingHandCursor);
    {
        plat::PointerGuard guard(&w);
        guard.release();
        guard.release();
        QCOMPARE(w.cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(w.cursor().shape(), Qt::PointingHandCursor);

    {
        plat::PointerGuard screen;
        QVERIFY(QGuiApplication::overrideCursor());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void UiCoreTest::clockIsSettable()
{
    plat::Clock::setToday(QDate(2024, 3, 15));
    QCOMPARE(plat::Clock::today(), QDate(2024, 3, 15));
    QCOMPARE(plat::Clock::currentMonth(), QStringLiteral("202403"));
    plat::Clock::reset();
    QCOMPARE(plat::Clock::today(), QDate::currentDate());
}

void UiCoreTest::twipsConversions()
{
    plat::Twips::setDpi(96);
    QCOMPARE(plat::Twips::perPixel(), 15.0);
    QCOMPARE(plat::Twips::toPixels(1440), 96);
    QCOMPARE(plat::Twips::fromPixels(10), 150.0);
    QCOMPARE(plat::Twips::toPixels(QRectF(150, 300, 697.5, 15)), QRectF(10, 20, 46.5, 1));
}

void UiCoreTest::colorsKeepTheirIntegers()
{
    using namespace plat::vbcolor;
    QCOMPARE(rgb(0xD3, 0xDE, 0xBB), plat::VbColor(12312275));
    const QColor c = toQColor(12312275);
    QCOMPARE(c, QColor(0xD3, 0xDE, 0xBB));
    QCOMPARE(fromQColor(c), plat::VbColor(12312275));
    QVERIFY(isSystem(SysWindowBackground));
    QVERIFY(!isSystem(15595254));
    QCOMPARE(toQColor(SysWindowBackground), QApplication::palette().color(QPalette::Base));
}

void UiCoreTest::ansiTextFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("综合月报表.INI"));
    QVERIFY(!plat::TextFileAnsi::readLines(path).has_value());
    QVERIFY(plat::TextFileAnsi::writeLines(path, { QStringLiteral(" 统01-1表 "), QString() }));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes, plat::TextFileAnsi::toGbk(QStringLiteral(" 统01-1表 ")) + "\r\n\r\n");
    QVERIFY(bytes.size() < QStringLiteral(" 统01-1表 ").toUtf8().size() + 4); // GBK, not UTF-8
    const auto lines = plat::TextFileAnsi::readLines(path);
    QVERIFY(lines.has_value());
    QCOMPARE(*lines, QStringList({ QStringLiteral(" 统01-1表 "), QString() }));
}

void UiCoreTest::programFileJoinsOnce()
{
    plat::AppInfo::setProgramDir(QStringLiteral("/opt/orv/"));
    QCOMPARE(plat::AppInfo::programFile(QStringLiteral("MDI.BMP")), QStringLiteral("/opt/orv/MDI.BMP"));
    plat::AppInfo::setProgramDir(QStringLiteral("/opt/orv"));
    QCOMPARE(plat::AppInfo::programFile(QStringLiteral("MDI.BMP")), QStringLiteral("/opt/orv/MDI.BMP"));
    plat::AppInfo::setProgramDir(QString());
    QCOMPARE(plat::AppInfo::commandLineText({ QStringLiteral("Orvandel"), QStringLiteral("a,b"), QStringLiteral("c") }),
             QStringLiteral("a,b c"));
}

QTEST_MAIN(UiCoreTest)
#include "tst_uicore.moc"
