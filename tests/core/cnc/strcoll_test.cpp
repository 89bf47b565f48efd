/*
 * Checks the shared string collection's ReplaceAll and Find, and the cutting speed and feed
 * helpers, each against an expected value from a case table. ReplaceAll runs with its default
 * options and with explicit case and whole-word flags and a delimiter set. Find runs with various
 * start positions and with case folding.
 */
#include "cnc/cutting.h"
#include "cnc/strcoll.h"

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {
// Reads the literal as UTF-8, so non-ASCII test text reaches the code as whole characters.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(StringCollection, ReplaceAll)
{
    // One collection from StringCollection() serves every case, and only const methods are called
    // on it.
    const TStringCollection &sc = StringCollection();
    struct Case {
        const char *find, *replacement, *source, *expected;
    } cases[] = {
        {"<A1>", "X", "G0 <A1>10 <A1>-5;", "G0 X10 X-5;"},
        {"[NUM]", "[NUM][NUM]", "a[NUM]b[NUM]", "a[NUM][NUM]b[NUM][NUM]"}, // never replaced again
        {"<CB>", "", "<CB>note<CB><CB>", "note"},
        {"[NUM]", "7", "[num] [Num]", "[num] [Num]"}, // case-sensitive
        {"[NUM]", "7", "", ""},
        {"[NUM]", "7", "no placeholder", "no placeholder"},
        {"", "7", "abc", "abc"},
        {"aa", "b", "aaaaa", "bba"},      // left to right, no overlaps
        {"<A1>", "<A", "<A1>1>", "<A1>"}, // the joint is not searched again
    };
    // Streaming the source after each check labels a failing case with its input.
    for (const Case &c : cases)
        EXPECT_EQ(sc.ReplaceAll(S(c.find), S(c.replacement), S(c.source)), S(c.expected))
            << c.source;
}

TEST(StringCollection, OptionsAndFind)
{
    const TStringCollection &sc = StringCollection();
    // `none` is an empty delimiter set and `blanks` holds space and comma. In these calls the
    // first flag is case sensitivity and the second is whole words.
    TStringCollection::Delimiters none, blanks;
    blanks.set(' ');
    blanks.set(',');
    EXPECT_EQ(sc.ReplaceAll(S("[num]"), S("7"), S("[NUM] [Num]"), false, false, none), S("7 7"));
    // A whole-word match needs a delimiter or the text's end on both sides, so "concat" and "cats"
    // stay unchanged.
    EXPECT_EQ(sc.ReplaceAll(S("cat"), S("dog"), S("cat concat cat,cats"), true, true, blanks),
              S("dog concat dog,cats"));
    EXPECT_EQ(sc.ReplaceAll(S("CAT"), S("cat!"), S("Cat cat"), false, true, blanks),
              S("cat! cat!"));
    EXPECT_EQ(sc.ReplaceAll(S("cat"), S("dog"), S("concat"), true, true, none),
              S("condog")); // empty set: no word rule

    // Positions are 1-based and 0 means no match: "ab" sits at 3 and 5 in "xxabab", so a start of
    // 4 finds 5 and a start of 6 finds nothing. The third argument folds case, non-ASCII letters
    // included, and an empty pattern gives 0.
    EXPECT_EQ(sc.Find(S("ab"), S("xxabab"), false, 0), 3);
    EXPECT_EQ(sc.Find(S("ab"), S("xxabab"), false, 1), 3);
    EXPECT_EQ(sc.Find(S("ab"), S("xxabab"), false, 4), 5);
    EXPECT_EQ(sc.Find(S("ab"), S("xxabab"), false, 6), 0);
    EXPECT_EQ(sc.Find(S("AB"), S("xxabab"), false, 0), 0);
    EXPECT_EQ(sc.Find(S("AB"), S("xxabab"), true, 0), 3);
    EXPECT_EQ(sc.Find(S("ž"), S("Žába"), true, 0), 1);
    EXPECT_EQ(sc.Find(S(""), S("abc"), false, 0), 0);
}

TEST(CuttingData, SpeedAndFeed)
{
    // The expected values match 1000·v/(π·d) rounded to a whole number: 25000/(π·8.5) = 936.2 →
    // 936.
    EXPECT_EQ(cutting::Speed(25, 8.5), 936);   // 936.2
    EXPECT_EQ(cutting::Speed(12, 10), 382);    // 381.97
    EXPECT_EQ(cutting::Speed(80, 10.2), 2497); // 2496.6
    // Zero or negative input on either side gives 0.
    EXPECT_EQ(cutting::Speed(25, 0), 0);
    EXPECT_EQ(cutting::Speed(0, 8), 0);
    EXPECT_EQ(cutting::Speed(-25, 8), 0);
    EXPECT_EQ(cutting::Speed(25, -8), 0);
    EXPECT_EQ(cutting::Speed(2147483647, 1e-300), 2147483647); // held at the limit
    // The feed is the product of its two arguments: 0.15 × 936 = 140.4.
    EXPECT_DOUBLE_EQ(cutting::DrillFeed(0.15, 936), 140.4);
    EXPECT_EQ(cutting::DrillFeed(0.15, 0), 0);
    // Halves go to the even neighbour (497.5 → 498, 496.5 → 496), and values past long long are
    // held at its maximum.
    EXPECT_EQ(cutting::RoundClamped(497.5), 498);
    EXPECT_EQ(cutting::RoundClamped(496.5), 496);
    EXPECT_EQ(cutting::RoundClamped(1e300), std::numeric_limits<long long>::max());
}
