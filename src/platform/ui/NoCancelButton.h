#pragma once

#include <QObject>

class QDialog;

namespace plat {

// A dialog window that has no cancel button: Esc closes nothing, where Qt's dialog would take it for
// one and close the window with whatever the user had typed in it. A control that answers Esc itself (an
// open drop-down, an editor) still gets it first. The window's own buttons and its close box close it as
// before; reject() is left alone, since a close from the window manager goes through it.
class NoCancelButton : public QObject
{
    Q_OBJECT

public:
    // Installs the rule on the dialog; it lives as long as the dialog.
    static void install(QDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace plat
