#include "cli.h"
#include "cnc/cncdef.h"
#include "cnc/lists.h"
#include "common/error.h"
#include "common/numbers.h"

#include <limits>
#include <stdexcept>

namespace cli {

namespace {

// What a field takes, as its key filter and its range in the definition window.
enum class Field { Unsigned, Signed, Digits, Subprogram, Spin };

struct OperationOption {
    const char *name; // after "--drill-" or "--tap-"
    QString CncOperation::*member;
    Field kind;
};

const OperationOption kCommon[] = {
    {"diameter", &CncOperation::Diameter, Field::Unsigned},
    {"position", &CncOperation::Position, Field::Spin},
    {"table", &CncOperation::Table, Field::Spin},
    {"speed", &CncOperation::Speed, Field::Unsigned},
    {"subprogram", &CncOperation::Subprogram, Field::Subprogram},
    {"approach", &CncOperation::Approach, Field::Signed},
    {"depth", &CncOperation::Depth, Field::Signed},
    {"retract", &CncOperation::Retract, Field::Signed},
    {"dwell-end", &CncOperation::DwellEnd, Field::Unsigned},
};

struct OwnOption {
    const char *name;
    QString CncDefinition::*member;
    Field kind;
};

const OwnOption kOwn[] = {
    {"drill-feed", nullptr, Field::Unsigned}, // the operation's Feed, named as the window names it
    {"drill-dwell-start", &CncDefinition::edtVProdlevaStart, Field::Unsigned},
    {"drill-first-depth", &CncDefinition::edtVPrvni, Field::Unsigned},
    {"drill-step", &CncDefinition::edtVUber, Field::Unsigned},
    {"tap-pitch", nullptr, Field::Unsigned},
    {"tap-reverse-direction", &CncDefinition::edtZSmerZpet, Field::Digits},
    {"tap-after-direction", &CncDefinition::edtZSmerPo, Field::Digits},
};

QString OptionName(const char *prefix, const char *name)
{
    return QLatin1String(prefix) + QLatin1String(name);
}

// A text the field could hold when typed: its key filter's characters in their places.
bool Typable(const QString &text, Field kind, QChar sep)
{
    qsizetype i = 0;
    if (kind == Field::Signed && text.startsWith(QLatin1Char('-'))) i = 1;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if ((kind == Field::Unsigned || kind == Field::Signed) && c == sep && !separator) {
            separator = true;
            continue;
        }
        return false;
    }
    return true;
}

QString Checked(const QString &option, const QString &text, Field kind, QChar sep, bool tap)
{
    auto fail = [&](const QString &what) {
        throw std::invalid_argument(("--" + option + ": '" + text + "' " + what).toStdString());
    };
    switch (kind) {
    case Field::Unsigned:
    case Field::Signed:
        if (!Typable(text, kind, sep))
            fail(QStringLiteral("is not a number as the field takes it"));
        if (double v = 0; !text.isEmpty()) {
            const numbers::Reading r = numbers::Read(text, sep, v);
            if (r != numbers::Reading::Number) fail(numbers::ReadingFault(r));
        }
        return text;
    case Field::Digits:
        if (!Typable(text, kind, sep)) fail(QStringLiteral("takes digits only"));
        return text;
    case Field::Subprogram: {
        int32_t v = 0;
        if (!text.isEmpty() &&
            (!Typable(text, Field::Digits, sep) || !numbers::TryInt(text, v) || v > SubprogramMax))
            fail(QStringLiteral("is not a subprogram number from 0 to %1").arg(SubprogramMax));
        return text;
    }
    case Field::Spin: {
        // the tap's magazine position and offset table have no range of their own
        const int32_t min = tap ? std::numeric_limits<int32_t>::min() : -32768;
        const int32_t max = tap ? std::numeric_limits<int32_t>::max() : 32767;
        int32_t v = 0;
        if (!numbers::TryInt(text, v) || v < min || v > max)
            fail(QStringLiteral("is not a whole number from %1 to %2").arg(min).arg(max));
        return QString::number(v);
    }
    }
    return text;
}

int Kind(const Args &a, const QString &option, int max)
{
    int32_t v = 0;
    if (!numbers::TryInt(a.value(option), v) || v < 0 || v > max)
        throw std::invalid_argument(
            ("--" + option + " takes 0 to " + QString::number(max)).toStdString());
    return v;
}

} // namespace

QStringList CncValueOptions()
{
    QStringList names = {QStringLiteral("machine"),    QStringLiteral("program"),
                         QStringLiteral("drill"),      QStringLiteral("tap"),
                         QStringLiteral("drill-kind"), QStringLiteral("drill-tool"),
                         QStringLiteral("tap-kind"),   QStringLiteral("tap-tool")};
    for (const OperationOption &o : kCommon)
        names << OptionName("drill-", o.name) << OptionName("tap-", o.name);
    for (const OwnOption &o : kOwn) names << QLatin1String(o.name);
    return names;
}

QStringList CncFlagOptions()
{
    return {QStringLiteral("no-drill"), QStringLiteral("no-tap")};
}

void ApplyCncValues(const Args &a, CncDefinition &d, QChar sep)
{
    if (a.has(QStringLiteral("program"))) {
        int32_t v = 0;
        if (!numbers::TryInt(a.value(QStringLiteral("program")), v) || v < 1 || v > 9999)
            throw std::invalid_argument("--program takes a whole number from 1 to 9999");
        d.seCisloProgramu = QString::number(v);
    }
    for (const bool tap : {false, true}) {
        CncOperation &op = tap ? d.Tap : d.Drill;
        const char *prefix = tap ? "tap-" : "drill-";
        for (const OperationOption &o : kCommon) {
            const QString name = OptionName(prefix, o.name);
            if (a.has(name)) op.*o.member = Checked(name, a.value(name), o.kind, sep, tap);
        }
        const QString kind = OptionName(prefix, "kind");
        if (a.has(kind)) op.Kind = Kind(a, kind, tap ? 2 : 1);
        const QString tool = OptionName(prefix, "tool");
        if (a.has(tool)) op.Tool = a.value(tool).left(100);
    }
    for (const OwnOption &o : kOwn) {
        const QString name = QLatin1String(o.name);
        if (!a.has(name)) continue;
        const QString text = Checked(name, a.value(name), o.kind, sep, false);
        if (o.member)
            d.*o.member = text;
        else
            (name.startsWith(QLatin1String("tap")) ? d.Tap : d.Drill).Feed = text;
    }
}

void ApplyCncOptions(const Args &a, CncDefinition &d, QChar sep)
{
    // The window's order: the machine and the tools as the pick list fills them, then what
    // was typed over them.
    if (a.has(QStringLiteral("machine"))) {
        d.edtStroj = a.value(QStringLiteral("machine")).left(50);
        d.lblSystem = d.edtStroj.isEmpty() ? QString() : ReadMachine(d.edtStroj).System.left(50);
    }
    for (const bool tap : {false, true}) {
        const QString name = tap ? QStringLiteral("tap") : QStringLiteral("drill");
        if (!a.has(name)) continue;
        CncOperation &op = tap ? d.Tap : d.Drill;
        op.Used = true;
        op.Tool = a.value(name).left(100);
        TakeTool(op, ReadTool(op.Tool), sep);
    }
    if (a.flags.contains(QStringLiteral("no-drill"))) d.Drill.Used = false;
    if (a.flags.contains(QStringLiteral("no-tap"))) d.Tap.Used = false;
    ApplyCncValues(a, d, sep);
}

} // namespace cli
