#include "cli.h"
#include "common/error.h"
#include "common/numbers.h"
#include "doc/document.h"
#include "settings/lang.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QLocale>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace cli {

namespace {
// Set by Parse on an option it does not know, for RunCommand to add the usage to the message.
bool g_unknownOption = false;
} // namespace

void PrintError(const QString &message)
{
    QString m = message;
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", m.toUtf8().constData());
}

void PrintWarning(const QString &text)
{
    PrintError(QStringLiteral("warning: ") + text);
}

bool PrintLines(const QStringList &lines)
{
    // one conversion and one write for the whole listing, not one per line
    qsizetype size = 0;
    for (const QString &l : lines) size += l.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString &l : lines) {
        text += l;
        text += QLatin1Char('\n');
    }
    return WriteStdout(text.toUtf8());
}

Args Parse(const QStringList &args, const QStringList &valueOptions, const QStringList &flagOptions)
{
    Args a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) throw HelpRequested{};
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            a.positional.append(arg);
            continue;
        }
        QString name = arg.mid(2), value;
        bool inlineValue = false;
        if (qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        if (flagOptions.contains(name) && !inlineValue) {
            a.flags.append(name);
        } else if (valueOptions.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw std::invalid_argument(("--" + name + " needs a value").toStdString());
                value = args[++i];
            }
            a.options[name] = value;
        } else {
            g_unknownOption = true;
            throw std::invalid_argument(("unknown option --" + name).toStdString());
        }
    }
    return a;
}

int32_t WholeNumber(const QString &option, const QString &text, int32_t min, int32_t max,
                    RangeMessage message)
{
    int32_t v = 0;
    if (numbers::TryInt(text, v) && v >= min && v <= max) return v;
    const QString range = QString::number(min) + QStringLiteral(" to ") + QString::number(max);
    QString m = QStringLiteral("--") + option;
    switch (message) {
    case RangeMessage::Option:
        m += QStringLiteral(" takes a whole number from ") + range;
        break;
    case RangeMessage::Choice:
        m += QStringLiteral(" takes ") + range;
        break;
    case RangeMessage::Value:
        m += QStringLiteral(": '") + text + QStringLiteral("' is not a whole number from ") + range;
        break;
    case RangeMessage::Any:
        m += QStringLiteral(" takes a whole number");
        break;
    }
    throw std::invalid_argument(m.toStdString());
}

int32_t WholeOption(const Args &a, const QString &option, int32_t min, int32_t max)
{
    return WholeNumber(option, a.value(option), min, max);
}

int32_t SettingsOption(const Args &a, const QString &option, const char *field)
{
    const SettingsField *f = FindSettingsField(QLatin1String(field));
    if (!f || !f->hasRange()) throw std::logic_error("no settings field with a range");
    return WholeOption(a, option, f->least, f->most);
}

int RunCommand(const QString &name, int (*command)(const QStringList &), const QStringList &args)
{
    g_unknownOption = false;
    try {
        const int exit = command(args);
        if (exit == Usage && g_unknownOption) PrintCommandHelp(name, stderr, false);
        return exit;
    } catch (const HelpRequested &) {
        PrintCommandHelp(name, stdout, true);
        return std::fflush(stdout) == 0 ? Done : Failed;
    }
}

bool WriteStdout(const QByteArray &bytes)
{
    // a redirection to a full disk fails here or at the flush, not silently
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
        std::fflush(stdout) == 0)
        return true;
    const int error = errno;
    PrintError(QStringLiteral("cannot write to standard output: ") +
               QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

QChar DecimalSeparator(const Args &a)
{
    if (a.has(QStringLiteral("decimal-separator"))) {
        QString s = a.value(QStringLiteral("decimal-separator"));
        // Any other character would be read as part of the numbers (a '1' makes 100 mm 869 km).
        if (s != QLatin1String(",") && s != QLatin1String("."))
            throw std::invalid_argument("--decimal-separator takes ',' or '.'");
        return s[0];
    }
    QString dp = QLocale::system().decimalPoint();
    return dp.isEmpty() ? QLatin1Char('.') : dp[0];
}

void LoadSettingsForCli()
{
    QString message = LoadSettingsFile(Settings(), registry::DefaultPath());
    if (!message.isEmpty()) PrintError(message);
    Settings().PendingLanguage = Settings().Language;
    SetLanguage(Settings().Language);
    // one loading of the language library for all the texts of the run
    static std::optional<LibraryHold> hold;
    if (!hold) hold.emplace(CurrentLanguageLibrary());
    const SettingsRecord &s = Settings();
    if (s.HoleCountLimit() != s.HolesMax)
        PrintWarning(
            QStringLiteral("HolesMax %1 in the settings file is outside 1 to 999: %2 is used")
                .arg(s.HolesMax)
                .arg(s.HoleCountLimit()));
}

bool OpenForCli(JobDocument &doc, const QString &path, QChar sep)
{
    try {
        QStringList warnings;
        doc = OpenJobDocument(path, Settings(), sep, &warnings);
        for (const QString &w : warnings) PrintWarning(w);
        return true;
    } catch (const Error &e) {
        PrintError(ErrorText(LangText(textid::OpenFailed), e.text()));
        return false;
    }
}

} // namespace cli
