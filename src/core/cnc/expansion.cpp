#include "expansion.h"
#include "cnc/conditions.h"
#include "cnc/cutting.h"
#include "cnc/generatorparts.h"
#include "cnc/holecycle.h"
#include "cnc/strcoll.h"
#include "common/error.h"
#include "common/numbers.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QTime>
#include <cmath>
#include <limits>

using generator::kMaxLineLength;
using generator::Owner;

namespace {

QString ZeroIfEmpty(const QString &text, QChar sep)
{
    return text.isEmpty() ? QStringLiteral("0") : PointText(text, sep);
}

// The depth without its sign: the whole depth as one step, for a cycle that wants the distance
// from the surface (0) down to the bottom.
QString Unsigned(const QString &number)
{
    return number.startsWith(QLatin1Char('-')) || number.startsWith(QLatin1Char('+'))
               ? number.mid(1)
               : number;
}

// Seconds as whole milliseconds, for controls whose dwell word takes no decimal point. A text
// that is no number stays as it is.
QString Milliseconds(const QString &seconds)
{
    double v = 0;
    if (!numbers::TryReal(seconds, QLatin1Char('.'), v) || !(std::abs(v) < 1e12)) return seconds;
    return QString::number(numbers::RoundEven(v * 1000));
}

int32_t ToInt32(long long v)
{
    return int32_t(std::clamp<long long>(v, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()));
}

// How an operation's placeholder writes its field.
enum class Form {
    Comment,      // a text in a comment (CommentText)
    AsTyped,      // the field as it stands
    Speed,        // the spindle speed, from the cutting speed and the diameter
    Feed,         // the feed per minute
    Kind,         // the operation's kind as a number
    Number,       // a number with a point, 0 when empty
    Measure,      // the same, written as the machine wants lengths and times (MeasureText)
    WholeDepth,   // a measure without its sign
    Milliseconds, // seconds as whole milliseconds
};

// A placeholder of an operation: its field is one of the operation's own, one the definition
// holds for that operation alone, or none (a value worked out from several).
struct OperationValue {
    Owner owner;
    const char *find;
    Form form;
    QString CncOperation::*operation = nullptr;
    QString CncDefinition::*definition = nullptr;
};

constexpr OperationValue Own(Owner owner, const char *find, Form form, QString CncOperation::*field)
{
    return {.owner = owner, .find = find, .form = form, .operation = field};
}
constexpr OperationValue Held(Owner owner, const char *find, Form form,
                              QString CncDefinition::*field)
{
    return {.owner = owner, .find = find, .form = form, .definition = field};
}
constexpr OperationValue Worked(Owner owner, const char *find, Form form)
{
    return {.owner = owner, .find = find, .form = form};
}

// The placeholders of drilling and of tapping in the order they are replaced.
constexpr OperationValue kOperationValues[] = {
    Own(Owner::Drilling, "[DRILLTOOL]", Form::Comment, &CncOperation::Tool),
    Own(Owner::Drilling, "[DTOOLPOS]", Form::AsTyped, &CncOperation::Position),
    Own(Owner::Drilling, "[DOFFSET]", Form::AsTyped, &CncOperation::Table),
    Worked(Owner::Drilling, "[DSPEED]", Form::Speed),
    Worked(Owner::Drilling, "[DFEED]", Form::Feed),
    Held(Owner::Drilling, "[DBDWELL]", Form::Measure, &CncDefinition::edtVProdlevaStart),
    Held(Owner::Drilling, "[DFDEPTH]", Form::Measure, &CncDefinition::edtVPrvni),
    Own(Owner::Drilling, "[DREFER]", Form::Measure, &CncOperation::Approach),
    Own(Owner::Drilling, "[DDEPTH]", Form::Measure, &CncOperation::Depth),
    Own(Owner::Drilling, "[DEDWELL]", Form::Measure, &CncOperation::DwellEnd),
    Held(Owner::Drilling, "[DAMOUNT]", Form::Measure, &CncDefinition::edtVUber),
    Own(Owner::Drilling, "[DRETRACT]", Form::Measure, &CncOperation::Retract),
    Worked(Owner::Drilling, "[DTYPE]", Form::Kind),
    Own(Owner::Drilling, "[DRILLSPRG]", Form::AsTyped, &CncOperation::Subprogram),
    Own(Owner::Drilling, "[DWHOLEDEPTH]", Form::WholeDepth, &CncOperation::Depth),
    Own(Owner::Drilling, "[DEDWELLMS]", Form::Milliseconds, &CncOperation::DwellEnd),
    Own(Owner::Tapping, "[TAPTOOL]", Form::Comment, &CncOperation::Tool),
    Own(Owner::Tapping, "[TTOOLPOS]", Form::AsTyped, &CncOperation::Position),
    Own(Owner::Tapping, "[TOFFSET]", Form::AsTyped, &CncOperation::Table),
    Worked(Owner::Tapping, "[TSPEED]", Form::Speed),
    Worked(Owner::Tapping, "[TFEED]", Form::Feed),
    Own(Owner::Tapping, "[TREFER]", Form::Measure, &CncOperation::Approach),
    Own(Owner::Tapping, "[TDEPTH]", Form::Measure, &CncOperation::Depth),
    Own(Owner::Tapping, "[TEDWELL]", Form::Measure, &CncOperation::DwellEnd),
    Worked(Owner::Tapping, "[TTYPE]", Form::Kind),
    Held(Owner::Tapping, "[TRETDIR]", Form::Number, &CncDefinition::edtZSmerZpet),
    Held(Owner::Tapping, "[TAFTDIR]", Form::Number, &CncDefinition::edtZSmerPo),
    Own(Owner::Tapping, "[TPITCH]", Form::Measure, &CncOperation::Feed),
    Own(Owner::Tapping, "[TRETRACT]", Form::Measure, &CncOperation::Retract),
    Own(Owner::Tapping, "[TAPSPRG]", Form::AsTyped, &CncOperation::Subprogram),
};

// The text of an operation's placeholder; `field` is its field, or the speed or feed worked out.
QString OperationText(Form form, const QString &field, const CncOperation &o, QChar sep,
                      const Machine &machine)
{
    switch (form) {
    case Form::Comment:
        return CommentText(field, machine);
    case Form::AsTyped:
    case Form::Speed:
    case Form::Feed:
        return field;
    case Form::Kind:
        return QString::number(o.Kind);
    case Form::Number:
        return ZeroIfEmpty(field, sep);
    case Form::Measure:
        return MeasureText(ZeroIfEmpty(field, sep), machine);
    case Form::WholeDepth:
        return MeasureText(Unsigned(ZeroIfEmpty(field, sep)), machine);
    case Form::Milliseconds:
        return Milliseconds(ZeroIfEmpty(field, sep));
    }
    return field;
}

bool IsBracket(char16_t c)
{
    return c == u'[' || c == u']' || c == u'<' || c == u'>';
}

bool HasBracket(const QString &text)
{
    for (QChar c : text)
        if (IsBracket(c.unicode())) return true;
    return false;
}

} // namespace

