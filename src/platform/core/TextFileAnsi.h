#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace plat {

// Text files in the workstation's ANSI code page (GBK): lines read with CR LF or LF, written with
// CR LF. A file that is valid UTF-8 is read as UTF-8, unless it is valid GBK too and holds two-byte UTF-8
// characters (Latin to Arabic), as short GBK texts do.
class TextFileAnsi
{
public:
    // The lines of the file, or nothing when it cannot be read.
    static std::optional<QStringList> readLines(const QString &path);
    // Writes the lines atomically; false with a reason on failure.
    static bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

    static QByteArray toGbk(const QString &text);
    static QString fromGbk(const QByteArray &bytes);
};

} // namespace plat
