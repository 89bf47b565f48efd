#include "cli.h"
#include "cnc/generator.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/programdir.h"
#include "doc/document.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <stdexcept>

namespace cli {

int Cnc(const QStringList &argList)
{
    const QString output = QStringLiteral("output"), folder = QStringLiteral("program-folder"),
                  precisionName = QStringLiteral("precision"), safeName = QStringLiteral("safe-distance");
    Args a;
    QChar sep;
    int precision = -1;
    double safeDistance = 0;
    try {
        // "-o OUT" is the one short option; it means --output.
        QStringList args;
        for (qsizetype i = 0; i < argList.size(); ++i) {
            if (argList[i] != QLatin1String("-o")) {
                args.append(argList[i]);
                continue;
            }
            if (i + 1 >= argList.size()) throw std::invalid_argument("-o needs a value");
            args << QStringLiteral("--output") << argList[++i];
        }
        a = Parse(args, {output, folder, precisionName, safeName, QStringLiteral("decimal-separator")}, {});
        if (a.positional.size() != 1) throw std::invalid_argument("cnc takes one job document");
        if (!a.has(output) || a.value(output).isEmpty()) throw std::invalid_argument("cnc needs -o OUT");
        sep = DecimalSeparator(a);
        if (a.has(folder) && !QFileInfo(a.value(folder)).isDir())
            throw std::invalid_argument(("--program-folder: '" + a.value(folder) + "' is not a folder").toStdString());
        if (a.has(precisionName)) {
            int32_t p = 0;
            if (!numbers::TryInt(a.value(precisionName), p) || p < 0 || p > 15)
                throw std::invalid_argument("--precision takes a whole number from 0 to 15");
            precision = p;
        }
        if (a.has(safeName)) {
            // The separator given, or a point as scripts write it.
            const QString t = a.value(safeName);
            if (!numbers::TryReal(t, sep, safeDistance) && !numbers::TryReal(t, QLatin1Char('.'), safeDistance))
                throw std::invalid_argument(("--safe-distance: '" + t + "' is not a number").toStdString());
        }
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }

    LoadSettingsForCli();
    SettingsRecord &s = Settings();
    if (a.has(folder)) SetProgramFolder(QFileInfo(a.value(folder)).absoluteFilePath());
    if (precision >= 0) s.Precision = int8_t(precision);
    if (a.has(safeName)) s.SaveDist = safeDistance;

    JobDocument doc;
    if (!OpenForCli(doc, a.positional[0], sep)) return Failed;
    const JobResults r = ComputeJob(doc, s.Precision, sep);
    if (!r.Error.isEmpty()) {
        PrintError(r.Error);
        return Failed;
    }

    GeneratorInput g;
    g.PairList = r.PairList;
    g.Inputs = doc.Inputs;
    g.TakeAxes(doc.job);
    g.Definition = doc.Definition;
    g.SafeDistance = s.SaveDist;
    g.DecimalSeparator = sep;
    g.DateText = DateTimeText(QDateTime::currentDateTime(), QLocale::system());

    const QStringList messages = Generate(a.value(output), g);
    for (const QString &m : messages) PrintError(m);
    PrintError(LangText(textid::CncOutputDone) + QLatin1Char('.'));
    return messages.isEmpty() ? Done : Failed;
}

} // namespace cli
