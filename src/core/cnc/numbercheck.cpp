#include "numbercheck.h"
#include "cnc/generatorparts.h"
#include "common/numbers.h"

#include <QRegularExpression>
#include <cmath>

using generator::Owner;

namespace {

// A number of this size or more is no distance, speed or time a control reads.
constexpr double kMaxMagnitude = 1e9;

// A number field of the run: the job's input text, an operation's field (of the owner's
// operation) or a field of the definition.
struct NumberField {
    const char *name; // as the message names it
    Owner owner;
    QString InputTexts::*input = nullptr;
    QString CncOperation::*operation = nullptr;
    QString CncDefinition::*definition = nullptr;
};

constexpr NumberField Input(const char *name, QString InputTexts::*member)
{
    return {.name = name, .owner = Owner::Job, .input = member};
}
constexpr NumberField Op(Owner owner, const char *name, QString CncOperation::*member)
{
    return {.name = name, .owner = owner, .operation = member};
}
constexpr NumberField Def(Owner owner, const char *name, QString CncDefinition::*member)
{
    return {.name = name, .owner = owner, .definition = member};
}

// Every number field the run reads, in the order they are tried.
constexpr NumberField kFields[] = {
    Input("pitch-circle diameter", &InputTexts::PitchDiameter),
    Input("hole diameter", &InputTexts::HoleDiameter),
    Op(Owner::Drilling, "drill diameter", &CncOperation::Diameter),
    Op(Owner::Drilling, "drilling cutting speed", &CncOperation::Speed),
    Op(Owner::Drilling, "drilling feed per revolution", &CncOperation::Feed),
    Op(Owner::Drilling, "drilling approach", &CncOperation::Approach),
    Op(Owner::Drilling, "drilling depth", &CncOperation::Depth),
    Op(Owner::Drilling, "drilling retract", &CncOperation::Retract),
    Def(Owner::Drilling, "drilling dwell at the start", &CncDefinition::edtVProdlevaStart),
    Op(Owner::Drilling, "drilling dwell at the bottom", &CncOperation::DwellEnd),
    Def(Owner::Drilling, "first drilling depth", &CncDefinition::edtVPrvni),
    Def(Owner::Drilling, "drilling step", &CncDefinition::edtVUber),
    Op(Owner::Tapping, "tap diameter", &CncOperation::Diameter),
    Op(Owner::Tapping, "tapping cutting speed", &CncOperation::Speed),
    Op(Owner::Tapping, "thread pitch", &CncOperation::Feed),
    Op(Owner::Tapping, "tapping approach", &CncOperation::Approach),
    Op(Owner::Tapping, "tapping depth", &CncOperation::Depth),
    Op(Owner::Tapping, "tapping retract", &CncOperation::Retract),
    Op(Owner::Tapping, "tapping dwell at the bottom", &CncOperation::DwellEnd),
    Def(Owner::Tapping, "reverse rotation direction", &CncDefinition::edtZSmerZpet),
    Def(Owner::Tapping, "rotation direction after the cycle", &CncDefinition::edtZSmerPo),
};

// The field's text in the run; null when the run does not read it.
const QString *TextOf(const NumberField &f, const GeneratorInput &in)
{
    if (f.owner == Owner::Job) return &(in.Inputs.*f.input);
    const CncOperation *o = generator::UsedOperation(f.owner, in.Definition);
    if (!o) return nullptr;
    return f.operation ? &(o->*f.operation) : &(in.Definition.*f.definition);
}

// A field text that would reach the program as a number a control cannot read: not a number at
// all (NAN, INF), one written with an exponent, or one of absurd size. Empty when the text is
// fine; a text that is no number of any kind goes through as the rules say.
QString NumberFault(const QString &text, QChar sep)
{
    if (text.isEmpty()) return {};
    double v = 0;
    numbers::Reading r = numbers::Read(text, sep, v);
    if (r != numbers::Reading::Number && sep != QLatin1Char('.')) {
        const numbers::Reading point = numbers::Read(text, QLatin1Char('.'), v);
        if (point != numbers::Reading::NotANumber) r = point;
    }
    if (r == numbers::Reading::Number) {
        if (!std::isfinite(v) || std::fabs(v) >= kMaxMagnitude)
            return QStringLiteral("is out of any reasonable range");
        if (text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return QStringLiteral("is written with an exponent");
        return {};
    }
    // A sign or a point alone would be a word without a value ("Z-"); digits past any double
    // would be a word of hundreds of characters.
    if (r == numbers::Reading::TooLarge) return QStringLiteral("is out of any reasonable range");
    if (r != numbers::Reading::NotANumber) return numbers::ReadingFault(r);
    QString t = text.trimmed().toLower();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    if (t.startsWith(QLatin1String("nan")) || t.startsWith(QLatin1String("inf")))
        return QStringLiteral("is not a number");
    // Digits with an exponent that no double holds (the largest double cut to 15 digits is one).
    static const QRegularExpression overflow(QStringLiteral("^[0-9.,]+e[+-]?[0-9]+$"));
    if (overflow.match(t).hasMatch()) return QStringLiteral("is out of any reasonable range");
    return {};
}

} // namespace

namespace numbercheck {

QString FirstFault(const GeneratorInput &in)
{
    for (const NumberField &f : kFields) {
        const QString *text = TextOf(f, in);
        if (!text) continue;
        const QString fault = NumberFault(*text, in.DecimalSeparator);
        if (!fault.isEmpty())
            return generator::GenerateErrorText(
                QStringLiteral("The %1 '%2' %3").arg(QLatin1String(f.name), *text, fault));
    }
    const QString safe = numbers::General(in.SafeDistance, QLatin1Char('.'));
    const QString fault = NumberFault(safe, QLatin1Char('.'));
    if (!fault.isEmpty())
        return generator::GenerateErrorText(
            QStringLiteral("The safe distance (SaveDist) '%1' %2").arg(safe, fault));
    return {};
}

} // namespace numbercheck
