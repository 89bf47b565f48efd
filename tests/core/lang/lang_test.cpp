#include "common/error.h"
#include "common/programdir.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSentinel = QStringLiteral("\x01not in the library");

QString Built(const QString &relative)
{
    return testenv::BinaryDir() + QLatin1Char('/') + relative;
}
QString Fixture(const char *name)
{
    return QStringLiteral(KRUHOMER_LANG_FIXTURES "/") + QLatin1String(name);
}

// A program folder of the test's own, with an empty lang/.
class LangTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    // Copies a library into lang/ under `name`.
    void install(const QString &from, const QString &name)
    {
        ASSERT_TRUE(QFile::exists(from)) << from.toStdString();
        ASSERT_TRUE(QFile::copy(from, folder() + QStringLiteral("lang/") + name));
    }
    void installPrint(const char *name)
    {
        ASSERT_TRUE(QFile::copy(Built(QLatin1String(name)), folder() + QLatin1String(name)));
    }

    testenv::ScratchProgramFolder m_dir{"lang"};
};

TEST_F(LangTest, WithoutLibrariesEveryTextIsBuiltin)
{
    for (uint8_t language : {0, 1, 5, 7, 255}) {
        SetLanguage(language);
        EXPECT_EQ(LangText(textid::ActNew, QStringLiteral("Nový")), QStringLiteral("Nový"));
        EXPECT_EQ(LangText(textid::AngleStep, QString()), QString());
    }
    const LanguageListing listing = ListLanguageLibraries();
    EXPECT_TRUE(listing.rows.isEmpty());
    EXPECT_TRUE(listing.errors.isEmpty());
}

// A hold of a library that is not there serves its lookups with the built-in texts; once it
// ends, a library installed meanwhile is read as usual.
TEST_F(LangTest, HoldOfAMissingLibraryGivesTheBuiltinTexts)
{
    SetLanguage(1);
    {
        const LibraryHold hold(CurrentLanguageLibrary());
        EXPECT_EQ(LangText(textid::ActNew, QStringLiteral("Nový")), QStringLiteral("Nový"));
        install(Built(QStringLiteral("lang/english.so")), QStringLiteral("english.so"));
        EXPECT_EQ(LangText(textid::Error, QStringLiteral("Chyba")), QStringLiteral("Chyba"));
    }
    EXPECT_EQ(LangText(textid::ActNew, QStringLiteral("Nový")), QStringLiteral("New"));
}

TEST_F(LangTest, CzechLibraryHoldsExactlyTheBuiltinTexts)
{
    install(Built(QStringLiteral("lang/czech.so")), QStringLiteral("czech.so"));
    SetLanguage(0);
    for (const NumberedText &t : kLanguageTexts) {
        const QString builtin = QString::fromUtf8(t.text);
        EXPECT_EQ(LangText(t.number, kSentinel), builtin.isEmpty() ? kSentinel : builtin)
            << t.number;
    }
}

