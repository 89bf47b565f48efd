/*
 * Tests the settings store, a text file in the Windows registry export format. LoadSettingsFile
 * fills a SettingsRecord from such a file and returns an empty string on success or a prefixed
 * error message, and SaveSettingsFile writes one back, reporting errors the same way. Loading
 * applies values in file order and stops at the first bad one, leaving defaults for the rest.
 * Saving writes a fixed order of values under a main key and a ToolBars subkey, while keeping
 * values already in the file that the record does not hold. Other tests cover the font
 * descriptor's text form, colour names, and how the registry parser handles large files, repeats
 * and removals.
 */
#include "common/error.h"
#include "settings/colors.h"
#include "settings/font.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "support/testenv.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

namespace {

// Header every WriteReg file starts with: the version line, a blank line and the main key's
// section, so a body holds only value lines of that key. SaveSettingsFile's output starts with the
// same bytes.
const char kHeader[] =
    "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\n";

// Writes the header and body to registry.reg in dir and returns its path; each call overwrites the
// same file, so a test reusing one dir reads only the latest body.
QString WriteReg(const QTemporaryDir &dir, const QByteArray &body)
{
    QString path = dir.filePath(QStringLiteral("registry.reg"));
    testenv::WriteAll(path, QByteArray(kHeader) + body);
    return path;
}

} // namespace

TEST(Settings, EmptyRegistryGivesDefaults)
{
    QTemporaryDir dir;
    SettingsRecord s;
    // A missing file is not an error: the result is empty and the record keeps its defaults.
    EXPECT_TRUE(LoadSettingsFile(s, dir.filePath(QStringLiteral("none.reg")), QRect(5, 6, 700, 500))
                    .isEmpty());
    EXPECT_FALSE(s.Maximized);
    EXPECT_EQ(s.Left, 0);
    EXPECT_EQ(s.Width, 0); // no Maximized value: the geometry is not read at all
    EXPECT_EQ(s.Precision, 3);
    EXPECT_EQ(s.HolesMax, 99);
    EXPECT_TRUE(s.FlatToolBar);
    EXPECT_EQ(s.ScaleStep, 50);
    EXPECT_DOUBLE_EQ(s.SaveDist, 50.0);
    EXPECT_EQ(s.FgColor, colors::clWindowText);
    EXPECT_EQ(s.BgColor, colors::clInfoBk);
    EXPECT_TRUE(s.ExportPath.endsWith(QStringLiteral("/export/")));
    EXPECT_EQ(s.ExportFile, QStringLiteral("Export"));
    EXPECT_EQ(s.JpgQuality, 75);
    // The first number is clWindowText written in signed decimal, a form StringToColor accepts in
    // the colours test; -16 is the height size 12 gives at 96 pixels per inch, 12 × 96 / 72 = 16.
    EXPECT_EQ(s.OutputFont.ToText(), QStringLiteral("-2147483640 -16 0 96 12 YNNN-Courier New"));
    EXPECT_EQ(s.StandardLeft, 11);
    EXPECT_EQ(s.FormatLeft, 350);
}

