#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QWidget;

namespace plat {

// A control that floats over others of its form (a list dropped over the boxes above it, a panel laid
// over a window's blocks): while it shows, the controls it lies over take no focus, so that neither Tab,
// Shift+Tab, a click on an edge left uncovered nor a mnemonic puts the user in a control he cannot see.
// When it hides, moves or shrinks, they take the focus again as before. What stands in front of it when
// it shows or moves is not covered by it. Its form is its window, or, in a child window of the main
// window, the form that child window holds: other windows' controls are never touched.
class FloatingCover : public QObject
{
    Q_OBJECT

public:
    // Installs the filter on the floating control; it lives as long as the control. When the control
    // itself is hidden with the focus in it, the focus goes back to home (the box a list drops from, the
    // button that shows a panel), not on to whatever follows it in the tab order; its window hiding
    // (minimised) leaves the focus where it is.
    static FloatingCover *install(QWidget *cover, QWidget *home = nullptr);

    // The controls it now keeps the focus from.
    QList<QWidget *> covered() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FloatingCover(QWidget *cover, QWidget *home);
    void coverControls();
    void uncoverControls();
    bool liesOver(const QWidget *control) const;

    QWidget *m_cover;
    QPointer<QWidget> m_home;
    QList<QPair<QPointer<QWidget>, Qt::FocusPolicy>> m_covered;
};

} // namespace plat
