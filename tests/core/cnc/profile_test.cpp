#include "common/error.h"
#include "common/profile.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include "qtprint.h"

#include <gtest/gtest.h>

using profile::File;

namespace {

File Parse(const char *text)
{
    return File::FromBytes(QByteArray(text));
}

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(Profile, ReadingRules)
{
    const File f = Parse("; a comment, not a key=value\r\n"
                         "orphan=before any section\r\n"
                         "[Mill]\r\n"
                         "  System =  Fanuc 0i  \r\n"
                         "Quoted=\"  two blanks  \"\r\n"
                         "Single='x'\r\n"
                         "Mixed=\"x'\r\n"
                         "Empty=\r\n"
                         "dup=1\r\n"
                         "DUP=2\r\n"
                         ";Hidden=1\r\n"
                         "no equals sign here\r\n"
                         "[MILL]\r\n"
                         "System=Other\r\n"
                         "Extra=1\r\n"
                         "  [ Lathe ]  \r\n"
                         "[]\r\n"
                         "k=v\r\n");
    EXPECT_EQ(f.sectionNames(), (QStringList{S("Mill"), S("MILL"), S(" Lathe ")}));
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"mill", "SYSTEM", "Fanuc 0i"},       // case and blanks do not matter
        {"Mill", "Quoted", "  two blanks  "}, // quotes keep what they enclose
        {"Mill", "Single", "x"},
        {"Mill", "Mixed", "\"x'"},    // not a pair
        {"Mill", "Empty", ""},        // present, so not the default
        {"Mill", "dup", "1"},         // the first key wins
        {"MILL", "Extra", "<def>"},   // both names read the first section
        {"Mill", ";Hidden", "<def>"}, // comment lines are no keys
        {"Mill", "missing", "<def>"},
        {"Nowhere", "System", "<def>"},
        {"", "orphan", "<def>"}, // keys before the first section belong to none
        {" lathe ", "x", "<def>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(f.readString(S(c.section), S(c.key), S("<def>")), S(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(f.keys(S("mill")), (QStringList{S("System"), S("Quoted"), S("Single"), S("Mixed"),
                                              S("Empty"), S("dup")}));
}

TEST(Profile, IntegersAndBooleans)
{
    struct Case {
        const char *text;
        int32_t value; // 77 is the caller's default
        bool flag;     // read with the default false
    } cases[] = {
        {"10", 10, true},           {"0x10", 16, true},   {"$10", 16, true},
        {"-5", -5, true},           {"0", 0, false},      {"0x0", 0, false},
        {" 12 ", 12, true},         {"abc", 77, false},   {"", 77, false},
        {"1.5", 77, false},         {"0x", 77, false},    {"$", 77, false},
        {"99999999999", 77, false}, {"12abc", 77, false}, {"\"7\"", 7, true},
    };
    for (const Case &c : cases) {
        const File f = File::FromBytes("[S]\nk=" + QByteArray(c.text) + "\n");
        EXPECT_EQ(f.readInt(S("S"), S("k"), 77), c.value) << c.text;
        EXPECT_EQ(f.readBool(S("S"), S("k"), false), c.flag) << c.text;
    }
    const File none = Parse("[S]\n");
    EXPECT_EQ(none.readInt(S("S"), S("k"), -3), -3);
    EXPECT_TRUE(none.readBool(S("S"), S("k"), true));
}

TEST(Profile, LongValuesAreCut)
{
    const QByteArray body(5000, 'v');
    File f = File::FromBytes("[S]\nplain=" + body + "\nquoted=\"" + body + "\"\n");
    EXPECT_EQ(f.readString(S("S"), S("plain")), QString(2047, QLatin1Char('v')));
    EXPECT_EQ(f.readString(S("S"), S("quoted")), QString(2047, QLatin1Char('v')));
    // The file itself keeps the whole line.
    EXPECT_TRUE(f.toBytes().contains(body + "\n"));
}

TEST(Profile, SectionListFitsItsBuffer)
{
    // 163 names of 99 characters take 163 * 100 bytes and the final zero 1: 16 301 bytes.
    QByteArray text;
    for (int i = 0; i < 163; ++i)
        text += "[" + QByteArray::number(i).rightJustified(99, 'n') + "]\n";
    const QByteArray fits = text + "[" + QByteArray(82, 'a') + "]\n[next]\n"; // 16 384 exactly
    const QByteArray over = text + "[" + QByteArray(83, 'a') + "]\n[x]\n";    // one byte too many
    QStringList names = File::FromBytes(fits).sectionNames();
    ASSERT_EQ(names.size(), 164);
    EXPECT_EQ(names.last(), QString(82, QLatin1Char('a')));
    names = File::FromBytes(over).sectionNames();
    EXPECT_EQ(names.size(), 163); // neither the long name nor the short one after it
}

