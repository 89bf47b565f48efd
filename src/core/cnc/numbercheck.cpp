#include "numbercheck.h"
#include "cnc/generatorparts.h"
#include "common/numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// A number of this size or more is no distance, speed or time a control reads.
constexpr double kMaxMagnitude = 1e9;

// A number field of the job's input texts; the definition's fields name themselves in their
// table (the check column), so a new field is checked without a line here.
struct InputField {
    const char *name; // as the message names it
    QString InputTexts::*member;
};

constexpr InputField kInputs[] = {
    {"pitch-circle diameter", &InputTexts::PitchDiameter},
    {"hole diameter", &InputTexts::HoleDiameter},
};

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
    const auto check = [&](const char *name, const QString &text) -> QString {
        const QString why = NumberFault(text, in.DecimalSeparator);
        if (why.isEmpty()) return {};
        return generator::GenerateErrorText(
            QStringLiteral("The %1 '%2' %3").arg(QLatin1String(name), text, why));
    };
    for (const InputField &f : kInputs)
        if (QString e = check(f.name, in.Inputs.*f.member); !e.isEmpty()) return e;
    for (const CncPage page : {CncPage::Drill, CncPage::Tap}) {
        if (!OperationOf(in.Definition, page).Used) continue;
        for (const CncField &f : CncFields()) {
            if (!f.on(page) || !f.check.on(page)) continue;
            if (QString e = check(f.check.on(page), *FieldText(in.Definition, f, page));
                !e.isEmpty())
                return e;
        }
    }
    const QString safe = numbers::General(in.SafeDistance, QLatin1Char('.'));
    const QString fault = NumberFault(safe, QLatin1Char('.'));
    if (!fault.isEmpty())
        return generator::GenerateErrorText(
            QStringLiteral("The safe distance (SaveDist) '%1' %2").arg(safe, fault));
    return {};
}

} // namespace numbercheck
