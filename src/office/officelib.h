#pragma once
// The spreadsheet and zip libraries (libxlsxwriter, libzip and what they pull in, libcrypto
// among them) sit in a module of their own, kruhomer-office.so in the program folder, loaded
// the first time a spreadsheet or document is written: the program's start does not pay for
// them. The module holds the calls into those libraries and nothing of the program; the layout
// of the exports stays in officeexport.cpp.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace officelib {

// Raised when the module's layout of this table changes.
inline constexpr int kVersion = 2;

struct Functions {
    int version;
    // A workbook written to `path`, its temporary files in `tmpdir`; nullptr when it cannot be
    // made. Handles are the library's own.
    void *(*BookNew)(const char *path, const char *tmpdir);
    void *(*AddSheet)(void *book, const char *name);
    void *(*AddFormat)(void *book, bool bold, bool right);
    // A format of numbers shown by `numFormat` ("0.000"), bold or not.
    void *(*AddNumberFormat)(void *book, const char *numFormat, bool bold);
    void (*WriteString)(void *sheet, unsigned row, unsigned col, const char *text, void *format);
    void (*WriteNumber)(void *sheet, unsigned row, unsigned col, double value, void *format);
    void (*SetColumn)(void *sheet, unsigned col, double width, void *format);
    // Writes the workbook and frees it: empty when it went well, else the reason.
    QString (*BookClose)(void *book);
    void (*BookFree)(void *book);
    // A zip archive of the named parts in their order, those named in `stored` uncompressed;
    // empty with `error` set when it fails.
    QByteArray (*Zip)(const QList<std::pair<QString, QByteArray>> &parts, const QStringList &stored,
                      QString *error);
};

// The module's file name in the program folder.
inline const char *kModuleFile = "kruhomer-office.so";

// The module's table, loaded once; throws Error with the system's reason when the module cannot
// be loaded or is of another version.
const Functions &Load();

} // namespace officelib

// The one symbol the module exports.
extern "C" const officelib::Functions *kruhomer_office_functions();
