#pragma once
#include "cnc/cncdef.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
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

    // The CNC definition as the record keeps it, under the definition's member names; each
    // field's type and offset are those of its line in KRUHOMER_CNC_FIELDS.
#define KRUHOMER_CNC_RAW(type, member, def, raw, ...) raw member{};
    struct Operation {
        KRUHOMER_CNC_FIELDS(KRUHOMER_CNC_RAW, KRUHOMER_CNC_NONE)
    };
    Operation Drill, Tap;
    KRUHOMER_CNC_FIELDS(KRUHOMER_CNC_NONE, KRUHOMER_CNC_RAW)
#undef KRUHOMER_CNC_RAW

    QByteArray Encode() const;
    // `data` must hold Size bytes. Length bytes larger than their field are cut to the field.
    static JobRecord Decode(const char *data);
};

// Writes one record atomically; throws Error with the system's reason.
void WriteJobDocument(const QString &path, const JobRecord &record);
// The last complete record of the file; bytes after it are ignored. Throws Error with the
// system's reason when the file cannot be read, when it is no regular file (a pipe would block
// the reader) and when it is shorter than one record. `warnings`, when given, gets what was
// not read: bytes past the last whole record.
JobRecord ReadJobDocument(const QString &path, QStringList *warnings = nullptr);
