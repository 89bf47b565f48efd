#pragma once
// The printed report: the job's header lines and the listing as text pages, or one page with a
// large drawing of the hole circle.

#include "drawing.h"
#include "calc/job.h"
#include "settings/font.h"

#include <QPicture>
#include <QSize>
#include <QStringList>

class TPrintPreview;
struct SettingsRecord;

// "%-20s: %s": the label padded to 20 characters, ": " and the value.
QString ReportHeaderLine(const QString &label, const QString &value);

// Unless `coordsOnly`, the seven header lines (the fields as typed, labels from the language
// library) and an empty line; then the listing's lines.
QStringList ReportLines(const InputTexts &fields, const QStringList &listing, bool coordsOnly);

// The drawing of the report's picture page: a square of `side` page pixels of a device of `dpi`
// pixels per inch, the circle and its holes to scale as large as leave room for the numbers
// around them, which keep clear of the marks; text of ReportPictureFontSize points.
struct ReportPicture {
    QPicture picture;
    QSize size;
    double circle = 0; // the circle's and the marks' diameters in page pixels
    double hole = 0;
};
constexpr int ReportPictureFontSize = 8;
ReportPicture MakeReportPicture(const PictureInputs &in, int side, int dpi);
// The side of the picture page's square: the sheet within the engine's margins (at least the
// printer's minimums) less the picture's offset from them.
int ReportPictureSide(const TPrintPreview &engine);

// The text report into the engine's pages: body font, document name, the page setup from
// `pageSetupFile`, then the lines. Throws Error for a malformed page setup.
void BuildTextReport(TPrintPreview &engine, const QStringList &lines,
                     const FontDescriptor &bodyFont, const QString &documentName,
                     const QString &pageSetupFile, QChar sep);
// The picture page at the top right (`right`) or top left, with the engine's margins as they are.
void BuildPictureReport(TPrintPreview &engine, const PictureInputs &in, bool right);

// What preview and print read when they run.
struct ReportInput {
    InputTexts Fields;          // the input panel's fields as typed
    QStringList Listing;        // the results listing's lines
    FontDescriptor ListingFont; // the listing's font: the body font of the text report
    QString Caption;            // the main window's caption: what "%f" prints
    bool PictureTab = false;    // the picture page rather than the text report
    PictureInputs Picture;      // the job's drawing as on the screen
};

// Builds what preview and print show: the text report with the page setup of `pageSetupFile`,
// or the picture page (top right with the settings' PrintPicture). The engine takes the
// settings' language. False, with nothing built, when the listing holds no text. Throws Error
// for a malformed page setup.
bool BuildReport(TPrintPreview &engine, const ReportInput &in, const SettingsRecord &settings,
                 const QString &pageSetupFile, QChar sep);
// The warning of an empty listing: "Není co tisknout!".
QString NothingToPrintText();

// Prints every page of the engine into a PDF file (A4 at `dpi`, the engine's orientation),
// replacing it atomically. Throws Error with the reason.
void WritePdf(TPrintPreview &engine, const QString &path, int dpi, const QString &title);
