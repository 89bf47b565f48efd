#pragma once
#include "export/exportrun.h"

#include <QStringList>

// The lines the text, spreadsheet and document exports share.
namespace textexport {

// The three header lines "%-20s: %s": order, author, drawing.
QStringList HeaderLines(const ExportData &data);
// The four input lines: hole count, hole kind with its diameter, the pitch-circle diameter with
// its radius and the first angle with the angle between holes. Throws Error when the count or
// the pitch-circle diameter is not a number.
QStringList InputLines(const ExportData &data);

// Radius and angle between holes with `Precision` decimals. Throw Error as InputLines.
QString RadiusText(const ExportData &data);
QString AngleStepText(const ExportData &data);

// A pair item "X12,345;Y-6,789" split at its first ';' into its two halves.
struct PairParts {
    QString First, Second;
};
PairParts SplitPair(const QString &item);

// One csv line of a pair item.
QString CsvLine(const QString &item, const QString &separator, bool valuesOnly);

std::unique_ptr<ExportWriter> MakeCsvWriter(const ExportData &data, const ExportOptions &options);
std::unique_ptr<ExportWriter> MakeTextWriter(const ExportData &data, const ExportOptions &options);

} // namespace textexport
