#pragma once

#include "platform/ui/ReportWindow.h"

class QLabel;
class QPushButton;

namespace shell {

// The About box: which program and version is running, and the system information program.
class frmAbout : public plat::ReportWindow
{
public:
    explicit frmAbout(QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdSysInfo_Click();
    // Starts the system information program named in the settings; "此时系统信息不可用" when none
    // is named or it cannot start.
    void StartSysInfo();

    // "Orvandel系统" major.minor.revision.
    static QString productText();

    QLabel *Label7;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;

protected:
    void Form_Load() override;
    // Enter and Esc press 确定 (a focused button takes Enter itself).
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace shell
