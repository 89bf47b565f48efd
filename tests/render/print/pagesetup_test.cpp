/*
 * Checks the page-setup file: the exact bytes SavePageSetup writes, a read and save round trip
 * with either decimal separator, and the size and memory cap on both. It also checks the three
 * loaders that carry a setup into the engine. LoadTextOptions and LoadMargins fill a
 * TPrintPreview's TTextOptions and page units from a file, and ApplyPageSetup maps the dialog's
 * numbered choices onto the engine's enums. The file tests work on pageset.cfg in a fresh
 * temporary folder per test, writing raw bytes first where a case needs a given starting file; a
 * missing file is read as no setup at all.
 */
#include "common/error.h"
#include "pagesetup.h"
#include "printpreview.h"
#include "support/memorybound.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 600 dpi sheet of 4960 x 7016 pixels whose printable area starts 100 pixels in from the left
// and 120 down from the top. The same amounts are left at the right and bottom: 4960 - 100 - 4760
// = 100 and 7016 - 120 - 6776 = 120.
const PageDevice kPrinter{600, 600, 4960, 7016, 100, 120, 4760, 6776};

// Ignores the orientation asked for and hands back the same device each time, so the engine always
// sees this printer.
PageDeviceSource Source(PageDevice d)
{
    return [d](TPrinterOrientation) { return std::optional<PageDevice>(d); };
}

// Each test gets its own empty folder; path() only names the file, which exists once a test writes
// or saves it.
class PageSetupFileTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("pageset.cfg")); }
    QTemporaryDir m_dir;
};

// A setup whose values differ from the defaults saved in SavedBytes. The fractional margins make
// the decimal separator show in the file, and the header text carries a non-ASCII letter.
PageSetup Custom()
{
    PageSetup s;
    s.Units = 1;
    s.MarginsByPrinter = false;
    s.MarginLeft = 0.5;
    s.MarginRight = 0.25;
    s.MarginTop = 1.125;
    s.MarginBottom = 2;
    s.HeaderText = QStringLiteral("Zakázka %f");
    s.HeaderMargin = 0.3;
    s.HeaderAlign = 0;
    s.HeaderFont.Name = QStringLiteral("Liberation Serif");
    s.HeaderFont.Bold = true;
    s.HeaderFont.SetSize(14);
    s.FooterPrint = true;
    s.FooterText = QStringLiteral("%d");
    s.FooterMargin = 0.4;
    s.FooterAlign = 1;
    s.PageNumPrint = 1;
    s.PageNumText = QStringLiteral("Strana");
    s.PageNumAlign = 0;
    return s;
}

} // namespace

// Besides the dropped [Old] section and Paper key, the default setup writes Margins=1 and no
// margin keys at all, not even Margin in [Header] or [Footer]. Lines end in CRLF.
TEST_F(PageSetupFileTest, SavedBytes)
{
    // an old section and key of another version go; a new section follows a blank line
    testenv::WriteAll(path(), "[Old]\r\nKey=1\r\n[General]\r\nUnits=1\r\nPaper=A4\r\n");
    SavePageSetup(path(), PageSetup(), QLatin1Char(','));
    EXPECT_EQ(testenv::ReadAll(path()),
              QByteArray("[General]\r\nUnits=0\r\nMargins=1\r\n"
                         "\r\n[Header]\r\nPrint=1\r\nText=%f %d %t\r\nAlign=2\r\nFont=-2147483640 "
                         "-13 0 96 10 NNNN-Courier New\r\n"
                         "\r\n[Footer]\r\nPrint=0\r\nText=\r\nAlign=0\r\nFont=-2147483640 -13 0 96 "
                         "10 NNNN-Courier New\r\n"
                         "\r\n[PageNum]\r\nPrint=0\r\nText=\r\nAlign=2\r\nFont=-2147483640 -13 0 "
                         "96 10 NNNN-Courier New\r\n"));

    // With MarginsByPrinter false the four page margins appear after Margins=0 and the header and
    // footer gain a Margin key, each with a comma as separator. A whole value is written without
    // decimals (MarginBottom=2), and the accented letter is stored as the single byte 0xE1, not as
    // UTF-8.
    SavePageSetup(path(), Custom(), QLatin1Char(','));
    EXPECT_EQ(
        testenv::ReadAll(path()),
        QByteArray(
            "[General]\r\nUnits=1\r\nMargins=0\r\nMarginLeft=0,5\r\nMarginRight=0,25\r\nMarginTop="
            "1,125\r\nMarginBottom=2\r\n"
            "\r\n[Header]\r\nPrint=1\r\nText=Zak\xE1zka "
            "%f\r\nMargin=0,3\r\nAlign=0\r\nFont=-2147483640 -19 0 96 14 YNNN-Liberation Serif\r\n"
            "\r\n[Footer]\r\nPrint=1\r\nText=%d\r\nMargin=0,4\r\nAlign=1\r\nFont=-2147483640 -13 0 "
            "96 10 NNNN-Courier New\r\n"
            "\r\n[PageNum]\r\nPrint=1\r\nText=Strana\r\nAlign=0\r\nFont=-2147483640 -13 0 96 10 "
            "NNNN-Courier New\r\n"));
}

