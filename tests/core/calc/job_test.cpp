#include "calc/job.h"
#include "doc/document.h"
#include "common/error.h"

#include <gtest/gtest.h>

namespace {

struct JobRun {
    InputTexts in;
    Job job;
    JobResults result;
};

// The compute command's order: count change, then the compute steps.
JobRun Compute(const QString &count, const QString &pitch, int coordSystem = 0, int precision = 3,
               int holePos = 0, QChar sep = QLatin1Char(','), const QString &firstAngle = {},
               const QList<bool> &kept = {})
{
    JobDocument doc;
    doc.CoordSystem = coordSystem;
    doc.Inputs.PitchDiameter = pitch;
    HoleCountResult h = SetHoleCount(doc, count, holePos, precision, sep);
    EXPECT_TRUE(h.Error.isEmpty());
    if (!firstAngle.isNull()) doc.Inputs.FirstAngle = firstAngle;
    if (!kept.isEmpty()) {
        doc.job.LeftOutActive = true;
        doc.job.Kept = kept;
    }
    JobRun r;
    r.result = ComputeJob(doc, precision, sep);
    EXPECT_TRUE(r.result.Error.isEmpty()) << r.result.Error.toStdString();
    r.in = doc.Inputs;
    r.job = doc.job;
    return r;
}

QStringList Dots(const QStringList &lines)
{
    QStringList out;
    for (QString l : lines) out << l.replace(QLatin1Char(' '), QStringLiteral("·"));
    return out;
}

} // namespace

TEST(Listing, EightHolesOffTheAxes)
{
    JobRun r = Compute(QStringLiteral("8"), QStringLiteral("100"));
    EXPECT_EQ(r.in.FirstAngle, QStringLiteral("22,500"));
    EXPECT_EQ(r.in.PitchDiameter, QStringLiteral("100,000"));
    EXPECT_EQ(Dots(r.result.Lines), (QStringList{QStringLiteral("1.····X··46,194···Y··19,134"),
                                                 QStringLiteral("2.····X··19,134···Y··46,194"),
                                                 QStringLiteral("3.····X·-19,134···Y··46,194"),
                                                 QStringLiteral("4.····X·-46,194···Y··19,134"),
                                                 QStringLiteral("5.····X·-46,194···Y·-19,134"),
                                                 QStringLiteral("6.····X·-19,134···Y·-46,194"),
                                                 QStringLiteral("7.····X··19,134···Y·-46,194"),
                                                 QStringLiteral("8.····X··46,194···Y·-19,134")}));
    EXPECT_EQ(r.result.PairList.first(), QStringLiteral("X46,194;Y19,134"));
    EXPECT_EQ(r.result.PairList.size(), 8);
    EXPECT_DOUBLE_EQ(r.job.AngleStep, 45.0);
}

TEST(Listing, CoordinateSystemsAndSeparators)
{
    const struct {
        int cs;
        QChar sep;
        const char *first;
        const char *pair;
        char a1, a2, tool;
        const char *plane;
    } cases[] = {
        {0, QLatin1Char('.'), "1.    X  46.194   Y  19.134", "X46.194;Y19.134", 'X', 'Y', 'Z',
         "G17"},
        {1, QLatin1Char(','), "1.    X  46,194   Z  19,134", "X46,194;Z19,134", 'X', 'Z', 'Y',
         "G18"},
        {2, QLatin1Char(','), "1.    X -46,194   Z  19,134", "X-46,194;Z19,134", 'X', 'Z', 'Y',
         "G18"},
        {3, QLatin1Char('.'), "1.    Y  46.194   Z  19.134", "Y46.194;Z19.134", 'Y', 'Z', 'X',
         "G19"},
        {4, QLatin1Char('.'), "1.    Y -46.194   Z  19.134", "Y-46.194;Z19.134", 'Y', 'Z', 'X',
         "G19"},
    };
    for (const auto &c : cases) {
        JobRun r = Compute(QStringLiteral("8"), QStringLiteral("100"), c.cs, 3, 0, c.sep);
        EXPECT_EQ(r.result.Lines.first(), QLatin1String(c.first)) << c.cs;
        EXPECT_EQ(r.result.PairList.first(), QLatin1String(c.pair)) << c.cs;
        EXPECT_EQ(r.job.Axis1, QLatin1Char(c.a1));
        EXPECT_EQ(r.job.Axis2, QLatin1Char(c.a2));
        EXPECT_EQ(r.job.ToolAxis, QLatin1Char(c.tool));
        EXPECT_EQ(r.job.PlaneCode, QLatin1String(c.plane));
    }
    // Twelve holes widen the number column; YZ - negates the first coordinate only.
    JobRun r = Compute(QStringLiteral("12"), QStringLiteral("100"), 4);
    EXPECT_TRUE(r.result.Lines[0].startsWith(QStringLiteral(" 1.    Y")));
    EXPECT_TRUE(r.result.Lines[9].startsWith(QStringLiteral("10.    Y")));
}

