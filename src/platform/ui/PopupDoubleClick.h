#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class QMouseEvent;
class QWindow;

namespace plat {

// The press that completes a double click on a popup acts on nothing, in every window of the program. A
// click in a popup that closes it (a calendar's day, a drop-down's entry, a menu's) leaves the popup's
// place to what lay beneath, and the second press of a double click would act there: a press within the
// double-click time and distance of that click, judged as the window system pairs the two (by the
// events' own time stamps and places), is swallowed with its double click, its moves and its release,
// wherever it lands. A later or farther press, or another button's, acts as any press.
class PopupDoubleClick : public QObject
{
public:
    // Installs the rule for the whole program once; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PopupDoubleClick(QObject *parent);

    struct Press
    {
        QPointer<QWindow> window;
        quint64 time = 0;
        QPointF at;
    };

    bool mouse(QWindow *window, QEvent::Type type, const QMouseEvent *event);
    static bool near(const QPointF &a, const QPointF &b);

    // The last press of the left button, and whether its click has just ended in the window it came
    // down in, nothing else coming since.
    std::optional<Press> m_press;
    bool m_clicked = false;
    // The press of the click that closed a popup, until the next press.
    std::optional<Press> m_closing;
    bool m_swallowing = false;
};

} // namespace plat