TEST_F(PageSetupFileTest, AtTheCapCostsMemoryInProportion)
{
    // Sections of a few bytes each up to the cap: read and written anew (every listed section
    // erased in one pass) within a bound measured at about 16 bytes a byte, in linear time.
    constexpr qint64 kCap = 1 << 20;
    // 8 MiB of headroom plus 32 bytes for each byte of the 1 MiB file, 40 MiB in all; the measured
    // cost is about half the per-byte share.
    constexpr quint64 kBound = (8 << 20) + 32 * kCap;
    QByteArray file = "[General]\nUnits=1\n";
    // Sections named by a hex counter, a few bytes each, are added until the file is within 4096
    // bytes of the cap. It then holds tens of thousands of sections for the reader and the eraser
    // to walk.
    for (int n = 0; file.size() < kCap - 4096; ++n) file += "[" + QByteArray::number(n, 16) + "]\n";
    const QChar sep = QLatin1Char(',');
    const auto readAndSave = [&] {
        testenv::WriteAll(path(), file);
        // Units=1 coming back proves the large file was parsed, not rejected.
        if (ReadPageSetup(path(), PageSetup(), sep).Units != 1) return false;
        SavePageSetup(path(), Custom(), sep);
        // The saved file must also stay under the cap, which only holds if every unknown section
        // was erased rather than kept beside the new ones.
        return ReadPageSetup(path(), PageSetup(), sep) == Custom() &&
               testenv::ReadAll(path()).size() <= kCap;
    };
    EXPECT_EQ(testenv::RunWithin(kBound, readAndSave), testenv::Within::Yes);
    if (testenv::kAddressSpaceMeasured) {
        // Where the address space can be limited, a tenth of the bound (4 MiB) must fail, so the
        // first check shows the real cost and not a loose limit.
        EXPECT_NE(testenv::RunWithin(kBound / 10, readAndSave), testenv::Within::Yes);
    }

    // A byte over the cap: not read, not written, the file named and left as it is.
    const QByteArray over = file.leftJustified(kCap + 1, '\n');
    testenv::WriteAll(path(), over);
    const QString message = path() + QStringLiteral(" is larger than 1 MB, far beyond any real "
                                                    "file of its kind; it was not read and is "
                                                    "left as it is");
    // Reading and saving must both refuse with the same message naming the file. Neither returns
    // normally, so reaching ADD_FAILURE means the cap was not applied.
    try {
        ReadPageSetup(path(), PageSetup(), sep);
        ADD_FAILURE() << "read over the cap";
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), message);
    }
    try {
        SavePageSetup(path(), Custom(), sep);
        ADD_FAILURE() << "written over the cap";
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), message);
    }
    // The refused save left the oversized file byte for byte as it was.
    EXPECT_EQ(testenv::ReadAll(path()), over);
}

TEST_F(PageSetupFileTest, RoundTrips)
{
    // The same separator is used to save and to read; each one must give back every field of
    // Custom().
    for (const QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
        SavePageSetup(path(), Custom(), sep);
        EXPECT_EQ(ReadPageSetup(path(), PageSetup(), sep), Custom());
    }
    // with the printer's margins the stored margins are left out: the defaults come back
    PageSetup byPrinter = Custom();
    // Margins set by the printer: the saved file carries no margin keys, so reading falls back to
    // the defaults passed in, 0.111 and 0.222 here, while non-margin fields such as the header
    // text still round-trip.
    byPrinter.MarginsByPrinter = true;
    SavePageSetup(path(), byPrinter, QLatin1Char(','));
    PageSetup defaults;
    defaults.MarginLeft = 0.111;
    defaults.HeaderMargin = 0.222;
    const PageSetup read = ReadPageSetup(path(), defaults, QLatin1Char(','));
    EXPECT_EQ(read.MarginLeft, 0.111);
    EXPECT_EQ(read.HeaderMargin, 0.222);
    EXPECT_EQ(read.HeaderText, byPrinter.HeaderText);
}