namespace expansion {

PlainNumber ReadPlainNumber(QStringView text, QChar point, bool plus)
{
    PlainNumber r;
    const qsizetype n = text.size();
    r.sign = n > 0 && (text[0] == QLatin1Char('-') || (plus && text[0] == QLatin1Char('+')));
    for (r.end = r.sign ? 1 : 0; r.end < n; ++r.end) {
        const QChar c = text[r.end];
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            ++r.digits;
        else if (c == point && !r.point)
            r.point = true;
        else
            break;
    }
    return r;
}

qsizetype Digits(long long v, char16_t *out)
{
    return numbers::IntegerTo(out, v);
}

LinePattern::LinePattern(const QString &text, qsizetype assembledSize, std::span<const Cut> cuts)
    : m_text(text)
{
    m_assembledFixed = assembledSize;
    for (const Cut &c : cuts) {
        m_assembledFixed -= c.length;
        ++m_assembledCount[c.which];
    }
    const char16_t *d = Chars(m_text);
    qsizetype from = 0;
    for (qsizetype i = 0; i <= m_text.size(); ++i) {
        if (i < m_text.size() && d[i] > Block) continue;
        if (i > from) m_pieces.push_back({from, i - from, Text});
        if (i < m_text.size()) {
            m_pieces.push_back({i, 0, Slot(d[i])});
            ++m_count[d[i]];
        }
        from = i + 1;
    }
    m_fixed =
        m_text.size() - m_count[X] - m_count[Y] - m_count[Num] - m_count[Own] - m_count[Block];
}

Expander::Expander(const GeneratorInput &in, const Machine &machine)
    : m_machine(machine), m_counter(machine), m_blockLetters(machine.Block.size())
{
    addJob(in);
    try {
        addOperations(in.Definition, in.DecimalSeparator);
    } catch (const Error &e) {
        // The numbers are the same for every line, so the first line expanded fails.
        m_failure = e.text();
    }
    add("<date>", in.DateText.isNull()
                      ? DateTimeText(QDateTime::currentDateTime(), QLocale::system())
                      : in.DateText);
    index();
}

// The placeholders of the job, the machine and the circle, in their order.
void Expander::addJob(const GeneratorInput &in)
{
    const CncDefinition &d = in.Definition;
    const QChar sep = in.DecimalSeparator;
    const InputTexts &t = in.Inputs;
    const Machine &machine = m_machine;
    add("[PRGNUM]", d.seCisloProgramu);
    add("[HOLESNUM]", t.HoleCount);
    add("[HOLETYPE]", t.HoleKind + PointText(t.HoleDiameter, sep));
    add("[DIAMETER]", PointText(t.PitchDiameter, sep));
    add("[ORDER]", CommentText(t.Order, machine));
    add("[DRAWING]", CommentText(t.Drawing, machine));
    add("[MACHINE]", CommentText(d.edtStroj, machine));
    add("[SYSTEM]", CommentText(d.lblSystem, machine));
    add("[AUTHOR]", CommentText(t.Author, machine));
    add("<CB>", machine.CommentBegin);
    add("<CE>", machine.CommentEnd);
    m_blockStep = m_steps.size();
    // Each line's number goes behind it (numberBlock); digits hold no bracket.
    add("<BN>", machine.Block);
    add("<A1>", QString(in.Axis1));
    add("<A2>", QString(in.Axis2));
    add("<A3>", QString(in.ToolAxis));
    add("<PLANE>", in.PlaneCode);
    measure("<SDIST>", numbers::General(in.SafeDistance, QLatin1Char('.')));
    add("[KEPTHOLES]", QString::number(in.HoleCount()));
    add("[FIRSTX]", FirstHoleCoordinate(in, machine, 0));
    add("[FIRSTY]", FirstHoleCoordinate(in, machine, 1));
    for (const auto &[find, value] : CircleValues(in, machine)) add(find, value);
}

// Throws the conversion error of the first number that is none.
void Expander::addOperations(const CncDefinition &d, QChar sep)
{
    for (const Owner owner : {Owner::Drilling, Owner::Tapping}) {
        const CncOperation *o = generator::UsedOperation(owner, d);
        if (!o) continue;
        const auto [speed, feed] = OperationSpeedAndFeed(*o, owner == Owner::Tapping, sep);
        for (const OperationValue &v : kOperationValues) {
            if (v.owner != owner) continue;
            const QString &field = v.operation             ? *o.*v.operation
                                   : v.definition          ? d.*v.definition
                                   : v.form == Form::Speed ? speed
                                                           : feed;
            add(v.find, OperationText(v.form, field, *o, sep, m_machine));
        }
    }
}

void Expander::add(const QString &find, const QString &value)
{
    // The steps are held in a 64-bit set and chained by 8-bit indexes.
    Q_ASSERT(m_steps.size() < 64);
    m_steps.push_back({find, value, HasBracket(value)});
}

void Expander::measure(const char *find, const QString &value)
{
    add(find, MeasureText(value, m_machine));
}

void Expander::index()
{
    for (size_t i = 0; i < m_steps.size(); ++i) {
        const QString &f = m_steps[i].find;
        // Chained in front: a lookup meets the steps of a bucket in any order, and no two
        // steps have the same placeholder.
        uint8_t &head = m_buckets[Bucket(Chars(f), f.size())];
        m_chain[i] = head;
        head = uint8_t(i);
        m_longest = std::max(m_longest, f.size());
    }
}

void Expander::beginLine()
{
    if (!m_machine.BlockMarkedOnly) m_number = m_counter.next();
    m_numbered = false;
    if (!m_failure.isNull()) throw Error(m_failure);
}

QString Expander::expand(const QString &assembled)
{
    beginLine();
    QString line = assembled;
    if (quick(line)) return line;
    uint64_t present = scan(line);
    for (size_t i = 0; i < m_steps.size() && present >> i; ++i) {
        if (!(present >> i & 1)) continue;
        if (i == m_blockStep) numberBlock();
        const Step &s = m_steps[i];
        // Counted only when the line could grow beyond the limit at all.
        if (s.value.size() > s.find.size() &&
            line.size() + line.size() / s.find.size() * (s.value.size() - s.find.size()) >
                kMaxLineLength &&
            line.size() + line.count(s.find) * (s.value.size() - s.find.size()) > kMaxLineLength)
            throw Error(LangText(textid::CncLineTooLong).arg(kMaxLineLength));
        line = StringCollection().ReplaceAll(s.find, s.value, line);
        present = scan(line);
    }
    return line;
}

const QString &Expander::blockText()
{
    numberBlock();
    return m_steps[m_blockStep].value;
}

// The line with a slot's mark in place of each cut.
QString Expander::skeleton(const QString &line, std::span<const Cut> cuts) const
{
    QString skeleton;
    skeleton.reserve(line.size());
    qsizetype from = 0;
    for (const Cut &c : cuts) {
        skeleton += QStringView(line).sliced(from, c.at - from);
        skeleton += QChar(char16_t(LinePattern::X + c.which));
        from = c.at + c.length;
    }
    skeleton += QStringView(line).sliced(from);
    return skeleton;
}

bool Expander::compile(const QString &line, std::span<const Cut> cuts, LinePattern &out) const
{
    if (LinePattern::HasSlot(Chars(line), line.size()))
        return false; // the slots' marks would be ambiguous
    const QString skeleton = this->skeleton(line, cuts);

    // The replacements of quick(), on the line with its slots.
    QString result;
    const char16_t *d = Chars(skeleton);
    qsizetype copied = 0;
    int count = 0;
    const bool replaced = ForEachCandidate(d, skeleton.size(), [&](qsizetype at, qsizetype len) {
        if (LinePattern::HasSlot(d + at, len)) return false;
        const int step = lookup(d + at, len);
        if (step < 0) return true;
        const Step &s = m_steps[size_t(step)];
        if (s.bracket || ++count > 64) return false;
        result += QStringView(d + copied, at - copied);
        if (size_t(step) == m_blockStep)
            result += QChar(char16_t(LinePattern::Block));
        else
            result += s.value;
        copied = at + len;
        return true;
    });
    if (!replaced) return false;
    result += QStringView(d + copied, skeleton.size() - copied);

    // The filled line is scanned again after the replacements: it must find nothing.
    const char16_t *r = Chars(result);
    if (!ForEachCandidate(r, result.size(), [&](qsizetype at, qsizetype len) {
            return !LinePattern::HasSlot(r + at, len) && lookup(r + at, len) < 0;
        }))
        return false;
    out = LinePattern(result, line.size(), cuts);
    return true;
}

const QString *Expander::value(QStringView name) const
{
    for (const Step &s : m_steps)
        if (s.find.size() == name.size() + 2 && QStringView(s.find).sliced(1, name.size()) == name)
            return &s.value;
    return nullptr;
}

namespace {
// Adds `delta` to the `count` decimal digits at `digits`; false, with the digits undefined, when
// the sum takes more digits.
bool AddToDigits(char16_t *digits, int count, quint64 delta)
{
    for (int i = count - 1; i >= 0 && delta > 0; --i) {
        const quint64 sum = quint64(digits[i] - u'0') + delta;
        digits[i] = char16_t(u'0' + sum % 10);
        delta = sum / 10;
    }
    return delta == 0;
}
} // namespace

void Expander::numberBlock()
{
    if (m_numbered) return;
    if (m_machine.BlockMarkedOnly) m_number = m_counter.next();
    m_numbered = true;
    // Rewritten behind the machine's block letters, in the same buffer line after line.
    QString &text = m_steps[m_blockStep].value;
    // The usual case, the number a step above the last: the step added to its digits in place,
    // unless that takes another digit.
    if (m_written >= 0 && m_number >= m_written &&
        AddToDigits(reinterpret_cast<char16_t *>(text.data()) + m_blockLetters, m_writtenDigits,
                    quint64(m_number - m_written))) {
        m_written = m_number;
        return;
    }
    // The number left-aligned in five places, as the digits of QString::number.
    char16_t digits[24];
    const int count = int(Digits(m_number, digits));
    // A number of five digits or more keeps one blank after it, so that it never runs into
    // the word that follows ("N10000 G0", not "N10000G0").
    const int width = count < 5 ? 5 : count + 1;
    if (const qsizetype size = m_blockLetters + width; text.size() != size) text.resize(size);
    QChar *d = text.data() + m_blockLetters;
    d = std::copy(digits, digits + count, d);
    for (int i = count; i < width; ++i) *d++ = QLatin1Char(' ');
    m_written = m_number;
    m_writtenDigits = count;
}

int Expander::lookup(const char16_t *text, qsizetype len) const
{
    if (len > m_longest) return -1;
    for (uint8_t step = m_buckets[Bucket(text, len)]; step != kNoStep; step = m_chain[step]) {
        const QString &f = m_steps[step].find;
        if (f.size() != len) continue;
        // A short loop: these are a few characters, too few for memcmp to pay.
        const char16_t *p = Chars(f);
        qsizetype k = 1;
        while (k < len && text[k] == p[k]) ++k;
        if (k == len) return step;
    }
    return -1;
}

// The common case in one pass: every placeholder of the line replaced at once. The steps one
// after the other come to the same unless a replacement makes a new placeholder of a later
// step. A value holding a bracket might (the careful way decides then); any other value can
// only do so together with the text around it, from brackets of the line that belong to no
// placeholder replaced here, and that new placeholder then stands in the one-pass result too,
// which is therefore scanned once more. False, with `line` untouched, when the careful way
// must decide.
bool Expander::quick(QString &line)
{
    const char16_t *d = Chars(line);
    const qsizetype n = line.size();
    Cut cuts[64];
    int count = 0;
    qsizetype growth = 0;
    const bool cut = ForEachCandidate(d, n, [&](qsizetype at, qsizetype len) {
        const int step = lookup(d + at, len);
        if (step < 0) return true;
        const Step &s = m_steps[size_t(step)];
        if (s.bracket || count == 64) return false;
        if (size_t(step) == m_blockStep) numberBlock();
        cuts[count++] = {at, len, step};
        growth += s.value.size() - len;
        return true;
    });
    if (!cut) return false;
    if (count == 0) return true;
    if (n + growth > kMaxLineLength) return false; // the careful way decides
    QString filled = Fill(
        line, std::span<const Cut>(cuts, size_t(count)),
        [this](int step) -> const QString & { return m_steps[size_t(step)].value; }, n + growth);
    if (scan(filled) != 0) return false;
    line = std::move(filled);
    return true;
}

uint64_t Expander::scan(const QString &line) const
{
    uint64_t found = 0;
    const char16_t *d = Chars(line);
    ForEachCandidate(d, line.size(), [&](qsizetype at, qsizetype len) {
        if (const int step = lookup(d + at, len); step >= 0) found |= uint64_t(1) << step;
        return true;
    });
    return found;
}

CoordinateLine::CoordinateLine(const QString &line) : m_line(line)
{
    static const QString names[] = {QStringLiteral("[VALUEX]"), QStringLiteral("[VALUEY]"),
                                    QStringLiteral("[NUM]"), QStringLiteral("[HOLENO]")};
    qsizetype from = 0;
    for (;;) {
        qsizetype best = -1;
        int which = 0;
        for (int k = 0; k < 4; ++k) {
            const qsizetype at = line.indexOf(names[k], from);
            if (at >= 0 && (best < 0 || at < best)) best = at, which = k;
        }
        if (best < 0) break;
        m_cuts.push_back({best, names[which].size(), which});
        from = best + names[which].size();
    }
}

bool CoordinateLine::Inert(QStringView value)
{
    if (value.isEmpty()) return false;
    for (QChar c : value) {
        const char16_t u = c.unicode();
        // digits, signs and points, twice for every hole: the table of letters only beyond ASCII
        if (u < 0x80 ? char16_t((u | 0x20) - u'a') < 26 || IsBracket(u) : c.isLetter())
            return false;
    }
    return true;
}

QString WithHoleValues(const QString &line, QStringView x, QStringView y, QStringView number,
                       QStringView own)
{
    TStringCollection &sc = StringCollection();
    QString assembled = sc.ReplaceAll(QStringLiteral("[VALUEX]"), x.toString(), line);
    assembled = sc.ReplaceAll(QStringLiteral("[VALUEY]"), y.toString(), assembled);
    assembled = sc.ReplaceAll(QStringLiteral("[NUM]"), number.toString(), assembled);
    return sc.ReplaceAll(QStringLiteral("[HOLENO]"), own.toString(), assembled);
}

bool KeepLine(QString &line, const Expander &values)
{
    QString later; // conditions on a hole's own values, decided hole by hole (HoleBlock)
    const qsizetype end = conditions::Decide(
        line, [&](QStringView name) { return values.value(name); },
        [&](QStringView name, QStringView condition) {
            if (!IsHoleValue(name)) return false;
            later += condition;
            return true;
        });
    if (end < 0) return false;
    line.remove(0, end);
    line.prepend(later);
    return true;
}

} // namespace expansion

