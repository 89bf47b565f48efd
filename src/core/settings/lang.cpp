#include "lang.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/programdir.h"
#include "textids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

namespace {

const char *const kLanguageLibraries[] = {"czech.so",  "english.so", "slovak.so",
                                          "german.so", "french.so",  "spanish.so"};
const char *const kHelpFiles[] = {"kruhomcz.html", "kruhomen.html", "kruhomsk.html",
                                  "kruhomde.html", "kruhomfr.html", "kruhomes.html"};
const char *const kPrintLibraries[] = {"printcz.so", "printen.so", "printsk.so",
                                       "printde.so", "printfr.so", "printes.so"};
constexpr int kLanguages = 6;

// Texts are shorter than 256 characters; UTF-8 needs up to four bytes for one.
constexpr int kTextBytes = 1024;
constexpr int kTextChars = 255;

using LibStringFn = int (*)(unsigned, char *, int);

// The file name as the loader takes it: a name without a folder is a file of the working folder,
// never searched for along the system's library path.
QByteArray LoaderName(const QString &path)
{
    return QFile::encodeName(path.contains(QLatin1Char('/')) ? path : QStringLiteral("./") + path);
}

// Loads a library file.
void *Open(const QString &path)
{
    if (path.isEmpty()) return nullptr;
    return dlopen(LoaderName(path).constData(), RTLD_NOW | RTLD_LOCAL);
}

// A language library that is not there is the usual case, the built-in texts: told by one
// call, without the loader's search and its error text.
void *OpenIfPresent(const QString &path)
{
    if (path.isEmpty() || ::access(LoaderName(path).constData(), F_OK) != 0) return nullptr;
    return Open(path);
}
using ShortStringFn = void (*)(char *);
// By LibraryInfoKind.
const char *const kInfoFunctions[] = {"LibID", "LibLanguage", "LibAuthor"};

// One loaded library, unloaded when it goes.
class Library {
public:
    explicit Library(const QString &path) : m_handle(Open(path)) {}
    ~Library()
    {
        if (m_handle) dlclose(m_handle);
    }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    bool loaded() const { return m_handle != nullptr; }
    void *symbol(const char *name) const
    {
        dlerror();
        return dlsym(m_handle, name);
    }

private:
    void *m_handle;
};

QString SystemReason()
{
    const char *reason = dlerror();
    return reason ? QString::fromLocal8Bit(reason) : QString();
}

// The library a LibraryHold keeps loaded, with its text function: lookups in it while the hold
// lives call it straight, without loading it again for every text.
struct HeldLibrary {
    QString path;
    LibStringFn fn = nullptr;
};
HeldLibrary *g_held = nullptr;

// The text `number` of a library file, or an empty text.
QString ReadLibraryString(const QString &path, int number)
{
    if (number < 0) return {};
    std::optional<Library> lib;
    LibStringFn fn = nullptr;
    if (g_held && g_held->path == path) {
        fn = g_held->fn;
    } else {
        lib.emplace(path);
        if (!lib->loaded()) return {};
        fn = reinterpret_cast<LibStringFn>(lib->symbol("LibString"));
    }
    if (!fn) return {};
    std::array<char, kTextBytes> buffer{};
    const int n = fn(static_cast<unsigned>(number), buffer.data(), kTextBytes);
    if (n <= 0) return {};
    // A library that claims more than it was given is cut to the buffer.
    QString text = QString::fromUtf8(buffer.data(), std::min(n, kTextBytes));
    if (text.size() > kTextChars) text.truncate(kTextChars);
    return text;
}

QString Lookup(const QString &path, int number, const QString &builtin)
{
    if (path.isEmpty()) return builtin;
    const QString text = ReadLibraryString(path, number);
    return text.isEmpty() ? builtin : text;
}

// The length-prefixed text a LibID-like function writes into a 256-byte buffer.
QString CallShortString(ShortStringFn fn)
{
    std::array<unsigned char, 256> buffer{};
    fn(reinterpret_cast<char *>(buffer.data()));
    const int length = buffer[0]; // at most 255: always inside the buffer
    return codepage::DecodeTextFile(
        QByteArray(reinterpret_cast<const char *>(buffer.data()) + 1, length));
}

[[noreturn]] void ThrowLibraryError(int number, const QString &reason)
{
    throw Error(ErrorText(LangText(number), reason));
}

// The library's short text from function `name`; throws the 102 error when it lacks it.
QString InfoFrom(const Library &lib, const char *name, const QString &file)
{
    const auto fn = reinterpret_cast<ShortStringFn>(lib.symbol(name));
    if (!fn) {
        QString reason = SystemReason();
        if (reason.isEmpty())
            reason = file + QStringLiteral(": undefined symbol: ") + QLatin1String(name);
        ThrowLibraryError(textid::FunctionCallFailed, reason);
    }
    return CallShortString(fn);
}

QString FindBuiltin(const NumberedText *table, size_t count, int number)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].number == number) return QString::fromUtf8(table[i].text);
    return {};
}

} // namespace

