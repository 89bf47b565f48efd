// The job value: the compute steps, a new job, and a job through save and open.
#include "doc/document.h"
#include "doc/jobrecord.h"
#include "saveloop.h"
#include "settings/settings.h"
#include "support/testenv.h"

#include <QProcess>
#include <cstring>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// Decimal separator passed to every compute, save and open call below; each expected number text
// uses it, as in "10,000".
const QChar kComma = QLatin1Char(',');
}

// ComputeJob normalises the input texts one after another; here the hole diameter comes before the
// pitch diameter and the first angle after it, so a failure at "1x0" leaves "10" rewritten, "1x0"
// and "5" as typed, and no lines or pairs.
TEST(JobDocument, FailedStepKeepsTheTextsNormalisedBeforeIt)
{
    JobDocument doc;
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    doc.Inputs.PitchDiameter = QStringLiteral("1x0");
    doc.Inputs.FirstAngle = QStringLiteral("5");
    // The 3 is the precision: "10" comes back as "10,000", with three decimals and the comma.
    const JobResults r = ComputeJob(doc, 3, kComma);
    // The message is the computation's frame, then the field's label, then the conversion's own
    // reason.
    EXPECT_EQ(r.Error, QStringLiteral("Při výpočtu nastala chyba:\rPrůměr kružnice: '1x0' is not a "
                                      "valid floating point value."));
    EXPECT_TRUE(r.Lines.isEmpty());
    EXPECT_TRUE(r.PairList.isEmpty());
    EXPECT_EQ(doc.Inputs.HoleDiameter, QStringLiteral("10,000"));
    EXPECT_EQ(doc.Inputs.PitchDiameter, QStringLiteral("1x0"));
    EXPECT_EQ(doc.Inputs.FirstAngle, QStringLiteral("5"));
}

// A new job takes its defaults from the settings and is unchanged and unsaved; only the pitch
// diameter is left empty, so it must be set before the job can compute.
TEST(JobDocument, NewJobAndItsComputation)
{
    SettingsRecord s;
    s.CoordSystem = 3;
    s.HolePos = 1;
    JobDocument doc = NewJobDocument(s, kComma);
    EXPECT_EQ(doc.Inputs.HoleCount, QStringLiteral("8"));
    EXPECT_EQ(doc.Inputs.HoleKind, QStringLiteral("D"));
    EXPECT_EQ(doc.Inputs.FirstAngle, QStringLiteral("0,000"));
    EXPECT_TRUE(doc.Inputs.PitchDiameter.isEmpty());
    EXPECT_EQ(doc.CoordSystem, 3);
    EXPECT_TRUE(doc.Path.isEmpty());
    EXPECT_FALSE(doc.Changed);
    EXPECT_EQ(doc.Definition, CncDefinition());

    // With a pitch diameter of 100 the first hole lies at radius 50; coordinate system 3 puts it
    // on Y and Z and selects plane code G19.
    doc.Inputs.PitchDiameter = QStringLiteral("100");
    const JobResults r = ComputeJob(doc, 3, kComma);
    ASSERT_TRUE(r.Error.isEmpty());
    EXPECT_EQ(r.Lines.first(), QStringLiteral("1.    Y  50,000   Z   0,000"));
    EXPECT_EQ(doc.job.PlaneCode, QStringLiteral("G19"));
    EXPECT_EQ(doc.Inputs.PitchDiameter, QStringLiteral("100,000"));
}

