#pragma once
#include <QByteArray>
#include <QString>

// Windows-1250, the 8-bit code page of every 8-bit file the program reads and writes.
namespace codepage {

// Characters Windows-1250 lacks become '?'.
QByteArray ToCp1250(const QString &text);
// The same into `out`, which has room for text.size() bytes; returns how many it wrote. A text
// cut between the two halves of a pair gives a '?' for each half.
qsizetype ToCp1250(QStringView text, char *out);
QString FromCp1250(const QByteArray &bytes);
QString FromCp1250(const char *data, qsizetype size);
// A text file: UTF-8 when the bytes are valid UTF-8 (a BOM is dropped), else Windows-1250.
QString DecodeTextFile(const QByteArray &bytes);

} // namespace codepage
