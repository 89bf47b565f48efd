/*
 * Builds the field table from the KRUHOMER_CNC_FIELDS list and gives the helpers that read it: a
 * field's object name and option name on a page, the operation a page edits, and a pointer to a
 * field's text. It also holds the edits the window and the tool list make to the fields. These are
 * filling empty drill numbers with "0", taking a tool's values with the chosen decimal separator,
 * and pulling a subprogram number into its 16-bit range.
 */
#include "cncdef.h"
#include "cnc/lists.h"
#include "common/numbers.h"

#include <algorithm>

namespace {

// Each table line becomes one CncField initializer. The type, default and raw columns are dropped,
// and page and value name CncPage and CncValue enumerators. The trailing comma lets the lines
// follow one another inside the array's braces.
#define KRUHOMER_CNC_ROW(owner, type, member, def, raw, page, at, value, range, control, text,     \
                         option, unit, usage, check)                                               \
    {CncMember(&owner::member),                                                                    \
     #member,                                                                                      \
     CncPage::page,                                                                                \
     at,                                                                                           \
     CncValue::value,                                                                              \
     range,                                                                                        \
     control,                                                                                      \
     text,                                                                                         \
     option,                                                                                       \
     unit,                                                                                         \
     usage,                                                                                        \
     check},
#define KRUHOMER_CNC_ROW_OP(...) KRUHOMER_CNC_ROW(CncOperation, __VA_ARGS__)
#define KRUHOMER_CNC_ROW_OWN(...) KRUHOMER_CNC_ROW(CncDefinition, __VA_ARGS__)

// kFields keeps the table's order, which ForEachCncField depends on, since it finds each row by
// counting lines through the same expansion.
const CncField kFields[] = {KRUHOMER_CNC_FIELDS(KRUHOMER_CNC_ROW_OP, KRUHOMER_CNC_ROW_OWN)};

} // namespace

std::span<const CncField> CncFields()
{
    return kFields;
}

QString CncField::controlName(CncPage p) const
{
    // '#' becomes Z on the tapping page and V on any other, so "edt#Nastroj" reads "edtZNastroj"
    // or "edtVNastroj". Names without '#' pass unchanged.
    return QString::fromLatin1(control.on(p))
        .replace(QLatin1Char('#'), p == CncPage::Tap ? QLatin1Char('Z') : QLatin1Char('V'));
}

QString CncField::optionName(CncPage p) const
{
    const char *name = option.on(p);
    if (!name) return QString();
    // A field above the pages gets no prefix: "program" stays "program", while Depth on the
    // drilling page gives "drill-depth".
    const QString prefix = p == CncPage::Drill ? QStringLiteral("drill-")
                           : p == CncPage::Tap ? QStringLiteral("tap-")
                                               : QString();
    return prefix + QLatin1String(name);
}

CncOperation &OperationOf(CncDefinition &d, CncPage p)
{
    return p == CncPage::Tap ? d.Tap : d.Drill;
}

const CncOperation &OperationOf(const CncDefinition &d, CncPage p)
{
    return p == CncPage::Tap ? d.Tap : d.Drill;
}

QString *FieldText(CncDefinition &d, const CncField &f, CncPage p)
{
    // An OWN member belongs to the definition whatever the page. A text OP member belongs to the
    // page's operation. The check box and radio group fields give nullptr.
    if (f.member.own) return &(d.*f.member.own);
    if (f.member.text) return &(OperationOf(d, p).*f.member.text);
    return nullptr;
}

const QString *FieldText(const CncDefinition &d, const CncField &f, CncPage p)
{
    // The non-const overload only forms an address, so the const one reuses it.
    return FieldText(const_cast<CncDefinition &>(d), f, p);
}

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
    // A text that already reads with `sep` comes back as it is. With sep ',' a "2.5" that reads
    // only with '.' becomes "2,5". A text neither reads, such as "abc", stays.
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
    // Every character must be an ASCII digit, except a leading sign with at least one character
    // after it. An empty text or a lone "-" stays as typed.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) &&
            !(i == 0 && t.size() > 1 && (t[0] == u'-' || t[0] == u'+')))
            digits = false;
    if (!digits) return text;
    int32_t v = 0;
    // "40000" lies beyond SubprogramMax and becomes "32767". A number too long for TryInt with a
    // leading '-' becomes "-32767".
    if (numbers::TryInt(t, v) && v >= SubprogramMin && v <= SubprogramMax) return text;
    // Too long for 32 bits or out of the range: the sign tells the nearer limit.
    return QString::number(t.startsWith(u'-') ? SubprogramMin : SubprogramMax);
}
