#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace testenv {

// Points XDG_CONFIG_HOME at a fresh temporary folder; aborts when none can be had, so no test
// ever touches a user's settings.
void IsolateUserFolders();

QString SourceDir(); // the source tree
QString BinaryDir(); // build/, a working program folder
QByteArray ReadAll(const QString &path);
void WriteAll(const QString &path, const QByteArray &bytes);
// "4E 6F 76" -> bytes
QByteArray Hex(const char *spaced);

// Runs a program to its end (at most a minute) with the given variables added to the
// environment. `exit` is -1 when it did not end normally.
struct ProcessResult {
    int exit = -1;
    QByteArray out, err;
};
// Limits for the child, in bytes; 0 means none. A file-size limit stands for a full disk: the
// child ignores the signal the limit raises, so its writes fail as they would there.
struct ProcessLimits {
    quint64 fileSize = 0;
    quint64 data = 0;                 // heap and other private memory
    quint64 addressSpace = 0;         // all memory mapped, libraries included (RLIMIT_AS)
    bool ignoreFileSizeSignal = true; // false: the program must see to the signal itself
};
ProcessResult RunProgram(const QString &program, const QStringList &args,
                         const QList<std::pair<QString, QString>> &environment = {},
                         ProcessLimits limits = {});

// Built with the address sanitizer: its shadow memory counts as data and address space, and its
// checks and the leak check at exit make a run several times slower.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif
// The memory a child fed hostile input may take: 100 MB of data, no limit when sanitized.
inline constexpr quint64 kDataLimit = kSanitized ? 0 : quint64(100) << 20;
// The processor seconds such a child may take: one, or five when sanitized (still far
// below what a runaway loop takes).
inline constexpr double kCpuLimit = kSanitized ? 5.0 : 1.0;
// The processor seconds the children of this process have taken so far.
double ChildSeconds();

// Runs `body` in a child process as a user who may not write to a scratch program folder: as
// nobody when the tests run as root (root may write to any folder), else as the current user.
// Returns the child's exit status, -1 when it did not end normally.
int RunAsUser(const std::function<int()> &body);
// Why RunAsUser's nobody cannot run the program built here, empty when it can: a folder on the
// way to the build (a clone made in a private temporary folder, say) that others may not pass.
QString BuildClosedToNobody();
// Sets a file's or folder's permission bits; false when that fails.
bool SetMode(const QString &path, unsigned mode);

// A temporary program folder with the given subfolders, in force while the object lives for the
// data and the libraries alike; the language setting comes back as it was. Aborts when the folder
// cannot be made.
class ScratchProgramFolder {
public:
    explicit ScratchProgramFolder(std::initializer_list<const char *> subfolders);
    ~ScratchProgramFolder();
    ScratchProgramFolder(const ScratchProgramFolder &) = delete;
    ScratchProgramFolder &operator=(const ScratchProgramFolder &) = delete;

    QString path() const; // without a trailing slash
    QString filePath(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    uint8_t m_language;
    int m_textLanguage; // the language of the numbered texts
};

} // namespace testenv