TEST(Settings, SavedFileIsExact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("k/registry.reg")); // folder made on the way
    SettingsRecord s;
    s.ExportPath = QStringLiteral("/home/jana/export/");
    s.Left = -8;
    s.Top = 20;
    s.Height = 500;
    s.Width = 700;
    s.SaveDist = 2.5;
    s.FgColor = 0x0000FF;
    s.BgColor = 0x123456;
    // Language is saved from PendingLanguage, not Language: the file gets 1 here although Language
    // is 0.
    s.PendingLanguage = 1;
    s.Language = 0;
    s.ExtEditor = QStringLiteral("gedit \"x\"");
    s.StandardFloat = true;
    s.StandardLeft = -300;
    ASSERT_TRUE(SaveSettingsFile(s, path).isEmpty());
    // Each dword is eight lowercase hex digits of its 32-bit pattern, so -8 is fffffff8, 500 is
    // 1f4 and -300 is fffffed4. SaveDist goes out as eight hex bytes that read back as 2.5,
    // FgColor as a name where one exists, BgColor as $ and eight digits, and quotes inside strings
    // get a backslash.
    const QByteArray expected = QByteArray(kHeader) +
                                "\"Maximized\"=dword:00000000\n"
                                "\"Left\"=dword:fffffff8\n"
                                "\"Top\"=dword:00000014\n"
                                "\"Height\"=dword:000001f4\n"
                                "\"Width\"=dword:000002bc\n"
                                "\"CoordSystem\"=dword:00000000\n"
                                "\"HolePos\"=dword:00000000\n"
                                "\"Precision\"=dword:00000003\n"
                                "\"HolesMax\"=dword:00000063\n"
                                "\"FlatToolBar\"=dword:00000001\n"
                                "\"FlatPanel\"=dword:00000000\n"
                                "\"ScaleStep\"=dword:00000032\n"
                                "\"SaveDist\"=hex:00,00,00,00,00,00,04,40\n"
                                "\"Language\"=dword:00000001\n"
                                "\"FgColor\"=\"clRed\"\n"
                                "\"BgColor\"=\"$00123456\"\n"
                                "\"ExportPath\"=\"/home/jana/export/\"\n"
                                "\"ExportFile\"=\"Export\"\n"
                                "\"PrintPicture\"=dword:00000000\n"
                                "\"JpgQuality\"=dword:0000004b\n"
                                "\"ExportEncoding\"=dword:00000000\n"
                                "\"ExtEditor\"=\"gedit \\\"x\\\"\"\n"
                                "\"CoordsOnly\"=dword:00000000\n"
                                "\"OutputFont\"=\"-2147483640 -16 0 96 12 YNNN-Courier New\"\n"
                                "\"Alignment\"=dword:00000000\n"
                                "\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5\\ToolBars]\n"
                                "\"StandardFloat\"=dword:00000001\n"
                                "\"StandardLeft\"=dword:fffffed4\n"
                                "\"StandardTop\"=dword:00000002\n"
                                "\"FormatFloat\"=dword:00000000\n"
                                "\"FormatLeft\"=dword:0000015e\n"
                                "\"FormatTop\"=dword:00000002\n";
    EXPECT_EQ(testenv::ReadAll(path), expected);

    // Reading back restores the signed values and escaped quotes, and Language now takes the saved
    // pending 1.
    SettingsRecord back;
    ASSERT_TRUE(LoadSettingsFile(back, path).isEmpty());
    EXPECT_EQ(back.Left, -8);
    EXPECT_EQ(back.StandardLeft, -300);
    EXPECT_DOUBLE_EQ(back.SaveDist, 2.5);
    EXPECT_EQ(back.Language, 1);
    EXPECT_EQ(back.FgColor, 0x0000FF);
    EXPECT_EQ(back.ExtEditor, QStringLiteral("gedit \"x\""));
    EXPECT_TRUE(back.StandardFloat);
}

