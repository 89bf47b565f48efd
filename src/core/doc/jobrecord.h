#pragma once
#include "document.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// The job document: one fixed record of 5320 bytes, little-endian, text fields length-prefixed
// in Windows-1250. The fields hold the record's raw values.
struct JobRecord {
    static constexpr qsizetype Size = 5320;
    static constexpr double FloatMarker = -32768.0; // an empty CNC number field
    static constexpr int16_t IntMarker = -32768;    // an empty subprogram number

    QString Order, Author, Drawing; // 255 characters each
    int32_t HoleCount = 0;
    uint8_t LeftOutActive = 0;
    std::array<int32_t, 1000> Kept{};
    double PitchDiameter = 0;
    QString HoleKind; // 10 characters
    double HoleDiameter = 0;
    double FirstAngle = 0;
    uint8_t CoordSystem = 0;

    int32_t ProgramNumber = 0;
    QString Machine, System; // 50 characters each

    // Drilling and tapping: the same fields, each operation at its own offsets.
    struct Operation {
        uint8_t Used = 0;
        QString Tool; // 100 characters
        double Diameter = 0;
        int16_t Position = 0, Table = 0;
        double Speed = 0, Feed = 0; // the feed per revolution, or the pitch of a tap
        int8_t Kind = 0;
        int16_t Subprogram = 0;
        double Approach = 0, Depth = 0, Retract = 0, DwellEnd = 0;
    };
    Operation Drill, Tap;
    double DrillDwellStart = 0, DrillFirst = 0, DrillStep = 0;
    double TapReverse = 0, TapAfter = 0;

    QByteArray Encode() const;
    // `data` must hold Size bytes. Length bytes larger than their field are cut to the field.
    static JobRecord Decode(const char *data);
};

// Builds the record from the document's input texts, count, selection, coordinate system and
// definition. Empty program number, magazine positions and offset tables are set to their
// defaults in doc.Definition first. Throws the conversion error of the first number that is not
// one.
JobRecord MakeJobRecord(JobDocument &doc, QChar sep);

// Writes one record atomically; throws Error with the system's reason.
void WriteJobDocument(const QString &path, const JobRecord &record);
// The last complete record of the file; bytes after it are ignored. Throws Error with the
// system's reason when the file cannot be read, when it is no regular file (a pipe would block
// the reader) and when it is shorter than one record. `warnings`, when given, gets what was
// not read: bytes past the last whole record.
JobRecord ReadJobDocument(const QString &path, QStringList *warnings = nullptr);

// The job a record holds, applied in the record's order (see OpenJobDocument). Path and Changed
// are left empty and clear. `warnings`, when given, gets what was applied otherwise than the
// record holds (a hole count outside 1 to the hole-count limit).
JobDocument ApplyJobRecord(const JobRecord &record, const SettingsRecord &settings, QChar sep,
                           QStringList *warnings = nullptr);
