/*
 * Turns the cnc command's definition options into the values of a CNC program definition, each
 * text checked as the definition window's field would take it when typed. CncValueOptions and
 * CncFlagOptions give the parser the option names, built from the same field table that
 * ApplyCncValues walks. ApplyCncOptions applies the machine and the tools first, then the
 * per-field values over them. A text a field would not take throws std::invalid_argument naming
 * the option, so ApplyCncValues can also run on a scratch definition just to check the arguments.
 */
#include "cli.h"
#include "cnc/cncdef.h"
#include "cnc/lists.h"
#include "common/error.h"
#include "common/numbers.h"

#include <stdexcept>

namespace cli {

namespace {

// The pages in the order their options are listed and applied; a field is looked up per page, so
// one field can have an option on several pages.
constexpr CncPage kPages[] = {CncPage::None, CncPage::Drill, CncPage::Tap};

// A text the field could hold when typed: its key filter's characters in their places.
bool Typable(const QString &text, CncValue kind, QChar sep)
{
    // Only the decimal kinds may hold one separator; Digits and Subprogram take digits alone.
    const bool decimal = kind == CncValue::Decimal || kind == CncValue::SignedDecimal;
    qsizetype i = 0;
    // A leading minus is skipped for signed decimals only; with sep ',' "-1,5" passes, "1,5,2"
    // fails at the second separator, and an empty text or a lone "-" passes here and is left to
    // the reading that follows.
    if (kind == CncValue::SignedDecimal && text.startsWith(QLatin1Char('-'))) i = 1;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (decimal && c == sep && !separator) {
            separator = true;
            continue;
        }
        return false;
    }
    return true;
}

// The text a field takes from --`option`, as the window would take it typed.
QString Checked(const CncField &f, CncPage page, const QString &option, const QString &text,
                QChar sep)
{
    auto fail = [&](const QString &what) {
        throw std::invalid_argument(("--" + option + ": '" + text + "' " + what).toStdString());
    };
    const CncRange range = f.range.on(page);
    switch (f.value) {
    case CncValue::Decimal:
    case CncValue::SignedDecimal:
        if (!Typable(text, f.value, sep))
            fail(QStringLiteral("is not a number as the field takes it"));
        // An empty decimal text is kept as the empty field it would be in the window; any other
        // text must read as a whole number, so "-" fails here.
        if (double v = 0; !text.isEmpty()) {
            const numbers::Reading r = numbers::Read(text, sep, v);
            if (r != numbers::Reading::Number) fail(numbers::ReadingFault(r));
        }
        return text;
    case CncValue::Digits:
        if (!Typable(text, f.value, sep)) fail(QStringLiteral("takes digits only"));
        return text;
    case CncValue::Subprogram: {
        int32_t v = 0;
        // Empty is allowed; otherwise digits only, fitting an int32, and at most the page's range
        // maximum, for example "12" fails when the maximum is 9.
        if (!text.isEmpty() &&
            (!Typable(text, CncValue::Digits, sep) || !numbers::TryInt(text, v) || v > range.max))
            fail(QStringLiteral("is not a subprogram number from 0 to %1").arg(range.max));
        return text;
    }
    case CncValue::Spin:
        // a field of the definition is named in the message, a page's field quotes the value
        return QString::number(
            WholeNumber(option, text, range.min, range.max,
                        page == CncPage::None ? RangeMessage::Option : RangeMessage::Value));
    case CncValue::Text:
        // A text field is cut to the range's maximum as its length in characters.
        return text.left(range.max);
    default:
        return text;
    }
}

} // namespace

QStringList CncValueOptions()
{
    QStringList names = {QStringLiteral("machine"), QStringLiteral("drill"), QStringLiteral("tap")};
    // An option exists for each field on each page where both the field and its option are
    // present; machine, drill and tap lead the list.
    for (const CncField &f : CncFields())
        for (const CncPage page : kPages)
            if (f.on(page) && f.option.on(page)) names << f.optionName(page);
    return names;
}

QStringList CncFlagOptions()
{
    return {QStringLiteral("no-drill"), QStringLiteral("no-tap")};
}

void ApplyCncValues(const Args &a, CncDefinition &d, QChar sep)
{
    for (const CncPage page : kPages)
        for (const CncField &f : CncFields()) {
            const QString name = f.optionName(page);
            if (!f.on(page) || name.isEmpty() || !a.has(name)) continue;
            // A choice field is stored as a number through a member pointer on the page's
            // operation; a text field goes through FieldText and is skipped when that gives no
            // text.
            if (f.member.choice)
                OperationOf(d, page).*f.member.choice =
                    WholeNumber(name, a.value(name), f.range.on(page).min, f.range.on(page).max,
                                RangeMessage::Choice);
            else if (QString *text = FieldText(d, f, page))
                *text = Checked(f, page, name, a.value(name), sep);
        }
}

void ApplyCncOptions(const Args &a, CncDefinition &d, QChar sep)
{
    // The window's order: the machine and the tools as the pick list fills them, then what
    // was typed over them.
    if (a.has(QStringLiteral("machine"))) {
        // The machine name is cut to 50 characters; an empty name clears the control system too
        // instead of reading a machine.
        d.edtStroj = a.value(QStringLiteral("machine")).left(50);
        d.lblSystem = d.edtStroj.isEmpty() ? QString() : ReadMachine(d.edtStroj).System.left(50);
    }
    // Naming a tool marks its operation used and fills the operation from the tool's record.
    for (const bool tap : {false, true}) {
        const QString name = tap ? QStringLiteral("tap") : QStringLiteral("drill");
        if (!a.has(name)) continue;
        CncOperation &op = tap ? d.Tap : d.Drill;
        op.Used = true;
        op.Tool = a.value(name).left(100);
        TakeTool(op, ReadTool(op.Tool), sep);
    }
    // The no- flags come after the tools, so --no-drill wins over --drill.
    if (a.flags.contains(QStringLiteral("no-drill"))) d.Drill.Used = false;
    if (a.flags.contains(QStringLiteral("no-tap"))) d.Tap.Used = false;
    // Typed field values come last so they overwrite what the machine and tools filled in.
    ApplyCncValues(a, d, sep);
}

} // namespace cli