TEST(Settings, WrongTypeStopsTheLoadThere)
{
    QTemporaryDir dir;
    // CoordSystem and HolePos come before the string-typed Precision; HolesMax (0x3e7 = 999) and
    // JpgQuality (5) come after it and so must not be applied.
    const QString path = WriteReg(
        dir, "\"CoordSystem\"=dword:00000002\n\"HolePos\"=dword:00000001\n"
             "\"Precision\"=\"5\"\n\"HolesMax\"=dword:000003e7\n\"JpgQuality\"=dword:00000005\n");
    SettingsRecord s;
    // An error is the read prefix, a carriage return, then the reason and a full stop.
    EXPECT_EQ(
        LoadSettingsFile(s, path),
        QStringLiteral("Při čtení z registrů nastala chyba:\rInvalid data type for 'Precision'."));
    EXPECT_EQ(s.CoordSystem, 2);
    EXPECT_EQ(s.HolePos, 1);
    EXPECT_EQ(s.Precision, 3); // default kept
    EXPECT_EQ(s.HolesMax, 99); // after the failure: defaults, never zero
    EXPECT_EQ(s.JpgQuality, 75);

    // Each body alone holds one value the loader refuses. A four-byte hex SaveDist fails like a
    // dword, an unknown colour name fails as a number, and a font descriptor fails on a non-number
    // field or on a missing flags-and-name part.
    const struct {
        const char *body;
        const char *reason;
    } cases[] = {
        {"\"SaveDist\"=dword:00000001\n", "Invalid data type for 'SaveDist'"},
        {"\"SaveDist\"=hex:00,00,00,00\n", "Invalid data type for 'SaveDist'"},
        {"\"FgColor\"=dword:00000001\n", "Invalid data type for 'FgColor'"},
        {"\"FgColor\"=\"clNoSuch\"\n", "'clNoSuch' is not a valid integer value"},
        {"\"OutputFont\"=\"12 x 0 96 10 NNNN-Arial\"\n", "'x' is not a valid integer value"},
        {"\"OutputFont\"=\"0 -13 0 96 10\"\n", "'0 -13 0 96 10' is not a valid font descriptor"},
    };
    for (const auto &c : cases) {
        // A fresh record per case, since a failed load may have changed fields before the bad
        // value.
        SettingsRecord t;
        EXPECT_EQ(LoadSettingsFile(t, WriteReg(dir, c.body)),
                  QStringLiteral("Při čtení z registrů nastala chyba:\r%1.")
                      .arg(QString::fromUtf8(c.reason)));
    }
}