TEST_F(LangTest, EnglishLibraryTranslatesEveryText)
{
    install(Built(QStringLiteral("lang/english.so")), QStringLiteral("english.so"));
    SetLanguage(1);
    for (const NumberedText &t : kLanguageTexts) {
        if (*t.text == '\0') continue; // no built-in text, nothing to translate
        EXPECT_NE(LangText(t.number, kSentinel), kSentinel) << t.number;
    }
    EXPECT_EQ(LangText(textid::ActNew, QStringLiteral("Nový")), QStringLiteral("New"));
    EXPECT_EQ(LangText(textid::Error, QStringLiteral("Chyba")), QStringLiteral("Error"));
    EXPECT_EQ(LangText(textid::CncPeckDepth, QStringLiteral("Úběr")), QStringLiteral("Peck depth"));
    // an empty text and an absent one fall back to the built-in text
    EXPECT_EQ(LangText(textid::AboutText, QStringLiteral("o")), QStringLiteral("o"));
    EXPECT_EQ(LangText(99999, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(LangText(-1, QStringLiteral("x")), QStringLiteral("x"));
    // another language has no library here
    SetLanguage(0);
    EXPECT_EQ(LangText(textid::ActNew, QStringLiteral("Nový")), QStringLiteral("Nový"));
}

// Every table holds the numbers of the shared table, no more and no fewer.
TEST(LangTables, UseTheSharedNumbers)
{
    QSet<int> language, print;
    for (const NumberedText &t : kLanguageTexts) language.insert(t.number);
    for (const NumberedText &t : kPrintTexts) print.insert(t.number);
    EXPECT_EQ(language.size(), qsizetype(std::size(kLanguageTexts))) << "a number given twice";
    EXPECT_EQ(print.size(), qsizetype(std::size(kPrintTexts))) << "a number given twice";

    const struct {
        const char *table;
        const QSet<int> &numbers;
    } tables[] = {{"czech.txt", language},
                  {"english.txt", language},
                  {"printcz.txt", print},
                  {"printen.txt", print}};
    const QRegularExpression line(QStringLiteral("^(\\d+)="), QRegularExpression::MultilineOption);
    for (const auto &t : tables) {
        const QString text = QString::fromUtf8(testenv::ReadAll(
            testenv::SourceDir() + QStringLiteral("/lang/") + QLatin1String(t.table)));
        ASSERT_FALSE(text.isEmpty()) << t.table;
        QSet<int> found;
        for (auto it = line.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured(1).toInt());
        EXPECT_EQ(found, t.numbers) << t.table;
    }
}

TEST_F(LangTest, PrintLibrariesByLanguageIndex)
{
    installPrint("printcz.so");
    installPrint("printen.so");
    for (const NumberedText &t : kPrintTexts) {
        EXPECT_EQ(LibText(0, t.number, kSentinel, folder()), QString::fromUtf8(t.text)) << t.number;
        EXPECT_NE(LibText(1, t.number, kSentinel, folder()), kSentinel) << t.number;
    }
    EXPECT_EQ(LibText(1, printid::NoPrinters, QString(), folder()),
              QStringLiteral("No printers are available"));
    // the folder as the engine may hold it, without the closing slash
    EXPECT_EQ(LibText(1, printid::PvPage, QString(), m_dir.path()), QStringLiteral("Page"));
    // the program folder by default
    EXPECT_EQ(LibText(1, printid::PvOf, QStringLiteral("z")), QStringLiteral("of"));
    // no library for the index, or none in the folder
    EXPECT_EQ(LibText(7, printid::PvPage, QStringLiteral("Strana"), folder()),
              QStringLiteral("Strana"));
    EXPECT_EQ(LibText(2, printid::PvPage, QStringLiteral("Strana"), folder()),
              QStringLiteral("Strana"));
    EXPECT_EQ(LibText(-1, printid::PvPage, QStringLiteral("Strana"), folder()),
              QStringLiteral("Strana"));
}

TEST_F(LangTest, LibraryInfoOfEachKind)
{
    const QString english = Built(QStringLiteral("lang/english.so"));
    EXPECT_EQ(LibraryInfo(LibInfoID, english), QStringLiteral("1"));
    EXPECT_EQ(LibraryInfo(LibInfoLanguage, english), QStringLiteral("English"));
    EXPECT_EQ(LibraryInfo(LibInfoAuthor, english), QStringLiteral("Kruhomer"));
    EXPECT_EQ(LibraryInfo(LibInfoLanguage, Built(QStringLiteral("lang/czech.so"))),
              QStringLiteral("Čeština"));
    // the longest text a length byte allows
    EXPECT_EQ(LibraryInfo(LibInfoAuthor, Fixture("liar.so")), QString(255, QLatin1Char('a')));

    try {
        LibraryInfo(3, english);
        FAIL() << "kind 3 found a function";
    } catch (const Error &e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Při zavolání funkce nastala chyba:\r")))
            << e.text().toStdString();
    }
    const QString missing = folder() + QStringLiteral("lang/none.so");
    try {
        LibraryInfo(LibInfoID, missing);
        FAIL() << "a missing file loaded";
    } catch (const Error &e) {
        EXPECT_TRUE(
            e.text().startsWith(QStringLiteral("Při zavádění DLL knihovny nastala chyba:\r")));
        EXPECT_TRUE(e.text().contains(missing)) << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith(QLatin1Char('.')));
    }
    // a bare name is a file in the working folder, not a library from the system's path
    try {
        LibraryInfo(LibInfoID, QStringLiteral("libc.so.6"));
        FAIL() << "libc.so.6 gave an ID";
    } catch (const Error &e) {
        EXPECT_TRUE(
            e.text().startsWith(QStringLiteral("Při zavádění DLL knihovny nastala chyba:\r")))
            << e.text().toStdString();
    }
}

// The listing reports each broken file and goes on with the others.
TEST_F(LangTest, ListingReportsBrokenLibrariesAndGoesOn)
{
    install(Built(QStringLiteral("lang/czech.so")), QStringLiteral("czech.so"));
    install(Built(QStringLiteral("lang/english.so")), QStringLiteral("english.so"));
    install(Fixture("noauthor.so"), QStringLiteral("b-noauthor.so"));
    install(Fixture("nostring.so"), QStringLiteral("c-nostring.so"));
    install(Fixture("liar.so"), QStringLiteral("liar.so"));
    testenv::WriteAll(folder() + QStringLiteral("lang/a-text.so"), "not a library\n");
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("lang/folder.so")));
    testenv::WriteAll(folder() + QStringLiteral("lang/kruhomcz.html"), "<html></html>");

    for (uint8_t language : {0, 1}) {
        SetLanguage(language);
        const LanguageListing listing = ListLanguageLibraries();

        ASSERT_EQ(listing.rows.size(), 3);
        const LanguageRow &cz = listing.rows[0];
        EXPECT_EQ(cz.id, QStringLiteral("0"));
        EXPECT_EQ(cz.language, QStringLiteral("Čeština"));
        EXPECT_EQ(cz.file, QStringLiteral("czech.so"));
        EXPECT_EQ(cz.version, QStringLiteral(KRUHOMER_VERSION));
        EXPECT_EQ(cz.author, QStringLiteral("Kruhomer"));
        EXPECT_EQ(listing.rows[1].id, QStringLiteral("1"));
        EXPECT_EQ(listing.rows[1].file, QStringLiteral("english.so"));
        EXPECT_EQ(listing.rows[2].id, QStringLiteral("4"));
        EXPECT_EQ(listing.rows[2].language, QStringLiteral("Français"));
        EXPECT_EQ(listing.rows[2].version, QString()); // it tells none

        // in the order of the files: not a library, lacking LibAuthor, lacking LibString
        const QString loadFailed = language == 1
                                       ? QStringLiteral("Error while loading the library")
                                       : QStringLiteral("Při zavádění DLL knihovny nastala chyba");
        const QString callFailed = language == 1
                                       ? QStringLiteral("Error while calling a library function")
                                       : QStringLiteral("Při zavolání funkce nastala chyba");
        ASSERT_EQ(listing.errors.size(), 3);
        const struct {
            QString message;
            const char *file;
            const char *reason;
        } expected[] = {{loadFailed, "a-text.so", ""},
                        {callFailed, "b-noauthor.so", "LibAuthor"},
                        {callFailed, "c-nostring.so", "LibString"}};
        for (int i = 0; i < 3; ++i) {
            const QString &error = listing.errors[i];
            EXPECT_TRUE(error.startsWith(expected[i].message + QStringLiteral(":\r")))
                << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String(expected[i].file))) << error.toStdString();
            EXPECT_TRUE(error.contains(QLatin1String(expected[i].reason))) << error.toStdString();
            EXPECT_TRUE(error.endsWith(QLatin1Char('.')));
        }
    }
}

