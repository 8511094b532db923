/*
 * The login dialog. At load it can log in straight from the command line; otherwise cmdOK_Click
 * checks the typed number and password (built-in administrator first, then the employee table) and
 * lists the employee's current posts. Choosing a post stores it as the current login and hands
 * over to the main window. PostRows and List1's items are filled together, so an item's index is
 * the index of its record. A re-login from the main window uses the same dialog with a tag set,
 * and then finishLogin only unloads it.
 */
#include "shell/frmLogin.h"

#include "shell/BannerPicture.h"

#include "platform/core/AppInfo.h"
#include "platform/core/PlatformError.h"
#include "platform/db/Query.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SelectTextOnFocus.h"
#include "shell/BuiltInAdministrator.h"
#include "shell/Connect.h"
#include "shell/CommandLine.h"
#include "shell/Forms.h"
#include "shell/LoginQueries.h"
#include "shell/ProgramEnd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace shell {

namespace {
    // The dialog's height without the post list; ChoiceHeight also holds List1, which ends at y
    // 360.
    constexpr int PictureWidth = 340;
    constexpr int PictureHeight = 227;
    constexpr int ChoiceHeight = 372;

    // Leading and trailing blanks off, as the login compares and stores its texts.
    QString trimBlanks(const QString &text)
    {
        qsizetype begin = 0;
        qsizetype end = text.size();
        // Only the space character is removed, not tabs: "  ab " gives "ab", and all spaces give
        // "".
        while (begin < end && text.at(begin) == QLatin1Char(' '))
            ++begin;
        while (end > begin && text.at(end - 1) == QLatin1Char(' '))
            --end;
        return text.mid(begin, end - begin);
    }

    db::LoginRecord trimmed(const db::LoginRecord &r)
    {
        QStringList fields = r.fields();
        for (QString &f : fields)
            f = trimBlanks(f);
        return db::LoginRecord::fromFields(fields);
    }

    // A null flag is no main post.
    bool isMainPost(const QVariant &flag)
    {
        if (flag.isNull())
            return false;
        bool ok = false;
        const double n = flag.toDouble(&ok);
        // A numeric flag counts when non-zero, so 1 or "1" marks a main post; a value that is not
        // a number falls back to QVariant::toBool.
        return ok ? n != 0 : flag.toBool();
    }

    QPixmap loginPicture(const QFont &base)
    {
        // Drawn once in the constructor. The captions at y 78 and 113 line up with TxtUser and
        // txtPassword, so they move together.
        QPixmap picture(PictureWidth, PictureHeight);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient body(0, 0, 0, PictureHeight);
        body.setColorAt(0, QColor(0xEA, 0xF1, 0xFA));
        body.setColorAt(1, QColor(0xC9, 0xDA, 0xEE));
        p.fillRect(picture.rect(), body);
        QLinearGradient band(0, 0, PictureWidth, 0);
        band.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
        band.setColorAt(1, QColor(0x5B, 0x8F, 0xCF));
        p.fillRect(QRect(0, 0, PictureWidth, 52), band);
        paintProductMark(p, QRect(16, 10, 32, 32), QColor(0x1F, 0x4E, 0x8C));
        QFont title = base;
        title.setPointSizeF(15);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRect(60, 0, 260, 52), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("系统登录"));
        QFont label = base;
        label.setPointSizeF(10);
        p.setFont(label);
        p.setPen(QColor(0x20, 0x30, 0x48));
        p.drawText(QRect(40, 78, 80, 22), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("用户名称"));
        p.drawText(QRect(40, 113, 80, 22), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("用户密码"));
        return picture;
    }
} // namespace

