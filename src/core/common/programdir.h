#pragma once
#include <QString>

// The program folder: the executable's folder with a trailing '/'. The language and print-text
// libraries and the help pages are taken from here and nowhere else.
QString ProgramFolder();
// Points the core at another program folder (tests, tools); a trailing '/' is added when missing.
void SetProgramFolder(const QString &folder);

// The per-user program folder, $XDG_DATA_HOME/kruhomer/ (by default ~/.local/share/kruhomer/),
// with a trailing '/'.
QString UserProgramFolder();
// The folder whose data/ and outputs/ hold the machine and tool lists and the templates the
// user edits, with a trailing '/': the program folder when the user may write to it; otherwise
// the per-user program folder, into which the shipped data/ and outputs/ are copied the first
// time (each only while the user has no copy of it, so an upgrade never overwrites the user's
// lists). When no copy can be made, the program folder, which can still be read.
QString DataFolder();