QString CommentText(const QString &text, const Machine &machine)
{
    const auto ends = [&](QChar c) {
        return c == QLatin1Char('%') || c.unicode() < 0x20 || c.unicode() == 0x7f ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
               machine.CommentBegin.contains(c) || machine.CommentEnd.contains(c);
    };
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!ends(c)) out += c;
    // The placeholders of the comment characters would bring them back when the line is expanded.
    for (qsizetype before = -1; before != out.size();) {
        before = out.size();
        out.remove(QStringLiteral("<CB>"));
        out.remove(QStringLiteral("<CE>"));
    }
    return out;
}

std::pair<QString, QString> OperationSpeedAndFeed(const CncOperation &op, bool tap, QChar sep)
{
    // Read as the checks read them, with a point as well, so that what they let through is
    // made; a text that is no number names the operation and the field as the checks do.
    const auto number = [sep, tap](const QString &text, int field) {
        double v = 0;
        if (numbers::TryReal(text, sep, v) || numbers::TryReal(text, QLatin1Char('.'), v)) return v;
        return numbers::ToReal(text, sep,
                               LangText(tap ? textid::ChkTapping : textid::ChkDrilling) +
                                   QStringLiteral(", ") + LangText(field));
    };
    const double v = number(op.Speed, textid::ChkSpeed);
    const double d = number(op.Diameter, textid::ChkDiameter);
    const int32_t n = cutting::Speed(ToInt32(cutting::RoundClamped(v)), d);
    const double f = number(op.Feed, tap ? textid::ChkPitch : textid::ChkFeed);
    const long long perMinute = cutting::RoundClamped(cutting::DrillFeed(f, n));
    return {QString::number(n), QString::number(perMinute)};
}

