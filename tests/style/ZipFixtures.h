/*
 * Turns a list of in-memory entries into an archive on disk. Each entry carries its own name,
 * bytes, method, password and time, and writeZip passes them to minizip in list order, so one
 * archive can mix stored, deflated and encrypted entries.
 */
#pragma once

// Zip archives written by the style tests with minizip's zip.h.
#include "StyleTestSupport.h"

#include <utility>

#include <zlib.h>
#include <zip.h>

namespace Nurvo::Test {

// One entry of an archive the test writes with minizip.
struct ZipEntry
{
    // The time is no parameter: a test that needs another one sets the field afterwards.
    ZipEntry(QByteArray name, QByteArray data, bool compressed = true, QByteArray password = {})
        : name(std::move(name))
        , data(std::move(data))
        , compressed(compressed)
        , password(std::move(password))
    {
    }

    QByteArray name;
    QByteArray data;
    bool compressed = true; // deflated, else stored
    QByteArray password;    // traditional zip encryption when not empty
    QDateTime time = QDateTime(QDate(2014, 3, 15), QTime(10, 20, 30));
};

inline bool writeZip(const QString& path, const QVector<ZipEntry>& entries)
{
    QDir().mkpath(QFileInfo(path).path());
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    // After a failure the && chain skips the remaining entries.
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info{};
        const QDate d = e.time.date();
        const QTime t = e.time.time();
        // minizip counts months from 0, so March goes in as 2; the year is passed in full.
        info.tmz_date = {uInt(t.second()), uInt(t.minute()), uInt(t.hour()),
                         uInt(d.day()),    uInt(d.month() - 1), uInt(d.year())};
        // Traditional encryption puts part of this checksum in the header before the data, so it
        // must be known before the entry is opened.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.constData()), uInt(e.data.size()));
        ok = ok
            && zipOpenNewFileInZip3(zip, e.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    e.compressed ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS,
                                    DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    e.password.isEmpty() ? nullptr : e.password.constData(), crc)
                == ZIP_OK
            && zipWriteInFileInZip(zip, e.data.constData(), unsigned(e.data.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that it runs even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace Nurvo::Test
