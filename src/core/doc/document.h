#pragma once
#include "calc/job.h"
#include "cnc/cncdef.h"
#include "jobrecord.h"

#include <QString>
#include <QStringList>

struct SettingsRecord;

// The one job the program works on: what a job document holds, where it lives and whether it
// has changes not yet saved. The main window, every command of kruhomer-cli, the tests and the
// benchmarks hold their job in this value and run it through the functions below.
struct JobDocument {
    InputTexts Inputs; // the input panel's texts as typed (after a computation: normalised)
    // The count, the step, the numbers last read from the inputs, the axes, and the hole
    // selection (job.LeftOutActive, job.Kept).
    Job job;
    int CoordSystem = 0; // 0 "XY" to 4 "YZ -"
    CncDefinition Definition;
    QString Path;         // the job document last opened or saved; empty for a new job
    bool Changed = false; // changes not yet saved
};

// What a computation gives: the holes, listing lines and pair texts, or the message for the
// error box when a step failed (the results are empty then).
struct JobResults : ComputeResult {
    QString Error;
};

// The compute command's steps: normalise the decimal inputs, set the axes from the coordinate
// system, compute the holes, the listing lines and the pair texts. The normalised texts go into
// doc.Inputs also when a step fails (the fields before a failing one stay rewritten), so a
// window writes them back either way. On failure the results are empty and Error is set.
// `texts`: the texts made beside the holes.
JobResults ComputeJob(JobDocument &doc, int precision, QChar sep, HoleTexts texts = HoleTexts::All);

// The job of a new document (the start and the New command): empty texts, 8 holes with their
// default first angle, hole kind "D", no selection, the settings' coordinate system, the
// definition's initial values.
JobDocument NewJobDocument(const SettingsRecord &settings, QChar sep);

// Sets the count text: the count change handling runs on `doc`, so the step, the default first
// angle (written into doc.Inputs.FirstAngle) and the selection are reset.
// Returns the count change's outcome; on its error the first angle text stays.
HoleCountResult SetHoleCount(JobDocument &doc, const QString &countText, int holePos, int precision,
                             QChar sep, const QString &stepLabel = QString());

// Reads the job document at `path` whole and gives the job it holds, fields applied in the
// record's order (the count, limited to the settings' hole-count limit, resets the selection and
// the first angle before the selection and the first angle of the document apply). Path is set,
// Changed is clear; nothing is computed. Throws Error with the system's reason when the file
// cannot be read; the caller's current job is untouched then. `warnings`, when given, gets what
// the rules read otherwise than the file holds (a file cut short, a count beyond the limit).
JobDocument OpenJobDocument(const QString &path, const SettingsRecord &settings, QChar sep,
                            QStringList *warnings = nullptr);

// Writes `doc` to `path` as one record, built whole before the file is touched and put in place
// atomically. Empty program number, magazine positions and offset tables of the definition are
// set to their defaults first. Throws Error (a number that does not convert, or the system's
// reason); the file stays as it was then. Path and Changed are left to the caller.
void SaveJobDocument(JobDocument &doc, const QString &path, QChar sep);

// The record of the document: its input texts, count, selection, coordinate system and
// definition. Empty program number, magazine positions and offset tables are set to their
// defaults in doc.Definition first. Throws the conversion error of the first number that is not
// one.
JobRecord MakeJobRecord(JobDocument &doc, QChar sep);

// The job a record holds, applied in the record's order (see OpenJobDocument). Path and Changed
// are left empty and clear. `warnings`, when given, gets what was applied otherwise than the
// record holds (a hole count outside 1 to the hole-count limit).
JobDocument ApplyJobRecord(const JobRecord &record, const SettingsRecord &settings, QChar sep,
                           QStringList *warnings = nullptr);

// The file dialogs' filter (Qt's form of "Kruhomer|*.krd") and default extension.
QString DocumentFilter();
QString DocumentSuffix();
// The save question: "Uložit soubor?" for a new job, else the text, a line break and the path in
// double quotes followed by a question mark.
QString SaveQuestionText(const QString &path);
// The window caption: the document's file name, " - " and the application title; the title
// alone for a job without a document.
QString DocumentCaption(const QString &path, const QString &appTitle);
