#pragma once
#include "font.h"
#include "registry.h"

#include <algorithm>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

// Every lasting option, under its registry value name. One instance per process: Settings().
struct SettingsRecord {
    bool Maximized = false;
    int16_t Left = 0;
    int16_t Top = 0;
    int16_t Height = 0;
    int16_t Width = 0;
    int8_t CoordSystem = 0;
    int8_t HolePos = 0;
    int8_t Precision = 3;
    int32_t HolesMax = 99;
    bool FlatToolBar = true;
    bool FlatPanel = false;
    int32_t ScaleStep = 50;
    double SaveDist = 50.0;
    uint8_t Language = 0;
    int32_t FgColor = colors::clWindowText;
    int32_t BgColor = colors::clInfoBk;
    QString ExportPath; // DefaultExportFolder() unless loaded
    QString ExportFile = QStringLiteral("Export");
    bool PrintPicture = false;
    int32_t JpgQuality = 75;
    uint8_t ExportEncoding = 0; // csv and txt: 0 Windows-1250, 1 UTF-8
    QString ExtEditor = QStringLiteral("xdg-open");
    bool CoordsOnly = false;
    FontDescriptor OutputFont; // the listing's font
    uint8_t Alignment = 0;     // the listing's alignment: 0 left, 1 right, 2 centred

    // ToolBars subkey
    bool StandardFloat = false;
    int16_t StandardLeft = 11;
    int16_t StandardTop = 2;
    bool FormatFloat = false;
    int16_t FormatLeft = 350;
    int16_t FormatTop = 2;

    // The job documents last opened or saved, newest first (the File menu's list), stored as
    // File1 ... under the key RecentFiles.
    QStringList RecentFiles;
    static constexpr int RecentFilesMax = 4;

    // Not stored under its own name: written as Language at exit.
    uint8_t PendingLanguage = 0;

    SettingsRecord();

    // The most holes a job may have: HolesMax held to 1..999, since a settings file edited by
    // hand may hold any number and the options allow no other.
    int HoleCountLimit() const { return std::clamp<int>(HolesMax, 1, 999); }
};

SettingsRecord &Settings();

// Puts `path` at the head of the recent files, once, the list held to RecentFilesMax.
void AddRecentFile(SettingsRecord &s, const QString &path);

// Loads the record from `reg`. `window` gives the geometry defaults when Maximized is stored as
// false. Throws Error with the system's reason at the first value that fails; the values read
// before it keep what was read, the others keep what they had.
void LoadSettings(SettingsRecord &s, const registry::File &reg, const QRect &window = {});
// Writes the record into `reg` (values of other names are kept).
void StoreSettings(const SettingsRecord &s, registry::File &reg);

// The whole round on the settings file: returns an empty text on success, else the message to
// show ("Při čtení z registrů nastala chyba:\r<reason>.").
QString LoadSettingsFile(SettingsRecord &s, const QString &path, const QRect &window = {});
QString SaveSettingsFile(const SettingsRecord &s, const QString &path);

// Reads only the language, before any window is translated.
uint8_t ReadLanguage(const QString &path);

// The settings file read once, for a start-up that wants the language before its windows are
// translated and the whole record only when the main window is first shown.
class SettingsFileContents {
public:
    explicit SettingsFileContents(const QString &path); // keeps a read failure for Load
    // The stored language; 0 when the file or the value cannot be read.
    uint8_t Language() const;
    // As LoadSettingsFile.
    QString Load(SettingsRecord &s, const QRect &window = {}) const;

private:
    registry::File m_reg;
    QString m_failure; // the reason the file could not be read; empty when it was
};
