#pragma once

#include <QString>
#include <QWidget>

class QMdiSubWindow;

namespace plat {

// Base of the child windows of the main window. A report window overrides the hooks it needs:
// Form_Load runs once before the window is first shown, Form_Activate each time it becomes the
// active child, Form_Resize on every size change (also the first), Form_Unload when it is asked to
// close (setting Cancel keeps it open). Placed by MdiMainWindow::addChild in a sub-window that is
// deleted when it closes. An error a hook does not trap itself (PlatformError or another exception)
// is shown as "number description" titled with the executable's name, and the window stays as the
// hook left it. Making a report window puts the program's keyboard rule in place: Enter presses the
// focused push button (EnterPressesButton).
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ReportWindow(QWidget *parent = nullptr);
    ~ReportWindow() override;

    // Runs Form_Load unless it has run already.
    void load();
    bool isLoaded() const { return m_loaded; }
    // True once Form_Unload has let the window go; it is then on its way out.
    bool isUnloaded() const { return m_unloaded; }
    // True once a close came while the window's run went on: the window closes when the run has ended.
    bool isClosingAfterRun() const { return m_closeAfterRun; }

    // Closes the window as its close button does: Form_Unload runs and may keep it open.
    // Returns true when the window closed.
    bool CloseForm();

    // The window's Tag text.
    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    // Inner width and height in twips.
    double scaleWidth() const;
    double scaleHeight() const;
    // Sets the inner size in twips (the window's design size).
    void setClientSizeTwips(double width, double height);

    // The frame that holds the window in the main window's client area (null for a top-level window).
    QMdiSubWindow *subWindow() const;
    // The widget that is moved and sized as "the window": the sub-window, or the window itself.
    QWidget *frame() const;

    // The window state "maximised" of a child window.
    void maximize();

    // Called by the main window when this window becomes the active child.
    void activated();

signals:
    // Form_Unload has accepted the close.
    void unloaded();

protected:
    virtual void Form_Load() { }
    virtual void Form_Activate() { }
    virtual void Form_Resize() { }
    virtual void Form_Unload(bool &Cancel) { Q_UNUSED(Cancel); }

    // From Form_Unload while the window's run goes on: the close waits; the run stops at its next turn
    // and calls closeIfAsked once it has let the window go.
    void closeAfterRun(bool &Cancel);
    // A close that waited for the run goes on now.
    void closeIfAsked();

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    QString m_tag;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_closeAfterRun = false;
};

} // namespace plat
