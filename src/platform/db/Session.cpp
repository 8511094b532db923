/*
 * Converts the login record to and from its ten-field list. It also holds the process-wide login
 * state as function-local statics, which callers read and write through the returned references.
 */
#include "platform/db/Session.h"

namespace db {

LoginRecord LoginRecord::fromFields(const QStringList &f)
{
    // An index past the list's end reads as a null string.
    auto at = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    return LoginRecord { at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7), at(8), at(9) };
}

QStringList LoginRecord::fields() const
{
    return { UserId,   UserName, DepartmentCode,         DepartmentName,   PostCode,
             PostName, DepartmentCategoryCode, DepartmentCategoryName, PostCategoryCode, PostCategoryName };
}

LoginRecord &CurrentLogin()
{
    static LoginRecord login;
    return login;
}

bool &CommercialSpecialRight()
{
    static bool right = false;
    return right;
}

} // namespace db
