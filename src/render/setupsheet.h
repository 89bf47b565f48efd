#pragma once
// The setup sheet for the machine operator: the job's data, the drawing with the hole numbers,
// the CNC definition's machine, program and tools with their cutting data, and the hole table,
// which goes on over as many pages as it needs. Every page has a header and "page x of y".

#include "drawing.h"
#include "calc/job.h"
#include "cnc/cncdef.h"

#include <QList>
#include <QString>
#include <QStringList>

class TPrintPreview;
struct JobDocument;

struct SetupSheetInput {
    InputTexts Fields; // the input fields as the last computation left them
    QList<Hole> Holes; // every hole; the table lists the kept ones
    PictureInputs Picture;
    int CoordSystem = 0;
    QChar Axis1 = QLatin1Char('X');
    QChar Axis2 = QLatin1Char('Y');
    int Precision = 3;
    QChar DecimalSeparator = QLatin1Char(',');
    QString Date; // the day the sheet is printed, as the system writes it

    bool HasCnc = false; // a CNC definition is set: the machine, program and tools are listed
    CncDefinition Definition;
    QString ProgramFile;     // where the program was last written
    QStringList CncWarnings; // what the CNC checks warn of
};

// The sheet of a computed job; the CNC part when the definition names a machine. Date, program
// file and the checks' warnings are the caller's.
SetupSheetInput MakeSetupSheetInput(const JobDocument &doc, const ComputeResult &computed,
                                    int precision, QChar sep);

// What the CNC checks find against writing the program of `doc` (its definition, job and machine
// with the lists of the program folder): the errors, each after "Chyba: ", then the warnings.
// None without a machine.
QStringList SetupSheetCncWarnings(const JobDocument &doc, const ComputeResult &computed,
                                  double safeDistance, QChar sep);

// One row of the hole table: number, the two coordinates as the listing writes them, the angle.
struct HoleRow {
    QString Number, Pos1, Pos2, Angle;
};
QList<HoleRow> HoleTableRows(const SetupSheetInput &in);

// Lays the sheet out into the engine's pages against its reference device.
void BuildSetupSheet(TPrintPreview &engine, const SetupSheetInput &in);
