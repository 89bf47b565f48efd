// The module kruhomer-office.so: thin calls into libxlsxwriter and libzip.
#include "officelib.h"

#include <xlsxwriter.h>
#include <zip.h>

namespace {

// The options struct is zeroed so every option but the temporary folder keeps the library's
// default; the cast only fits the field's non-const type.
void *BookNew(const char *path, const char *tmpdir)
{
    lxw_workbook_options o{};
    o.tmpdir = const_cast<char *>(tmpdir);
    return workbook_new_opt(path, &o);
}

void *AddSheet(void *book, const char *name)
{
    return workbook_add_worksheet(static_cast<lxw_workbook *>(book), name);
}

// Each call adds a new format to the book; bold and right alignment are set only when asked.
void *AddFormat(void *book, bool bold, bool right)
{
    lxw_format *f = workbook_add_format(static_cast<lxw_workbook *>(book));
    if (!f) return nullptr;
    if (bold) format_set_bold(f);
    if (right) format_set_align(f, LXW_ALIGN_RIGHT);
    return f;
}

void *AddNumberFormat(void *book, const char *numFormat, bool bold)
{
    lxw_format *f = workbook_add_format(static_cast<lxw_workbook *>(book));
    if (!f) return nullptr;
    format_set_num_format(f, numFormat);
    if (bold) format_set_bold(f);
    return f;
}

void WriteNumber(void *sheet, unsigned row, unsigned col, double value, void *format)
{
    worksheet_write_number(static_cast<lxw_worksheet *>(sheet), lxw_row_t(row), lxw_col_t(col),
                           value, static_cast<lxw_format *>(format));
}

void WriteString(void *sheet, unsigned row, unsigned col, const char *text, void *format)
{
    worksheet_write_string(static_cast<lxw_worksheet *>(sheet), lxw_row_t(row), lxw_col_t(col),
                           text, static_cast<lxw_format *>(format));
}

void SetColumn(void *sheet, unsigned col, double width, void *format)
{
    worksheet_set_column(static_cast<lxw_worksheet *>(sheet), lxw_col_t(col), lxw_col_t(col), width,
                         static_cast<lxw_format *>(format));
}

// An empty string on success; otherwise the library's message for the error code.
QString BookClose(void *book)
{
    const lxw_error e = workbook_close(static_cast<lxw_workbook *>(book));
    return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
}

void BookFree(void *book)
{
    lxw_workbook_free(static_cast<lxw_workbook *>(book));
}

QByteArray Zip(const QList<std::pair<QString, QByteArray>> &parts, const QStringList &stored,
               QString *error)
{
    // Every failure path ends in `failed`, which reads the message from `e` before releasing it,
    // so `e` must hold the error by then.
    zip_error_t e;
    zip_error_init(&e);
    auto failed = [&] {
        *error = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return QByteArray();
    };
    // An empty in-memory buffer that the archive is written into.
    zip_source_t *archive = zip_source_buffer_create(nullptr, 0, 0, &e);
    if (!archive) return failed();
    zip_t *z = zip_open_from_source(archive, ZIP_TRUNCATE, &e);
    if (!z) {
        zip_source_free(archive);
        return failed();
    }
    // This raises the source's reference count, so the free inside `zip_close` or `zip_discard`
    // leaves `archive` alive for the read-back below.
    zip_source_keep(archive); // it outlives the archive handle, holding the bytes
    for (const auto &[name, bytes] : parts) {
        // Freeing is off, so the source points at `bytes` and does not own them; `parts` stays
        // alive until `zip_close` reads them.
        zip_source_t *s = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index =
            s ? zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (s) zip_source_free(s);
            // Copies the archive's error into `e` so `failed` reports it.
            zip_error_set(&e, zip_error_code_zip(zip_get_error(z)), 0);
            zip_discard(z);
            zip_source_free(archive);
            return failed();
        }
        // Only names found in `stored` are stored uncompressed; all others keep libzip's default
        // method.
        if (stored.contains(name))
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) < 0) {
        zip_error_set(&e, zip_error_code_zip(zip_get_error(z)), 0);
        zip_discard(z);
        zip_source_free(archive);
        return failed();
    }
    QByteArray out;
    zip_stat_t st;
    // Reads the finished archive back out of the buffer; a failed stat, open or short read leaves
    // `out` empty.
    if (zip_source_stat(archive, &st) == 0 && zip_source_open(archive) == 0) {
        out.resize(qsizetype(st.size));
        const zip_int64_t got = zip_source_read(archive, out.data(), st.size);
        zip_source_close(archive);
        if (got != zip_int64_t(st.size)) out.clear();
    }
    zip_source_free(archive);
    zip_error_fini(&e);
    return out;
}

// The entries follow the field order of `officelib::Functions`; the version lets the loader turn
// away a module with another layout.
const officelib::Functions kFunctions = {
    officelib::kVersion, BookNew,   AddSheet, AddFormat, AddNumberFormat, WriteString, WriteNumber,
    SetColumn,           BookClose, BookFree, Zip,
};

} // namespace

// The module's only exported symbol, with C linkage so the loader finds it by this plain name.
extern "C" __attribute__((visibility("default"))) const officelib::Functions *
kruhomer_office_functions()
{
    return &kFunctions;
}
