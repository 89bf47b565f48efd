#pragma once
#include <QChar>
#include <QString>

// The rules of the options dialog that do not need the window.

// The sign the safe distance takes in a coordinate system: the clearance lies on the side the
// tool comes from, which is the side of the tool axis that faces the viewer of the drawing.
// With the first axis to the right and the second up, a right-handed machine has +Z facing the
// viewer in "XY", -Y in "XZ +" (X right, Z up), +Y in "XZ -" (X mirrored), +X in "YZ +" and -X in
// "YZ -". So "XY", "XZ -" and "YZ +" take a positive distance and "XZ +" and "YZ -" a negative
// one. Returns +1 or -1; +1 for a number outside 0 to 4.
int SafeDistanceSign(int coordSystem);

// The safe distance text after the user chose coordinate system `coordSystem`: its number with
// the sign of that system (the same choice twice keeps the sign), in the general format. A text
// that is empty or not a number stays as it is.
QString SafeDistanceForCoordSystem(const QString &text, int coordSystem, QChar sep);

// The safe distance the text gives at "OK": an empty text gives 0. Throws Error (the number
// reader's message) for a text that is not a number.
double SafeDistanceValue(const QString &text, QChar sep);

// The export folder the dialog shows: the stored one, or the program folder followed by
// "export" when none is stored.
QString ExportFolderShown(const QString &exportPath);

// A folder picked with "Procházet...": the folder with a closing '/'.
QString ExportFolderPicked(const QString &folder);
