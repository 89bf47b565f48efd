#include "options.h"
#include "common/numbers.h"
#include "common/programdir.h"

#include <cmath>

int SafeDistanceSign(int coordSystem)
{
    return coordSystem == 1 || coordSystem == 4 ? -1 : 1;
}

QString SafeDistanceForCoordSystem(const QString &text, int coordSystem, QChar sep)
{
    double value = 0;
    if (text.trimmed().isEmpty() || !numbers::TryReal(text, sep, value)) return text;
    const double signed_ = value == 0 ? 0.0 : SafeDistanceSign(coordSystem) * std::fabs(value);
    return numbers::General(signed_, sep);
}

double SafeDistanceValue(const QString &text, QChar sep)
{
    if (text.trimmed().isEmpty()) return 0;
    return numbers::ToReal(text, sep);
}

QString ExportFolderShown(const QString &exportPath)
{
    return exportPath.isEmpty() ? ProgramFolder() + QStringLiteral("export") : exportPath;
}

QString ExportFolderPicked(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
