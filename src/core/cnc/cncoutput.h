#pragma once
#include <QString>

// What the CNC output window asks for: the output file and whether the external editor opens it.
// Both last in the settings file as LastOutputFile and OpensEditor, created on first use.
struct CncOutputChoice {
    QString File;
    bool OpensEditor = true;

    bool operator==(const CncOutputChoice &) const = default;
};

// The stored values over `current`: a value that is missing keeps what `current` has. Throws
// Error with the system's reason when the file cannot be read or a value has the wrong type.
CncOutputChoice ReadCncOutputChoice(const QString &settingsPath, CncOutputChoice current);
// Writes both values, keeping everything else in the file. Throws Error with the system's reason.
void WriteCncOutputChoice(const QString &settingsPath, const CncOutputChoice &choice);

// "OK" of the output window is enabled exactly when a file name is given.
bool CncOutputOkEnabled(const QString &file);
