/*
 * Opens the database session from the stored connection settings, setting the edition first; a
 * failure is shown to the user and returned as false.
 */
#include "shell/Connect.h"

#include "platform/db/ConnectionSettings.h"
#include "platform/db/basDBUtility.h"
#include "platform/ui/MsgBox.h"

namespace shell {

bool Connect()
{
    const db::ConnectionSettings s = db::ConnectionSettings::read();
    db::setDbEdition(s.edition);
    if (!db::OpenConnection(s.user, s.password, s.database, s.server, s.params())) {
        plat::MsgBox::show(QStringLiteral("数据库连接失败!"), plat::mb::Information, QStringLiteral("连接提示"));
        return false;
    }
    return true;
}

} // namespace shell