TEST(Profile, WritesInPlaceAndAtTheEndOfTheSection)
{
    File f = Parse("; header\r\n[A]\r\nx = 1\r\n; note\r\n\r\n[B]\r\ny=2\r\n");
    f.writeString(S("a"), S("X"), S("5"));   // in place, spelling and layout of the key kept
    f.writeString(S("A"), S("new"), S("n")); // after the section's last key
    f.writeInt(S("C"), S("k"), -7);          // a new section at the end
    f.writeBool(S("c"), S("on"), true);
    EXPECT_EQ(f.toBytes(),
              QByteArray("; header\r\n[A]\r\nx = 5\r\nnew=n\r\n; note\r\n\r\n[B]\r\ny=2\r\n"
                         "\r\n[C]\r\nk=-7\r\non=1\r\n"));
    f.eraseSection(S("b"));
    EXPECT_EQ(
        f.toBytes(),
        QByteArray("; header\r\n[A]\r\nx = 5\r\nnew=n\r\n; note\r\n\r\n[C]\r\nk=-7\r\non=1\r\n"));
    f.writeString(S("A"), S("x"), S("line\r\nbreak"));
    EXPECT_EQ(f.readString(S("A"), S("x")), S("line  break"));
}

TEST(Profile, KeepsLineEndsEncodingAndComments)
{
    // LF and no final line end: kept until a line is added at the end.
    File f = Parse("[A]\nx=1");
    f.writeString(S("A"), S("x"), S("2"));
    EXPECT_EQ(f.toBytes(), QByteArray("[A]\nx=2"));
    f.writeString(S("A"), S("y"), S("3"));
    EXPECT_EQ(f.toBytes(), QByteArray("[A]\nx=2\ny=3\n"));

    // Windows-1250 stays Windows-1250, UTF-8 stays UTF-8.
    File cp =
        File::FromBytes(testenv::Hex("5B 41 5D 0D 0A 6E 3D 56 72 74 E1 6B 0D 0A")); // [A] n=Vrták
    EXPECT_EQ(cp.readString(S("a"), S("n")), S("Vrták"));
    cp.writeString(S("A"), S("m"), S("Závit"));
    EXPECT_EQ(cp.toBytes(),
              testenv::Hex("5B 41 5D 0D 0A 6E 3D 56 72 74 E1 6B 0D 0A 6D 3D 5A E1 76 69 74 0D 0A"));
    File utf = File::FromBytes(QByteArray("[A]\r\nn=Vrt\xC3\xA1k\r\n"));
    EXPECT_EQ(utf.readString(S("a"), S("n")), S("Vrták"));
    utf.writeString(S("A"), S("n"), S("Štola"));
    EXPECT_EQ(utf.toBytes(), QByteArray("[A]\r\nn=\xC5\xA0tola\r\n"));

    // A byte order mark is no part of the first line, whether the rest is UTF-8 or not, and it
    // is written back.
    for (const QByteArray &bytes : {QByteArray("\xEF\xBB\xBF[A]\r\nn=Vrt\xC3\xA1k\r\n"),
                                    QByteArray("\xEF\xBB\xBF[A]\r\nn=Vrt\xE1k\r\n")}) {
        File bom = File::FromBytes(bytes);
        EXPECT_EQ(bom.sectionNames(), QStringList{S("A")});
        EXPECT_EQ(bom.readString(S("a"), S("n")), S("Vrták"));
        EXPECT_EQ(bom.toBytes(), bytes);
    }
}

