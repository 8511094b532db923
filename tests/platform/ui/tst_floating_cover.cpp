#include "platform/ui/FloatingCover.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A window with a column of boxes at the left, a frame holding two more, and a list that floats over
// some of them, made last so that it lies in front.
struct CoverWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QList<QWidget *> controls;
    QListWidget *list = nullptr;

    CoverWindow()
    {
        window->resize(400, 300);
        auto add = [this](QWidget *parent, const QString &name, QRect place) {
            auto *box = new QLineEdit(parent);
            box->setObjectName(name);
            box->setGeometry(place);
            controls << box;
        };
        add(window.get(), QStringLiteral("above"), QRect(10, 10, 150, 24));
        add(window.get(), QStringLiteral("whole"), QRect(10, 50, 150, 24));
        add(window.get(), QStringLiteral("part"), QRect(120, 90, 150, 24));
        add(window.get(), QStringLiteral("touching"), QRect(10, 150, 150, 24));
        auto *frame = new QWidget(window.get());
        frame->setGeometry(200, 0, 200, 300);
        add(frame, QStringLiteral("framed"), QRect(10, 60, 150, 24));
        add(frame, QStringLiteral("framedFar"), QRect(10, 200, 150, 24));
        auto *button = new QPushButton(QStringLiteral("in front"), window.get());
        button->setObjectName(QStringLiteral("front"));
        button->setGeometry(10, 120, 100, 24);
        list = new QListWidget(window.get());
        list->setObjectName(QStringLiteral("list"));
        list->addItems({ QStringLiteral("0001"), QStringLiteral("0002") });
        // Over "whole", half of "part", the frame's first box and the button; its foot meets "touching".
        list->setGeometry(5, 40, 250, 110);
        list->hide();
        button->raise();
        controls << button;
    }

    QWidget *named(const char *name) const { return window->findChild<QWidget *>(QString::fromLatin1(name)); }
    // The names of the controls a round of Tab meets, from the first box.
    QStringList tabRound() const
    {
        named("above")->setFocus();
        QStringList stops { QStringLiteral("above") };
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            if (name == u"above")
                break;
            stops << name;
        }
        return stops;
    }
};

QStringList names(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (const QWidget *w : widgets)
        out << w->objectName();
    out.sort();
    return out;
}

} // namespace

class FloatingCoverTest : public QObject
{
    Q_OBJECT

private slots:
    void coversWhatItLiesOver();
    void followsItsPlaceAndGivesBackThePolicy();
    void focusInACoveredBoxGoesToTheCover();
    void hiddenWithTheFocusItGivesItBackHome_data();
    void hiddenWithTheFocusItGivesItBackHome();
    void coveredMnemonicsReachNothing();
    void actsWithinItsOwnChildWindow();
};

void FloatingCoverTest::coversWhatItLiesOver()
{
    CoverWindow f;
    auto *cover = plat::FloatingCover::install(f.list);
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    const QStringList all { "above", "whole", "part", "touching", "front", "framed", "framedFar" };
    QCOMPARE(names(cover->covered()), QStringList());

    f.list->show();
    // Wholly or partly under it, also inside another container; not what touches its edge only nor
    // what stands in front of it.
    QCOMPARE(names(cover->covered()), QStringList({ "framed", "part", "whole" }));
    const QStringList shown = f.tabRound();
    QCOMPARE(shown, QStringList({ "above", "touching", "framedFar", "front", "list" }));
    // A click on the uncovered end of a partly covered box does not put the user in it.
    QTest::mouseClick(f.named("part"), Qt::LeftButton, {}, QPoint(140, 12));
    QVERIFY(QApplication::focusWidget() != f.named("part"));

    f.list->hide();
    QCOMPARE(names(cover->covered()), QStringList());
    const QStringList hidden = f.tabRound();
    for (const QString &name : all)
        QVERIFY2(hidden.contains(name), qPrintable(hidden.join(QLatin1Char(' '))));

    // Shown a second time, it covers them again.
    f.list->show();
    QCOMPARE(names(cover->covered()), QStringList({ "framed", "part", "whole" }));
    QCOMPARE(f.tabRound(), shown);
}

void FloatingCoverTest::followsItsPlaceAndGivesBackThePolicy()
{
    CoverWindow f;
    f.named("whole")->setFocusPolicy(Qt::ClickFocus);
    auto *cover = plat::FloatingCover::install(f.list);
    f.window->show();
    f.list->show();
    QCOMPARE(f.named("whole")->focusPolicy(), Qt::NoFocus);

    // Moved down and made narrower: what it left takes the focus again, what it now lies over does not.
    f.list->setGeometry(5, 140, 100, 50);
    QCOMPARE(names(cover->covered()), QStringList({ "touching" }));
    QCOMPARE(f.named("whole")->focusPolicy(), Qt::ClickFocus);
    QCOMPARE(f.named("part")->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(f.named("touching")->focusPolicy(), Qt::NoFocus);

    f.list->hide();
    QCOMPARE(f.named("touching")->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(f.named("whole")->focusPolicy(), Qt::ClickFocus);
}

void FloatingCoverTest::focusInACoveredBoxGoesToTheCover()
{
    CoverWindow f;
    plat::FloatingCover::install(f.list);
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.named("whole")->setFocus();
    QCOMPARE(QApplication::focusWidget(), f.named("whole"));
    f.list->show();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.list));
    // Typing goes to the list, not into the hidden box.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    QCOMPARE(static_cast<QLineEdit *>(f.named("whole"))->text(), QString());
}

