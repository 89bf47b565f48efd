/*
 * Checks the fixed 5320-byte job record at each step: MakeJobRecord turns a JobDocument into a
 * JobRecord, Encode gives its bytes, JobRecord::Decode reads bytes back, and ApplyJobRecord turns
 * a record into a document, limited by the settings' HolesMax. The helpers build documents from
 * one fixed set of input texts, so each test changes only the job, the coordinate system and the
 * definition. The tests compare bytes at fixed offsets and cover how texts are cut, numbers that
 * fail before anything is written, round trips through SaveJobDocument and OpenJobDocument, files
 * of the wrong length, and out-of-range bytes clamped when a record is applied.
 */
#include "common/error.h"
#include "doc/document.h"
#include "doc/jobrecord.h"
#include "settings/settings.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using testenv::Hex;

namespace {

// Number texts use the comma, matching the ',' separator every call here passes; on opening they
// come back without trailing zeros, so "100,000" returns as "100".
InputTexts Inputs()
{
    InputTexts in;
    in.Order = QStringLiteral("Příruba 12");
    in.Author = QStringLiteral("Dvořák");
    in.Drawing = QStringLiteral("V-100");
    in.HoleCount = QStringLiteral("8");
    in.PitchDiameter = QStringLiteral("100,000");
    in.HoleKind = QStringLiteral("M");
    in.HoleDiameter = QStringLiteral("12,5");
    in.FirstAngle = QStringLiteral("22,500");
    return in;
}

// The document of Inputs() with the count, selection, coordinate system and definition given.
JobDocument Doc(const Job &job, int coordSystem, const CncDefinition &def,
                const InputTexts &in = Inputs())
{
    JobDocument d;
    d.Inputs = in;
    d.job = job;
    d.CoordSystem = coordSystem;
    d.Definition = def;
    return d;
}

// Settings that differ from the defaults only in the hole limit that ApplyJobRecord applies to the
// count and the selection.
SettingsRecord HolesMax(int holesMax)
{
    SettingsRecord s;
    s.HolesMax = holesMax;
    return s;
}

// mid returns fewer bytes when the range runs past the end, so a short record shows up as a
// mismatch and not as a read out of bounds.
QByteArray At(const QByteArray &b, int offset, int size)
{
    return b.mid(offset, size);
}

} // namespace

