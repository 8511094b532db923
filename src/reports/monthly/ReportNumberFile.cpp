/*
 * Keeps the monthly report's two table numbers in a text file in the program folder. `read` takes
 * each field from its matching line and keeps the caller's value where the file or the line is
 * missing. `write` puts both back as two lines and turns a failure into a message that names the
 * file.
 */
#include "reports/monthly/ReportNumberFile.h"

#include "platform/core/AppInfo.h"
#include "platform/core/TextFileAnsi.h"

#include <QDir>

namespace monthly {

QString ReportNumberFile::path() { return plat::AppInfo::programFile(QStringLiteral("综合月报表.INI")); }

ReportNumbers ReportNumberFile::read(const QString &path, ReportNumbers defaults)
{
    const std::optional<QStringList> lines = plat::TextFileAnsi::readLines(path);
    if (!lines)
        return defaults;
    // Line one is the receivables number and line two the collections number. A one-line file
    // changes only receivables, and any lines after the second are ignored.
    if (lines->size() > 0)
        defaults.receivables = lines->at(0);
    if (lines->size() > 1)
        defaults.collections = lines->at(1);
    return defaults;
}

bool ReportNumberFile::write(const QString &path, const ReportNumbers &numbers, QString *error)
{
    if (plat::TextFileAnsi::writeLines(path, { numbers.receivables, numbers.collections }))
        return true;
    // The system's own reason would be in English; the window speaks Chinese, as its other file errors.
    if (error)
        *error = QStringLiteral("无法保存文件“%1”：路径不存在或没有写入权限").arg(QDir::toNativeSeparators(path));
    return false;
}

} // namespace monthly