TEST(Settings, GeometryMaximizedAlignmentFontAndColours)
{
    QTemporaryDir dir;
    SettingsRecord s;
    // Language 0x102 = 258 keeps only its low byte, 2.
    QString path = WriteReg(
        dir, "\"Maximized\"=dword:00000000\n\"Left\"=dword:00000064\n\"Width\"=dword:00000320\n"
             "\"Alignment\"=dword:00000003\n\"OutputFont\"=\"0 -13 0 96 10 NYNN-Arial\"\n"
             "\"FgColor\"=\"$000000FF\"\n\"BgColor\"=\"255\"\n\"Language\"=dword:00000102\n");
    // Set before loading to show that an out-of-range Alignment leaves the record's own value.
    s.Alignment = 1;
    // Maximized is 0, so the geometry is read; a bound missing from the file comes from the
    // rectangle (Top 8, Height 480), while Left 0x64 = 100 and Width 0x320 = 800 come from the
    // file.
    ASSERT_TRUE(LoadSettingsFile(s, path, QRect(7, 8, 640, 480)).isEmpty());
    EXPECT_EQ(s.Left, 100);
    EXPECT_EQ(s.Top, 8); // missing: the window's own value
    EXPECT_EQ(s.Height, 480);
    EXPECT_EQ(s.Width, 800);
    EXPECT_EQ(s.Alignment, 1); // 3 is ignored
    // The descriptor reads as colour, height, pitch, pixels per inch and size, then four Y/N flags
    // and the name after the dash; NYNN sets only the second flag, Italic.
    EXPECT_EQ(s.OutputFont.Color, 0);
    EXPECT_EQ(s.OutputFont.Size, 10);
    EXPECT_EQ(s.OutputFont.Height, -13);
    EXPECT_TRUE(s.OutputFont.Italic);
    EXPECT_FALSE(s.OutputFont.Bold);
    EXPECT_EQ(s.OutputFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(s.FgColor, 0x0000FF);
    // $000000FF and plain decimal 255 give the same colour.
    EXPECT_EQ(s.BgColor, 0x0000FF);
    EXPECT_EQ(colors::ColorToString(s.FgColor), QStringLiteral("clRed"));
    EXPECT_EQ(s.Language, 2); // cut to 8 bits

    // Maximized: the bounds are not read, and the save leaves the stored ones alone.
    path = WriteReg(dir, "\"Maximized\"=dword:00000001\n\"Left\"=dword:"
                         "00000064\n\"LastOutputFile\"=\"/tmp/a.nc\"\n");
    SettingsRecord m;
    ASSERT_TRUE(LoadSettingsFile(m, path).isEmpty());
    EXPECT_TRUE(m.Maximized);
    EXPECT_EQ(m.Left, 0);
    // Saving a maximized record keeps the file's Left and the unknown LastOutputFile where they
    // were, appends the other values after them and writes no Top, since none was read.
    ASSERT_TRUE(SaveSettingsFile(m, path).isEmpty());
    const QByteArray saved = testenv::ReadAll(path);
    EXPECT_TRUE(saved.startsWith(QByteArray(kHeader) +
                                 "\"Maximized\"=dword:00000001\n\"Left\"=dword:00000064\n"
                                 "\"LastOutputFile\"=\"/tmp/a.nc\"\n\"CoordSystem\""));
    EXPECT_FALSE(saved.contains("\"Top\""));
}

TEST(Settings, ReadsRegistryEditorExport)
{
    // What the Windows registry editor exports: UTF-16LE with BOM, CR LF, a continued hex line.
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                       "\"Precision\"=dword:00000004\r\n"
                       "\"SaveDist\"=hex:00,00,00,00,\\\r\n  00,00,39,40\r\n"
                       "\"ExportPath\"=\"C:\\\\Program Files\\\\Kruhomer\\\\export\\\\\"\r\n"
                       "\"ExportFile\"=\"Příruba\"\r\n\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5\\ToolBars]\r\n"
                       "\"FormatFloat\"=dword:00000001\r\n");
    QStringEncoder enc(QStringEncoder::Utf16LE);
    // The BOM is prepended by hand; the encoder output holds only the text.
    QByteArray bytes = QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(text));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.reg"));
    testenv::WriteAll(path, bytes);
    SettingsRecord s;
    ASSERT_TRUE(LoadSettingsFile(s, path).isEmpty());
    EXPECT_EQ(s.Precision, 4);
    // The continued hex line, split after a backslash and resumed after leading spaces, joins into
    // eight bytes ending 39,40, which load as 25.
    EXPECT_DOUBLE_EQ(s.SaveDist, 25.0);
    // Doubled backslashes in the file become single ones in the value.
    EXPECT_EQ(s.ExportPath, QStringLiteral("C:\\Program Files\\Kruhomer\\export\\"));
    EXPECT_EQ(s.ExportFile, QStringLiteral("Příruba"));
    EXPECT_TRUE(s.FormatFloat);
    // With no Language value in the file, ReadLanguage gives 0.
    EXPECT_EQ(ReadLanguage(path), 0);

    // The older 8-bit export form (REGEDIT4) is in the Windows code page.
    testenv::WriteAll(path, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                            "\"ExportFile\"=\"P\xF8\xEDruba\"\r\n\"Precision\"=dword:00000002\r\n");
    SettingsRecord old;
    // The same path was rewritten, so this load sees only the REGEDIT4 text; its 8-bit bytes must
    // give the same name as the UTF-16 export did.
    ASSERT_TRUE(LoadSettingsFile(old, path).isEmpty());
    EXPECT_EQ(old.ExportFile, QStringLiteral("Příruba"));
    EXPECT_EQ(old.Precision, 2);
}

