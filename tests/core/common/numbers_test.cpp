/*
 * Checks number formatting and reading, the rounding helpers, and the Windows-1250 conversions.
 * Fixed and FixedTo are compared with hand-written cases and with std::to_chars over many random
 * values and values beside exact halves. IntegerTo is compared with std::to_string, and General
 * and Fixed15 with fixed tables. The readers are given accepted and rejected texts, including the
 * messages that ToReal and ToInt throw. The codepage checks cover round trips, single characters
 * placed at block edges of long texts, and files in either encoding.
 */
#include "common/codepage.h"
#include "common/error.h"
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

using namespace numbers;

// `width` is a minimum field: shorter results are padded on the left with spaces, as "  46.194" at
// width 8 shows, and longer ones are written in full.
struct FixedCase {
    double value;
    int decimals;
    int width;
    const char *point; // with '.'; the comma form is derived
};

TEST(Numbers, FixedWidthAndSeparator)
{
    // 12.5 and 13.5 are exact halves, so 0 places gives the even 12 and 14. 0.125 is exact in
    // binary, so at 2 places it also goes to even, giving 0.12. -0.0004 rounds to zero and so
    // loses its minus.
    const FixedCase cases[] = {
        {46.19397662556434, 3, 8, "  46.194"},
        {-19.134171618254488, 3, 8, " -19.134"},
        {12.5, 0, 1, "12"}, // exact half goes to even
        {13.5, 0, 1, "14"},
        {0.125, 2, 1, "0.12"},
        {-3.06e-15, 3, 1, "0.000"}, // no minus on a value that rounds to zero
        {-0.0, 2, 6, "  0.00"},
        {-0.0004, 3, 7, "  0.000"},
        {-0.0005001, 3, 1, "-0.001"},
        {1234567.0, 2, 5, "1234567.00"}, // wider than the field: written in full
        {50.0, 15, 1, "50.000000000000000"},
    };
    // Each case runs twice. The comma form's expectation is the point form with '.' replaced.
    for (const auto &c : cases) {
        EXPECT_EQ(Fixed(c.value, c.decimals, QLatin1Char('.'), c.width),
                  QString::fromLatin1(c.point))
            << c.value;
        EXPECT_EQ(Fixed(c.value, c.decimals, QLatin1Char(','), c.width),
                  QString::fromLatin1(c.point).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
}

// Against the general conversion, over magnitudes and places, and next to the halves where a
// scaled shortcut would round the wrong way (1.0005 is stored just below the half, 0.0005 just
// above).
TEST(Numbers, FixedRoundsAsTheGeneralConversion)
{
    // std::to_chars in fixed format rounds the exact stored double. The only change made is
    // dropping a minus from a result with no nonzero digit, because Fixed writes none there.
    const auto reference = [](double v, int d) {
        char buf[kFixedRoom];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
        QString s = QString::fromLatin1(buf, r.ptr - buf);
        if (s.startsWith(QLatin1Char('-')) &&
            !s.contains(QRegularExpression(QStringLiteral("[1-9]"))))
            s.remove(0, 1);
        return s;
    };
    // A fixed seed yields the same values on every run, so a failure can be repeated.
    std::mt19937_64 rng(20261213);
    std::vector<std::pair<double, int>> values;
    // For each count of places from 0 to 12 there are 300 uniform values per magnitude from 10^-3
    // to 10^16, both signs, and 300 decimal halves with their neighbours.
    for (int d = 0; d <= 12; ++d) {
        for (int mag = -3; mag <= 16; ++mag) {
            std::uniform_real_distribution<double> any(-std::pow(10.0, mag), std::pow(10.0, mag));
            for (int i = 0; i < 300; ++i) values.push_back({any(rng), d});
        }
        std::uniform_int_distribution<qint64> whole(-2000000, 2000000);
        for (int i = 0; i < 300; ++i) {
            // For example, 12 at d = 1 gives 1.25, the half between 1.2 and 1.3. The stored double
            // may lie just above or below it.
            const double half = (double(whole(rng)) + 0.5) / std::pow(10.0, d);
            double below = half, above = half;
            // Step 0 pushes the half itself twice. The next three steps push the next three
            // representable doubles on each side.
            for (int step = 0; step < 4; ++step) {
                values.push_back({below, d});
                values.push_back({above, d});
                below = std::nextafter(below, -INFINITY);
                above = std::nextafter(above, INFINITY);
            }
        }
    }
    // These values are added by hand for places 0 to 4.
    for (double v :
         {1.0005, 0.0005, 2.675, 1.005, 0.125, 2.5, -2.5, 0.5, 1e15 + 0.5, 4503599627370495.5})
        for (int d = 0; d <= 4; ++d) values.push_back({v, d});
    for (const auto &[v, d] : values) {
        const QString want = reference(v, d);
        // ASSERT stops at the first mismatch, and hexfloat prints the exact double so the value
        // can be rebuilt.
        ASSERT_EQ(Fixed(v, d, QLatin1Char('.'), 0).toStdString(), want.toStdString())
            << std::hexfloat << v << " " << d;
        // FixedTo writes into a caller buffer of kFixedRoom characters and returns the count
        // written. The view over that count must equal the comma form of the reference.
        QChar buf[kFixedRoom];
        ASSERT_EQ(QStringView(buf, FixedTo(buf, v, d, QLatin1Char(','))).toString().toStdString(),
                  QString(want).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString());
    }
}

TEST(Numbers, IntegerToWritesEveryWidth)
{
    for (long long v :
         {0LL, 7LL, -7LL, 10LL, 99LL, 100LL, 999LL, 1000LL, 9999LL, 10000LL, 123456789LL,
          4294967295LL, 4294967296LL, -4294967296LL, 1000000000000LL,
          std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()}) {
        // 24 characters are ample for the 20 of the most negative long long. The list covers each
        // digit-count edge, values on both sides of 2^32, and both ends of the type.
        char16_t buf[24];
        EXPECT_EQ(QStringView(buf, IntegerTo(buf, v)).toString().toStdString(), std::to_string(v));
    }
}

TEST(Numbers, Fixed15KeepsFifteenSignificantDigits)
{
    // The value is first cut to 15 significant digits and then written with the given places. So
    // 0.1 + 0.2 gives 0.300000000000000, and 100/3, with two integer digits, keeps 13 decimals and
    // pads the last two places with zeros.
    EXPECT_EQ(Fixed15(12.5, 3, QLatin1Char(',')), QStringLiteral("12,500"));
    EXPECT_EQ(Fixed15(0.1 + 0.2, 3, QLatin1Char('.')), QStringLiteral("0.300"));
    EXPECT_EQ(Fixed15(0.1 + 0.2, 15, QLatin1Char('.')), QStringLiteral("0.300000000000000"));
    EXPECT_EQ(Fixed15(1.0 / 3, 15, QLatin1Char('.')), QStringLiteral("0.333333333333333"));
    EXPECT_EQ(Fixed15(100.0 / 3, 15, QLatin1Char('.')), QStringLiteral("33.333333333333300"));
    EXPECT_EQ(Fixed15(-100.0 / 3, 15, QLatin1Char('.')), QStringLiteral("-33.333333333333300"));
    EXPECT_EQ(Fixed15(12.5, 0, QLatin1Char('.')), QStringLiteral("12"));
    EXPECT_EQ(Fixed15(0.0, 2, QLatin1Char(',')), QStringLiteral("0,00"));
    EXPECT_EQ(Fixed15(0.000123456789012345678, 15, QLatin1Char('.')),
              QStringLiteral("0.000123456789012"));
}

// The expected texts show up to 15 significant digits, the given separator, no minus on zero, and
// an 'E' exponent for 1.5e-6 and 1e15, while 1e-5 and 123456789012345 stay plain.
TEST(Numbers, GeneralFormat)
{
    const struct {
        double v;
        const char *text;
    } cases[] = {
        {100, "100"},
        {12.5, "12,5"},
        {-12.5, "-12,5"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {1e-5, "0,00001"},
        {1.5e-6, "1,5E-6"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {-32768, "-32768"},
        {2.5, "2,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(General(c.v, QLatin1Char(',')), QString::fromUtf8(c.text)) << c.v;
}

// Accepted: surrounding blanks, a sign, digits missing on one side of the separator, and an
// exponent. Rejected: a '.' when ',' is asked for, a second separator, inner blanks, a lone
// separator or exponent, and 1e999, which overflows.
TEST(Numbers, RealReader)
{
    const struct {
        const char *text;
        bool ok;
        double v;
    } cases[] = {
        {"12,5", true, 12.5}, {"  -3,25  ", true, -3.25},
        {"+7", true, 7},      {",5", true, 0.5},
        {"5,", true, 5},      {"1,5e3", true, 1500},
        {"2E-2", true, 0.02}, {"", false, 0},
        {"   ", false, 0},    {"12.5", false, 0},
        {"1,2,3", false, 0},  {"abc", false, 0},
        {"1e", false, 0},     {",", false, 0},
        {"--1", false, 0},    {"1e999", false, 0},
        {"1 2", false, 0},
    };
    for (const auto &c : cases) {
        double v = -1;
        EXPECT_EQ(TryReal(QString::fromLatin1(c.text), QLatin1Char(','), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.text;
        }
    }
    // A failed ToReal throws Error, with the whole text quoted in its message.
    try {
        ToReal(QStringLiteral("12x"), QLatin1Char(','));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("'12x' is not a valid floating point value"));
    }
}

// Read names the reason a text is no number, and ReadingFault gives an empty message only for
// Number. 400 nines or 1e400 overflow and give TooLarge, while 1e-400 still counts as a Number.
TEST(Numbers, ReadTellsWhyATextIsNoNumber)
{
    // What a half-typed field or a pasted text holds; each would reach a program as a word
    // without a value ("Z-") or of hundreds of characters.
    const QString nines = QStringLiteral("-") + QString(400, QLatin1Char('9'));
    const struct {
        QString text;
        Reading why;
    } cases[] = {
        {QStringLiteral("-"), Reading::SignAlone},
        {QStringLiteral(" + "), Reading::SignAlone},
        {QStringLiteral(","), Reading::PointAlone},
        {QStringLiteral("-,"), Reading::PointAlone},
        {QStringLiteral("+,"), Reading::PointAlone},
        {nines, Reading::TooLarge},
        {QStringLiteral("1e400"), Reading::TooLarge},
        {QStringLiteral("-1,5E+309"), Reading::TooLarge},
        {QStringLiteral(""), Reading::Empty},
        {QStringLiteral("  "), Reading::Empty},
        {QStringLiteral("-x"), Reading::NotANumber},
        {QStringLiteral(".5"), Reading::NotANumber},
        {QStringLiteral("NAN"), Reading::NotANumber},
        {QStringLiteral("1e-400"), Reading::Number},
        {QStringLiteral("-,5"), Reading::Number},
    };
    for (const auto &c : cases) {
        // The 7 must survive every failed read, which shows the output is written only on success.
        double v = 7;
        EXPECT_EQ(Read(c.text, QLatin1Char(','), v), c.why) << c.text.toStdString();
        EXPECT_EQ(ReadingFault(c.why).isEmpty(), c.why == Reading::Number);
        if (c.why != Reading::Number) {
            EXPECT_EQ(v, 7) << "left alone: " << c.text.toStdString();
        }
    }
    try {
        // With a field name, the message starts with that name and a colon.
        ToReal(QStringLiteral("-"), QLatin1Char(','), QStringLiteral("Hloubka"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Hloubka: '-' is not a valid floating point value"));
    }
}

TEST(Numbers, IntReader)
{
    // The cases show hex with '$' or "0x" wrapping to 32 bits ($FFFFFFFF → -1) and a minus applied
    // after that (-$FFFFFFFF → 1). A decimal past the int32 range fails, and a leading zero stays
    // decimal (08 → 8).
    const struct {
        const char *text;
        bool ok;
        int32_t v;
    } cases[] = {
        {"42", true, 42},         {" -7 ", true, -7},      {"$FF", true, 255},
        {"0x10", true, 16},       {"$FFFFFFFF", true, -1}, {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"", false, 0},          {"1.5", false, 0},
        {"08", true, 8},          {"$", false, 0},         {"-$80000000", true, INT32_MIN},
        {"-$1", true, -1},        {"-$FFFFFFFF", true, 1},
    };
    for (const auto &c : cases) {
        int32_t v = 0;
        EXPECT_EQ(TryInt(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.text;
        }
    }
    EXPECT_THROW(ToInt(QStringLiteral("x")), Error);
    try {
        // An empty text fails too, and the message quotes it as ''.
        ToInt(QString(), QStringLiteral("Počet otvorů"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Počet otvorů: '' is not a valid integer value"));
    }
}

TEST(Numbers, Rounding)
{
    // Halves go to even. Infinities and values past the range give the type's ends, NaN gives 0,
    // and -2^63 is exactly the minimum.
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(3.5), 4);
    EXPECT_EQ(RoundEven(-2.5), -2);
    // Past the type: its ends, not undefined behaviour.
    EXPECT_EQ(RoundEven(HUGE_VAL), std::numeric_limits<long long>::max());
    EXPECT_EQ(RoundEven(1e300), std::numeric_limits<long long>::max());
    EXPECT_EQ(RoundEven(-HUGE_VAL), std::numeric_limits<long long>::min());
    EXPECT_EQ(RoundEven(std::nan("")), 0);
    EXPECT_EQ(RoundEven(-0x1p63), std::numeric_limits<long long>::min());
    // The quotient a·b/c is rounded half away from zero: 10·96/72 = 13.33 → 13 and 3·1/2 = 1.5 →
    // 2, -1.5 → -2.
    EXPECT_EQ(MulDiv(12, 96, 72), 16);
    EXPECT_EQ(MulDiv(10, 96, 72), 13); // 13.33
    EXPECT_EQ(MulDiv(9, 96, 72), 12);
    EXPECT_EQ(MulDiv(3, 1, 2), 2); // half away from zero
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
}

TEST(Codepage, Windows1250BothWays)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy €");
    const QByteArray bytes = codepage::ToCp1250(czech);
    // Every character of the sentence maps to one byte, so the sizes agree.
    EXPECT_EQ(bytes.size(), czech.size());
    EXPECT_EQ(codepage::FromCp1250(bytes), czech);
    EXPECT_EQ(codepage::ToCp1250(QStringLiteral("á")), QByteArray("\xE1"));
    EXPECT_EQ(codepage::ToCp1250(QStringLiteral("ř€")), QByteArray("\xF8\x80"));
    // characters the code page lacks
    EXPECT_EQ(codepage::ToCp1250(QStringLiteral("a日b😀")), QByteArray("a?b?"));
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    // All 256 byte values survive the trip to text and back.
    EXPECT_EQ(codepage::ToCp1250(codepage::FromCp1250(all)), all);
}

// Long texts go block by block: the other character, a pair across a block's end, anywhere.
TEST(Codepage, Windows1250OfLongTexts)
{
    const struct {
        const char *inserted;
        QByteArray byte;
        // The default -1 makes fromUtf8 read up to the terminating zero. The embedded-zero case
        // passes 1 so its character is not lost.
        int size = -1; // of `inserted`, when it holds a zero
    } cases[] = {{"ř", "\xF8"},    {"😀", "?"},        {"日", "?"},
                 {"\x7F", "\x7F"}, {"\xC2\x80", "?"}, {"\0", QByteArray(1, '\0'), 1},
                 {"\x01", "\x01"}};
    for (const auto &c : cases) {
        // the ends of blocks of 16 and of 64
        for (int at : {0, 1, 15, 16, 17, 31, 62, 63, 64, 127, 128, 284, 299}) {
            // The trace names the character and the position of any failing case.
            SCOPED_TRACE(std::string(c.inserted) + " at " + std::to_string(at));
            // The text is 300 'x' with one inserted character. The expected bytes are `at` x's,
            // the one byte, then the remaining 300 - at x's.
            QString text(300, QLatin1Char('x'));
            text.insert(at, QString::fromUtf8(c.inserted, c.size));
            const QByteArray bytes = codepage::ToCp1250(text);
            EXPECT_EQ(bytes, QByteArray(at, 'x') + c.byte + QByteArray(300 - at, 'x'));
        }
    }
}

TEST(Codepage, TextFilesUtf8OrWindows1250)
{
    // The same word decodes from a UTF-8 file with a leading mark and from a Windows-1250 file.
    EXPECT_EQ(codepage::DecodeTextFile(QByteArray("\xEF\xBB\xBFvrt\xC3\xA1k")),
              QStringLiteral("vrták"));
    EXPECT_EQ(codepage::DecodeTextFile(QByteArray("vrt\xE1k")), QStringLiteral("vrták"));
}