frmLogin::frmLogin(QWidget *parent)
    : QDialog(parent)
    , TxtUser(new QLineEdit(this))
    , txtPassword(new QLineEdit(this))
    , cmdOK(new QPushButton(this))
    , cmdCancel(new QPushButton(this))
    , Label1(new QLabel(this))
    , Label2(new QLabel(QStringLiteral("请您选择要登录的岗位"), this))
    , List1(new plat::ListBox(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Tavenmark系统"));
    TxtUser->setObjectName(QStringLiteral("TxtUser"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    List1->setObjectName(QStringLiteral("List1"));

    m_picture = loginPicture(font());
    TxtUser->setGeometry(128, 78, 160, 22);
    txtPassword->setGeometry(128, 113, 160, 22);
    txtPassword->setEchoMode(QLineEdit::Password);
    // A password box shows "*" for every character typed.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    cmdOK->setGeometry(112, 160, 56, 30);
    cmdCancel->setGeometry(188, 160, 56, 30);
    cmdOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cmdOK->setIconSize(QSize(20, 20));
    cmdCancel->setIconSize(QSize(20, 20));
    cmdOK->setAccessibleName(QStringLiteral("确定"));
    cmdCancel->setAccessibleName(QStringLiteral("取消"));
    Label1->setGeometry(220, 202, 110, 18);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setGeometry(20, 232, 300, 18);
    List1->setGeometry(20, 252, 300, 108);
    Label2->hide();
    List1->hide();

    setTabOrder(TxtUser, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, List1);

    plat::SelectTextOnFocus::install(TxtUser);
    plat::SelectTextOnFocus::install(txtPassword);
    plat::EnterAsTab::install(TxtUser, plat::EnterAsTab::EnterKey::Swallow);
    plat::EnterAsTab::install(txtPassword, plat::EnterAsTab::EnterKey::Swallow);
    TxtUser->installEventFilter(this);
    List1->installEventFilter(this);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

    setFixedSize(PictureWidth, PictureHeight);
}

QString frmLogin::versionText()
{
    return QStringLiteral("V%1.%2版").arg(plat::AppInfo::versionMajor()).arg(plat::AppInfo::versionMinor());
}

void frmLogin::Form_Load()
{
    // Copied at every load, so a login window made anew for a re-login sees the same start-up
    // text.
    CommandLineText() = programCommandLine();
    if (!CommandLineText().isEmpty()) {
        // A complete command line becomes the current login and, once connected, goes straight to
        // the main window, unloading this window inside its own load; Forms::start checks for
        // that. If Connect fails, its message is shown and the dialog follows.
        if (const std::optional<db::LoginRecord> fields = splitCommandLine(CommandLineText())) {
            db::CurrentLogin() = *fields;
            if (Connect()) {
                Forms::showMain();
                Forms::unloadLogin();
                return;
            }
        } else {
            plat::MsgBox::show(QStringLiteral("命令行登录信息不完整，请重新登录!"), plat::mb::Information);
        }
    }
    Label1->setText(versionText());
}

void frmLogin::cmdOK_Click()
{
    // Checks the raw text, so a box of spaces passes.
    if (TxtUser->text().isEmpty()) {
        plat::MsgBox::show(QStringLiteral("用户名不能为空!"), plat::mb::Information);
        return;
    }
    if (txtPassword->text().isEmpty()) {
        plat::MsgBox::show(QStringLiteral("密码不能为空!"), plat::mb::Information);
        return;
    }
    try {
        db::LoginRecord &login = db::CurrentLogin();
        // Resets every field of the current login except UserName before connecting, so a refused
        // login keeps no earlier post.
        db::LoginRecord cleared;
        cleared.UserName = login.UserName;
        login = cleared;

        // A failed connection here ends the program; the user cannot retry.
        if (!Connect()) {
            ProgramEnd::end();
            return;
        }
        const QString user = TxtUser->text();
        const QString password = txtPassword->text();
        // Compared untrimmed, before any employee query. The login carries UserId "超级用户" and no
        // post fields, because it was just reset.
        if (BuiltInAdministrator::matches(user, password)) {
            login.UserId = QStringLiteral("超级用户");
            finishLogin();
            return;
        }

        // Typed texts are bound, never pasted into the statement.
        {
            // The block ends this query before the post query is made.
            db::Query employee(employeeQuery(user, trimBlanks(password)), QStringLiteral("核对用户"));
            if (!employee.next()) {
                plat::MsgBox::show(QStringLiteral("用户名或密码不正确,请重新输入!"), plat::mb::Information);
                return;
            }
        }

        db::Query posts(postQuery(user), QStringLiteral("读取岗位"));
        if (!posts.next()) {
            plat::MsgBox::show(QStringLiteral("对不起，您没有岗位，请选择系统管理员"));
            return;
        }
        List1->clear();
        PostRows.clear();
        // A do-while, because the next() above already fetched the first row. Item i of List1 and
        // PostRows[i] come from the same row.
        do {
            const bool main = isMainPost(posts.value(QStringLiteral("主要岗位")));
            List1->addItem(posts.text(QStringLiteral("职能部门名称")) + QLatin1Char(' ')
                + posts.text(QStringLiteral("岗位名称")) + QLatin1Char('(')
                + (main ? QStringLiteral("主要") : QStringLiteral("兼职")) + QLatin1Char(')'));
            db::LoginRecord r;
            r.UserId = user;
            r.UserName = posts.text(QStringLiteral("姓名"));
            r.DepartmentCode = posts.text(QStringLiteral("职能部门编号"));
            r.DepartmentName = posts.text(QStringLiteral("职能部门名称"));
            r.PostCode = posts.text(QStringLiteral("岗位代号"));
            r.PostName = posts.text(QStringLiteral("岗位名称"));
            r.DepartmentCategoryCode = posts.text(QStringLiteral("部门类别代号"));
            r.DepartmentCategoryName = posts.text(QStringLiteral("部门类别名称"));
            r.PostCategoryCode = posts.text(QStringLiteral("岗位类别编号"));
            r.PostCategoryName = posts.text(QStringLiteral("岗位类别名称"));
            PostRows.append(r);
        } while (posts.next());

        // A single post is taken at once without showing the list.
        if (List1->count() == 1) {
            List1->setListIndex(0);
            List1_DblClick();
        } else {
            Label2->show();
            List1->show();
            // Ready for the keyboard: the arrows choose, Enter takes the post.
            List1->setListIndex(0);
            List1->setFocus();
        }
    } catch (const plat::PlatformError &e) {
        // Any query error is shown with its number and text; the dialog stays open for another
        // try.
        plat::MsgBox::show(QString::number(e.number()) + QLatin1Char(' ') + e.description(), plat::mb::Information,
            plat::AppInfo::exeName());
    }
}

void frmLogin::List1_DblClick()
{
    const int index = List1->listIndex();
    // Guards against no selection (-1) and an index beyond PostRows.
    if (index < 0 || index >= PostRows.size())
        return;
    db::CurrentLogin() = trimmed(PostRows.at(index));
    finishLogin();
}

void frmLogin::cmdCancel_Click() { ProgramEnd::end(); }

void frmLogin::finishLogin()
{
    // An empty tag means the first login. LogOff sets "切换", so a re-login only unloads, and LogOff
    // then finds the window gone and applies the permissions again.
    if (m_tag.isEmpty())
        Forms::showMain();
    Forms::unloadLogin();
}

// Esc reaches reject, which ends the program as Cancel does instead of only hiding the dialog.
void frmLogin::reject() { cmdCancel_Click(); }

void frmLogin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The whole rect is filled first, so the area below the picture has the window colour when the
    // post list makes the dialog taller.
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawPixmap(0, 0, m_picture);
}

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // Going back to the number box hides the posts, so a changed number is never shown with the
    // old list.
    if (watched == TxtUser && event->type() == QEvent::FocusIn) {
        Label2->hide();
        List1->hide();
    } else if (watched == List1 && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        // These events follow List1's own show and hide, so every path that toggles it, LogOff
        // included, resizes the dialog.
        fitToPostList();
    } else if (watched == List1 && event->type() == QEvent::KeyPress) {
        // Enter takes the chosen post as a double-click does; it never reaches the dialog's buttons.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Auto-repeat is ignored, so holding Enter takes the post once; the key is still
            // consumed.
            if (!key->isAutoRepeat())
                List1_DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Gives 372 with the list visible and 227 otherwise. isVisibleTo(this) counts the list as shown
// even while the dialog itself is hidden.
void frmLogin::fitToPostList() { setFixedSize(PictureWidth, List1->isVisibleTo(this) ? ChoiceHeight : PictureHeight); }

} // namespace shell
