#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The texts of the main window's input panel, as typed.
struct InputTexts {
    QString Order;                          // edtZakazka
    QString Author;                         // edtAutor
    QString Drawing;                        // edtVykres
    QString HoleCount;                      // sePocet
    QString PitchDiameter;                  // edtPrumer
    QString HoleKind = QStringLiteral("D"); // cbOtvor
    QString HoleDiameter;                   // edtOtvor
    QString FirstAngle;                     // edtUhel
};

struct Hole {
    int Number = 0;
    double Angle = 0;
    double Pos1 = 0;
    double Pos2 = 0;
    bool Kept = true;
};

// The one hole-circle task.
struct Job {
    int32_t HoleCount = 8;
    double PitchDiameter = 0;
    double HoleDiameter = 0;
    double FirstAngle = 0;
    double AngleStep = 45;
    bool LeftOutActive = false;
    QList<bool> Kept; // hole i at index i - 1; a hole past the end counts as kept
    // The exact first angle behind a rounded text the program itself put in the first-angle
    // field (a count change's default, an angle entered in degrees, a job document's number):
    // while the field still reads ExactFirstAngleText, this angle is used, not the rounded one.
    double ExactFirstAngle = 0;
    QString ExactFirstAngleText; // empty: the field's text is all there is

    QChar Axis1 = QLatin1Char('X');
    QChar Axis2 = QLatin1Char('Y');
    QChar ToolAxis = QLatin1Char('Z');
    QString PlaneCode = QStringLiteral("G17");

    bool IsKept(int number) const
    {
        return !LeftOutActive || number < 1 || number > Kept.size() || Kept[number - 1];
    }
};

struct CoordSystemInfo {
    const char *Name;
    char Axis1, Axis2, ToolAxis;
    const char *PlaneCode;
    bool NegatePos1;
};
// Row 0 to 4 of the coordinate system table; nullptr outside.
const CoordSystemInfo *CoordSystemRow(int coordSystem);
QString CoordSystemName(int coordSystem);

// The integer the count field's text spells, or 1 (its minimum) when it spells none.
int32_t HoleCountValue(const QString &text);

struct HoleCountResult {
    QString Error;          // message for the error box, empty when all went well
    QString FirstAngleText; // the first-angle field's new text; empty (unchanged) on error
    QString StepStatus;     // status panel text: label + ": " + step; empty (unchanged) on error
};

// The count field changed: takes the count, resets the selection, the step and the default
// first angle. `stepLabel` is the status bar's label for the angle between holes.
HoleCountResult HoleCountChange(Job &job, const QString &countText, int holePos, int precision,
                                QChar sep, const QString &stepLabel);
// The status panel's text for the job's step: label + ": " + step.
QString StepStatusText(const Job &job, int precision, QChar sep, const QString &stepLabel);

// Rewrites hole diameter, pitch-circle diameter and first angle (in that order) in fixed form and
// stores their values. Throws the conversion error at the first text that is not a number; the
// fields before it stay rewritten.
void NormalizeInputs(InputTexts &in, Job &job, int precision, QChar sep);

// Ties an exact first angle to the text the field shows for it.
void SetExactFirstAngle(Job &job, double angle, const QString &text);
// The angle the first-angle field's text stands for: the exact one while the field reads the
// text it was shown as, else the text's value. Throws the conversion error for a non-number.
double FirstAngleOf(const Job &job, const QString &text, QChar sep);

// Axis letters and plane code from the coordinate system; outside 0 to 4 they stay.
void SetupAxes(Job &job, int coordSystem);

struct ComputeResult {
    QList<Hole> Holes;    // every hole, kept or not
    QStringList Lines;    // listing lines of the output holes
    QStringList PairList; // pair texts of the output holes
};

// The texts ComputeHoles makes beside the holes: a string per kept hole each, which a caller
// that does not show them need not pay for.
enum class HoleTexts { None = 0, Lines = 1, Pairs = 2, All = 3 };

// The listing and pair patterns from the count and pitch-circle texts.
struct LinePatterns {
    int W1 = 1;
    int W2 = 1;
    QChar A1, A2;
    // From coordinates already written with the precision the widths were made for.
    QString LineOf(int number, QStringView pos1, QStringView pos2) const;
    QString PairOf(QStringView pos1, QStringView pos2) const;
    // The same written at `d`, which has room for the size given first; return the end. The
    // 8-bit ones take coordinates written with a separator within ASCII.
    qsizetype lineSize(int number, qsizetype size1, qsizetype size2) const;
    QChar *writeLine(QChar *d, int number, QStringView pos1, QStringView pos2) const;
    QChar *writePair(QChar *d, QStringView pos1, QStringView pos2) const;
    char *writeLine(char *d, int number, QByteArrayView pos1, QByteArrayView pos2) const;
    char *writePair(char *d, QByteArrayView pos1, QByteArrayView pos2) const;
};
LinePatterns MakePatterns(const QString &countText, const QString &pitchText, QChar a1, QChar a2,
                          int precision, QChar sep);

// Computes the holes of `job` and the texts asked for. Throws Error when the pitch-circle text
// is not a number.
ComputeResult ComputeHoles(const Job &job, const QString &countText, const QString &pitchText,
                           int coordSystem, int precision, QChar sep,
                           HoleTexts texts = HoleTexts::All);

// The listing lines (or with `pairs` the pair texts) of the kept ones of `holes`, as
// ComputeHoles makes them, each followed by a line feed, in UTF-8: one text, without a string
// per hole.
QByteArray ListingText(const QList<Hole> &holes, const QString &countText, const QString &pitchText,
                       QChar a1, QChar a2, int precision, QChar sep, bool pairs);

// The compute command's message for a failed computation.
QString CalcErrorText(const QString &reason);
