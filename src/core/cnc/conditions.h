#pragma once
#include "common/numbers.h"

#include <QString>
#include <QStringView>

// The conditions a template line may open with: a placeholder's name in brackets after "?"
// (kept when the value is set) or "!" (kept when it is not), with "=text" to compare the value
// with a text instead: "[?DAMOUNT]", "[!DAMOUNT]", "[!PLANE=G17]". Both the assembly (on the
// whole program's values) and the hole blocks (on a hole's and a peck's own) decide them here.
namespace conditions {

// A value is set when it is a number other than 0, or any other text that is not empty; a
// placeholder without a value (null) is not.
inline bool IsSet(const QString *value)
{
    if (!value) return false;
    double number = 0;
    return numbers::TryReal(*value, QLatin1Char('.'), number) ? number != 0 : !value->isEmpty();
}

// Decides the conditions that open `line`, in order. `valueOf(name)` is the value of the
// placeholder named (null when it has none); a condition for which `later(name, condition)`
// returns true is passed over, left for the caller to decide elsewhere. Returns where the
// conditions end, or -1 when one of them leaves the line out.
template <typename ValueOf, typename Later>
qsizetype Decide(QStringView line, ValueOf valueOf, Later later)
{
    qsizetype at = 0;
    while (line.size() - at >= 4 && line[at] == QLatin1Char('[') &&
           (line[at + 1] == QLatin1Char('?') || line[at + 1] == QLatin1Char('!'))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'), at + 2);
        if (close < 0) break;
        const QStringView body = line.sliced(at + 2, close - at - 2);
        const qsizetype eq = body.indexOf(QLatin1Char('='));
        const QStringView name = eq < 0 ? body : body.first(eq);
        if (!later(name, line.sliced(at, close + 1 - at))) {
            const QString *v = valueOf(name);
            const bool holds = eq >= 0 ? v && *v == body.sliced(eq + 1) : IsSet(v);
            if (holds != (line[at + 1] == QLatin1Char('?'))) return -1;
        }
        at = close + 1;
    }
    return at;
}

} // namespace conditions
