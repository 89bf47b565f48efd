#include "cncdef.h"
#include "cnc/lists.h"
#include "common/numbers.h"

#include <algorithm>

bool DefinitionOkEnabled(const CncDefinition &d)
{
    return !d.edtStroj.isEmpty();
}

void AcceptDefinition(CncDefinition &d)
{
    for (QString *f : {&d.Drill.Diameter, &d.Drill.Speed, &d.Drill.Feed})
        if (f->isEmpty()) *f = QStringLiteral("0");
}

namespace {

// A number written with the other of the two separators, rewritten with `sep`.
QString WithSeparator(const QString &text, QChar sep)
{
    double v = 0;
    if (numbers::TryReal(text, sep, v)) return text;
    const QChar other = sep == u'.' ? QLatin1Char(',') : QLatin1Char('.');
    if (!numbers::TryReal(text, other, v)) return text;
    QString t = text;
    return t.replace(other, sep);
}

} // namespace

void TakeTool(CncOperation &op, const Tool &tool, QChar sep)
{
    op.Diameter = WithSeparator(tool.Diameter, sep);
    op.Position = QString::number(tool.Position);
    op.Table = QString::number(tool.Offset);
    op.Speed = WithSeparator(tool.Speed, sep);
    op.Feed = WithSeparator(tool.Feed, sep);
}

QString LimitSubprogram(const QString &text)
{
    const QString t = text.trimmed();
    bool digits = !t.isEmpty();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) &&
            !(i == 0 && t.size() > 1 && (t[0] == u'-' || t[0] == u'+')))
            digits = false;
    if (!digits) return text;
    int32_t v = 0;
    if (numbers::TryInt(t, v) && v >= SubprogramMin && v <= SubprogramMax) return text;
    // Too long for 32 bits or out of the range: the sign tells the nearer limit.
    return QString::number(t.startsWith(u'-') ? SubprogramMin : SubprogramMax);
}
