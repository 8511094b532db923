#include "shell/Forms.h"

#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"

#include "platform/ui/PopupDoubleClick.h"

#include <QPointer>

#include <memory>

namespace shell {

namespace {
    // Owned here, or by the main window it was made for, which takes it along when it goes.
    QPointer<frmLogin> g_login;
    std::unique_ptr<MDIForm1> g_main;
} // namespace

void Forms::start()
{
    // The popups' rule holds in every window of the program, the login's among them.
    plat::PopupDoubleClick::install();
    login();
    if (isLoginLoaded())
        g_login->show();
}

frmLogin *Forms::login(QWidget *owner)
{
    if (g_login)
        return g_login;
    // Its load may already finish the start and unload it again, so keep the pointer at hand.
    frmLogin *window = new frmLogin(owner);
    g_login = window;
    window->Form_Load();
    return window;
}

bool Forms::isLoginLoaded() { return !g_login.isNull(); }

void Forms::unloadLogin()
{
    if (!g_login)
        return;
    frmLogin *window = g_login;
    g_login = nullptr;
    window->done(QDialog::Accepted);
    // Its own handlers may still be running.
    window->deleteLater();
}

MDIForm1 &Forms::main()
{
    if (!g_main)
        g_main = std::make_unique<MDIForm1>();
    return *g_main;
}

MDIForm1 *Forms::mainIfMade() { return g_main.get(); }

void Forms::showMain() { main().showMain(); }

void Forms::destroyAll()
{
    delete g_login.data();
    g_main.reset();
}

} // namespace shell