TEST(JobRecord, WrittenBytes)
{
    Job job;
    job.HoleCount = 8;
    job.LeftOutActive = true;
    job.Kept = {true, false, true, true, false, true, true, true};
    CncDefinition def;
    // MakeJobRecord writes the program number back into the document it is given, as the check
    // after encoding shows.
    def.seCisloProgramu.clear();
    def.edtStroj = QStringLiteral("Mazak");
    def.Drill.Speed = QStringLiteral("25");
    def.Drill.Subprogram = QStringLiteral("7");
    def.Tap.Position = QStringLiteral("70000"); // no range of its own: the low 16 bits are kept
    JobDocument doc = Doc(job, 2, def);
    const QByteArray b = MakeJobRecord(doc, QLatin1Char(',')).Encode();
    ASSERT_EQ(b.size(), 5320);
    EXPECT_EQ(doc.Definition.seCisloProgramu,
              QStringLiteral("1")); // an empty program number becomes 1

    const struct {
        int offset;
        const char *hex;
    } fields[] = {
        {0, "0A 50 F8 ED 72 75 62 61 20 31 32 00"}, // "Příruba 12" in Windows-1250
        {256, "06 44 76 6F F8 E1 6B 00"},           // "Dvořák"
        {512, "05 56 2D 31 30 30 00"},
        {768, "08 00 00 00 01 00 00 00"}, // count, flag, padding
        {776, "01 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 "
              "01 00 00 00 00 00 00 00"},
        {4776, "00 00 00 00 00 00 59 40"},                         // 100.0
        {4784, "01 4D 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}, // "M" and padding
        {4800, "00 00 00 00 00 00 29 40"},                         // 12.5
        {4808, "00 00 00 00 00 80 36 40"},                         // 22.5
        {4816, "02 00 00 00 01 00 00 00"},                         // XZ -, program number 1
        {4824, "05 4D 61 7A 61 6B 00"},
        {4926, "01 00"},                   // drilling on, empty tool
        {5032, "00 00 00 00 00 00 E0 C0"}, // empty drill diameter: the marker
        {5040, "00 00 00 00 00 00 00 00"},
        {5048, "00 00 00 00 00 00 39 40"}, // 25.0
        {5064, "00 00 07 00"},             // kind 0, subprogram 7
        {5128, "00 00"},                   // tapping off
        {5240, "70 11 00 00"},             // 70000 & 0xFFFF = 0x1170
        {5264, "01 00 00 80"},             // kind 1, empty subprogram marker
        {5312, "00 00 00 00 00 00 E0 C0"},
    };
    for (const auto &f : fields) {
        QByteArray want = Hex(f.hex);
        EXPECT_EQ(At(b, f.offset, int(want.size())).toHex(' '), want.toHex(' '))
            << "offset " << f.offset;
    }
    // Each hole has a 4-byte entry starting at 776, so the 8 holes end at 776 + 8 × 4 = 808; the
    // remaining 3968 bytes up to 4776 must be zero.
    EXPECT_EQ(At(b, 808, 4776 - 808), QByteArray(4776 - 808, '\0')); // entries after hole 8
    // The author field at 256 takes a length byte plus 6 characters, bytes 256 to 262; the rest of
    // its 256 bytes, 263 to 511, which is 249 bytes, stays zero.
    EXPECT_EQ(At(b, 263, 249), QByteArray(249, '\0'));
    // The four bytes just before the drill diameter at 5032 are padding and stay zero.
    EXPECT_EQ(At(b, 5028, 4), QByteArray(4, '\0'));
}

TEST(JobRecord, NoSelectionAndLongTexts)
{
    Job job;
    job.HoleCount = 8;
    job.Kept = {false, false}; // not in force: never written
    InputTexts in = Inputs();
    in.Order = QString(300, QLatin1Char('a'));
    in.HoleKind = QStringLiteral("závit M12x1,5");
    CncDefinition def;
    JobDocument doc = Doc(job, 0, def, in);
    const QByteArray b = MakeJobRecord(doc, QLatin1Char(',')).Encode();
    // The length byte holds at most 255, so only the first 255 of the 300 characters are stored.
    EXPECT_EQ(uchar(b[0]), 255);
    EXPECT_EQ(At(b, 1, 255), QByteArray(255, 'a'));
    // The selection flag is zero because LeftOutActive was never set, and the two Kept entries are
    // not written.
    EXPECT_EQ(b[772], '\0');
    EXPECT_EQ(At(b, 776, 4000), QByteArray(4000, '\0'));
    // "závit M12x1,5" has 13 characters; the hole kind keeps 10 of them behind a length byte of
    // 10.
    EXPECT_EQ(At(b, 4784, 11), Hex("0A 7A E1 76 69 74 20 4D 31 32 78"));
}

TEST(JobRecord, TextsCutByCharactersNotCodeUnits)
{
    // A character outside the basic plane is two UTF-16 units but one character, stored as '?'.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    Job job;
    InputTexts in = Inputs();
    // 1 + 299 = 300 characters cut to 255: one '?' for the emoji, then 254 'a'.
    in.Order = smile + QString(299, QLatin1Char('a'));
    in.HoleKind = smile + QStringLiteral("M12x1,5 ab");
    CncDefinition def;
    // 49 + 1 + 2 = 52 characters cut to the machine field's 50; cutting by UTF-16 units would
    // split the emoji's surrogate pair at unit 50.
    def.edtStroj = QString(49, QLatin1Char('m')) + smile + QStringLiteral("zz");
    JobDocument doc = Doc(job, 0, def, in);
    const QByteArray b = MakeJobRecord(doc, QLatin1Char(',')).Encode();
    EXPECT_EQ(uchar(b[0]), 255);
    EXPECT_EQ(At(b, 1, 255), QByteArray("?") + QByteArray(254, 'a'));
    EXPECT_EQ(At(b, 4784, 11), QByteArray("\x0A?M12x1,5 a", 11));
    EXPECT_EQ(uchar(b[4824]), 50);
    EXPECT_EQ(At(b, 4825, 50), QByteArray(49, 'm') + "?"); // never split into two '?'
}

TEST(JobRecord, WriteFailsCleanlyOnBadNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.krd"));
    // Every case must fail before anything is written, so this content must still be there at the
    // end.
    testenv::WriteAll(path, "old contents");
    Job job;
    CncDefinition def;
    const struct {
        const char *pitch;
        const char *drillDepth;
        const char *subprogram;
        const char *message;
    } cases[] = {
        {"1x", "", "", "Průměr kružnice: '1x' is not a valid floating point value"},
        {"", "", "", "Průměr kružnice: '' is not a valid floating point value"},
        {"100", "5.5", "", "Vrtání, Hloubka: '5.5' is not a valid floating point value"},
        {"100", "", "40000",
         "Vrtání, Podprogram: '40000' is not a subprogram number from -32767 to 32767"},
        {"100", "", "-32768",
         "Vrtání, Podprogram: '-32768' is not a subprogram number from -32767 to 32767"},
        {"100", "", "4x", "Vrtání, Podprogram: '4x' is not a valid integer value"},
    };
    // def is shared by all the cases, so each case sets the drill depth and subprogram again;
    // otherwise a value from an earlier case would remain.
    for (const auto &c : cases) {
        InputTexts in = Inputs();
        in.PitchDiameter = QString::fromLatin1(c.pitch);
        def.Drill.Depth = QString::fromLatin1(c.drillDepth);
        def.Drill.Subprogram = QString::fromLatin1(c.subprogram);
        try {
            JobDocument doc = Doc(job, 0, def, in);
            SaveJobDocument(doc, path, QLatin1Char(','));
            ADD_FAILURE() << c.message;
        } catch (const Error &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(testenv::ReadAll(path), QByteArray("old contents"));
    // A path in a folder that does not exist must throw Error rather than return quietly.
    EXPECT_THROW(
        WriteJobDocument(dir.filePath(QStringLiteral("no/such/folder/job.krd")), JobRecord()),
        Error);
}

TEST(JobRecord, RoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.krd"));
    Job job;
    job.HoleCount = 8;
    job.LeftOutActive = true;
    job.Kept = {true, false, true, true, false, true, true, true};
    CncDefinition def;
    def.edtStroj = QStringLiteral("DMU 50");
    def.lblSystem = QStringLiteral("Heidenhain");
    def.Drill.Tool = QStringLiteral("Vrták 10,2");
    def.Drill.Diameter = QStringLiteral("10,2");
    def.Drill.Depth = QStringLiteral("-32768"); // equals the marker: reads back empty
    def.Drill.Approach = QStringLiteral("-2");
    def.Drill.Subprogram = QStringLiteral("-5");
    def.Drill.Position = QStringLiteral("12");
    def.Tap.Used = true;
    def.Tap.Kind = 2;
    def.Tap.Feed = QStringLiteral("1,75");
    JobDocument doc = Doc(job, 3, def);
    SaveJobDocument(doc, path, QLatin1Char(','));
    // Any valid document is exactly one record long.
    EXPECT_EQ(QFileInfo(path).size(), 5320);

    SettingsRecord s = HolesMax(99);
    // A limit of 99 holes is above 8, so the count and selection are not cut.
    JobDocument a = OpenJobDocument(path, s, QLatin1Char(','));
    EXPECT_EQ(a.Path, path);
    EXPECT_FALSE(a.Changed);
    EXPECT_EQ(a.Inputs.Order, QStringLiteral("Příruba 12"));
    EXPECT_EQ(a.Inputs.Author, QStringLiteral("Dvořák"));
    EXPECT_EQ(a.job.HoleCount, 8);
    EXPECT_EQ(a.Inputs.HoleCount, QStringLiteral("8"));
    // The angle step is not stored; it is derived on opening as 360 / 8 = 45.
    EXPECT_DOUBLE_EQ(a.job.AngleStep, 45.0);
    EXPECT_TRUE(a.job.LeftOutActive);
    EXPECT_EQ(a.job.Kept, (QList<bool>{true, false, true, true, false, true, true, true}));
    // Stored as numbers, the texts come back in their shortest form: "100,000" becomes "100" and
    // "22,500" becomes "22,5".
    EXPECT_EQ(a.Inputs.PitchDiameter, QStringLiteral("100"));
    EXPECT_EQ(a.Inputs.HoleDiameter, QStringLiteral("12,5"));
    EXPECT_EQ(a.Inputs.FirstAngle, QStringLiteral("22,5"));
    EXPECT_EQ(a.Inputs.HoleKind, QStringLiteral("M"));
    EXPECT_EQ(a.CoordSystem, 3);
    // Apart from the depth, which matched the empty marker, the definition reads back exactly as
    // written.
    CncDefinition want = def;
    want.Drill.Depth.clear();
    EXPECT_EQ(a.Definition, want);
    // the point separator reads the same numbers
    EXPECT_EQ(OpenJobDocument(path, s, QLatin1Char('.')).Definition.Tap.Feed,
              QStringLiteral("1.75"));
}

TEST(JobRecord, ReadingRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.krd"));
    JobRecord first, second;
    first.HoleCount = 5;
    second.HoleCount = 6;
    second.Order = QStringLiteral("second");

    // With two whole records in the file, the last one is read.
    testenv::WriteAll(path, first.Encode() + second.Encode());
    EXPECT_EQ(ReadJobDocument(path).Order, QStringLiteral("second"));
    // Trailing bytes shorter than a record are ignored, and the whole first record is read.
    testenv::WriteAll(path, first.Encode() + QByteArray(100, '\x7F'));
    EXPECT_EQ(ReadJobDocument(path).HoleCount, 5);

    // A file shorter than one record is no job document; an all-zero record opens as written.
    for (int size : {0, 10, 5319}) {
        testenv::WriteAll(path, second.Encode().left(size));
        try {
            OpenJobDocument(path, HolesMax(99), QLatin1Char(','));
            ADD_FAILURE() << size;
        } catch (const Error &e) {
            EXPECT_EQ(e.text(), QStringLiteral("Not a job document")) << size;
        }
    }
    // An all-zero record is accepted: a count of 0 becomes 1, the empty program number becomes
    // "1", and the numbers read as "0".
    testenv::WriteAll(path, QByteArray(5320, '\0'));
    JobDocument z = OpenJobDocument(path, HolesMax(99), QLatin1Char(','));
    EXPECT_TRUE(z.Inputs.Order.isEmpty());
    EXPECT_EQ(z.job.HoleCount, 1);
    EXPECT_FALSE(z.job.LeftOutActive);
    EXPECT_EQ(z.Inputs.PitchDiameter, QStringLiteral("0"));
    EXPECT_EQ(z.CoordSystem, 0);
    EXPECT_EQ(z.Definition.seCisloProgramu, QStringLiteral("1"));
    EXPECT_FALSE(z.Definition.Drill.Used);
    EXPECT_FALSE(z.Definition.Tap.Used);
    EXPECT_EQ(z.Definition.Drill.Kind, 0);
    EXPECT_EQ(z.Definition.Tap.Kind, 0);
    EXPECT_EQ(z.Definition.Drill.Diameter, QStringLiteral("0"));
    EXPECT_EQ(z.Definition.Tap.Subprogram, QStringLiteral("0"));

    EXPECT_THROW(OpenJobDocument(dir.filePath(QStringLiteral("missing.krd")), HolesMax(99),
                                 QLatin1Char(',')),
                 Error);
    // A folder fails with Error, just as a missing file does.
    EXPECT_THROW(OpenJobDocument(dir.path(), HolesMax(99), QLatin1Char(',')), Error) << "a folder";
}

TEST(JobRecord, HostileRecordsStayInBounds)
{
    QByteArray b(5320, '\0');
    b[0] = char(255);
    b[4784] = char(200); // hole kind: 10 characters at most
    b[4824] = char(255); // machine: 50 at most
    b[4927] = char(255); // tool: 100 at most
    // Length byte of the tap tool, which follows the tapping flag at 5128.
    b[5129] = char(255);
    std::memset(b.data() + 4785, 'D', 10);
    // 5000 holes, far above any limit, to check the cut in ApplyJobRecord.
    const int32_t count = qToLittleEndian<int32_t>(5000);
    std::memcpy(b.data() + 768, &count, 4);
    b[772] = 7; // any non-zero flag puts the selection in force
    // 1000 entries, of which every third one starting at index 1 is 0, so Kept[0] is true and
    // Kept[1] is false.
    for (int i = 0; i < 1000; ++i) b[776 + 4 * i] = (i % 3 == 1) ? 0 : 1;
    b[4816] = char(5); // no coordinate system: taken as XY
    b[5064] = char(2); // no drilling kind: taken as none
    // Out of range for a tap kind, so it is taken as -1, as is the drilling kind 2 above.
    b[5264] = char(-7);
    JobRecord r = JobRecord::Decode(b.constData());
    EXPECT_EQ(r.HoleKind, QString(10, QLatin1Char('D')));
    EXPECT_EQ(r.edtStroj.size(), 50);
    EXPECT_EQ(r.Drill.Tool.size(), 100);

    // The selection is cut together with the count, to 999 entries, although the bytes hold 1000.
    JobDocument a = ApplyJobRecord(r, HolesMax(999), QLatin1Char(','));
    EXPECT_EQ(a.job.HoleCount, 999); // limited to the count field's range
    ASSERT_EQ(a.job.Kept.size(), 999);
    EXPECT_TRUE(a.job.Kept[0]);
    EXPECT_FALSE(a.job.Kept[1]);
    EXPECT_EQ(a.CoordSystem, 0);
    EXPECT_EQ(a.Definition.Drill.Kind, -1);
    EXPECT_EQ(a.Definition.Tap.Kind, -1);

    // A lower limit from the settings cuts both the count and the selection to 10.
    JobDocument small = ApplyJobRecord(r, HolesMax(10), QLatin1Char(','));
    EXPECT_EQ(small.job.HoleCount, 10);
    EXPECT_EQ(small.job.Kept.size(), 10);

    // Drilling kinds -1 to 1 and coordinate systems 2 to 4 lie in range and must pass through
    // unchanged.
    for (int kind : {-1, 0, 1}) {
        b[5064] = char(kind);
        b[4816] = char(kind + 3); // 2 to 4 stay as they are
        JobDocument k =
            ApplyJobRecord(JobRecord::Decode(b.constData()), HolesMax(99), QLatin1Char(','));
        EXPECT_EQ(k.Definition.Drill.Kind, kind);
        EXPECT_EQ(k.CoordSystem, kind + 3);
    }

    // A negative count is raised to 1, the same as the zero count in the all-zero record.
    const int32_t negative = qToLittleEndian<int32_t>(-3);
    std::memcpy(b.data() + 768, &negative, 4);
    EXPECT_EQ(ApplyJobRecord(JobRecord::Decode(b.constData()), HolesMax(99), QLatin1Char(','))
                  .job.HoleCount,
              1);
}

// Each number of both operations at its own offset, and back into its own field.
TEST(JobRecord, EveryCncFieldAtItsOffset)
{
    CncDefinition def;
    def.edtStroj = QStringLiteral("M");
    int n = 1;
    QList<std::pair<int, QString *>> doubles;
    // Gives each field its own value, 1 to 19 in call order, and records its offset; the pointers
    // refer to fields of def, which stays in place until the loop below uses them.
    auto set = [&](int offset, QString &field) {
        field = QString::number(n++);
        doubles.append({offset, &field});
    };
    set(5032, def.Drill.Diameter);
    set(5048, def.Drill.Speed);
    set(5056, def.Drill.Feed);
    set(5072, def.Drill.Approach);
    set(5080, def.Drill.Depth);
    set(5088, def.Drill.Retract);
    set(5096, def.edtVProdlevaStart);
    set(5104, def.Drill.DwellEnd);
    set(5112, def.edtVPrvni);
    set(5120, def.edtVUber);
    set(5232, def.Tap.Diameter);
    set(5248, def.Tap.Speed);
    set(5256, def.Tap.Feed);
    set(5272, def.Tap.Approach);
    set(5280, def.Tap.Depth);
    set(5288, def.Tap.Retract);
    set(5296, def.Tap.DwellEnd);
    set(5304, def.edtZSmerZpet);
    set(5312, def.edtZSmerPo);
    def.Drill.Tool = QStringLiteral("D");
    def.Drill.Position = QStringLiteral("101");
    def.Drill.Table = QStringLiteral("102");
    def.Drill.Kind = 1;
    def.Drill.Subprogram = QStringLiteral("103");
    def.Tap.Used = true;
    def.Tap.Tool = QStringLiteral("T");
    def.Tap.Position = QStringLiteral("201");
    def.Tap.Table = QStringLiteral("202");
    def.Tap.Kind = 2;
    def.Tap.Subprogram = QStringLiteral("203");
    // The definition expected back after Decode and ApplyJobRecord.
    const CncDefinition want = def;

    Job job;
    JobDocument doc = Doc(job, 0, def);
    const QByteArray b = MakeJobRecord(doc, QLatin1Char(',')).Encode();
    for (const auto &[offset, field] : doubles) {
        // Each double field must hold the little-endian bytes of its number.
        const double v = qToLittleEndian(field->toDouble());
        EXPECT_EQ(At(b, offset, 8), QByteArray(reinterpret_cast<const char *>(&v), 8))
            << "offset " << offset;
    }
    const struct {
        int offset;
        const char *hex;
    } small[] = {
        {4926, "01 01 44"}, {5040, "65 00 66 00"}, {5064, "01 00 67 00"},
        {5128, "01 01 54"}, {5240, "C9 00 CA 00"}, {5264, "02 00 CB 00"},
    };
    for (const auto &f : small)
        EXPECT_EQ(At(b, f.offset, int(Hex(f.hex).size())).toHex(' '), Hex(f.hex).toHex(' '))
            << f.offset;
    // Read back, every field set above returns to its own place, so no two offsets are swapped.
    EXPECT_EQ(
        ApplyJobRecord(JobRecord::Decode(b.constData()), HolesMax(99), QLatin1Char(',')).Definition,
        want);
}