// Every kind of input goes through save and open: texts with Czech letters, a 12-hole selection
// with two holes left out, a machine definition with an emptied field and a tap kind of -1.
TEST(JobDocument, SaveAndOpenGiveTheSameJob)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plate.krd"));
    SettingsRecord s;
    JobDocument doc = NewJobDocument(s, kComma);
    doc.Inputs.Order = QStringLiteral("Příruba");
    doc.Inputs.Author = QStringLiteral("Novák");
    doc.Inputs.Drawing = QStringLiteral("V-7");
    // The count goes through SetHoleCount, with the settings' hole position and precision; Kept
    // below is then replaced by exactly 12 entries to match it.
    SetHoleCount(doc, QStringLiteral("12"), s.HolePos, s.Precision, kComma);
    doc.Inputs.PitchDiameter = QStringLiteral("140,5");
    doc.Inputs.HoleKind = QStringLiteral("M");
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    doc.Inputs.FirstAngle = QStringLiteral("7,25");
    doc.job.LeftOutActive = true;
    doc.job.Kept = QList<bool>(12, true);
    doc.job.Kept[2] = doc.job.Kept[11] = false;
    doc.CoordSystem = 2;
    doc.Definition.edtStroj = QStringLiteral("Fanuc 0i");
    doc.Definition.Drill.Diameter = QStringLiteral("8,5");
    doc.Definition.edtZSmerPo.clear(); // an empty field stays empty
    doc.Definition.Tap.Kind = -1;
    // Computed before saving, so the texts are normalised once; the opened copy is computed the
    // same way before its texts are compared.
    const JobResults before = ComputeJob(doc, s.Precision, kComma);
    ASSERT_TRUE(before.Error.isEmpty());
    SaveJobDocument(doc, path, kComma);

    JobDocument opened = OpenJobDocument(path, s, kComma);
    EXPECT_EQ(opened.Path, path);
    EXPECT_EQ(opened.job.Kept, doc.job.Kept);
    EXPECT_EQ(opened.CoordSystem, 2);
    EXPECT_EQ(opened.Definition, doc.Definition);
    // Equal lines and pairs show that the count, angles, selection and coordinate system all
    // survived the file.
    const JobResults after = ComputeJob(opened, s.Precision, kComma);
    EXPECT_EQ(after.Lines, before.Lines);
    EXPECT_EQ(after.PairList, before.PairList);
    // the texts as the computation leaves them are the same either way
    EXPECT_EQ(opened.Inputs.Order, doc.Inputs.Order);
    EXPECT_EQ(opened.Inputs.Author, doc.Inputs.Author);
    EXPECT_EQ(opened.Inputs.Drawing, doc.Inputs.Drawing);
    EXPECT_EQ(opened.Inputs.HoleCount, doc.Inputs.HoleCount);
    EXPECT_EQ(opened.Inputs.PitchDiameter, doc.Inputs.PitchDiameter);
    EXPECT_EQ(opened.Inputs.HoleKind, doc.Inputs.HoleKind);
    EXPECT_EQ(opened.Inputs.HoleDiameter, doc.Inputs.HoleDiameter);
    EXPECT_EQ(opened.Inputs.FirstAngle, doc.Inputs.FirstAngle);
}

namespace {

// The bytes of the hand-built document, laid out field by field from the record's table.
QByteArray HandBuiltLayout()
{
    // One record is 5320 bytes; bytes not named in the table below stay zero, which is what saving
    // writes for unused space.
    QByteArray layout(5320, '\0');
    const char *const empty = "00 00 00 00 00 00 E0 C0"; // -32768.0, an empty number field
    const struct {
        int offset;
        const char *hex;
    } fields[] = {
        {0, "07 50 F8 ED 72 75 62 61"}, // "Příruba" in Windows-1250
        {256, "05 4E 6F 76 E1 6B"},     // "Novák"
        {512, "03 56 2D 37"},           // "V-7"
        {768, "06 00 00 00 01"},        // 6 holes, selection in force
        {776, "01 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00"},
        {4776, "00 00 00 00 00 00 59 40"}, // 100
        {4784, "01 4D"},                   // "M"
        {4800, "00 00 00 00 00 00 29 40"}, // 12.5
        {4808, "00 00 00 00 00 00 3E 40"}, // 30
        {4816, "01"},                      // XZ +
        {4820, "01 00 00 00"},             // program 1
        {4824, "05 46 61 6E 75 63"},       // "Fanuc"
        {4926, "01"},                      // drilling
        {5032, "00 00 00 00 00 00 21 40"}, // drill 8.5
        {5048, empty},
        {5056, empty},
        {5064, "00 00 00 80"}, // chip breaking, no subprogram
        {5072, empty},
        {5080, empty},
        {5088, empty},
        {5096, empty},
        {5104, empty},
        {5112, empty},
        {5120, empty},
        {5232, empty},
        {5248, empty},
        {5256, "00 00 00 00 00 00 F4 3F"}, // pitch 1.25
        {5264, "01 00 00 80"},             // with sensor, no subprogram
        {5272, empty},
        {5280, empty},
        {5288, empty},
        {5296, empty},
        {5304, empty},
        {5312, empty},
    };
    // Each replace writes exactly as many bytes as it removes, so the layout keeps its 5320 bytes,
    // which the test asserts.
    for (const auto &f : fields) {
        const QByteArray bytes = testenv::Hex(f.hex);
        layout.replace(f.offset, bytes.size(), bytes);
    }
    return layout;
}

} // namespace

