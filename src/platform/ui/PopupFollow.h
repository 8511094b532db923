#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;

namespace plat {

// Keeps the popup a box opens (a drop-down list, a calendar) where it stands against the box while it
// shows, wherever the box is moved to: a scrolling panel whose view changes size under the popup (the
// main window resized) brings the box, which has the focus, back whole.
class PopupFollow : public QObject
{
public:
    explicit PopupFollow(QWidget *box);

    // Follows `popup` from where it stands now until it hides.
    void follow(QWidget *popup);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepUnder();
    void stop();

    QWidget *m_box;
    QPointer<QWidget> m_popup;
    // Where the box stood on the screen when the popup was last placed.
    QPoint m_anchor;
    // The box and its parents, whose moves move it.
    QList<QPointer<QWidget>> m_watched;
};

} // namespace plat
