#pragma once

#include <QObject>

namespace plat {

// Enter on a focused push button presses it, as Space does, in every window of the program: the
// desktop convention the windows are written for. Only the key sent to the button itself counts; an
// Enter that a box turned into a Tab (EnterAsTab) and that moved the focus onto a button presses
// nothing. Held keys do not repeat the press.
class EnterPressesButton : public QObject
{
    Q_OBJECT

public:
    // Installs the rule for the whole program once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace plat
