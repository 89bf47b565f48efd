#pragma once
#include <QString>

// The program folder: the executable's folder with a trailing '/'. The help pages are taken
// from here and nowhere else.
QString ProgramFolder();
// Points the core at another program folder (tests, tools); a trailing '/' is added when missing.
void SetProgramFolder(const QString &folder);
// The same for a folder the user names (kruhomer-cli --program-folder): its data are read there
// even when it may not be written, and no per-user copy is made or used.
void UseProgramFolderInPlace(const QString &folder);

// The folder of the running executable with a trailing '/', resolved through links; tests and
// tools cannot point it elsewhere. Right also before the application object exists.
QString ExecutableFolder();

// The folder the program's own code is loaded from (the language and print-text libraries in
// its lang/ and beside it): always the executable's folder with a trailing '/', whatever
// program folder the data come from, so a folder handed to the program never runs code.
QString LibraryFolder();
// For test programs only, which live apart from the program folder they test.
void SetLibraryFolder(const QString &folder);

// The folder of the program's own modules (kruhomer-office.so), with a trailing '/': the
// executable's folder.
QString ModuleFolder();
// For test programs only, which live apart from the build's program folder.
void SetModuleFolder(const QString &folder);

// The per-user program folder, $XDG_DATA_HOME/kruhomer/ (by default ~/.local/share/kruhomer/),
// with a trailing '/'.
QString UserProgramFolder();
// The folder whose data/ and outputs/ hold the machine and tool lists and the templates the
// user edits, with a trailing '/': the program folder when the user may write to it; otherwise
// the per-user program folder, into which the shipped data/ and outputs/ are copied the first
// time (each only while the user has no copy of it, so an upgrade never overwrites the user's
// lists). When no copy can be made, the program folder, which can still be read.
QString DataFolder();

// The export folder a new user starts with, with a trailing '/': export/ in the program folder
// when the user may write there, else in the per-user program folder. Nothing is made here.
QString DefaultExportFolder();
// Makes `folder` (and its parents) when it is the default export folder and is missing, so the
// first export of a fresh install has somewhere to go; a folder the user chose is left alone.
void MakeDefaultExportFolder(const QString &folder);
