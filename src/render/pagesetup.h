#pragma once
// The page setup: how printed pages look, kept in pageset.cfg in the program folder and copied
// into the print engine by LoadTextOptions and LoadMargins before every build.

#include "printpreview.h"

#include <QChar>
#include <QString>

// program folder + "pageset.cfg"
QString PageSetupFile();

// The file's values, or the dialog's state.
struct PageSetup {
    int Units = 0;                // 0 centimetres, 1 inches
    bool MarginsByPrinter = true; // margins not stored: the printer's minimums apply
    double MarginLeft = 0;
    double MarginRight = 0;
    double MarginTop = 0;
    double MarginBottom = 0;
    bool HeaderPrint = true;
    QString HeaderText = QStringLiteral("%f %d %t");
    double HeaderMargin = 0;
    int HeaderAlign = 2; // 0 left, 1 right, 2 centred
    FontDescriptor HeaderFont = DefaultPrintFont();
    bool FooterPrint = false;
    QString FooterText;
    double FooterMargin = 0;
    int FooterAlign = 0;
    FontDescriptor FooterFont = DefaultPrintFont();
    int PageNumPrint = 0; // 0 bottom, 1 top, 2 nowhere
    QString PageNumText;
    int PageNumAlign = 2;
    FontDescriptor PageNumFont = DefaultPrintFont();

    bool operator==(const PageSetup &) const = default;
};

// Each value from the file, with the value in `defaults` where the file has none (a missing
// file gives `defaults` whole). A number that does not read takes the default; a list index
// outside its range too. Throws Error for a malformed font descriptor.
PageSetup ReadPageSetup(const QString &path, const PageSetup &defaults, QChar sep);

// Erases every section of the file, then writes the keys of the setup; the margins only when
// they are not the printer's. Atomic; throws Error with the reason.
void SavePageSetup(const QString &path, const PageSetup &setup, QChar sep);

// Header, footer and page number from the file; the page-number text is emptied first. An
// alignment or position outside 0 to 2 leaves the current one. Throws Error for a malformed
// font descriptor.
void LoadTextOptions(const QString &path, TTextOptions &options);
// The units and the six margins from the file, in the units then in force, with the printer's
// minimums where the file has none; rounded to three decimals.
void LoadMargins(const QString &path, TPrintPreview &engine, QChar sep);

// What the page setup dialog's OK gives the engine: units, the four text margins, header,
// footer and page number (their fonts are the options' already).
void ApplyPageSetup(TPrintPreview &engine, const PageSetup &setup);

// The margin fields' form: "%1.3f".
QString MarginText(double value, QChar sep);
