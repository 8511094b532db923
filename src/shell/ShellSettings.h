#pragma once

#include <QString>

namespace shell {

// The shell's own keys in the per-user settings of "Tavenmark2011", group "Shell":
//   AdminUser, AdminSalt (hex), AdminIterations, AdminHash (hex)  the built-in administrator
//   SysInfoCommand                                                the system information program
//   ContactUrl                                                    the maker's web page of 联系我们
// Read at each use, never written by the program.
class ShellSettings
{
public:
    static QString group();
    static QString adminUser();
    static QString adminSalt();
    static QString adminIterations();
    static QString adminHash();
    static QString sysInfoCommand();
    static QString contactUrl();
};

} // namespace shell
