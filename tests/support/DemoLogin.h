#pragma once

#include "platform/core/AppInfo.h"
#include "platform/db/Session.h"
#include "shell/Permissions.h"

#include <QString>

// Demo employees as the shell leaves them logged in: for window tests on the demo database that
// open windows without going through the login dialog.
namespace demo {

struct Login
{
    const char *user;
    const char *department;
    const char *departmentName;
    const char *post;
    const char *postName;
};

inline const Login Residential { "1001", "02", "住宅物业部", "G07", "住宅物业部经理" };
inline const Login Commercial { "1002", "03", "商业物业部", "G09", "商业物业部经理" };
inline const Login Personnel { "1003", "0102", "人事部", "G02", "人事部经理" };
inline const Login Contracts { "1004", "0104", "合同管理部", "G05", "合同管理部经理" };

// The login as the shell records it, with the commercial special right read for its post.
inline void logIn(const Login &l)
{
    db::LoginRecord r;
    r.UserId = QString::fromUtf8(l.user);
    r.DepartmentCode = QString::fromUtf8(l.department);
    r.DepartmentName = QString::fromUtf8(l.departmentName);
    r.PostCode = QString::fromUtf8(l.post);
    r.PostName = QString::fromUtf8(l.postName);
    db::CurrentLogin() = r;
    shell::LoadCommercialSpecialRight();
}

// Logs in the first demo employee whose post is granted the window, as the menu grants it.
inline bool logInFor(const QString &window)
{
    for (const Login *login : { &Residential, &Commercial, &Personnel, &Contracts }) {
        logIn(*login);
        for (const shell::PermissionRow &row :
            shell::readPermissionRows(db::CurrentLogin().PostCode, plat::AppInfo::exeName())) {
            if (row.formName == window && row.allowed)
                return true;
        }
    }
    return false;
}

} // namespace demo
