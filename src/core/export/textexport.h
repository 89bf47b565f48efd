#pragma once
#include "export/exportbase.h"

#include <QStringList>

// The lines the text, spreadsheet and document exports share, and the csv and txt writers.
namespace textexport {

// The three header lines "%-20s: %s": order, author, drawing.
QStringList HeaderLines(const ExportTexts &data);
// The four input lines: hole count, hole kind with its diameter, the pitch-circle diameter with
// its radius and the first angle with the angle between holes. Throws Error when the count or
// the pitch-circle diameter is not a number.
QStringList InputLines(const ExportTexts &data);

// Radius and angle between holes with `Precision` decimals. Throw Error as InputLines.
QString RadiusText(const ExportTexts &data);
QString AngleStepText(const ExportTexts &data);

// A pair item "X12,345;Y-6,789" split at its first ';' into its two halves.
struct PairParts {
    QString First, Second;
};
PairParts SplitPair(const QString &item);

// A csv field as readers take it: enclosed in double quotes, its own quotes doubled, when it
// holds the separator, a quote or a line break (a separator equal to the decimal separator).
QString CsvField(const QString &text, const QString &separator);
// One csv line of a pair item.
QString CsvLine(const QString &item, const QString &separator, bool valuesOnly);

std::unique_ptr<ExportWriter> MakeCsvWriter(const ExportTexts &data, const ExportOptions &options);
std::unique_ptr<ExportWriter> MakeTextWriter(const ExportTexts &data, const ExportOptions &options);

} // namespace textexport
