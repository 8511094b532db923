#pragma once

#include <QString>

namespace plat {

// Qt's own texts (message-box buttons, the child windows' system menu, the file, print and page
// dialogs, the calendars) in Simplified Chinese, as on the users' desktops: loads qtbase_zh_CN from
// the folder (Qt's translations folder unless given) and makes Chinese (China) the application's
// locale. Without the file Qt's texts stay English and the program runs on unchanged. Call it once
// the application object exists, before any window is made. True when the translation was loaded.
bool useChineseQtTexts();
bool useChineseQtTexts(const QString &folder);

} // namespace plat
