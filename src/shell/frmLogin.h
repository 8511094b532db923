#pragma once

#include "platform/db/Session.h"

#include <QDialog>
#include <QList>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class ListBox;
}

namespace shell {

// The login window: the first window of the program. Its load takes a login from the command
// line; otherwise it serves as the login dialog, where an employee logs in and takes one of his
// current posts. At a re-login (Tag "切换") it is shown modally by the main window.
class frmLogin : public QDialog
{
public:
    explicit frmLogin(QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void List1_DblClick();
    void cmdCancel_Click();

    const QString &tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // The login record of each item of the post list.
    const QList<db::LoginRecord> &postRows() const { return PostRows; }

    QLineEdit *TxtUser;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QLabel *Label1;
    QLabel *Label2;
    plat::ListBox *List1;

    // "V" major "." minor "版".
    static QString versionText();

protected:
    // Esc and the close box press Cancel.
    void reject() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The login is complete: a re-login just closes the dialog, the first login opens the main window.
    void finishLogin();
    void fitToPostList();

    QList<db::LoginRecord> PostRows;
    QString m_tag;
    QPixmap m_picture;
};

} // namespace shell
