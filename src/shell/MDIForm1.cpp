#include "shell/MDIForm1.h"

#include "platform/core/AppInfo.h"
#include "platform/core/PlatformError.h"
#include "platform/core/TextFileAnsi.h"
#include "platform/core/Twips.h"
#include "platform/db/Session.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Modal.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Shell.h"
#include "services/WindowServices.h"
#include "shell/BannerPicture.h"
#include "shell/CommandLine.h"
#include "shell/Forms.h"
#include "shell/Permissions.h"
#include "shell/ProgramEnd.h"
#include "shell/ReportRegistry.h"
#include "shell/ShellSettings.h"
#include "shell/frmAbout.h"
#include "shell/frmLogin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <exception>

namespace shell {

MDIForm1::MDIForm1(QWidget *parent)
    : plat::MdiMainWindow(parent)
    , Picture1(new BannerPicture(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Orvandel"));
    setTopStrip(Picture1);
    SetMdiClientArea(mdiArea());
    buildMenus();
    resize(LeastSize);
}

MDIForm1::~MDIForm1() = default;

const QStringList &MDIForm1::fixedEntries()
{
    static const QStringList names { QStringLiteral("注销"), QStringLiteral("关于"), QStringLiteral("关于软件"),
        QStringLiteral("联系我们"), QStringLiteral("退出"), QStringLiteral("退出系统"), QStringLiteral("其它模块") };
    return names;
}

QString MDIForm1::productShellTitle() { return QStringLiteral("Tavenmark系统2011版"); }

void MDIForm1::buildMenus()
{
    QMenu *reports = addTopMenu(QStringLiteral("物业管理报表"));
    for (const ReportEntry &e : ReportRegistry::entries()) {
        const QString name = e.name;
        connect(addEntry(reports, name, e.caption), &QAction::triggered, this, [this, name] { openReport(name); });
    }

    QMenu *exit = addTopMenu(QStringLiteral("退出系统"));
    connect(addEntry(exit, QStringLiteral("注销")), &QAction::triggered, this, [this] { LogOff(); });
    connect(addEntry(exit, QStringLiteral("其它模块")), &QAction::triggered, this, [this] { SwitchModule(); });
    addSeparator(exit);
    connect(addEntry(exit, QStringLiteral("退出")), &QAction::triggered, this, [this] { 退出_Click(); });

    QMenu *about = addTopMenu(QStringLiteral("关于"));
    connect(addEntry(about, QStringLiteral("关于软件")), &QAction::triggered, this, [this] { 关于软件_Click(); });
    connect(addEntry(about, QStringLiteral("联系我们")), &QAction::triggered, this, [this] { 联系我们_Click(); });
}

void MDIForm1::showMain()
{
    if (!m_loaded) {
        m_loaded = true;
        MDIForm_Load();
        // Large enough for the largest report window at its design size, or the whole screen.
        const QSizeF largest = ReportRegistry::largestDesignSize();
        showHolding(QSize(plat::Twips::toPixels(largest.width()), plat::Twips::toPixels(largest.height())), LeastSize);
    }
    show();
    raise();
    activateWindow();
}

void MDIForm1::MDIForm_Load()
{
    LoadCommercialSpecialRight();
    权限设置(plat::AppInfo::exeName());
    Forms::unloadLogin();
}

// The background window that paints the new background is a child window, active for a moment: the
// child that was active before becomes active again afterwards and its activation handler runs again.
void MDIForm1::MDIForm_Resize() { reactivateActiveChild(); }

void MDIForm1::MDIForm_Unload() { ProgramEnd::end(); }

// The background follows the client area, whose size also changes as its scroll bars come and go.
void MDIForm1::clientResized() { paintBackground(plat::AppInfo::programFile(QStringLiteral("MDI.BMP"))); }

void MDIForm1::mainResized() { MDIForm_Resize(); }

void MDIForm1::mainClosed() { MDIForm_Unload(); }

void MDIForm1::权限设置(const QString &Memo)
{
    for (QAction *a : entries()) {
        if (!a->isSeparator() && !fixedEntries().contains(a->objectName()))
            a->setEnabled(false);
    }
    std::vector<PermissionRow> rows;
    try {
        rows = readPermissionRows(db::CurrentLogin().PostCode, Memo);
    } catch (const plat::PlatformError &e) {
        ShowErrNoAndDescription(e.number(), e.description());
        return;
    }
    // Forbidding rows come first, so one allowing row for an entry leaves it enabled.
    for (const PermissionRow &row : rows) {
        if (QAction *a = entry(row.formName)) {
            a->setEnabled(false);
            a->setEnabled(row.allowed);
        }
    }
}

void MDIForm1::LogOff()
{
    // Each report window does its own closing work; one whose run goes on closes once the run has ended,
    // and the log-off goes on then; one that stays open stops it.
    if (!closeChildrenThen([this] { LogOff(); }))
        return;

    if (!CommandLineText().isEmpty()) {
        const QString signal = plat::AppInfo::programFile(QStringLiteral("Command.Dll"));
        QString error;
        if (!plat::TextFileAnsi::writeLines(signal, { QStringLiteral("注销") }, &error)) {
            plat::MsgBox::show(
                QStringLiteral("无法写入文件") + signal + QStringLiteral("：") + error, plat::mb::Information);
            return;
        }
        SwitchModule();
        return;
    }

    frmLogin *login = Forms::login(this);
    login->Label2->hide();
    login->List1->hide();
    login->setTag(QStringLiteral("切换"));
    login->txtPassword->clear();
    plat::Modal::exec(*login);
    if (ProgramEnd::requested())
        return;
    if (Forms::isLoginLoaded()) {
        // Closed without a login: as Cancel.
        login->cmdCancel_Click();
        return;
    }
    LoadCommercialSpecialRight();
    权限设置(plat::AppInfo::exeName());
}

void MDIForm1::SwitchModule()
{
    if (CommandLineText().isEmpty()) {
        plat::MsgBox::show(QStringLiteral("对不起，您不属于多模块系统。"));
        return;
    }
    // No window of another program can be brought to the front portably.
    if (!plat::Shell::activateWindowByTitle(productShellTitle()))
        plat::MsgBox::show(QStringLiteral("没有找到") + productShellTitle() + QStringLiteral("的窗口。"));
}

void MDIForm1::退出_Click() { close(); }

void MDIForm1::关于软件_Click()
{
    plat::showChildOnce(*this, m_about, [] { return std::make_unique<frmAbout>(); });
}

void MDIForm1::联系我们_Click()
{
    const QString url = ShellSettings::contactUrl().trimmed();
    if (url.isEmpty()) {
        plat::MsgBox::show(QStringLiteral("没有设置联系网址。"));
        return;
    }
    if (!plat::Shell::openUrl(url))
        plat::MsgBox::show(QStringLiteral("无法打开网页") + url);
}

plat::ReportWindow *MDIForm1::openReport(const QString &name)
{
    const ReportEntry *e = ReportRegistry::find(name);
    if (!e)
        return nullptr;
    try {
        return plat::showChildOnce(*this, m_reports[name], [e] {
            std::unique_ptr<plat::ReportWindow> w = e->factory();
            if (w && w->objectName().isEmpty())
                w->setObjectName(e->name);
            return w;
        });
    } catch (const plat::PlatformError &err) {
        plat::MsgBox::show(QString::number(err.number()) + QLatin1Char(' ') + err.description(), plat::mb::Information,
            plat::AppInfo::exeName());
    } catch (const std::exception &err) {
        plat::MsgBox::show(QString::fromLocal8Bit(err.what()), plat::mb::Information, plat::AppInfo::exeName());
    }
    return m_reports[name].find();
}

} // namespace shell