// Saving what the file holds already leaves it in place (no new file renamed over it); a change
// replaces it.
TEST(Settings, UnchangedSettingsLeaveTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    // The file's inode number, or 0 when stat fails; a different inode means the path now names a
    // different file.
    const auto inode = [&path] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    SettingsRecord s;
    s.Precision = 2;
    ASSERT_TRUE(SaveSettingsFile(s, path).isEmpty());
    const QByteArray first = testenv::ReadAll(path);
    const ino_t before = inode();
    ASSERT_NE(before, ino_t(0));
    ASSERT_TRUE(SaveSettingsFile(s, path).isEmpty());
    // Same inode and same bytes: the identical save did not replace the file.
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(testenv::ReadAll(path), first);
    s.Precision = 4;
    ASSERT_TRUE(SaveSettingsFile(s, path).isEmpty());
    // A changed value gives a new inode, so the new content arrived as a new file under the path.
    EXPECT_NE(inode(), before);
    SettingsRecord back;
    ASSERT_TRUE(LoadSettingsFile(back, path).isEmpty());
    EXPECT_EQ(back.Precision, 4);
}

TEST(Settings, FailuresAreReported)
{
    QTemporaryDir dir;
    // A folder where the file should be: nothing can be read or written there.
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    // mkpath makes registry.reg itself a directory, which neither load nor save can use as a file.
    ASSERT_TRUE(QDir().mkpath(path));
    SettingsRecord s;
    EXPECT_TRUE(LoadSettingsFile(s, path).startsWith(
        QStringLiteral("Při čtení z registrů nastala chyba:\r")));
    EXPECT_TRUE(SaveSettingsFile(s, path).startsWith(
        QStringLiteral("Při zápisu do registrů nastala chyba:\r")));
    // DefaultPath is expected to be the XDG_CONFIG_HOME value with a fixed folder and file name
    // appended.
    EXPECT_EQ(registry::DefaultPath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/kruhomer/registry.reg"));
}

TEST(FontDescriptor, TextBothWays)
{
    FontDescriptor f;
    // The height in the text is not kept: the size sets it, 9 × 120 / 72 = 15, stored as -15.
    f.Apply(QStringLiteral("255 -20 2 120 9 YYYY-Liberation Mono Bold"));
    EXPECT_EQ(f.Color, 255);
    EXPECT_EQ(f.Pitch, 2);
    EXPECT_EQ(f.PixelsPerInch, 120);
    EXPECT_EQ(f.Size, 9);
    EXPECT_EQ(f.Height, -15); // the size sets the height at 120 pixels per inch
    EXPECT_TRUE(f.Bold && f.Italic && f.Underline && f.StrikeOut);
    EXPECT_EQ(f.Name, QStringLiteral("Liberation Mono Bold"));
    EXPECT_EQ(f.ToText(), QStringLiteral("255 -15 2 120 9 YYYY-Liberation Mono Bold"));
    FontDescriptor before = f;
    // An empty string changes nothing.
    f.Apply(QString());
    EXPECT_EQ(f, before);
    // Too few fields throw Error, and the descriptor is left exactly as it was, with no field half
    // applied.
    EXPECT_THROW(f.Apply(QStringLiteral("1 2 3")), Error);
    EXPECT_EQ(f, before);
}

TEST(Colors, NamesHexAndDecimal)
{
    EXPECT_EQ(colors::ColorToString(colors::clWindowText), QStringLiteral("clWindowText"));
    // System colours carry the high bit, so the unsigned pattern is cast to int32_t.
    EXPECT_EQ(colors::ColorToString(int32_t(0x80000018u)), QStringLiteral("clInfoBk"));
    EXPECT_EQ(colors::ColorToString(0x1FFFFFFF), QStringLiteral("clNone"));
    // A colour without a name comes out as $ and eight uppercase hex digits.
    EXPECT_EQ(colors::ColorToString(0x00ABCDEF), QStringLiteral("$00ABCDEF"));
    // Names match regardless of case; $ with fewer digits and signed decimal are read too, and
    // anything else throws Error.
    EXPECT_EQ(colors::StringToColor(QStringLiteral("clinfobk")), int32_t(0x80000018u));
    EXPECT_EQ(colors::StringToColor(QStringLiteral("$FF0000")), 0xFF0000);
    EXPECT_EQ(colors::StringToColor(QStringLiteral("-2147483640")), colors::clWindowText);
    EXPECT_THROW(colors::StringToColor(QStringLiteral("red")), Error);
}

// Reading is linear in the file: shapes that once took minutes (many values in one key, many
// keys, long continued hex values) load in a moment, and with the registry's own rules for
// repeated and removed names.
TEST(Registry, LargeFilesReadInLinearTime)
{
    QByteArray body;
    for (int i = 0; i < 50000; ++i)
        body += "\"Value" + QByteArray::number(i) + "\"=dword:00000001\r\n";
    // Names match regardless of case: value7 takes Value7's place and spelling at index 7, and
    // VALUE8=- removes Value8, leaving 49999 values.
    body += "\"value7\"=\"a value given again takes the first one's place\"\r\n\"VALUE8\"=-\r\n";
    for (int i = 0; i < 5000; ++i)
        body += "[HKEY_CURRENT_USER\\Software\\Other\\K" + QByteArray::number(i) +
                "]\r\n\"A\"=\"a\"\r\n";
    // A [-...] header removes K3 despite the lowercase k, and the value lines after it are dropped
    // with it.
    body +=
        "[-HKEY_CURRENT_USER\\Software\\Other\\k3]\r\n\"B\"=\"ignored under a removed key\"\r\n";
    // "A"=- removes K4's only value but keeps the key.
    body += "[HKEY_CURRENT_USER\\Software\\Other\\K4]\r\n\"A\"=-\r\n";
    body += "[HKEY_CURRENT_USER\\Software\\Other\\Hex]\r\n\"Long\"=hex:01";
    // Each round adds three bytes across a continued line, so the value ends with 1 + 300000
    // bytes.
    for (int i = 0; i < 100000; ++i) body += ",02,03,\\\r\n  04";
    body += "\r\n";
    ASSERT_GT(body.size(), 2 << 20);
    registry::File reg;
    const std::clock_t start = std::clock();
    // parse takes the bytes directly, so the file-size refusal does not apply; the limit is on CPU
    // time from std::clock, not wall time.
    reg.parse(QByteArray(kHeader) + body);
    EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 1.0);

    const registry::Key *main = reg.findKey(registry::kMainKey);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->values.size(), 49999);
    EXPECT_EQ(main->values[7].name, QStringLiteral("value7"));
    EXPECT_EQ(registry::ReadString(*main, QStringLiteral("VALUE7")),
              QStringLiteral("a value given again takes the first one's place"));
    EXPECT_FALSE(registry::Exists(main, QStringLiteral("Value8")));
    EXPECT_EQ(reg.findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other\\K3")), nullptr);
    EXPECT_TRUE(
        reg.findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other\\K4"))->values.isEmpty());
    // The main key, K0 to K4999 less K3, and Hex: 1 + 4999 + 1.
    EXPECT_EQ(reg.keys().size(), 1 + 4999 + 1);
    EXPECT_EQ(reg.findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other\\Hex"))
                  ->values[0]
                  .bytes.size(),
              1 + 300000);
}

TEST(Registry, FileFarBeyondAnySettingsFileIsRefused)
{
    QTemporaryDir dir;
    // MaxFileSize padding bytes after the header put the file over the limit whatever the header's
    // length.
    const QString path = WriteReg(dir, "\"HolesMax\"=dword:00000005\r\n" +
                                           QByteArray(registry::File::MaxFileSize, ';'));
    SettingsRecord s;
    EXPECT_EQ(LoadSettingsFile(s, path),
              QStringLiteral("Při čtení z registrů nastala chyba:\r") + path +
                  QStringLiteral(" is larger than 1 MB, far beyond any real file of its kind; "
                                 "it was not read and is left as it is."));
    // Nothing is applied from a refused file, not even the HolesMax line before the padding.
    EXPECT_EQ(s.HolesMax, SettingsRecord().HolesMax);
}
