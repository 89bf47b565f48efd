#include "degrees.h"
#include "common/numbers.h"

#include <QStringList>
#include <cmath>

QString DecToDegree(double angle)
{
    if (!std::isfinite(angle)) angle = 0;
    constexpr long long fullTurn = 360LL * 3600;
    // a direction: whole turns dropped, so the seconds stay exact for any angle a job can have
    double turned = std::fmod(angle, 360.0);
    if (turned < 0) turned += 360.0;
    long long total = numbers::RoundEven(turned * 3600.0) % fullTurn;
    const long long seconds = total % 60;
    total /= 60;
    const long long minutes = total % 60;
    const long long degrees = total / 60;
    return QStringLiteral("%1\u00B0%2'%3\"").arg(degrees).arg(minutes).arg(seconds);
}

double DegreeToDec(int32_t degrees, int32_t minutes, int32_t seconds)
{
    return double(degrees) + double(minutes) / 60.0 + double(seconds) / 3600.0;
}

DegreeParts SplitDegreeText(const QString &text)
{
    DegreeParts parts;
    const qsizetype p1 = text.indexOf(QChar(0x00B0));
    if (p1 < 0) return parts;
    parts.Degrees = text.left(p1);
    const qsizetype p2 = text.indexOf(QLatin1Char('\''));
    if (p2 < 0) return parts;
    parts.Minutes = text.mid(p1 + 1, p2 - p1 - 1);
    const qsizetype p3 = text.indexOf(QLatin1Char('"'));
    if (p3 < 0) return parts;
    parts.Seconds = text.mid(p2 + 1, p3 - p2 - 1);
    return parts;
}

bool ParseDegreeTriple(const QString &text, int32_t &degrees, int32_t &minutes, int32_t &seconds)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3) return false;
    int32_t v[3];
    const int32_t max[3] = {MaxDegrees, MaxMinutes, MaxSeconds};
    for (int i = 0; i < 3; ++i) {
        // digits only, no more than the field holds (3 for the degrees, 2 for the others)
        const QString &part = parts[i];
        if (part.isEmpty() || part.size() > (i == 0 ? 3 : 2)) return false;
        v[i] = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
            v[i] = v[i] * 10 + (c.unicode() - '0');
        }
        if (v[i] > max[i]) return false;
    }
    degrees = v[0];
    minutes = v[1];
    seconds = v[2];
    return true;
}
