#pragma once
#include "font.h"
#include "registry.h"
#include "settingsfields.h"

#include <algorithm>
#include <QRect>
#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <variant>

// Every lasting option, declared in settingsfields.h. One instance per process: Settings().
struct SettingsRecord {
#define KRUHOMER_SETTINGS_MEMBER(name, type, stored, key, init, least, most, control, text,        \
                                 option)                                                           \
    type name = init;
    KRUHOMER_SETTINGS(KRUHOMER_SETTINGS_MEMBER)
#undef KRUHOMER_SETTINGS_MEMBER

    // The job documents last opened or saved, newest first (the File menu's list), stored as
    // File1 ... under the key RecentFiles.
    QStringList RecentFiles;
    static constexpr int RecentFilesMax = 4;

    // Not stored under its own name: written as Language at exit.
    uint8_t PendingLanguage = 0;

    // The most holes a job may have: HolesMax held to its range, since a settings file edited by
    // hand may hold any number and the options allow no other.
    int HoleCountLimit() const;
};

// One line of the table in settingsfields.h.
enum class SettingsStored { Dword, Choice, Real, Text, Color, Font, Maximized, Geometry, Pending };
enum class SettingsKey { Main, ToolBars };
using SettingsMember =
    std::variant<bool SettingsRecord::*, int8_t SettingsRecord::*, uint8_t SettingsRecord::*,
                 int16_t SettingsRecord::*, int32_t SettingsRecord::*, double SettingsRecord::*,
                 QString SettingsRecord::*, FontDescriptor SettingsRecord::*>;

struct SettingsField {
    const char *name; // the member's name, the value's name in the settings file
    SettingsMember member;
    SettingsStored stored;
    SettingsKey key;
    int least, most;     // the allowed range; 0, 0 for none
    const char *control; // the options window's control, "" for none
    int text;            // the text number of the control's caption
    const char *option;  // the command-line option without its dashes, "" for none

    bool hasRange() const { return least != 0 || most != 0; }
    // The member's value as a whole number (a flag gives 0 or 1); 0 for other types.
    int whole(const SettingsRecord &s) const;
    // Sets a whole-number or flag member; other types are left alone.
    void setWhole(SettingsRecord &s, int64_t value) const;
    // `value` held to the range (unchanged for a field without one).
    int bounded(int value) const;
};

// The table, in the order of the settings file.
std::span<const SettingsField> SettingsFields();
// The line of a stored name, of a control's object name, of a command-line option (without its
// dashes); nullptr when there is none.
const SettingsField *FindSettingsField(QAnyStringView name);
const SettingsField *FindSettingsControl(QAnyStringView control);
const SettingsField *FindSettingsOption(QAnyStringView option);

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