TEST(Profile, EraseAndRename)
{
    File f = Parse("[Old]\r\na=1\r\n; kept\r\nB = 2\r\n\r\n[Other]\r\nz=0\r\n");
    f.renameSection(S("old"), S("New"));
    EXPECT_EQ(f.toBytes(), QByteArray("; kept\r\n[Other]\r\nz=0\r\n\r\n[New]\r\na=1\r\nB=2\r\n"));

    // Renaming onto an existing name: its keys take the values, new keys go to its end.
    File g = Parse("[A]\r\nx=1\r\ny=2\r\n[B]\r\ny=9\r\nw=0\r\n");
    g.renameSection(S("A"), S("b"));
    EXPECT_EQ(g.toBytes(), QByteArray("[B]\r\ny=2\r\nw=0\r\nx=1\r\n"));
    EXPECT_EQ(g.sectionNames(), QStringList{S("B")});

    // Duplicates: the first one goes, the second one is read from then on.
    File d = Parse("[Mill]\nk=1\n[MILL]\nk=2\n");
    d.eraseSection(S("mill"));
    EXPECT_EQ(d.sectionNames(), QStringList{S("MILL")});
    EXPECT_EQ(d.readString(S("Mill"), S("k")), S("2"));
}

TEST(Profile, FileOperations)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // A missing file reads as empty and is created by the first save.
    EXPECT_TRUE(profile::ReadSections(path).isEmpty());
    File f = File::Load(path);
    EXPECT_EQ(f.readString(S("S"), S("k"), S("d")), S("d"));
    f.writeString(S("S"), S("k"), S("v"));
    f.writeInt(S("S"), S("n"), 0x10);
    f.writeBool(S("T"), S("b"), false);
    f.save(path);
    EXPECT_EQ(testenv::ReadAll(path), QByteArray("[S]\r\nk=v\r\nn=16\r\n\r\n[T]\r\nb=0\r\n"));
    File again = File::Load(path);
    again.renameSection(S("s"), S("U"));
    again.eraseSection(S("t"));
    again.save(path);
    EXPECT_EQ(testenv::ReadAll(path), QByteArray("[U]\r\nk=v\r\nn=16\r\n"));
    EXPECT_EQ(File::Load(path).readInt(S("u"), S("N"), 0), 16);

    // A path that cannot be read or written gives the system's reason; nothing is created.
    try {
        profile::ReadSections(dir.path());
        ADD_FAILURE() << "a folder read as a profile";
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), S("Is a directory"));
    }
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/list.txt"));
    EXPECT_THROW(again.save(nowhere), Error);
    EXPECT_FALSE(QFile::exists(nowhere));
    const QByteArray before = testenv::ReadAll(path);
    EXPECT_THROW(File::Load(dir.path()), Error);
    EXPECT_THROW(again.save(dir.path()), Error);
    EXPECT_EQ(testenv::ReadAll(path), before);
}

TEST(Profile, HostileFiles)
{
    // Binary junk: no crash, readers give defaults or whatever the bytes spell.
    QRandomGenerator rng(1234);
    for (int round = 0; round < 50; ++round) {
        QByteArray junk(4096, '\0');
        for (char &c : junk) c = char(rng.bounded(256));
        if (round % 2) junk.replace(char(0x0A), "[\n=");
        File f = File::FromBytes(junk);
        for (const QString &name : f.sectionNames()) f.readInt(name, S("k"), 0);
        f.writeString(S("S"), S("k"), S("v"));
        EXPECT_EQ(File::FromBytes(f.toBytes()).readString(S("S"), S("k")), S("v"));
    }

    // 100 000 keys in one section: read, written and renamed in reasonable time.
    QByteArray big = "[Big]\r\n";
    for (int i = 0; i < 100000; ++i)
        big += "L" + QByteArray::number(i) + "=line " + QByteArray::number(i) + "\r\n";
    QElapsedTimer t;
    t.start();
    File f = File::FromBytes(big);
    EXPECT_EQ(f.readString(S("big"), S("l99999")), S("line 99999"));
    f.writeString(S("Big"), S("L5"), S("five"));
    f.writeString(S("Big"), S("extra"), S("x"));
    f.renameSection(S("Big"), S("Bigger"));
    EXPECT_EQ(f.readString(S("Bigger"), S("L5")), S("five"));
    EXPECT_EQ(f.keys(S("Bigger")).size(), 100001);
    // Linear work takes a few seconds here even on a loaded machine; a quadratic one takes minutes.
    EXPECT_LT(t.elapsed(), 20000);

    // A file beyond the size limit is refused with a reason instead of being read whole.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.txt"));
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(profile::MaxFileSize + 1));
    huge.close();
    try {
        File::Load(path);
        ADD_FAILURE() << "an oversized file was read";
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), path + S(" is larger than 1 MB, far beyond any real file of its kind; "
                                     "it was not read and is left as it is"));
    }
}
