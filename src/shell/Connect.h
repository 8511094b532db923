#pragma once

namespace shell {

// Reads the connection settings, opens DbConnection and draws RunToken. On failure tells the user
// "数据库连接失败!" and returns false.
bool Connect();

} // namespace shell