// A document laid out by hand from the record's table: what saving writes, byte for byte, and
// what opening gives.
TEST(JobDocument, HandBuiltDocument)
{
    const QByteArray layout = HandBuiltLayout();
    ASSERT_EQ(layout.size(), 5320);

    SettingsRecord s;
    JobDocument doc = NewJobDocument(s, kComma);
    doc.Inputs.Order = QStringLiteral("Příruba");
    doc.Inputs.Author = QStringLiteral("Novák");
    doc.Inputs.Drawing = QStringLiteral("V-7");
    // Hole position 0 and precision 3 are passed directly rather than taken from the settings.
    SetHoleCount(doc, QStringLiteral("6"), 0, 3, kComma);
    doc.Inputs.PitchDiameter = QStringLiteral("100");
    doc.Inputs.HoleKind = QStringLiteral("M");
    doc.Inputs.HoleDiameter = QStringLiteral("12,5");
    doc.Inputs.FirstAngle = QStringLiteral("30");
    doc.job.LeftOutActive = true;
    doc.job.Kept = {true, false, true, true, true, false};
    doc.CoordSystem = 1;
    doc.Definition.edtStroj = QStringLiteral("Fanuc");
    doc.Definition.Drill.Diameter = QStringLiteral("8,5");
    // The tap feed is the value the table stores at 5256 as the pitch.
    doc.Definition.Tap.Feed = QStringLiteral("1,25");

    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("written.krd"));
    SaveJobDocument(doc, written, kComma);
    const QByteArray bytes = testenv::ReadAll(written);
    ASSERT_EQ(bytes.size(), 5320);
    // The assert inside the loop stops at the first differing byte, so a wrong layout reports a
    // single offset instead of thousands of failures.
    for (int at = 0; at < 5320; ++at)
        ASSERT_EQ(uchar(bytes[at]), uchar(layout[at])) << "first difference at offset " << at;

    const QString built = dir.filePath(QStringLiteral("built.krd"));
    testenv::WriteAll(built, layout);
    // Read back from the hand-built bytes, numbers come with no trailing zeros ("100", "12,5",
    // "30") while the texts keep the typed form they had.
    const JobDocument opened = OpenJobDocument(built, s, kComma);
    EXPECT_EQ(opened.Inputs.Order, doc.Inputs.Order);
    EXPECT_EQ(opened.Inputs.Author, doc.Inputs.Author);
    EXPECT_EQ(opened.Inputs.Drawing, doc.Inputs.Drawing);
    EXPECT_EQ(opened.Inputs.HoleCount, QStringLiteral("6"));
    EXPECT_EQ(opened.Inputs.PitchDiameter, QStringLiteral("100"));
    EXPECT_EQ(opened.Inputs.HoleKind, QStringLiteral("M"));
    EXPECT_EQ(opened.Inputs.HoleDiameter, QStringLiteral("12,5"));
    EXPECT_EQ(opened.Inputs.FirstAngle, QStringLiteral("30"));
    EXPECT_EQ(opened.job.Kept, doc.job.Kept);
    EXPECT_EQ(opened.CoordSystem, 1);
    EXPECT_EQ(opened.Definition, doc.Definition);
}

