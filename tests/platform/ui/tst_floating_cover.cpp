#include "platform/ui/FloatingCover.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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

QTEST_MAIN(FloatingCoverTest)
#include "tst_floating_cover.moc"
