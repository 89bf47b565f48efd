#include "cli.h"
#include "cnc/lists.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/programdir.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <stdexcept>

namespace cli {

namespace {

// A number typed into a list with the system's separator; a list made on a system with the
// other separator reads the same. Null when the text is no number.
QJsonValue ListNumber(const QString &text, QChar sep)
{
    double v = 0;
    for (const QChar c : {sep, QChar(u'.'), QChar(u',')})
        if (numbers::TryReal(text, c, v)) return v;
    return QJsonValue::Null;
}

} // namespace

int List(const QStringList &argList)
{
    const QString folder = QStringLiteral("program-folder"), json = QStringLiteral("json");
    Args a;
    bool machines = false;
    try {
        a = Parse(argList, {folder}, {json});
        const QString what = a.positional.size() == 1 ? a.positional[0] : QString();
        if (what != QLatin1String("machines") && what != QLatin1String("tools"))
            throw std::invalid_argument("list takes machines or tools");
        machines = what == QLatin1String("machines");
        if (a.has(folder) && !QFileInfo(a.value(folder)).isDir())
            throw std::invalid_argument(
                ("--program-folder: '" + a.value(folder) + "' is not a folder").toStdString());
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }
    if (a.has(folder)) SetProgramFolder(QFileInfo(a.value(folder)).absoluteFilePath());

    try {
        const QString path = machines ? MachinesPath() : ToolsPath();
        const QStringList names = ListNames(path);
        if (!a.flags.contains(json)) {
            return PrintLines(names) ? Done : Failed;
        }
        const QString dp = QLocale::system().decimalPoint();
        const QChar sep = dp.isEmpty() ? QLatin1Char('.') : dp[0];
        QJsonArray entries;
        for (const QString &name : names) {
            QJsonObject o{{QStringLiteral("name"), name}};
            if (machines) {
                o.insert(QStringLiteral("system"), ReadMachine(name, Machine(), path).System);
            } else {
                const Tool t = ReadTool(name, Tool(), path);
                o.insert(QStringLiteral("diameter"), ListNumber(t.Diameter, sep));
                o.insert(QStringLiteral("position"), t.Position);
                o.insert(QStringLiteral("offset"), t.Offset);
                o.insert(QStringLiteral("speed"), ListNumber(t.Speed, sep));
                o.insert(QStringLiteral("feed"), ListNumber(t.Feed, sep));
            }
            entries.append(o);
        }
        return WriteStdout(QJsonDocument(entries).toJson()) ? Done : Failed;
    } catch (const Error &e) {
        PrintError(ReadErrorText(e.text()));
        return Failed;
    }
}

} // namespace cli
