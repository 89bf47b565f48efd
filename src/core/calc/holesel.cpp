#include "holesel.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QStringList>

bool QuadrantsExist(int holeCount)
{
    return holeCount % 4 == 0;
}

QList<bool> SelectQuadrants(int holeCount, bool q1, bool q2, bool q3, bool q4)
{
    const int n = qMax(holeCount, 0);
    if (!QuadrantsExist(n)) return QList<bool>(n, true);
    QList<bool> ticks(n, false);
    const int q = n / 4;
    const bool chosen[4] = {q1, q2, q3, q4};
    for (int i = 0; i < n; ++i) ticks[i] = chosen[qMin(i / qMax(q, 1), 3)];
    return ticks;
}

bool ParseQuadrants(const QString &text, bool quadrants[4])
{
    bool seen[4] = {false, false, false, false};
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QString t = part.trimmed();
        if (t.size() != 1 || t[0] < QLatin1Char('1') || t[0] > QLatin1Char('4')) return false;
        const int i = t[0].unicode() - '1';
        if (seen[i]) return false;
        seen[i] = true;
    }
    for (int i = 0; i < 4; ++i) quadrants[i] = seen[i];
    return true;
}

QList<bool> SelectRange(int holeCount, int first, int last)
{
    const int n = qMax(holeCount, 0);
    QList<bool> ticks(n, false);
    for (int i = qMax(first, 1); i <= qMin(last, n); ++i) ticks[i - 1] = true;
    return ticks;
}

QString QuadrantWarningText()
{
    return LangText(textid::CannotSplitQuadrants) + QLatin1Char('.');
}
