#pragma once

class QWidget;

namespace shell {

class frmLogin;
class MDIForm1;

// The program's two lasting windows. The first access to each makes (loads) it; unloading the
// login window takes it away, and the next access makes a new one, as a re-login needs.
class Forms
{
public:
    // The start of the program: the login window is made and its load decides how the program
    // begins; unless that load went on to the main window, the login dialog is shown.
    static void start();

    // The loaded login window; made on first access, which runs its Form_Load, as a dialog of `owner`
    // (none at the start; the main window for a login again).
    static frmLogin *login(QWidget *owner = nullptr);
    static bool isLoginLoaded();
    // Closes the login window without pressing Cancel and lets it go.
    static void unloadLogin();

    // The main window, made on first access (not shown).
    static MDIForm1 &main();
    static MDIForm1 *mainIfMade();
    // Shows the main window (its load runs the first time) and brings it to the front.
    static void showMain();

    // Destroys both windows at once, without any closing work (the end of the program, tests).
    static void destroyAll();
};

} // namespace shell