// A program killed while it saves leaves the document it had or the one it was writing, whole.
TEST(JobDocument, KilledWhileSavingLeavesAWholeDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.krd"));
    // The check only works if the two encodings differ, so that the file on disk can be matched to
    // exactly one of the jobs.
    JobDocument first = saveloop::Job(false), second = saveloop::Job(true);
    const QByteArray one = MakeJobRecord(first, kComma).Encode();
    const QByteArray two = MakeJobRecord(second, kComma).Encode();
    ASSERT_NE(one, two);
    int seenOne = 0, seenTwo = 0;
    for (int round = 0; round < 24; ++round) {
        QProcess loop;
        // SAVE_LOOP is the path of the helper program, given the document path; the test waits for
        // its first output as the sign that it is running.
        loop.start(QStringLiteral(SAVE_LOOP), {path});
        ASSERT_TRUE(loop.waitForReadyRead(10000)) << "the save loop did not start";
        // Rounds 0 to 7 wait 200, 1100, up to 6500 microseconds, and the cycle repeats three times
        // over 24 rounds, so the kill falls at different points in a save.
        QThread::usleep(200 + 900 * (round % 8)); // let it save for a while, at a varying moment
        loop.kill();
        ASSERT_TRUE(loop.waitForFinished(10000));
        // A crash exit shows that the kill ended the loop, rather than the loop having ended
        // before it.
        EXPECT_EQ(loop.exitStatus(), QProcess::CrashExit) << "killed, not ended";
        const QByteArray now = testenv::ReadAll(path);
        // A truncated or mixed file matches neither encoding and fails here, with its size shown.
        ASSERT_TRUE(now == one || now == two)
            << "round " << round << ": " << now.size() << " bytes";
        (now == one ? seenOne : seenTwo)++;
    }
    // both jobs were caught on disk, so the kills fell amid the saving
    EXPECT_GT(seenOne, 0);
    EXPECT_GT(seenTwo, 0);
}

// The default first angle is kept exact behind its rounded text, in the computation and in the
// document; an angle the user typed is stored as typed, byte for byte as before.
TEST(JobDocument, DefaultFirstAngleIsExactTypedAngleAsTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plate.krd"));
    // Reads the 8-byte first angle at offset 4808 in host byte order; a file shorter than 4816
    // bytes cannot hold it, and 0 is returned.
    auto storedAngle = [&path] {
        const QByteArray bytes = testenv::ReadAll(path);
        double angle = 0;
        if (bytes.size() >= 4816) memcpy(&angle, bytes.constData() + 4808, sizeof angle);
        return angle;
    };
    SettingsRecord s;
    JobDocument doc = NewJobDocument(s, kComma);
    // With 99 holes and no first angle typed, the default is 180/99 = 1.8181…; the text shows it
    // rounded to "1,818", but the job keeps the exact double.
    SetHoleCount(doc, QStringLiteral("99"), 0, 3, kComma);
    doc.Inputs.PitchDiameter = QStringLiteral("500");
    const JobResults r = ComputeJob(doc, 3, kComma);
    ASSERT_TRUE(r.Error.isEmpty());
    EXPECT_EQ(doc.Inputs.FirstAngle, QStringLiteral("1,818"));
    EXPECT_EQ(doc.job.FirstAngle, 180.0 / 99);
    SaveJobDocument(doc, path, kComma);
    EXPECT_EQ(storedAngle(), 180.0 / 99);

    // opened again, the job computes the same holes
    JobDocument opened = OpenJobDocument(path, s, kComma);
    // The reopened job computes the same hole pairs, so the exact angle, not the rounded text, was
    // stored.
    EXPECT_EQ(ComputeJob(opened, 3, kComma).PairList, r.PairList);
    EXPECT_EQ(opened.job.FirstAngle, 180.0 / 99);

    struct Typed {
        const char *text;
        double stored;
    };
    // "1,8180" rounds to the same text as the default, yet it must be stored as 1.818, the typed
    // value, not as 180/99.
    for (const Typed t : {Typed{"1,8180", 1.818}, Typed{"12,5", 12.5}, Typed{"0,1", 0.1}}) {
        doc.Inputs.FirstAngle = QString::fromLatin1(t.text);
        SaveJobDocument(doc, path, kComma);
        EXPECT_EQ(storedAngle(), t.stored) << t.text;
        // The first computation rewrites the text; the second must read that rewritten text back
        // to the same value, so repeated normalising does not drift.
        for (int run = 0; run < 2; ++run) { // the rewritten text stands for the typed value
            ComputeJob(doc, 3, kComma);
            EXPECT_EQ(doc.job.FirstAngle, t.stored) << t.text;
        }
    }
}
