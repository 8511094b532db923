#include "reports/monthly/ReportNumberFile.h"

#include "platform/ui/AppInfo.h"
#include "platform/ui/TextFileAnsi.h"

namespace monthly {

QString ReportNumberFile::path() { return plat::AppInfo::programFile(QStringLiteral("综合月报表.INI")); }

ReportNumbers ReportNumberFile::read(const QString &path, ReportNumbers defaults)
{
    const std::optional<QStringList> lines = plat::TextFileAnsi::readLines(path);
    if (!lines)
        return defaults;
    if (lines->size() > 0)
        defaults.receivables = lines->at(0);
    if (lines->size() > 1)
        defaults.collections = lines->at(1);
    return defaults;
}

bool ReportNumberFile::write(const QString &path, const ReportNumbers &numbers, QString *error)
{
    return plat::TextFileAnsi::writeLines(path, { numbers.receivables, numbers.collections }, error);
}

} // namespace monthly
