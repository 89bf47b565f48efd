#pragma once
#include "exportrun.h"

// The spreadsheet (.xlsx through libxlsxwriter) and the word-processor document (.docx, Office
// Open XML zipped through libzip) in the layout the office applications were once driven to.
namespace officeexport {

// nullptr when the workbook cannot be made.
std::unique_ptr<ExportWriter> MakeXlsxWriter(const ExportData &data, const ExportOptions &options);
std::unique_ptr<ExportWriter> MakeDocxWriter(const ExportData &data, const ExportOptions &options);

// A zip archive of the named parts, in their order; the parts named in `stored` uncompressed.
QByteArray Zip(const QList<std::pair<QString, QByteArray>> &parts, const QStringList &stored = {});

} // namespace officeexport
