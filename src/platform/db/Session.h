#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The signed-in user and post: ten text fields in this order.
struct LoginRecord
{
    QString UserId;
    QString UserName;
    QString DepartmentCode;
    QString DepartmentName;
    QString PostCode;
    QString PostName;
    QString DepartmentCategoryCode;
    QString DepartmentCategoryName;
    QString PostCategoryCode;
    QString PostCategoryName;

    static constexpr int FieldCount = 10;
    // From ten fields as given (untrimmed); missing fields stay empty.
    static LoginRecord fromFields(const QStringList &fields);
    QStringList fields() const;
    bool operator==(const LoginRecord &) const = default;
};

// The login of the running program, written only by the shell.
LoginRecord &CurrentLogin();
// True when the login's department and post hold the special permission N'商用项目管理'.
bool &CommercialSpecialRight();

} // namespace db
