#pragma once

#include <QString>

namespace monthly {

// The two table numbers of the monthly report (receivables, collections), kept from one start to the
// next in "综合月报表.INI" in the program folder: two CRLF lines in the workstation's code page.
struct ReportNumbers
{
    QString receivables = QStringLiteral("统01-1表");
    QString collections = QStringLiteral("统01-2表");
};

class ReportNumberFile
{
public:
    static QString path();
    // The numbers of the file at `path`; a missing file or line keeps the given defaults.
    static ReportNumbers read(const QString &path, ReportNumbers defaults = {});
    // Writes both as two lines; false with a Chinese description naming the file on failure (the file is
    // then as it was).
    static bool write(const QString &path, const ReportNumbers &numbers, QString *error);
};

} // namespace monthly
