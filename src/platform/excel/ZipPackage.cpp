/*
 * Turns a zip archive held in memory into a list of named entries, and builds a new archive in
 * memory from such a list, through libzip sources over buffers. read keeps entries in archive
 * order; a directory is an entry whose name ends in "/" and whose data is empty. write adds such
 * names as directories, deflates every file and gives all entries one fixed time stamp. Failures
 * become PlatformErrors: reading ones say the file is not a workbook, writing ones that the
 * workbook could not be made.
 */
#include "platform/excel/ZipPackage.h"

#include "platform/core/PlatformError.h"

#include <zip.h>

#include <memory>

namespace xlsx {

namespace {

    struct ZipCloser
    {
        // Frees an archive without writing it. After a successful zip_close the pointer is
        // released, so this never runs on a closed archive.
        void operator()(zip_t *za) const { zip_discard(za); }
    };
    struct SourceFreer
    {
        void operator()(zip_source_t *src) const { zip_source_free(src); }
    };
    struct FileCloser
    {
        void operator()(zip_file_t *f) const { zip_fclose(f); }
    };

    plat::PlatformError notAWorkbook(const QString &what, const QString &why)
    {
        return plat::PlatformError(
            plat::err::Spreadsheet, QStringLiteral("文件“%1”不是有效的Excel工作簿(.xlsx)：%2").arg(what, why));
    }

    plat::PlatformError writeFailed(const char *why)
    {
        return plat::PlatformError(
            plat::err::FileError, QStringLiteral("无法生成工作簿：%1").arg(QString::fromUtf8(why)));
    }

} // namespace

std::vector<ZipPackage::Entry> ZipPackage::read(const QByteArray &archive, const QString &what)
{
    zip_error_t error;
    zip_error_init(&error);
    // freep 0: the source reads the caller's bytes without taking them over, so archive must
    // outlive the archive object, which it does within this call.
    std::unique_ptr<zip_source_t, SourceFreer> src(
        zip_source_buffer_create(archive.constData(), zip_uint64_t(archive.size()), 0, &error));
    if (!src) {
        // The message is copied before zip_error_fini releases the error's text.
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw notAWorkbook(what, why);
    }
    // ZIP_CHECKCONS makes libzip check the archive's consistency more strictly when it opens it.
    std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(src.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    // On failure the source stays with the caller, so the unique_ptr still frees it.
    if (!za) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw notAWorkbook(what, why);
    }
    src.release(); // owned by the archive now
    zip_error_fini(&error);

    std::vector<Entry> entries;
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // An entry whose stat fails, or that has no name, makes the whole archive refused.
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw notAWorkbook(what, QString::fromUtf8(zip_strerror(za.get())));
        Entry entry { QString::fromUtf8(st.name), {} };
        if (!entry.name.endsWith(u'/')) {
            std::unique_ptr<zip_file_t, FileCloser> f(zip_fopen_index(za.get(), zip_uint64_t(i), 0));
            if (!f)
                throw notAWorkbook(what, QString::fromUtf8(zip_strerror(za.get())));
            // Data is read in 64 KiB pieces until zip_fread returns 0; a negative count is a read
            // error and refuses the archive.
            QByteArray chunk(64 * 1024, Qt::Uninitialized);
            for (;;) {
                const zip_int64_t n = zip_fread(f.get(), chunk.data(), zip_uint64_t(chunk.size()));
                if (n < 0)
                    throw notAWorkbook(what, QString::fromUtf8(zip_file_strerror(f.get())));
                if (n == 0)
                    break;
                entry.data.append(chunk.constData(), qsizetype(n));
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

QByteArray ZipPackage::write(const std::vector<Entry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty, growable buffer source that the archive is written into.
    std::unique_ptr<zip_source_t, SourceFreer> out(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!out)
        throw writeFailed(zip_error_strerror(&error));
    zip_source_keep(out.get()); // the archive's close must leave the written bytes readable
    // ZIP_TRUNCATE starts from an empty archive.
    std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(out.get(), ZIP_TRUNCATE, &error));
    if (!za) {
        const QByteArray why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw writeFailed(why.constData());
    }
    zip_error_fini(&error);

    constexpr time_t DosEpoch = 315532800; // 1980-01-01, so equal contents give equal files
    for (const Entry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index;
        if (entry.name.endsWith(u'/')) {
            index = zip_dir_add(za.get(), name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // freep 0: the source points into entry.data without owning it, so the entries must
            // stay alive until zip_close, which runs before this function returns.
            zip_source_t *src = zip_source_buffer(za.get(), entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
            if (!src)
                throw writeFailed(zip_strerror(za.get()));
            // With ZIP_FL_OVERWRITE, a later entry with a name already added replaces the earlier
            // one instead of failing.
            index = zip_file_add(za.get(), name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            if (index < 0) {
                // zip_file_add takes the source only on success, so a refused add frees it here.
                zip_source_free(src);
                throw writeFailed(zip_strerror(za.get()));
            }
            zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
        }
        // This catches a failed zip_dir_add; a failed file add has already thrown.
        if (index < 0)
            throw writeFailed(zip_strerror(za.get()));
        zip_file_set_mtime(za.get(), zip_uint64_t(index), DosEpoch, 0);
    }
    if (zip_close(za.get()) != 0)
        throw writeFailed(zip_strerror(za.get()));
    // A successful close frees the archive, so ZipCloser must not discard it again.
    za.release();

    // The buffer now holds the finished archive; it is read back from its start in 64 KiB pieces.
    if (zip_source_open(out.get()) != 0)
        throw writeFailed(zip_error_strerror(zip_source_error(out.get())));
    QByteArray bytes;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_source_read(out.get(), chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) {
            zip_source_close(out.get());
            throw writeFailed(zip_error_strerror(zip_source_error(out.get())));
        }
        if (n == 0)
            break;
        bytes.append(chunk.constData(), qsizetype(n));
    }
    zip_source_close(out.get());
    return bytes;
}

} // namespace xlsx
