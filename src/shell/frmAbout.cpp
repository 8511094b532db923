/*
 * An About child window showing the product and version text and offering to start the system
 * information program named in the settings. The constructor builds a fixed-pixel layout and wires
 * the two buttons. Form_Load centres the window in the main window and fills in the texts. OK,
 * Enter and Esc all close it through CloseForm.
 */
#include "shell/frmAbout.h"

#include "platform/core/AppInfo.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Shell.h"
#include "services/WindowServices.h"
#include "shell/ShellSettings.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace shell {

frmAbout::frmAbout(QWidget *parent)
    : plat::ReportWindow(parent)
    , Label7(new QLabel(this))
    , lblTitle(new QLabel(this))
    , lblVersion(new QLabel(QStringLiteral("版本"), this))
    , cmdOK(new QPushButton(QStringLiteral("确定"), this))
    , cmdSysInfo(new QPushButton(QStringLiteral("系统信息"), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于Tavenmark系统2011版"));
    Label7->setObjectName(QStringLiteral("Label7"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

    // The geometry is fixed in pixels for a 400 by 220 window: the texts span x 24 to 376, and the
    // buttons sit at the right edge at x 276.
    resize(400, 220);
    QFont big = font();
    big.setPointSizeF(14);
    big.setBold(true);
    Label7->setFont(big);
    Label7->setGeometry(24, 20, 352, 32);
    lblTitle->setGeometry(24, 60, 352, 22);
    lblVersion->setGeometry(24, 86, 352, 22);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(24, 124, 352, 4);
    cmdOK->setGeometry(276, 140, 100, 28);
    cmdSysInfo->setGeometry(276, 176, 100, 28);
    // A focused button takes Enter itself; any other Enter goes to 确定.
    cmdOK->setAutoDefault(true);
    cmdSysInfo->setAutoDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
}

QString frmAbout::productText()
{
    // Uses three version parts: 2, 1 and 7 give "Orvandel系统2.1.7". The login dialog's versionText
    // shows only major and minor.
    return QStringLiteral("Orvandel系统%1.%2.%3")
        .arg(plat::AppInfo::versionMajor())
        .arg(plat::AppInfo::versionMinor())
        .arg(plat::AppInfo::versionRevision());
}

void frmAbout::Form_Load()
{
    CenterInMdi(this);
    Label7->setText(productText());
    lblTitle->setText(QStringLiteral("Tavenmark系统2011版的一部分"));
}

void frmAbout::cmdOK_Click() { CloseForm(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo()
{
    const QString command = ShellSettings::sysInfoCommand();
    // Whether the command is blank or fails to start, the user gets the same message; only a
    // successful start returns before it.
    if (!command.trimmed().isEmpty() && plat::Shell::startProgram(command))
        return;
    plat::MsgBox::show(QStringLiteral("此时系统信息不可用"));
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through click(), so the same clicked handler runs as for the mouse; other keys go
        // to the base class.
        cmdOK->click();
        return;
    default:
        plat::ReportWindow::keyPressEvent(event);
    }
}

} // namespace shell
