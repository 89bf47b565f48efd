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
    static constexpr int16_t IntMarker = -32768;     // an empty subprogram number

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
    uint8_t Drill = 0;
    QString DrillTool; // 100 characters
    double DrillDiameter = 0;
    int16_t DrillPosition = 0, DrillTable = 0;
    double DrillSpeed = 0, DrillFeed = 0;
    int8_t DrillKind = 0;
    int16_t DrillSubprogram = 0;
    double DrillApproach = 0, DrillDepth = 0, DrillRetract = 0, DrillDwellStart = 0, DrillDwellEnd = 0,
           DrillFirst = 0, DrillStep = 0;
    uint8_t Tap = 0;
    QString TapTool; // 100 characters
    double TapDiameter = 0;
    int16_t TapPosition = 0, TapTable = 0;
    double TapSpeed = 0, TapPitch = 0;
    int8_t TapKind = 0;
    int16_t TapSubprogram = 0;
    double TapApproach = 0, TapDepth = 0, TapRetract = 0, TapDwellEnd = 0, TapReverse = 0, TapAfter = 0;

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
