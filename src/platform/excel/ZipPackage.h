#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace xlsx {

/// The zip container of a workbook: every entry read into memory in archive order, written back as a
/// whole. Entries that are not changed keep their exact bytes.
class ZipPackage
{
public:
    struct Entry
    {
        QString name;
        QByteArray data;
    };

    /// The entries of a zip archive; a PlatformError when the bytes are not one (`what` names the file).
    static std::vector<Entry> read(const QByteArray &archive, const QString &what);
    /// A zip archive of the entries, compressed, with fixed time stamps.
    static QByteArray write(const std::vector<Entry> &entries);
};

} // namespace xlsx
