#pragma once

#include "platform/ui/FrameSettling.h"

#include <QList>
#include <QMargins>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace plat {

class ReportWindow;

// The multiple-document main window: a client area holding the report windows, and a menu bar
// whose entries are addressed by name (each QAction's objectName is the entry's name) in the order
// they were made, as the permission rules go through them.
class MdiMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MdiMainWindow(QWidget *parent = nullptr);
    ~MdiMainWindow() override;

    // The program's main window, or null while there is none.
    static MdiMainWindow *instance();

    QMdiArea *mdiArea() const { return m_area; }
    // Puts a strip aligned to the top edge, across the full width above the client area (the
    // window takes it over).
    void setTopStrip(QWidget *strip);
    // Shows the window for the first time: at the size whose client area holds a child window of the
    // given inner size (pixels) with its frame, at least `least`, centred in the screen's available
    // area; maximised when that does not fit there with the window system's frame, and restored
    // then as large as fits there.
    void showHolding(const QSize &childInner, const QSize &least);
    // The window size whose client area holds a child window of that inner size with its frame.
    QSize sizeHolding(const QSize &childInner) const;

    // Inner width and height of the client area in twips.
    double scaleWidth() const;
    double scaleHeight() const;

    // Places the window in a sub-window of the client area (the sub-window owns it and is deleted
    // when it closes) at the next cascade place, runs its Form_Load (which may place it itself),
    // then shows and activates it. A window larger than the client area, as it opens, whenever it
    // is restored and whenever the main window changes size, is made as large as the area allows
    // (fitInArea).
    QMdiSubWindow *addChild(ReportWindow *window);
    // Brings a child to the front and makes it the active one.
    void activateChild(ReportWindow *window);
    ReportWindow *activeChild() const;
    // Runs the active child's activation handler again, as when it became the active child.
    void reactivateActiveChild();
    QList<ReportWindow *> childWindows() const;
    // Asks every child to close, each with its own closing work. False when one refused; the
    // others are closed and the refusing ones stay open.
    bool closeAllChildren();

    // Menus. `caption` defaults to the name.
    QMenu *addTopMenu(const QString &name, const QString &caption = QString());
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption = QString());
    // A separator line (caption "-"); it has no name.
    QAction *addSeparator(QMenu *menu);
    // The first entry of that name in menu order, or null.
    QAction *entry(const QString &name) const;
    // Every entry in menu order, top-level menus and separators included.
    const QList<QAction *> &entries() const { return m_entries; }

    // Removes the background picture, then stretches the picture file over the whole client area.
    // A missing or unreadable file leaves a plain background. The file is read at every call.
    void paintBackground(const QString &file);

protected:
    // The client area changed size (also when first shown), its scroll bars coming or going included.
    virtual void clientResized() { }
    // The main window changed its own size or state (also when first shown): once per change, after
    // the client area has taken its new size.
    virtual void mainResized() { }
    // The main window has closed, after all its children.
    virtual void mainClosed() { }

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void onSubWindowActivated(QMdiSubWindow *sub);
    // The window in front restored: the windows maximised behind it are restored too, without being
    // activated, in the same stacking order.
    void restoreMaximisedBehind(QMdiSubWindow *front);
    // Where a new child opens when nothing places it: the first free cascade place from the top
    // left whose title bar lies wholly in the visible part of the client area.
    QPoint cascadePosition(const QMdiSubWindow *sub) const;
    // A window wider or taller than the visible part of the client area is cut down to it, keeping its
    // place where it then fits and moving towards the top left where it does not. A window that fits
    // is left as it is.
    void fitInArea(QMdiSubWindow *sub) const;
    void postMainResized();
    // The window system's frame around the window, or its title bar until the window has a frame.
    QMargins windowFrame() const;
    // That place of the window (without its frame) moved and cut down as needed so that the window,
    // frame included, lies within the screen's available area.
    QRect withinScreen(const QRect &inner) const;
    // Once the window system has had its say (posted), the window shown as it is goes within the
    // screen with the frame the window system now reports, while its place is being settled.
    void postSettleFrame();
    // A move or resize of the window: the program placing the window itself ends the settling.
    void followPlacement(const QEvent *event);

    QWidget *m_body = nullptr;
    QMdiArea *m_area = nullptr;
    QList<QAction *> m_entries;
    // The child last activated, also when it holds no report window; still the one the user works in
    // while another program has the focus.
    QPointer<QMdiSubWindow> m_activeSub;
    bool m_mainResizePosted = false;
    // Where showHolding wants the window when it is shown as it is, and whether that place is still
    // to be settled when the window is first restored (it opened maximised).
    QRect m_wantedAt;
    bool m_settleWhenRestored = false;
    FrameSettling m_settling;
    bool m_settlePosted = false;
    bool m_placingItself = false;
};

} // namespace plat
