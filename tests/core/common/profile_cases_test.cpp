// Which line answers when names or keys repeat or differ in case, what is listed and what is
// written back: the answers the profile reader has always given, case by case.
#include "common/profile.h"

#include <gtest/gtest.h>

using profile::File;

namespace {

// Section names, keys and expected values are read as UTF-8, while file texts go to FromBytes as
// raw bytes in either encoding.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

QString Joined(const QStringList &list)
{
    // The '|' join compares a whole list as one string. An empty name shows as an empty field, as
    // in "B|A|b| ".
    return list.join(QLatin1Char('|'));
}

} // namespace

// Only the first section whose name matches in any case is searched. So "[A]\n[a]\nk=2" gives the
// default for "a", even though the later [a] holds k.
TEST(ProfileCases, ReadsTheFirstOfEqualNamesAndKeys)
{
    struct Case {
        // "<def>" is passed as the default, so it marks "not found" and stays distinct from an
        // empty value "".
        const char *file, *section, *key, *expected; // "<def>": the default
    } cases[] = {
        // Sections: the first of equal names, in any case, whatever the later ones hold.
        {"[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
        {"[A]\nk=1\n[a]\nk=2\n", "a", "k", "1"},
        {"[A]\n[a]\nk=2\n", "a", "k", "<def>"},
        {"[A]\nx=1\n[B]\n[A]\nk=3\n", "A", "k", "<def>"},
        // Keys: the first line of a key in any case and with any blanks around it.
        {"[S]\nKey=1\nkey=2\nKEY=3\n", "s", "kEy", "1"},
        {"[S]\n  k  =1\nk=2\n", "S", "k", "1"},
        {"[S]\nk=1\n", "S", "  k  ", "1"},
        {"[S]\nk=\nk=2\n", "S", "k", ""},
        {"[S]\n=empty key\n", "S", "", "empty key"},
        {"[S]\n=empty key\n", "S", "  ", "empty key"},
        {"[S]\na=b=c\n", "S", "a", "b=c"},
        {"[S]\na=b=c\n", "S", "a=b", "<def>"},
        {"[S]\n;k=1\nk=2\n", "S", "k", "2"},
        {"[S]\n  ;k=1\n", "S", ";k", "<def>"},
        {"[S]\n[k=1\n", "S", "[k", "1"},
        // Section names: blanks inside the brackets count, outside they do not.
        {"  [ S ]  \nk=1\n", " s ", "k", "1"},
        {"  [ S ]  \nk=1\n", "S", "k", "<def>"},
        {"[S]tail\nk=1\n", "S", "k", "1"},
        {"[S]x]\nk=1\n", "S]x", "k", "1"},
        {"[]\nk=1\n", "", "k", "1"},
        {"[\nk=1\n", "", "k", "<def>"},
        {"k=1\n[S]\n", "", "k", "<def>"},
        // Case beyond ASCII, UTF-8 and Windows-1250 alike.
        {"[\xC4\x8C\x65p]\nD\xC3\xA9lka=1\n", "\xC4\x8D\x45P", "d\xC3\x89LKA", "1"},
        {"[\xC8\x65p]\nk=1\n", "\xC4\x8D\x65p", "K", "1"},
        {"[S]\n\xE2\x84\xAA=kelvin\nk=ascii\n", "S", "k", "kelvin"},
        {"[S]\nk=ascii\n\xE2\x84\xAA=kelvin\n", "S", "\xE2\x84\xAA", "ascii"},
        {"[S]\n\xC5\xBF=long s\n", "S", "S", "long s"},
        {"[S]\n\xC3\x9F=sharp s\n", "S", "ss", "<def>"},
        {"[S]\n\xC3\x9F=sharp s\n", "S", "\xE1\xBA\x9E", "sharp s"},
        {"[\xCF\x82]\nk=1\n", "\xCE\xA3", "k", "1"},
        {"[S]\n\xC4\xB0=dotted\n", "S", "i", "<def>"},
        {"[S]\n\xF0\x90\x90\x80=deseret\n", "S", "\xF0\x90\x90\xA8", "deseret"},
        // Line ends: a CR alone ends no line.
        {"[S]\rk=1\r", "S", "k", "<def>"},
        {"[S]\r\nk=1\r\r\n", "S", "k", "1"},
        {"[S]\nk=1", "S", "k", "1"},
    };
    // Each case reads from a fresh File built from its bytes.
    for (const Case &c : cases)
        EXPECT_EQ(File::FromBytes(c.file).readString(S(c.section), S(c.key), S("<def>")),
                  S(c.expected))
            << c.file << " / " << c.section << " / " << c.key;
}

// sectionNames lists every header in file order, duplicates included. keys lists the first
// matching section's keys once each, ignoring case, and skips lines without '=' and comment lines
// while keeping an empty key. A lone CR ends no line, so "[S]\rk=1\r[T]\r" is one header named
// from its first '[' to its last ']'.
TEST(ProfileCases, ListsNamesAndKeysInFileOrder)
{
    struct Case {
        const char *file, *names, *section, *keys;
    } cases[] = {
        {"[A]\nk=1\n[a]\nK=2\nj=3\n", "A|a", "a", "k"},
        {"[B]\n[A]\n[b]\n[]\n[ ]\n", "B|A|b| ", "b", ""},
        {"[S]\nb=1\nA=2\nB=3\na=4\nc\n;d=5\n=6\n", "S", "S", "b|A|"},
        {"[S]\n \xC5\xBF =1\ns=2\nS=3\n", "S", "s", "\xC5\xBF"},
        {"[S]\nk=1\n[T]\nk=2\n[s]\nk=3\nm=4\n", "S|T|s", "s", "k"},
        {"x=1\n[S]\n", "S", "", ""},
        {"[S]\rk=1\r[T]\r", "S]\rk=1\r[T", "S", ""},
    };
    for (const Case &c : cases) {
        const File f = File::FromBytes(c.file);
        EXPECT_EQ(Joined(f.sectionNames()), S(c.names)) << c.file;
        EXPECT_EQ(Joined(f.keys(S(c.section))), S(c.keys)) << c.file;
    }
}

// Writes change the first matching key and keep its spelling and the blanks around '='. A new key
// goes after the last key line, ahead of trailing comments and blank lines. A new section uses the
// file's line ending, or CRLF when the file has none. Each line break in a name, key or value
// becomes a space, and values are written in the file's encoding.
TEST(ProfileCases, WritesTheFirstOfEqualNamesAndKeys)
{
    // Erase drops the header, key lines and blank lines but keeps comments and lines without '='.
    // Rename moves the first matching section to the end under the new name, drops keys repeated
    // in another case, and leaves the file as it was when no section matches.
    enum Op { Write, Erase, Rename };
    struct Case {
        const char *file;
        Op op;
        const char *a, *b, *c, *expected;
    } cases[] = {
        {"[A]\nk=1\n[a]\nk=2\n", Write, "a", "K", "9", "[A]\nk=9\n[a]\nk=2\n"},
        {"[A]\nk=1\n[a]\nk=2\n", Write, "a", "new", "9", "[A]\nk=1\nnew=9\n[a]\nk=2\n"},
        {"[S]\nK = 1\nk=2\n", Write, "S", " k ", "9", "[S]\nK = 9\nk=2\n"},
        {"[S]\nk=\t x\n", Write, "S", "k", "9", "[S]\nk=\t 9\n"},
        {"[S]\nk=1\n; note\n\n", Write, "S", "j", "2", "[S]\nk=1\nj=2\n; note\n\n"},
        {"[S]\n; note\n", Write, "S", "j", "2", "[S]\nj=2\n; note\n"},
        {"[S]\nk=1", Write, "s", "j", "2", "[S]\nk=1\nj=2\n"},
        {"[S]\nk=1\n; end", Write, "s", "j", "2", "[S]\nk=1\nj=2\n; end"},
        {"; top", Write, "N", "k", "v", "; top\r\n\r\n[N]\r\nk=v\r\n"},
        {"; top\n\n", Write, "N", "k", "v", "; top\n\n[N]\nk=v\n"},
        {"", Write, "N\nM", "k\rj", "v\r\nw", "[N M]\r\nk j=v  w\r\n"},
        {"[\xC4\x8C]\nk=1\n", Write, "\xC4\x8D", "k", "\xC5\xA0", "[\xC4\x8C]\nk=\xC5\xA0\n"},
        {"[\xC8]\nk=1\n", Write, "\xC4\x8D", "k", "\xC5\xA0", "[\xC8]\nk=\x8A\n"},
        {"[A]\nk=1\n[a]\nk=2\n", Erase, "A", "", "", "[a]\nk=2\n"},
        {"[A]\nk=1\n;c\n\nx\n[B]\n", Erase, "a", "", "", ";c\nx\n[B]\n"},
        {"[A]\nk=1\n[a]\nk=2\n", Rename, "a", "B", "", "[a]\nk=2\n\n[B]\nk=1\n"},
        {"[A]\nk=1\nK=2\nj=3\n[B]\n", Rename, "A", "b", "", "[B]\nk=1\nj=3\n"},
        {"[A]\nk=1\n", Rename, "Z", "B", "", "[A]\nk=1\n"},
    };
    // Each case applies one operation to a fresh File and compares every byte that toBytes
    // returns.
    for (const Case &c : cases) {
        File f = File::FromBytes(c.file);
        if (c.op == Write) f.writeString(S(c.a), S(c.b), S(c.c));
        if (c.op == Erase) f.eraseSection(S(c.a));
        if (c.op == Rename) f.renameSection(S(c.a), S(c.b));
        EXPECT_EQ(f.toBytes(), QByteArray(c.expected)) << c.file << " / " << c.a;
    }
}