// A library's ID and its file name belong together: the language is chosen by ID, the file by
// the table of names.
TEST_F(LangTest, LibraryNamingItselfOneUnderAnotherName)
{
    install(Built(QStringLiteral("lang/english.so")), QStringLiteral("german.so"));
    const LanguageListing listing = ListLanguageLibraries();
    ASSERT_EQ(listing.rows.size(), 1);
    EXPECT_EQ(listing.rows[0].id, QStringLiteral("1"));
    EXPECT_EQ(listing.rows[0].file, QStringLiteral("german.so"));

    SetLanguage(1); // english.so, which is not there
    EXPECT_EQ(LangText(textid::ActNew, QStringLiteral("Nový")), QStringLiteral("Nový"));
    SetLanguage(3); // german.so, whatever it calls itself
    EXPECT_EQ(LangText(textid::ActNew, QStringLiteral("Nový")), QStringLiteral("New"));
}

TEST_F(LangTest, TextsFromALibraryAreNotTrusted)
{
    install(Fixture("liar.so"), QStringLiteral("french.so"));
    SetLanguage(4);
    EXPECT_EQ(LangText(1, QStringLiteral("b")), QString(255, QLatin1Char('x')));
    EXPECT_EQ(LangText(2, QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(LangText(3, QStringLiteral("b")), QStringLiteral("Oui"));
}

TEST_F(LangTest, HelpFilesByLanguageIndex)
{
    const struct {
        int index;
        const char *file;
    } cases[] = {{0, "kruhomcz.html"}, {1, "kruhomen.html"},  {2, "kruhomsk.html"},
                 {3, "kruhomde.html"}, {4, "kruhomfr.html"},  {5, "kruhomes.html"},
                 {6, "kruhomcz.html"}, {-1, "kruhomcz.html"}, {255, "kruhomcz.html"}};
    for (const auto &c : cases)
        EXPECT_EQ(HelpFileName(c.index), folder() + QStringLiteral("lang/") + QLatin1String(c.file))
            << c.index;
    EXPECT_EQ(LanguageLibraryFile(1), QStringLiteral("lang/english.so"));
    EXPECT_EQ(LanguageLibraryFile(6), QString());
}

TEST(LangHelp, PagesCarryTheSixContexts)
{
    for (const char *page : {"kruhomcz.html", "kruhomen.html"}) {
        for (const QString &dir : {testenv::SourceDir(), testenv::BinaryDir()}) {
            const QString html = QString::fromUtf8(
                testenv::ReadAll(dir + QStringLiteral("/lang/") + QLatin1String(page)));
            ASSERT_FALSE(html.isEmpty()) << page << " in " << dir.toStdString();
            for (int context = 1; context <= 6; ++context)
                EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(HelpAnchor(context))))
                    << page << " context " << context;
        }
    }
}

} // namespace