// With no file, LoadTextOptions sets every option to its default and overrides values already in
// the struct. Here PageNumText "Strana" becomes empty and FooterAlign taCenter becomes
// taLeftJustify.
TEST_F(PageSetupFileTest, LoadTextOptionsDefaultsAndKeptValues)
{
    TTextOptions o;
    o.PageNumText = QStringLiteral("Strana");
    o.FooterAlign = taCenter;
    LoadTextOptions(path(), o); // no file
    EXPECT_TRUE(o.HeaderPrint);
    EXPECT_EQ(o.Header, QStringLiteral("%f %d %t"));
    EXPECT_EQ(o.HeaderAlign, taCenter);
    EXPECT_FALSE(o.FooterPrint);
    EXPECT_EQ(o.Footer, QString());
    EXPECT_EQ(o.FooterAlign, taLeftJustify);
    EXPECT_EQ(o.PageNumPrint, ppBottom);
    EXPECT_EQ(o.PageNumText, QString()); // the report's page number has no text
    EXPECT_EQ(o.PageNumAlign, taCenter);
    EXPECT_EQ(o.HeaderFont, DefaultPrintFont());

    // values outside 0 to 2 leave what was in force
    testenv::WriteAll(path(),
                      "[Header]\r\nAlign=5\r\nFont=255 -16 2 96 12 NYNN-Liberation Mono\r\n"
                      "\r\n[Footer]\r\nAlign=1\r\n[PageNum]\r\nPrint=7\r\nAlign=-1\r\nText=S.\r\n");
    // These preset values are what out-of-range entries must leave in place: Align=5 in [Header],
    // Print=7 and Align=-1 in [PageNum]. A valid Align=1 in [Footer] maps to taRightJustify, and
    // the header font line overrides name, colour and italic.
    o.HeaderAlign = taRightJustify;
    o.PageNumPrint = ppTop;
    o.PageNumAlign = taLeftJustify;
    LoadTextOptions(path(), o);
    EXPECT_EQ(o.HeaderAlign, taRightJustify);
    EXPECT_EQ(o.FooterAlign, taRightJustify);
    EXPECT_EQ(o.PageNumPrint, ppTop);
    EXPECT_EQ(o.PageNumAlign, taLeftJustify);
    EXPECT_EQ(o.PageNumText, QStringLiteral("S."));
    EXPECT_EQ(o.HeaderFont.Name, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(o.HeaderFont.Color, 255);
    EXPECT_TRUE(o.HeaderFont.Italic);

    // A font line whose second field is not a number makes the whole load throw rather than skip
    // the key.
    testenv::WriteAll(path(), "[Footer]\r\nFont=1 x 0 96 10 NNNN-Arial\r\n");
    EXPECT_THROW(LoadTextOptions(path(), o), Error);
}

TEST_F(PageSetupFileTest, LoadMarginsTakesTheUnitsThenTheMarginsOrTheDefaults)
{
    // Margins are loaded against kPrinter, so defaults come from its minimum margins and the 15 mm
    // rule.
    TPrintPreview e(Source(kPrinter));
    testenv::WriteAll(
        path(),
        "[General]\r\nUnits=1\r\nMarginLeft=0,12345\r\nMarginTop=abc\r\n[Footer]\r\nMargin=2\r\n");
    LoadMargins(path(), e, QLatin1Char(','));
    EXPECT_EQ(e.PageUnits(), puInches);
    const TTextOptions &o = e.TextOptions;
    // 0,12345 is read with the comma separator and rounded to three decimals, giving 0.123.
    EXPECT_DOUBLE_EQ(o.MarginLeft, 0.123);
    // the printer leaves 120/600 inch at the top and 100/600 at the right: 15 mm apply
    EXPECT_DOUBLE_EQ(o.MarginTop, 1.091);    // 15 / 25.4 + 0.5 inch: not a number
    EXPECT_DOUBLE_EQ(o.MarginRight, 0.591);  // 15 / 25.4
    EXPECT_DOUBLE_EQ(o.MarginBottom, 1.091); // 15 / 25.4 + 0.5
    EXPECT_DOUBLE_EQ(o.HeaderMargin, 0.591);
    EXPECT_DOUBLE_EQ(o.FooterMargin, 2);

    // Units=3 is outside the known units, so the inches from the first load stay.
    testenv::WriteAll(path(), "[General]\r\nUnits=3\r\n");
    LoadMargins(path(), e, QLatin1Char(','));
    EXPECT_EQ(e.PageUnits(), puInches); // kept
    // A missing file, unlike a bad value, resets to defaults: centimetres, and a top margin of 1.5
    // + 0.5 = 2 cm.
    QFile::remove(path());
    LoadMargins(path(), e, QLatin1Char(','));
    EXPECT_EQ(e.PageUnits(), puCentimetres);
    EXPECT_DOUBLE_EQ(o.MarginTop, 2); // 1.5 cm + 0.5: the printer's 0.508 cm is less
}

TEST(PageSetupApply, DialogValuesReachTheEngine)
{
    // ApplyPageSetup takes the dialog's numbers directly: Units 1 is inches, HeaderAlign 1 is
    // taRightJustify, and PageNumPrint 2 is ppNone. Left alignment is 0 here, as in Custom().
    TPrintPreview e(Source(kPrinter));
    PageSetup s;
    s.Units = 1;
    s.MarginLeft = 0.4;
    s.HeaderText = QStringLiteral("H");
    s.HeaderAlign = 1;
    s.FooterPrint = true;
    s.PageNumPrint = 2;
    s.PageNumText = QStringLiteral("Str.");
    ApplyPageSetup(e, s);
    EXPECT_EQ(e.PageUnits(), puInches);
    EXPECT_EQ(e.TextOptions.MarginLeft, 0.4);
    EXPECT_EQ(e.TextOptions.Header, QStringLiteral("H"));
    EXPECT_EQ(e.TextOptions.HeaderAlign, taRightJustify);
    EXPECT_TRUE(e.TextOptions.FooterPrint);
    EXPECT_EQ(e.TextOptions.PageNumPrint, ppNone);
    EXPECT_EQ(e.TextOptions.PageNumText, QStringLiteral("Str."));
}