QString BuiltinText(int number)
{
    return FindBuiltin(kLanguageTexts, std::size(kLanguageTexts), number);
}

QString BuiltinPrintText(int number)
{
    return FindBuiltin(kPrintTexts, std::size(kPrintTexts), number);
}

QString LanguageLibraryFile(int index)
{
    if (index < 0 || index >= kLanguages) return {};
    return QStringLiteral("lang/") + QLatin1String(kLanguageLibraries[index]);
}

namespace {
int g_language = 0;
} // namespace

void SetLanguage(int index)
{
    g_language = index;
}

int CurrentLanguage()
{
    return g_language;
}

QString CurrentLanguageLibrary()
{
    const QString file = LanguageLibraryFile(g_language);
    return file.isEmpty() ? QString() : LibraryFolder() + file;
}

QString LangText(int number, const QString &builtin)
{
    return Lookup(CurrentLanguageLibrary(), number, builtin);
}

QString LangText(int number)
{
    return LangText(number, BuiltinText(number));
}

QString LibraryInfo(int kind, const QString &file)
{
    Library lib(file);
    if (!lib.loaded()) ThrowLibraryError(textid::LibraryLoadFailed, SystemReason());
    if (kind < 0 || kind > 2)
        ThrowLibraryError(textid::FunctionCallFailed,
                          file + QStringLiteral(": no function of kind %1").arg(kind));
    return InfoFrom(lib, kInfoFunctions[kind], file);
}

LanguageListing ListLanguageLibraries()
{
    LanguageListing listing;
    const QDir dir(LibraryFolder() + QStringLiteral("lang"));
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        try {
            // loaded once for all its functions
            const Library lib(path);
            if (!lib.loaded()) ThrowLibraryError(textid::LibraryLoadFailed, SystemReason());
            LanguageRow row;
            row.id = InfoFrom(lib, kInfoFunctions[LibInfoID], path);
            row.language = InfoFrom(lib, kInfoFunctions[LibInfoLanguage], path);
            row.file = info.fileName();
            row.author = InfoFrom(lib, kInfoFunctions[LibInfoAuthor], path);
            // A library without texts is no language library, whatever it says of itself.
            if (!lib.symbol("LibString"))
                ThrowLibraryError(textid::FunctionCallFailed, SystemReason());
            if (const auto version = reinterpret_cast<ShortStringFn>(lib.symbol("LibVersion")))
                row.version = CallShortString(version);
            listing.rows.append(row);
        } catch (const Error &e) {
            listing.errors.append(e.text());
        }
    }
    return listing;
}

QString HelpFileName(int index)
{
    if (index < 0 || index >= kLanguages) index = 0;
    return ProgramFolder() + QStringLiteral("lang/") + QLatin1String(kHelpFiles[index]);
}

QString HelpAnchor(int context)
{
    return QStringLiteral("context-%1").arg(context);
}

QString PrintLibraryFile(const QString &folder, int language)
{
    if (language < 0 || language >= kLanguages) return {};
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path + QLatin1String(kPrintLibraries[language]);
}

QString LibText(int language, int number, const QString &builtin, const QString &folder)
{
    return Lookup(PrintLibraryFile(folder, language), number, builtin);
}

QString LibText(int language, int number, const QString &builtin)
{
    return LibText(language, number, builtin, LibraryFolder());
}

// Loading a library that is already loaded only counts it once more, so lookups made while a
// hold lives do not map the file again; they still go through the library as usual.
LibraryHold::LibraryHold(const QString &path) : m_handle(OpenIfPresent(path))
{
    // The outermost hold serves the lookups; an inner one of the same or another library only
    // keeps its library loaded. A library that cannot be loaded is served too: its lookups give
    // the built-in texts, as they would, without trying the file again for every text.
    if (!path.isEmpty() && !g_held) {
        LibStringFn fn = nullptr;
        if (m_handle) {
            dlerror();
            fn = reinterpret_cast<LibStringFn>(dlsym(m_handle, "LibString"));
        }
        g_held = new HeldLibrary{path, fn};
        m_serves = true;
    }
}

LibraryHold::~LibraryHold()
{
    if (m_serves) {
        delete g_held;
        g_held = nullptr;
    }
    if (m_handle) dlclose(m_handle);
}
