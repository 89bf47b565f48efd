#pragma once
// Zip archives (the xlsx and docx exports) read back part by part; the suite links libzip.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <zip.h>

namespace testenv {

// The parts of a zip archive by name.
inline QMap<QString, QByteArray> Unzip(const QByteArray &bytes)
{
    QMap<QString, QByteArray> parts;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *src =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *z = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    if (!z) {
        if (src) zip_source_free(src);
        ADD_FAILURE() << "not a zip archive: " << zip_error_strerror(&error);
        return parts;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        parts.insert(QString::fromUtf8(st.name), data);
    }
    zip_close(z);
    return parts;
}

} // namespace testenv