void FloatingCoverTest::hiddenWithTheFocusItGivesItBackHome_data()
{
    QTest::addColumn<bool>("focusInList");
    QTest::addColumn<QString>("after");
    // Left to Qt, the focus would move on in the tab order, here round to the first box.
    QTest::newRow("focus in the list") << true << "touching";
    QTest::newRow("focus elsewhere") << false << "framedFar";
}

void FloatingCoverTest::hiddenWithTheFocusItGivesItBackHome()
{
    QFETCH(bool, focusInList);
    QFETCH(QString, after);
    CoverWindow f;
    // The list drops from "touching", whose top its foot meets.
    plat::FloatingCover::install(f.list, f.named("touching"));
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.list->show();
    if (focusInList)
        f.list->setFocus();
    else
        f.named("framedFar")->setFocus();
    f.list->hide();
    QCOMPARE(QApplication::focusWidget()->objectName(), after);
}

void FloatingCoverTest::coveredMnemonicsReachNothing()
{
    CoverWindow f;
    // A button and a captioned box under the list, each with a mnemonic.
    auto *go = new QPushButton(QStringLiteral("&Go"), f.window.get());
    go->setObjectName(QStringLiteral("go"));
    go->setGeometry(20, 90, 80, 24);
    auto *box = new QLineEdit(f.window.get());
    box->setObjectName(QStringLiteral("named"));
    box->setGeometry(60, 120, 60, 24);
    auto *caption = new QLabel(QStringLiteral("&Name"), f.window.get());
    caption->setGeometry(10, 120, 45, 24);
    caption->setBuddy(box);
    f.list->raise();
    plat::FloatingCover::install(f.list);
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QSignalSpy pressed(go, &QPushButton::clicked);

    f.list->show();
    f.list->setFocus();
    // A button pressed by its mnemonic goes down at once and is clicked when it comes up again.
    QTest::keyClick(f.list, Qt::Key_G, Qt::AltModifier);
    QVERIFY(!go->isDown());
    QTest::keyClick(f.list, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.list));

    f.list->hide();
    f.named("above")->setFocus();
    QTest::keyClick(f.named("above"), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    QTest::keyClick(box, Qt::Key_G, Qt::AltModifier);
    QVERIFY(go->isDown());
    QTRY_COMPARE(pressed.count(), 1);
}

void FloatingCoverTest::actsWithinItsOwnChildWindow()
{
    // Two child windows of one main window, the neighbour stacked behind, with a box where the list
    // floats in the front one.
    QMdiArea area;
    area.resize(700, 500);
    auto *neighbourForm = new QWidget;
    auto *neighbourBox = new QLineEdit(neighbourForm);
    neighbourBox->setObjectName(QStringLiteral("neighbour"));
    neighbourBox->setGeometry(10, 50, 150, 24);
    auto *neighbourOther = new QLineEdit(neighbourForm);
    neighbourOther->setGeometry(10, 250, 150, 24);
    QMdiSubWindow *neighbour = area.addSubWindow(neighbourForm);
    CoverWindow f;
    QMdiSubWindow *child = area.addSubWindow(f.window.get());
    for (QMdiSubWindow *sub : { neighbour, child })
        sub->setGeometry(0, 0, 450, 350);
    auto *cover = plat::FloatingCover::install(f.list);
    area.show();
    QApplication::setActiveWindow(&area);
    QVERIFY(QTest::qWaitForWindowActive(&area));
    neighbourBox->setFocus();
    area.setActiveSubWindow(child);
    f.named("whole")->setFocus();

    f.list->show();
    // Its own form's controls as in a window of its own; the neighbour's box is not its to cover.
    QCOMPARE(names(cover->covered()), QStringList({ "framed", "part", "whole" }));
    QCOMPARE(neighbourBox->focusPolicy(), Qt::StrongFocus);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.list));

    // Brought to the front, the neighbour takes the user into its box.
    area.setActiveSubWindow(neighbour);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(neighbourBox));
    neighbourOther->setFocus();
    QTest::mouseClick(neighbourBox, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(neighbourBox));
}

QTEST_MAIN(FloatingCoverTest)
#include "tst_floating_cover.moc"
