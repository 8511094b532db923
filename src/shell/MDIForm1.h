#pragma once

#include "platform/ui/MdiMainWindow.h"
#include "platform/ui/SingleInstance.h"

#include <QSize>
#include <QString>

#include <map>

namespace shell {

class BannerPicture;
class frmAbout;

// The main window: the banner across the top, the menus, the background picture "MDI.BMP", and
// the client area holding the report windows and the About box.
class MDIForm1 : public plat::MdiMainWindow
{
public:
    explicit MDIForm1(QWidget *parent = nullptr);
    ~MDIForm1() override;

    // Shows the window (its load runs the first time) and brings it to the front.
    void showMain();

    // Applies the menu permissions of the login's post for the program `Memo`.
    void 权限设置(const QString &Memo);
    // Closes every report window (those whose runs go on once the runs have ended), then tells the
    // product shell the user logged off, or lets a user log in again.
    void LogOff();
    // Brings the product shell's window to the front.
    void SwitchModule();

    void 退出_Click();
    void 关于软件_Click();
    void 联系我们_Click();

    // Opens the report window of an entry of 物业管理报表 once; while it is open, a second choice
    // activates it. Null for an unknown entry.
    plat::ReportWindow *openReport(const QString &name);

    BannerPicture *Picture1;

    // The names whose entries keep their state when the permissions disable the others.
    static const QStringList &fixedEntries();
    // Title of the product shell's main window.
    static QString productShellTitle();
    // The smallest size the window opens at.
    static constexpr QSize LeastSize { 1024, 720 };

protected:
    void MDIForm_Load();
    void MDIForm_Resize();
    void MDIForm_Unload();

    void clientResized() override;
    void mainResized() override;
    void mainClosed() override;

private:
    void buildMenus();

    std::map<QString, plat::SingleInstance<plat::ReportWindow>> m_reports;
    plat::SingleInstance<frmAbout> m_about;
    bool m_loaded = false;
};

} // namespace shell
