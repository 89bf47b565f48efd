#include "sysinfo.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

MemoryInfo ParseMemInfo(const QByteArray &text)
{
    MemoryInfo m;
    int64_t memFree = -1;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray key = line.left(colon);
        QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        if (parts.isEmpty()) continue;
        bool ok = false;
        const qlonglong value = parts[0].toLongLong(&ok);
        if (!ok || value < 0) continue;
        if (parts.size() > 1 && parts[1] != "kB") continue;
        if (key == "MemTotal")
            m.totalKb = value;
        else if (key == "MemAvailable")
            m.freeKb = value;
        else if (key == "MemFree")
            memFree = value;
    }
    if (m.freeKb < 0) m.freeKb = memFree;
    return m;
}

MemoryInfo ReadMemInfo()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return ParseMemInfo(f.read(64 * 1024));
}

QString MegabyteText(int64_t kilobytes)
{
    if (kilobytes < 0) return QStringLiteral("?");
    return QString::number(kilobytes / 1024) + QStringLiteral(" MB");
}

QString SystemVersion()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
           QLatin1Char(' ') + QSysInfo::kernelVersion() + QLatin1Char(')');
}