QString MeasureText(const QString &number, const Machine &machine)
{
    if (!machine.DecimalPoint && !machine.ExplicitSign) return number;
    // Only a plain number: a sign, digits and at most one point.
    const expansion::PlainNumber plain = expansion::ReadPlainNumber(number, QLatin1Char('.'), true);
    if (plain.end < number.size() || plain.digits == 0) return number;
    QString out = number;
    if (machine.DecimalPoint && !plain.point) out += QLatin1Char('.');
    if (machine.ExplicitSign && !plain.sign) out.prepend(QLatin1Char('+'));
    return out;
}

QString DateTimeText(const QDateTime &when, const QLocale &locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0)) return date;
    // The long time format without its time-zone part ('t' outside quotes).
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString clean;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        clean += c;
    }
    return date + QLatin1Char(' ') + locale.toString(when.time(), clean.simplified());
}

QString PointText(const QString &text, QChar sep)
{
    if (sep == QLatin1Char('.')) return text;
    // The listing's own numbers (sign, digits, at most one separator, digits) are numbers for
    // certain.
    const expansion::PlainNumber plain = expansion::ReadPlainNumber(text, sep, false);
    if (plain.end == text.size() && plain.digits > 0) {
        if (!plain.point) return text;
        QString t = text;
        for (qsizetype i = plain.sign ? 1 : 0; i < t.size(); ++i)
            if (t[i] == sep) t[i] = QLatin1Char('.');
        return t;
    }
    if (!text.contains(sep)) return text;
    double v = 0;
    if (!numbers::TryReal(text, sep, v)) return text;
    QString t = text;
    t.replace(sep, QLatin1Char('.'));
    return t;
}

QString ProgramNumber(double value, int decimals)
{
    QString t = numbers::Fixed(value, std::clamp(decimals, 0, 9), QLatin1Char('.'));
    // A value that rounds to zero is written without its sign.
    if (t.startsWith(QLatin1Char('-')) &&
        t.count(QLatin1Char('0')) == t.size() - 1 - t.count(QLatin1Char('.')))
        t.remove(0, 1);
    return t;
}

long long BlockCounter::next()
{
    const long long first = m_machine.BlockFirst, last = m_machine.BlockLast;
    if (m_issued < first)
        m_current = first;
    else
        m_current += m_machine.BlockIncrement;
    if (m_current <= last) {
        m_issued = m_current;
        return m_current;
    }
    if (m_machine.StartAfterOverStep) {
        m_current = first;
        return first;
    }
    return last;
}
