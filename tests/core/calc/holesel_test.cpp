#include "calc/degrees.h"
#include "calc/holesel.h"

#include <gtest/gtest.h>

namespace {

// "1,2,5": the numbers of the ticked holes.
QString Ticked(const QList<bool> &ticks)
{
    QStringList out;
    for (int i = 0; i < ticks.size(); ++i)
        if (ticks[i]) out << QString::number(i + 1);
    return out.join(QLatin1Char(','));
}

TEST(SelectQuadrants, GroupsOfHoleNumbers)
{
    const struct {
        int n;
        bool q1, q2, q3, q4;
        const char *ticked;
    } cases[] = {
        {8, true, false, true, true, "1,2,5,6,7,8"},
        {12, true, false, false, false, "1,2,3"},
        {12, false, true, false, true, "4,5,6,10,11,12"},
        {4, false, false, true, false, "3"},
        {16, false, false, false, false, ""},
        {8, true, true, true, true, "1,2,3,4,5,6,7,8"},
        // not a multiple of 4: every hole, whatever the boxes say
        {10, true, false, true, false, "1,2,3,4,5,6,7,8,9,10"},
        {3, false, false, false, false, "1,2,3"},
        {1, false, true, true, true, "1"},
    };
    for (const auto &c : cases) {
        const QList<bool> ticks = SelectQuadrants(c.n, c.q1, c.q2, c.q3, c.q4);
        EXPECT_EQ(ticks.size(), c.n);
        EXPECT_EQ(Ticked(ticks), QString::fromLatin1(c.ticked))
            << c.n << " " << c.q1 << c.q2 << c.q3 << c.q4;
    }
    EXPECT_TRUE(QuadrantsExist(996));
    EXPECT_FALSE(QuadrantsExist(999));
    EXPECT_EQ(QuadrantWarningText(),
              QStringLiteral("Nelze rozdělit otvory mezi jednotlivé kvadranty."));
}

TEST(SelectRange, ExistingHolesFromFirstToLast)
{
    const struct {
        int n, first, last;
        const char *ticked;
    } cases[] = {
        {8, 3, 5, "3,4,5"}, {8, 5, 3, ""},      {8, 6, 20, "6,7,8"}, {8, 8, 8, "8"},
        {8, 9, 12, ""},     {3, 1, 3, "1,2,3"}, {0, 1, 3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Ticked(SelectRange(c.n, c.first, c.last)), QString::fromLatin1(c.ticked))
            << c.n << " " << c.first << "-" << c.last;
}

TEST(ParseQuadrants, NumbersOneToFourOnce)
{
    bool q[4];
    ASSERT_TRUE(ParseQuadrants(QStringLiteral("1,3"), q));
    EXPECT_TRUE(q[0] && !q[1] && q[2] && !q[3]);
    ASSERT_TRUE(ParseQuadrants(QStringLiteral("4, 2"), q));
    EXPECT_TRUE(!q[0] && q[1] && !q[2] && q[3]);
    for (const char *bad : {"", "0", "5", "1,1", "1-3", "1,,2", "12", "a"})
        EXPECT_FALSE(ParseQuadrants(QString::fromLatin1(bad), q)) << bad;
}

TEST(Degrees, DecimalToDegreesMinutesSeconds)
{
    const struct {
        double angle;
        const char *text;
    } cases[] = {
        {0, "0°0'0\""},
        {22.5, "22°30'0\""},
        {10.1, "10°6'0\""},             // 36360.000000000004 seconds
        {45.2575, "45°15'27\""},        // 27.0 after the binary noise
        {1.0 / 3600 * 59.6, "0°1'0\""}, // 59.6" rolls over into the next minute
        {59.99999, "60°0'0\""},
        {359.99999, "0°0'0\""}, // a whole turn is no turn
        {-30, "330°0'0\""},
        {-0.5, "359°30'0\""},
        {400.25, "40°15'0\""},
        {1.0 / 7200, "0°0'0\""}, // half a second: to the even neighbour
        {3.0 / 7200, "0°0'2\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecToDegree(c.angle), QString::fromUtf8(c.text)) << c.angle;
}

TEST(Degrees, BackToDecimalAndRoundTrip)
{
    EXPECT_DOUBLE_EQ(DegreeToDec(22, 30, 0), 22.5);
    EXPECT_DOUBLE_EQ(DegreeToDec(0, 75, 0), 1.25); // typed beyond the field's limit: as typed
    EXPECT_DOUBLE_EQ(DegreeToDec(359, 59, 59), 359 + 59 / 60.0 + 59 / 3600.0);
    for (int d : {0, 1, 17, 180, 359})
        for (int m : {0, 1, 29, 59})
            for (int s : {0, 1, 30, 59}) {
                const DegreeParts p = SplitDegreeText(DecToDegree(DegreeToDec(d, m, s)));
                EXPECT_EQ(p.Degrees.toInt(), d);
                EXPECT_EQ(p.Minutes.toInt(), m);
                EXPECT_EQ(p.Seconds.toInt(), s);
            }
}

TEST(Degrees, SplitAtTheThreeMarks)
{
    DegreeParts p = SplitDegreeText(QStringLiteral("22°30'0\""));
    EXPECT_EQ(p.Degrees, QStringLiteral("22"));
    EXPECT_EQ(p.Minutes, QStringLiteral("30"));
    EXPECT_EQ(p.Seconds, QStringLiteral("0"));
    p = SplitDegreeText(QStringLiteral("5°7"));
    EXPECT_EQ(p.Degrees, QStringLiteral("5"));
    EXPECT_TRUE(p.Minutes.isEmpty() && p.Seconds.isEmpty());
    p = SplitDegreeText(QStringLiteral("nothing"));
    EXPECT_TRUE(p.Degrees.isEmpty());
}

TEST(Degrees, TripleWithinTheFieldsLimits)
{
    int32_t d = -1, m = -1, s = -1;
    ASSERT_TRUE(ParseDegreeTriple(QStringLiteral("22:30:0"), d, m, s));
    EXPECT_EQ(d, 22);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 0);
    ASSERT_TRUE(ParseDegreeTriple(QStringLiteral("359:59:59"), d, m, s));
    EXPECT_EQ(d, 359);
    for (const char *bad : {"360:0:0", "0:60:0", "0:0:60", "-1:0:0", "1:2", "1:2:3:4", "a:0:0",
                            "1::3", "0359:0:0", "1:002:0", " 1:2:3", "+1:2:3", "1.5:0:0"})
        EXPECT_FALSE(ParseDegreeTriple(QString::fromLatin1(bad), d, m, s)) << bad;
}

} // namespace
