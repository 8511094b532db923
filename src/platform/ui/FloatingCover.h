#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QWidget;

namespace plat {

// A control that floats over others of its window (a list dropped over the boxes above it): while it
// shows, the controls it lies over take no focus, so that neither Tab, Shift+Tab nor a click on an edge
// left uncovered puts the user in a box he cannot see. When it hides, moves or shrinks, they take the
// focus again as before. What stands in front of it when it shows or moves is not covered by it.
class FloatingCover : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the floating control; it lives as long as the control.
    static FloatingCover *install(QWidget *cover);

    // The controls it now keeps the focus from.
    QList<QWidget *> covered() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FloatingCover(QWidget *cover);
    void coverControls();
    void uncoverControls();
    bool liesOver(const QWidget *control) const;

    QWidget *m_cover;
    QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> m_covered;
};

} // namespace plat