TEST(Listing, OnTheAxesNoNegativeZero)
{
    JobRun r = Compute(QStringLiteral("8"), QStringLiteral("100"), 0, 3, 1);
    EXPECT_EQ(r.in.FirstAngle, QStringLiteral("0,000"));
    EXPECT_EQ(r.result.Lines[0], QStringLiteral("1.    X  50,000   Y   0,000"));
    EXPECT_EQ(r.result.Lines[2], QStringLiteral("3.    X   0,000   Y  50,000"));
    EXPECT_EQ(r.result.Lines[4], QStringLiteral("5.    X -50,000   Y   0,000"));
    EXPECT_EQ(r.result.Lines[6], QStringLiteral("7.    X   0,000   Y -50,000"));
    for (const QString &p : r.result.PairList)
        EXPECT_FALSE(p.contains(QStringLiteral("-0,000"))) << p.toStdString();
}

TEST(Listing, PrecisionAndWidths)
{
    JobRun p0 = Compute(QStringLiteral("8"), QStringLiteral("100"), 0, 0);
    EXPECT_EQ(p0.in.PitchDiameter, QStringLiteral("100"));
    EXPECT_EQ(p0.result.Lines[0], QStringLiteral("1.    X46   Y19"));
    EXPECT_EQ(p0.in.FirstAngle, QStringLiteral("22")); // 22,5 goes to the even neighbour

    JobRun p2 = Compute(QStringLiteral("8"), QStringLiteral("1000"), 0, 2);
    EXPECT_EQ(p2.in.PitchDiameter, QStringLiteral("1000,00"));
    EXPECT_EQ(p2.result.Lines[3], QStringLiteral("4.    X -461,94   Y  191,34"));

    JobRun p15 = Compute(QStringLiteral("8"), QStringLiteral("100"), 0, 15, 0, QLatin1Char('.'));
    EXPECT_EQ(p15.result.PairList[0], QStringLiteral("X46.193976625564339;Y19.134171618254488"));
    EXPECT_EQ(p15.result.Lines[0].size(), 2 + 4 + 1 + 20 + 3 + 1 + 20);

    JobRun lead = Compute(QStringLiteral("08"), QStringLiteral("100"));
    EXPECT_EQ(lead.result.Lines[0], QStringLiteral(" 1.    X  46,194   Y  19,134"));

    // 12,5 with no decimals becomes a whole number before it is used
    JobRun r;
    r.in.HoleDiameter = QStringLiteral("12,5");
    r.in.PitchDiameter = QStringLiteral("12,5");
    r.in.FirstAngle = QStringLiteral("0");
    NormalizeInputs(r.in, r.job, 0, QLatin1Char(','));
    EXPECT_EQ(r.in.HoleDiameter, QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(r.job.PitchDiameter, 12.0);
}

TEST(Listing, LeftOutHolesKeepTheirNumbers)
{
    JobRun full = Compute(QStringLiteral("8"), QStringLiteral("100"));
    JobRun r = Compute(QStringLiteral("8"), QStringLiteral("100"), 0, 3, 0, QLatin1Char(','), {},
                       {true, false, true, true, false, true, true, true});
    ASSERT_EQ(r.result.Lines.size(), 6);
    EXPECT_EQ(r.result.PairList.size(), 6);
    const int kept[] = {1, 3, 4, 6, 7, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.result.Lines[i], full.result.Lines[kept[i] - 1]);
}

// The listing as one text and the texts asked for are the lines and pairs of a full computation.
TEST(Listing, OneTextAndTheTextsAskedFor)
{
    const QString text8 = QStringLiteral("8");
    const struct {
        const char *count, *pitch;
        int cs, precision;
        QChar sep;
        QList<bool> kept;
    } cases[] = {
        {"8", "100", 0, 3, QLatin1Char(','), {}},
        {"12", "100", 4, 3, QLatin1Char('.'), {}}, // wider number column, negated axis
        {"8", "100", 1, 0, QLatin1Char(','), {}},  // no decimals
        {"8", "100", 0, 15, QLatin1Char('.'), {}}, // the widest coordinates
        {"8", "100", 0, 3, QLatin1Char(','), {false, true, false, true, true, false, false, true}},
        {"1", "0", 0, 3, QLatin1Char(','), {}},
        {"120", "2500", 2, 4, QLatin1Char(','), {}}, // lines of different lengths
        {"12", "100", 0, 3, QChar(0x066B), {}},      // a system's separator beyond ASCII
    };
    for (const auto &c : cases) {
        const QString label = QStringLiteral("%1 holes, system %2, precision %3")
                                  .arg(c.count)
                                  .arg(c.cs)
                                  .arg(c.precision);
        const JobRun r = Compute(QLatin1String(c.count), QLatin1String(c.pitch), c.cs, c.precision,
                                 0, c.sep, {}, c.kept);
        ASSERT_FALSE(r.result.Lines.isEmpty()) << label.toStdString();
        QString lines, pairs;
        for (const QString &l : r.result.Lines) lines += l + QLatin1Char('\n');
        for (const QString &p : r.result.PairList) pairs += p + QLatin1Char('\n');
        const auto listing = [&](bool pairList) {
            return ListingText(r.result.Holes, r.in.HoleCount, r.in.PitchDiameter, r.job.Axis1,
                               r.job.Axis2, c.precision, c.sep, pairList);
        };
        EXPECT_EQ(listing(false), lines.toUtf8()) << label.toStdString();
        EXPECT_EQ(listing(true), pairs.toUtf8()) << label.toStdString();

        for (const HoleTexts texts : {HoleTexts::None, HoleTexts::Lines, HoleTexts::Pairs}) {
            const ComputeResult only = ComputeHoles(r.job, r.in.HoleCount, r.in.PitchDiameter, c.cs,
                                                    c.precision, c.sep, texts);
            ASSERT_EQ(only.Holes.size(), r.result.Holes.size());
            for (qsizetype i = 0; i < only.Holes.size(); ++i) {
                EXPECT_EQ(only.Holes[i].Number, r.result.Holes[i].Number);
                EXPECT_EQ(only.Holes[i].Kept, r.result.Holes[i].Kept);
                EXPECT_EQ(only.Holes[i].Pos1, r.result.Holes[i].Pos1);
                EXPECT_EQ(only.Holes[i].Pos2, r.result.Holes[i].Pos2);
            }
            EXPECT_EQ(only.Lines, texts == HoleTexts::Lines ? r.result.Lines : QStringList())
                << label.toStdString();
            EXPECT_EQ(only.PairList, texts == HoleTexts::Pairs ? r.result.PairList : QStringList())
                << label.toStdString();
        }
    }
    // no holes, no text
    EXPECT_TRUE(ListingText({}, text8, QStringLiteral("100"), QLatin1Char('X'), QLatin1Char('Y'), 3,
                            QLatin1Char(','), false)
                    .isEmpty());
}

TEST(Listing, TypedFirstAngleAndCounts)
{
    JobRun r = Compute(QStringLiteral("8"), QStringLiteral("100"), 0, 3, 0, QLatin1Char(','),
                       QStringLiteral("100"));
    EXPECT_EQ(r.in.FirstAngle, QStringLiteral("100,000"));
    EXPECT_DOUBLE_EQ(r.result.Holes.last().Angle, 415.0);
    EXPECT_EQ(r.result.Lines[0], QStringLiteral("1.    X  -8,682   Y  49,240"));

    JobRun one = Compute(QStringLiteral("1"), QStringLiteral("100"));
    EXPECT_EQ(one.in.FirstAngle, QStringLiteral("180,000"));
    EXPECT_EQ(one.result.Lines, QStringList{QStringLiteral("1.    X -50,000   Y   0,000")});

    JobRun many = Compute(QStringLiteral("200"), QStringLiteral("100"));
    EXPECT_EQ(many.result.Lines.size(), 200);
    EXPECT_DOUBLE_EQ(many.job.AngleStep, 1.8);

    JobRun zero = Compute(QStringLiteral("8"), QStringLiteral("0"));
    EXPECT_EQ(zero.result.PairList[0], QStringLiteral("X0,000;Y0,000"));
}

TEST(HoleCount, ChangeResetsAngleAndReportsDivision)
{
    Job job;
    job.LeftOutActive = true;
    HoleCountResult r = HoleCountChange(job, QStringLiteral("8"), 0, 3, QLatin1Char(','),
                                        QStringLiteral("Meziúhel"));
    EXPECT_FALSE(job.LeftOutActive);
    EXPECT_EQ(r.StepStatus, QStringLiteral("Meziúhel: 45,000"));
    EXPECT_EQ(
        HoleCountChange(job, QStringLiteral("8"), 0, 3, QLatin1Char(','), QString()).StepStatus,
        QStringLiteral(": 45,000"));

    HoleCountResult z =
        HoleCountChange(job, QStringLiteral("0"), 0, 3, QLatin1Char(','), QString());
    EXPECT_EQ(z.Error,
              QStringLiteral("Při výpočtu nastala chyba:\rPočet otvorů musí být alespoň 1."));
    EXPECT_TRUE(z.FirstAngleText.isEmpty());
    EXPECT_DOUBLE_EQ(job.AngleStep, 45.0); // the previous step stays

    HoleCountResult neg =
        HoleCountChange(job, QStringLiteral("-4"), 0, 3, QLatin1Char(','), QString());
    EXPECT_EQ(neg.FirstAngleText, QStringLiteral("-45,000"));
    ComputeResult none =
        ComputeHoles(job, QStringLiteral("-4"), QStringLiteral("100"), 0, 3, QLatin1Char(','));
    EXPECT_TRUE(none.Lines.isEmpty());

    EXPECT_EQ(HoleCountValue(QStringLiteral("abc")), 1);
    EXPECT_EQ(HoleCountValue(QStringLiteral("")), 1);
}

TEST(Normalize, StopsAtTheFirstBadField)
{
    InputTexts in;
    in.HoleDiameter = QStringLiteral("10");
    in.PitchDiameter = QStringLiteral("1x0");
    in.FirstAngle = QStringLiteral("5");
    Job job;
    try {
        NormalizeInputs(in, job, 3, QLatin1Char(','));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(CalcErrorText(e.text()),
                  QStringLiteral("Při výpočtu nastala chyba:\rPrůměr kružnice: '1x0' is not a "
                                 "valid floating point value."));
    }
    EXPECT_EQ(in.HoleDiameter, QStringLiteral("10,000"));
    EXPECT_EQ(in.PitchDiameter, QStringLiteral("1x0"));
    EXPECT_EQ(in.FirstAngle, QStringLiteral("5"));

    InputTexts empty;
    empty.HoleDiameter.clear();
    NormalizeInputs(empty, job, 3, QLatin1Char(','));
    EXPECT_EQ(empty.HoleDiameter, QStringLiteral("0,000"));
    EXPECT_EQ(empty.PitchDiameter, QStringLiteral("0,000"));
}

TEST(Axes, OutOfRangeKeepsLetters)
{
    Job job;
    SetupAxes(job, 3);
    SetupAxes(job, 7);
    EXPECT_EQ(job.Axis1, QLatin1Char('Y'));
    EXPECT_EQ(job.PlaneCode, QStringLiteral("G19"));
    EXPECT_EQ(CoordSystemName(2), QStringLiteral("XZ -"));
}
