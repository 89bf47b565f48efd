#pragma once
// Numbered texts from the language libraries (lang/czech.so ... lang/spanish.so) and the
// print-text libraries (printcz.so ... printes.so), with the built-in Czech text as fallback.
// A library is loaded for each lookup and unloaded at once; no table of texts is kept.
//
//     ErrorBox(LangText(textid::Error, u"Chyba"_s),
//              ErrorText(LangText(textid::CalcFailed, u"Při výpočtu nastala chyba"_s), e.text()));
//
// Windows translate their controls through TranslateForm (ui/common/translate.h). The numbers
// are in textids.h.

#include <QList>
#include <QString>
#include <QStringList>

// The language the numbered texts are looked up in (0 Czech ... 5 Spanish): handed over by
// whoever reads it from the settings, 0 until then.
void SetLanguage(int index);
int CurrentLanguage();

// The numbered text `number` from the library of the current language in lang/ of the library
// folder (LibraryFolder), or `builtin` when there is no library, no such text or an empty one.
QString LangText(int number, const QString &builtin);
// The same with the number's built-in Czech text (BuiltinText) as `builtin`.
QString LangText(int number);

// lang/ and the library file name of a language index ("lang/english.so"), relative to the
// library folder; empty for an index outside 0 to 5.
QString LanguageLibraryFile(int index);
// The full path of the current language's library; empty when the index has none.
QString CurrentLanguageLibrary();

enum LibraryInfoKind { LibInfoID = 0, LibInfoLanguage = 1, LibInfoAuthor = 2 };

// LibID (kind 0), LibLanguage (1) or LibAuthor (2) of one library file. Throws Error with
// text 101 when the file cannot be loaded, with text 102 when it lacks the function (any other
// kind finds none); the system's reason follows.
QString LibraryInfo(int kind, const QString &file);

// One row of the options dialog's language list.
struct LanguageRow {
    QString id;       // LibID: the language number as a decimal text
    QString language; // LibLanguage
    QString file;     // file name without folder
    QString version;  // the library's version, empty when it tells none
    QString author;   // LibAuthor
};

struct LanguageListing {
    QList<LanguageRow> rows;
    QStringList errors; // one message for each library that could not be listed
};

// Lists the libraries lang/*.so of the library folder (LibraryFolder), by file name. A file
// that cannot be loaded or lacks one of LibID, LibLanguage, LibAuthor and LibString gives a
// message (texts 101 and 102) instead of a row, and the listing goes on with the next file.
LanguageListing ListLanguageLibraries();

// The help page of a language index (program folder + "lang/kruhomen.html"); any index outside
// 0 to 5 gives the Czech page.
QString HelpFileName(int index);

// Help contexts, the anchors "#context-N" of the help pages.
enum HelpContext {
    HelpResults = 1,       // the listing and the picture
    HelpOptions = 2,       // the options dialog
    HelpInputs = 3,        // the input panel
    HelpExport = 4,        // the export wizard
    HelpCncDefinition = 5, // the CNC program definition dialog
    HelpWhatsNew = 6,      // what is new
};
QString HelpAnchor(int context); // "context-3"

// The print-text library of a language index in `folder` ("printen.so"); empty for an index
// outside 0 to 5.
QString PrintLibraryFile(const QString &folder, int language);
// Text `number` of the print-text library of `language` in `folder` (the print engine's
// DllFolder), or `builtin`.
QString LibText(int language, int number, const QString &builtin, const QString &folder);
// The same with the library folder (LibraryFolder).
QString LibText(int language, int number, const QString &builtin);

// Keeps one library loaded while it lives, so that a burst of lookups in it (one window's
// translation) loads it once. Lookups read the library exactly as without it; those in a library
// that cannot be loaded give the built-in texts without trying the file again.
class LibraryHold {
public:
    explicit LibraryHold(const QString &path);
    ~LibraryHold();
    LibraryHold(const LibraryHold &) = delete;
    LibraryHold &operator=(const LibraryHold &) = delete;

private:
    void *m_handle = nullptr;
    bool m_serves = false; // the lookups in its library use it
};
