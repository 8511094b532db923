#include "shell/Forms.h"

#include "shell/MDIForm1.h"
#include "shell/frmLogin.h"

#include <memory>

namespace shell {

namespace {
    std::unique_ptr<frmLogin> g_login;
    std::unique_ptr<MDIForm1> g_main;
} // namespace

void Forms::start()
{
    login();
    if (isLoginLoaded())
        g_login->show();
}

frmLogin *Forms::login()
{
    if (g_login)
        return g_login.get();
    // Its load may already finish the start and unload it again, so keep the pointer at hand.
    frmLogin *window = new frmLogin();
    g_login.reset(window);
    window->Form_Load();
    return window;
}

bool Forms::isLoginLoaded() { return bool(g_login); }

void Forms::unloadLogin()
{
    if (!g_login)
        return;
    frmLogin *window = g_login.release();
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
    g_main.reset();
    g_login.reset();
}

} // namespace shell
