#include "generator.h"
#include "cnc/cutting.h"
#include "cnc/holecycle.h"
#include "cnc/strcoll.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/profile.h"
#include "common/programdir.h"
#include "common/savefile.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <array>
#include <limits>
#include <span>
#include <vector>

namespace {

const QString kSection = QStringLiteral("Machine");

// Guards against templates and texts that would make a run endless or exhaust the memory.
constexpr long long kMaxLines = 1'000'000;
constexpr qsizetype kMaxLineLength = qsizetype(1) << 20;
// Characters of a whole program (one byte each in the file): many times any real program, yet
// refused long before the memory runs short.
constexpr qsizetype kMaxProgramSize = qsizetype(32) << 20;
// A number of this size or more is no distance, speed or time a control reads.
constexpr double kMaxMagnitude = 1e9;

QString NoMachineText()
{
    return LangText(textid::NoMachine) + QLatin1Char('.');
}

QString NoTemplateText(const QString &path)
{
    return LangText(textid::NoPostprocessor) + QStringLiteral(":\r") + path;
}

QString GenerateErrorText(const QString &reason)
{
    return ErrorText(LangText(textid::GenerateFailed), reason);
}

QString ProgramTooLargeText()
{
    return GenerateErrorText(LangText(textid::CncProgramTooLarge).arg(kMaxProgramSize >> 20));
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

// The first number of the run that no control could read, as the message to show; empty when
// there is none.
QString CheckNumbers(const GeneratorInput &in)
{
    const CncDefinition &d = in.Definition;
    const QChar sep = in.DecimalSeparator;
    struct Field {
        const char *name;
        const QString &text;
    };
    QList<Field> fields = {{"pitch-circle diameter", in.Inputs.PitchDiameter},
                           {"hole diameter", in.Inputs.HoleDiameter}};
    if (d.Drill.Used)
        fields += {{"drill diameter", d.Drill.Diameter},
                   {"drilling cutting speed", d.Drill.Speed},
                   {"drilling feed per revolution", d.Drill.Feed},
                   {"drilling approach", d.Drill.Approach},
                   {"drilling depth", d.Drill.Depth},
                   {"drilling retract", d.Drill.Retract},
                   {"drilling dwell at the start", d.edtVProdlevaStart},
                   {"drilling dwell at the bottom", d.Drill.DwellEnd},
                   {"first drilling depth", d.edtVPrvni},
                   {"drilling step", d.edtVUber}};
    if (d.Tap.Used)
        fields += {{"tap diameter", d.Tap.Diameter},
                   {"tapping cutting speed", d.Tap.Speed},
                   {"thread pitch", d.Tap.Feed},
                   {"tapping approach", d.Tap.Approach},
                   {"tapping depth", d.Tap.Depth},
                   {"tapping retract", d.Tap.Retract},
                   {"tapping dwell at the bottom", d.Tap.DwellEnd},
                   {"reverse rotation direction", d.edtZSmerZpet},
                   {"rotation direction after the cycle", d.edtZSmerPo}};
    for (const Field &f : fields) {
        const QString fault = NumberFault(f.text, sep);
        if (!fault.isEmpty())
            return GenerateErrorText(
                QStringLiteral("The %1 '%2' %3").arg(QLatin1String(f.name), f.text, fault));
    }
    const QString safe = numbers::General(in.SafeDistance, QLatin1Char('.'));
    const QString fault = NumberFault(safe, QLatin1Char('.'));
    if (!fault.isEmpty())
        return GenerateErrorText(
            QStringLiteral("The safe distance (SaveDist) '%1' %2").arg(safe, fault));
    return {};
}

struct Range {
    long long from = 0, to = 0;
    long long count() const { return to >= from ? to - from + 1 : 0; }
};

Range ReadRange(const profile::File &tmpl, const char *start, const char *finish)
{
    return {tmpl.readInt(kSection, QLatin1String(start), 0),
            tmpl.readInt(kSection, QLatin1String(finish), 0)};
}

QString TemplateLine(const profile::File &tmpl, long long number)
{
    return tmpl.readString(kSection, QLatin1Char('L') + QString::number(number));
}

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

// Spindle speed and feed texts from an operation's cutting speed, diameter and feed per
// revolution (or pitch). Throws the conversion error of the first text that is not a number.
std::pair<QString, QString> SpeedAndFeed(const CncOperation &op, QChar sep)
{
    const double v = numbers::ToReal(op.Speed, sep);
    const double d = numbers::ToReal(op.Diameter, sep);
    const int32_t n = cutting::Speed(ToInt32(cutting::RoundClamped(v)), d);
    const double f = numbers::ToReal(op.Feed, sep);
    const long long perMinute = cutting::RoundClamped(cutting::DrillFeed(f, n));
    return {QString::number(n), QString::number(perMinute)};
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

// A piece of a line that a value takes the place of.
struct Cut {
    qsizetype at, length;
    int which; // the value's index
};

// `line` with every cut, in order and apart from each other, filled with its value; `size` is
// the length of the result, which the callers have at hand. Written straight into a buffer of
// that size: this runs for every line of the program.
template <typename ValueOf>
QString Fill(QStringView line, std::span<const Cut> cuts, ValueOf valueOf, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *d = out.data();
    const QChar *from = line.data();
    for (const Cut &c : cuts) {
        d = std::copy(from, line.data() + c.at, d);
        const QStringView v = valueOf(c.which);
        d = std::copy(v.begin(), v.end(), d);
        from = line.data() + c.at + c.length;
    }
    std::copy(from, line.data() + line.size(), d);
    return out;
}

// A coordinate line after expansion, with slots for what changes from hole to hole: the hole's
// coordinates and number, and the line's block number. Marked in the text by characters that
// no template line holds.
class LinePattern {
public:
    enum Slot : char16_t { Text = 0, X = 1, Y = 2, Num = 3, Own = 4, Block = 5 };

    LinePattern() = default;
    LinePattern(const QString &text, qsizetype assembledSize, std::span<const Cut> cuts)
        : m_text(text)
    {
        m_assembledFixed = assembledSize;
        for (const Cut &c : cuts) {
            m_assembledFixed -= c.length;
            ++m_assembledCount[c.which];
        }
        const char16_t *d = reinterpret_cast<const char16_t *>(m_text.constData());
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

    static bool HasSlot(const char16_t *text, qsizetype len)
    {
        for (qsizetype i = 0; i < len; ++i)
            if (text[i] <= Block) return true;
        return false;
    }

    bool usesBlock() const { return m_count[Block] > 0; }

    // The length of the line for these values, and of the line before expansion.
    qsizetype size(qsizetype x, qsizetype y, qsizetype num, qsizetype own, qsizetype block) const
    {
        return m_fixed + m_count[X] * x + m_count[Y] * y + m_count[Num] * num + m_count[Own] * own +
               m_count[Block] * block;
    }
    qsizetype assembledSize(qsizetype x, qsizetype y, qsizetype num, qsizetype own) const
    {
        return m_assembledFixed + m_assembledCount[0] * x + m_assembledCount[1] * y +
               m_assembledCount[2] * num + m_assembledCount[3] * own;
    }

    // Writes the line at `d`, which has room for size(...) characters.
    void write(QChar *d, QStringView x, QStringView y, QStringView num, QStringView own,
               QStringView block) const
    {
        const QChar *text = m_text.constData();
        for (const Piece &p : m_pieces) {
            QStringView v;
            switch (p.slot) {
            case Text:
                v = QStringView(text + p.at, p.len);
                break;
            case X:
                v = x;
                break;
            case Y:
                v = y;
                break;
            case Num:
                v = num;
                break;
            case Own:
                v = own;
                break;
            case Block:
                v = block;
                break;
            }
            d = std::copy(v.begin(), v.end(), d);
        }
    }

private:
    struct Piece {
        qsizetype at, len;
        Slot slot;
    };
    QString m_text;
    std::vector<Piece> m_pieces;
    qsizetype m_count[6] = {};
    qsizetype m_fixed = 0;
    qsizetype m_assembledFixed = 0, m_assembledCount[4] = {};
};

// The substitution of one line: the placeholders in their fixed order, each replacing every
// occurrence. Only the placeholders present in a line are tried; the line is scanned again
// after every replacement, since a value (or its joining with the text around it) may hold a
// placeholder of a later step.
class Expander {
public:
    Expander(const GeneratorInput &in, const Machine &machine)
        : m_machine(machine), m_counter(machine), m_blockLetters(machine.Block.size())
    {
        const CncDefinition &d = in.Definition;
        const QChar sep = in.DecimalSeparator;
        const InputTexts &t = in.Inputs;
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
        add("<BN>",
            machine
                .Block); // each line's number goes behind it (numberBlock); digits hold no bracket
        add("<A1>", QString(in.Axis1));
        add("<A2>", QString(in.Axis2));
        add("<A3>", QString(in.ToolAxis));
        add("<PLANE>", in.PlaneCode);
        measure("<SDIST>", numbers::General(in.SafeDistance, QLatin1Char('.')));
        add("[KEPTHOLES]", QString::number(in.PairList.size()));
        add("[FIRSTX]", FirstHoleCoordinate(in, machine, 0));
        add("[FIRSTY]", FirstHoleCoordinate(in, machine, 1));
        for (const auto &[find, value] : CircleValues(in, machine)) add(find, value);
        try {
            if (const CncOperation &o = d.Drill; o.Used) {
                const auto [speed, feed] = SpeedAndFeed(o, sep);
                add("[DRILLTOOL]", CommentText(o.Tool, machine));
                add("[DTOOLPOS]", o.Position);
                add("[DOFFSET]", o.Table);
                add("[DSPEED]", speed);
                add("[DFEED]", feed);
                measure("[DBDWELL]", ZeroIfEmpty(d.edtVProdlevaStart, sep));
                measure("[DFDEPTH]", ZeroIfEmpty(d.edtVPrvni, sep));
                measure("[DREFER]", ZeroIfEmpty(d.Drill.Approach, sep));
                measure("[DDEPTH]", ZeroIfEmpty(d.Drill.Depth, sep));
                measure("[DEDWELL]", ZeroIfEmpty(d.Drill.DwellEnd, sep));
                measure("[DAMOUNT]", ZeroIfEmpty(d.edtVUber, sep));
                measure("[DRETRACT]", ZeroIfEmpty(d.Drill.Retract, sep));
                add("[DTYPE]", QString::number(d.Drill.Kind));
                add("[DRILLSPRG]", d.Drill.Subprogram);
                measure("[DWHOLEDEPTH]", Unsigned(ZeroIfEmpty(d.Drill.Depth, sep)));
                add("[DEDWELLMS]", Milliseconds(ZeroIfEmpty(d.Drill.DwellEnd, sep)));
            }
            if (const CncOperation &o = d.Tap; o.Used) {
                const auto [speed, feed] = SpeedAndFeed(o, sep);
                add("[TAPTOOL]", CommentText(o.Tool, machine));
                add("[TTOOLPOS]", o.Position);
                add("[TOFFSET]", o.Table);
                add("[TSPEED]", speed);
                add("[TFEED]", feed);
                measure("[TREFER]", ZeroIfEmpty(d.Tap.Approach, sep));
                measure("[TDEPTH]", ZeroIfEmpty(d.Tap.Depth, sep));
                measure("[TEDWELL]", ZeroIfEmpty(d.Tap.DwellEnd, sep));
                add("[TTYPE]", QString::number(d.Tap.Kind));
                add("[TRETDIR]", ZeroIfEmpty(d.edtZSmerZpet, sep));
                add("[TAFTDIR]", ZeroIfEmpty(d.edtZSmerPo, sep));
                measure("[TPITCH]", ZeroIfEmpty(d.Tap.Feed, sep));
                measure("[TRETRACT]", ZeroIfEmpty(d.Tap.Retract, sep));
                add("[TAPSPRG]", d.Tap.Subprogram);
            }
        } catch (const Error &e) {
            // The numbers are the same for every line, so the first line expanded fails.
            m_failure = e.text();
        }
        add("<date>", in.DateText.isNull()
                          ? DateTimeText(QDateTime::currentDateTime(), QLocale::system())
                          : in.DateText);
        for (size_t i = 0; i < m_steps.size(); ++i) {
            const QString &f = m_steps[i].find;
            // Chained in front: a lookup meets the steps of a bucket in any order, and no two
            // steps have the same placeholder.
            uint8_t &head =
                m_buckets[Bucket(reinterpret_cast<const char16_t *>(f.constData()), f.size())];
            m_chain[i] = head;
            head = uint8_t(i);
            m_longest = std::max(m_longest, f.size());
        }
    }

    // Starts the next line of the program: draws its number, unless the machine numbers only
    // the lines that hold "<BN>" (numberBlock draws it then). Throws Error when the numbers of
    // the run did not convert.
    void beginLine()
    {
        if (!m_machine.BlockMarkedOnly) m_number = m_counter.next();
        m_numbered = false;
        if (!m_failure.isNull()) throw Error(m_failure);
    }

    // Throws Error when the line cannot be expanded.
    QString expand(const QString &assembled)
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
                line.size() + line.count(s.find) * (s.value.size() - s.find.size()) >
                    kMaxLineLength)
                throw Error(LangText(textid::CncLineTooLong).arg(kMaxLineLength));
            line = StringCollection().ReplaceAll(s.find, s.value, line);
            present = scan(line);
        }
        return line;
    }

    // The text "<BN>" stands for in the line begun last.
    const QString &blockText()
    {
        numberBlock();
        return m_steps[m_blockStep].value;
    }

    // A coordinate line made ready for every hole at once: what expanding the line filled with
    // a hole's values gives, with the values and the line's number left as slots. False when
    // that depends on the values: a placeholder would span a value, or the result would hold a
    // placeholder again (expand then decides hole by hole).
    bool compile(const QString &line, std::span<const Cut> cuts, LinePattern &out) const
    {
        for (QChar c : line)
            if (c.unicode() <= LinePattern::Block)
                return false; // the slots' marks would be ambiguous
        QString skeleton;
        skeleton.reserve(line.size());
        qsizetype from = 0;
        for (const Cut &c : cuts) {
            skeleton += QStringView(line).sliced(from, c.at - from);
            skeleton += QChar(char16_t(LinePattern::X + c.which));
            from = c.at + c.length;
        }
        skeleton += QStringView(line).sliced(from);

        // The replacements of quick(), on the line with its slots.
        QString result;
        const char16_t *d = reinterpret_cast<const char16_t *>(skeleton.constData());
        const qsizetype n = skeleton.size();
        qsizetype open = -1, copied = 0;
        int count = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = d[i];
            if (c == u'[' || c == u'<') {
                open = i;
                continue;
            }
            if (c != u']' && c != u'>') continue;
            if (open >= 0 && (d[open] == u'[') == (c == u']')) {
                const qsizetype len = i - open + 1;
                if (LinePattern::HasSlot(d + open, len)) return false;
                const int step = lookup(d + open, len);
                if (step >= 0) {
                    const Step &s = m_steps[size_t(step)];
                    if (s.bracket || ++count > 64) return false;
                    result += QStringView(d + copied, open - copied);
                    if (size_t(step) == m_blockStep)
                        result += QChar(char16_t(LinePattern::Block));
                    else
                        result += s.value;
                    copied = i + 1;
                }
            }
            open = -1;
        }
        result += QStringView(d + copied, n - copied);

        // The filled line is scanned again after the replacements: it must find nothing.
        const char16_t *r = reinterpret_cast<const char16_t *>(result.constData());
        const qsizetype m = result.size();
        for (qsizetype i = 0; i < m; ++i) {
            if (r[i] != u'[' && r[i] != u'<') continue;
            qsizetype j = i + 1;
            while (j < m && !IsBracket(r[j])) ++j;
            if (j == m || r[j] != (r[i] == u'[' ? u']' : u'>')) continue;
            if (LinePattern::HasSlot(r + i, j - i + 1) || lookup(r + i, j - i + 1) >= 0)
                return false;
        }
        out = LinePattern(result, line.size(), cuts);
        return true;
    }

    // The value of a placeholder given by its name inside the brackets ("DAMOUNT" for
    // "[DAMOUNT]", "PLANE" for "<PLANE>"), or null when it has none in this run.
    const QString *value(QStringView name) const
    {
        for (const Step &s : m_steps)
            if (s.find.size() == name.size() + 2 &&
                QStringView(s.find).sliced(1, name.size()) == name)
                return &s.value;
        return nullptr;
    }

private:
    struct Step {
        QString find, value;
        bool bracket = false; // the value holds a bracket character
    };

    void add(const char *find, const QString &value) { add(QString::fromLatin1(find), value); }
    void add(const QString &find, const QString &value)
    {
        // The steps are held in a 64-bit set and chained by 8-bit indexes.
        Q_ASSERT(m_steps.size() < 64);
        m_steps.push_back({find, value, HasBracket(value)});
    }

    // A length or a time, written as the machine wants its numbers.
    void measure(const char *find, const QString &value)
    {
        add(find, MeasureText(value, m_machine));
    }

    // "<BN>" stands for the text of the line's number, made only for a line that holds it.
    void numberBlock()
    {
        if (m_numbered) return;
        if (m_machine.BlockMarkedOnly) m_number = m_counter.next();
        // Rewritten behind the machine's block letters, in the same buffer line after line.
        QString &text = m_steps[m_blockStep].value;
        // The number left-aligned in five places, as the digits of QString::number.
        char16_t digits[24];
        int count = 0;
        const bool negative = m_number < 0;
        for (unsigned long long v = negative ? 0ull - (unsigned long long)m_number
                                             : (unsigned long long)m_number;
             count == 0 || v > 0; v /= 10)
            digits[count++] = char16_t(u'0' + v % 10);
        if (negative) digits[count++] = u'-';
        std::reverse(digits, digits + count);
        // A number of five digits or more keeps one blank after it, so that it never runs into
        // the word that follows ("N10000 G0", not "N10000G0").
        const int width = count < 5 ? 5 : count + 1;
        if (const qsizetype size = m_blockLetters + width; text.size() != size) text.resize(size);
        QChar *d = text.data() + m_blockLetters;
        d = std::copy(digits, digits + count, d);
        for (int i = count; i < width; ++i) *d++ = QLatin1Char(' ');
        m_numbered = true;
    }

    // The step whose placeholder is the `len` characters at `text`, or -1.
    int lookup(const char16_t *text, qsizetype len) const
    {
        if (len > m_longest) return -1;
        for (uint8_t step = m_buckets[Bucket(text, len)]; step != kNoStep; step = m_chain[step]) {
            const QString &f = m_steps[step].find;
            if (f.size() != len) continue;
            // A short loop: these are a few characters, too few for memcmp to pay.
            const char16_t *p = reinterpret_cast<const char16_t *>(f.constData());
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
    bool quick(QString &line)
    {
        const char16_t *d = reinterpret_cast<const char16_t *>(line.constData());
        const qsizetype n = line.size();
        Cut cuts[64];
        int count = 0;
        qsizetype growth = 0;
        qsizetype open = -1; // position of the last opening bracket, while no bracket followed it
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = d[i];
            if (c == u'[' || c == u'<') {
                open = i;
                continue;
            }
            if (c != u']' && c != u'>') continue;
            // A placeholder holds no bracket between its own two.
            if (open >= 0 && (d[open] == u'[') == (c == u']')) {
                const qsizetype len = i - open + 1;
                const int step = lookup(d + open, len);
                if (step >= 0) {
                    const Step &s = m_steps[size_t(step)];
                    if (s.bracket || count == 64) return false;
                    if (size_t(step) == m_blockStep) numberBlock();
                    cuts[count++] = {open, len, step};
                    growth += s.value.size() - len;
                }
            }
            open = -1;
        }
        if (count == 0) return true;
        if (n + growth > kMaxLineLength) return false; // the careful way decides
        QString filled = Fill(
            line, std::span<const Cut>(cuts, size_t(count)),
            [this](int step) -> const QString & { return m_steps[size_t(step)].value; },
            n + growth);
        if (scan(filled) != 0) return false;
        line = std::move(filled);
        return true;
    }

    // The steps whose placeholder occurs in the line. Every placeholder opens with '[' or '<'
    // and holds no other bracket up to its closing one.
    uint64_t scan(const QString &line) const
    {
        uint64_t found = 0;
        const char16_t *d = reinterpret_cast<const char16_t *>(line.constData());
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = d[i];
            if (c != u'[' && c != u'<') continue;
            const char16_t close = c == u'[' ? u']' : u'>';
            const qsizetype stop = std::min(n, i + m_longest);
            for (qsizetype j = i + 1; j < stop; ++j) {
                if (d[j] != close) continue;
                const int step = lookup(d + i, j - i + 1);
                if (step >= 0) found |= uint64_t(1) << step;
                break;
            }
        }
        return found;
    }

    Machine m_machine;
    BlockCounter m_counter;
    qsizetype m_blockLetters = 0; // the length of the machine's block address
    long long m_number = 0;       // of the line being expanded
    bool m_numbered = false;      // its text is in the "<BN>" step
    std::vector<Step> m_steps;
    size_t m_blockStep = 0;
    // Placeholders by length and the letter after the bracket: a lookup without hashing.
    static size_t Bucket(const char16_t *text, qsizetype len)
    {
        return size_t(len & 15) << 7 | (text[1] & 127);
    }
    static constexpr uint8_t kNoStep = 0xff;
    std::array<uint8_t, 16 * 128> m_buckets = MakeEmptyBuckets();
    std::array<uint8_t, 64> m_chain{}; // the next step of the same bucket
    static constexpr std::array<uint8_t, 16 * 128> MakeEmptyBuckets()
    {
        std::array<uint8_t, 16 * 128> b{};
        b.fill(kNoStep);
        return b;
    }
    qsizetype m_longest = 0;
    QString m_failure; // null when the numbers converted
};

// A coordinate line cut at its "[VALUEX]", "[VALUEY]", "[NUM]" and "[HOLENO]". Values that are
// non-empty and hold no letter or bracket can neither form nor break a placeholder, so filling
// the cuts comes to the same as the four replacements one after the other.
class CoordinateLine {
public:
    explicit CoordinateLine(const QString &line) : m_line(line)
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

    static bool Inert(QStringView value)
    {
        if (value.isEmpty()) return false;
        for (QChar c : value)
            if (c.isLetter() || IsBracket(c.unicode())) return false;
        return true;
    }

    QString fill(QStringView x, QStringView y, QStringView number, QStringView own) const
    {
        const QStringView values[] = {x, y, number, own};
        qsizetype size = m_line.size();
        for (const Cut &c : m_cuts) size += values[c.which].size() - c.length;
        return Fill(
            m_line, m_cuts, [&](int which) { return values[which]; }, size);
    }

    std::span<const Cut> cuts() const { return m_cuts; }

private:
    QString m_line;
    std::vector<Cut> m_cuts;
};

// A template line may open with conditions, each a placeholder's name in brackets after "?"
// (kept when the value is set) or "!" (kept when it is not), with "=text" to compare the value
// with a text instead: "[?DAMOUNT]", "[!DAMOUNT]", "[!PLANE=G17]". A value is set when it is a
// number other than 0, or any other text that is not empty; the placeholder of an operation
// switched off has no value. Returns false when the line is to be left out, else strips the
// conditions from it.
bool KeepLine(QString &line, const Expander &values)
{
    QString later; // conditions on a hole's own values, decided hole by hole (HoleBlock)
    qsizetype at = 0;
    while (line.size() - at >= 4 && line[at] == QLatin1Char('[') &&
           (line[at + 1] == QLatin1Char('?') || line[at + 1] == QLatin1Char('!'))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'), at + 2);
        if (close < 0) break;
        const QStringView body = QStringView(line).sliced(at + 2, close - at - 2);
        const qsizetype eq = body.indexOf(QLatin1Char('='));
        if (IsHoleValue(eq < 0 ? body : body.first(eq))) {
            later += QStringView(line).sliced(at, close + 1 - at);
            at = close + 1;
            continue;
        }
        const QString *v = values.value(eq < 0 ? body : body.first(eq));
        bool holds;
        if (eq >= 0) {
            holds = v && *v == body.sliced(eq + 1);
        } else {
            double number = 0;
            holds =
                v && (numbers::TryReal(*v, QLatin1Char('.'), number) ? number != 0 : !v->isEmpty());
        }
        if (holds != (line[at + 1] == QLatin1Char('?'))) return false;
        at = close + 1;
    }
    line.remove(0, at);
    line.prepend(later);
    return true;
}

} // namespace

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

std::pair<QString, QString> OperationSpeedAndFeed(const CncOperation &op, QChar sep)
{
    return SpeedAndFeed(op, sep);
}

QString MeasureText(const QString &number, const Machine &machine)
{
    if (!machine.DecimalPoint && !machine.ExplicitSign) return number;
    // Only a plain number: a sign, digits and at most one point.
    const qsizetype n = number.size();
    qsizetype i = n > 0 && (number[0] == QLatin1Char('-') || number[0] == QLatin1Char('+')) ? 1 : 0;
    const bool sign = i == 1;
    int digits = 0, points = 0;
    for (; i < n; ++i) {
        const char16_t c = number[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && points == 0)
            ++points;
        else
            return number;
    }
    if (digits == 0) return number;
    QString out = number;
    if (machine.DecimalPoint && points == 0) out += QLatin1Char('.');
    if (machine.ExplicitSign && !sign) out.prepend(QLatin1Char('+'));
    return out;
}

QString PlaneWarning(const GeneratorInput &in)
{
    if (in.PlaneCode == QLatin1String("G17")) return QString();
    return LangText(textid::OtherPlaneTool)
        .arg(in.PlaneCode, QString(in.Axis1) + QString(in.Axis2), QString(in.ToolAxis));
}

GeneratorInput ProgramInput(const JobDocument &doc, const ComputeResult &results,
                            double safeDistance, QChar sep)
{
    GeneratorInput g;
    g.Inputs = doc.Inputs;
    g.PairList = results.PairList;
    g.TakeHoles(results.Holes);
    g.TakeAxes(doc.job);
    g.Definition = doc.Definition;
    g.SafeDistance = safeDistance;
    g.DecimalSeparator = sep;
    return g;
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
    // certain: converted in one pass.
    const qsizetype n = text.size();
    QString fast(n, Qt::Uninitialized);
    QChar *out = fast.data();
    qsizetype i = 0, digits = 0, seps = 0;
    if (n > 0 && text[0] == QLatin1Char('-')) out[i++] = text[0];
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.unicode() >= '0' && c.unicode() <= '9')
            ++digits, out[i] = c;
        else if (c == sep && seps == 0)
            ++seps, out[i] = QLatin1Char('.');
        else
            break;
    }
    if (i == n && digits > 0) return seps ? fast : text;
    if (!text.contains(sep)) return text;
    double v = 0;
    if (!numbers::TryReal(text, sep, v)) return text;
    QString t = text;
    t.replace(sep, QLatin1Char('.'));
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

QString TemplatePath(const QString &machine)
{
    return DataFolder() + QStringLiteral("outputs/") + machine + QStringLiteral(".txt");
}

namespace {

// The program's text as it grows, line by line, with the expansion's failure and the size guard.
// A line that cannot be expanded stops the expansion: it and every line after it stay as
// assembled. The program is refused when its lines as assembled, or at any point while they are
// expanded one after the other, would pass kMaxProgramSize.
class ProgramText {
public:
    ProgramText(Program &p, Expander &expander) : m_p(p), m_expander(expander) {}

    bool expanding() const { return !m_failed; }

    // A line as assembled, expanded here. False when the program is too large.
    bool add(const QString &assembled)
    {
        if (m_failed) return put(assembled, assembled.size());
        try {
            return put(m_expander.expand(assembled), assembled.size());
        } catch (const Error &e) {
            fail(e);
            return put(assembled, assembled.size());
        }
    }

    // A coordinate line through its pattern; `assembled` makes the line as assembled, should
    // the expansion fail. False when the program is too large.
    template <typename Assembled>
    bool add(const LinePattern &pattern, QStringView x, QStringView y, QStringView num,
             QStringView own, Assembled assembled)
    {
        const qsizetype before = pattern.assembledSize(x.size(), y.size(), num.size(), own.size());
        if (m_failed) return put(assembled(), before);
        try {
            m_expander.beginLine();
        } catch (const Error &e) {
            fail(e);
            return put(assembled(), before);
        }
        const QStringView block =
            pattern.usesBlock() ? QStringView(m_expander.blockText()) : QStringView();
        const qsizetype size =
            pattern.size(x.size(), y.size(), num.size(), own.size(), block.size());
        if (!room(before, size)) return false;
        // The line and its end in one step: this runs for every hole.
        const qsizetype at = m_p.Text.size();
        m_p.Text.resize(at + size + 2);
        QChar *d = m_p.Text.data() + at;
        pattern.write(d, x, y, num, own, block);
        d[size] = QLatin1Char('\r');
        d[size + 1] = QLatin1Char('\n');
        m_p.Ends.push_back(at + size);
        return counted(before, size);
    }

    // The refusal when the whole program turned out too large.
    bool fits() const { return m_assembled + m_maxGrowth <= kMaxProgramSize; }

private:
    bool put(const QString &line, qsizetype before)
    {
        if (!room(before, line.size())) return false;
        m_p.Text += line;
        return end(before, line.size());
    }

    // Whether a line of `before` characters as assembled and `after` expanded keeps the program
    // within its limit; if so, the text has room for it. Refused before the text grows, and the
    // text grows by at most what the limit leaves: a doubling near the limit would take twice
    // the memory of any program allowed.
    bool room(qsizetype before, qsizetype after)
    {
        const qsizetype needed = m_p.Text.size() + after + 2;
        if (m_assembled + before + 2 > kMaxProgramSize || needed > kMaxProgramSize) return false;
        if (needed > m_p.Text.capacity())
            m_p.Text.reserve(std::min(std::max(needed, 2 * m_p.Text.capacity()), kMaxProgramSize));
        return true;
    }

    // The line end behind a line put in whole.
    bool end(qsizetype before, qsizetype after)
    {
        m_p.Ends.push_back(m_p.Text.size());
        m_p.Text += QLatin1String("\r\n");
        return counted(before, after);
    }

    // The line's sizes as assembled and expanded counted towards the limit.
    bool counted(qsizetype before, qsizetype after)
    {
        m_assembled += before + 2;
        m_growth += after - before;
        m_maxGrowth = std::max(m_maxGrowth, m_growth);
        return true;
    }

    void fail(const Error &e)
    {
        m_p.Errors.append(GenerateErrorText(e.text()));
        m_failed = true;
    }

    Program &m_p;
    Expander &m_expander;
    bool m_failed = false;
    qsizetype m_assembled = 0; // the size of the lines so far as assembled, line ends included
    qsizetype m_growth = 0, m_maxGrowth = 0; // of the expanded lines over the assembled ones
};

// A pair item's coordinate as the machine writes numbers (PointText, then MeasureText), put
// behind `to`. The listing's own numbers are written straight; anything else goes the long way.
void AppendCoordinate(QString &to, QStringView text, QChar sep, const Machine &machine)
{
    const qsizetype n = text.size();
    qsizetype i = n > 0 && text[0] == QLatin1Char('-') ? 1 : 0;
    const bool sign = i == 1;
    int digits = 0, seps = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == sep && seps == 0)
            ++seps;
        else
            break;
    }
    if (i < n || digits == 0) {
        to += MeasureText(PointText(text.toString(), sep), machine);
        return;
    }
    const bool plus = machine.ExplicitSign && !sign, point = machine.DecimalPoint && seps == 0;
    const qsizetype at = to.size();
    to.resize(at + plus + n + point);
    QChar *d = to.data() + at;
    if (plus) *d++ = QLatin1Char('+');
    for (QChar c : text) *d++ = c == sep ? QLatin1Char('.') : c;
    if (point) *d = QLatin1Char('.');
}

// The decimal digits of `v` at `out`; returns their count.
qsizetype Digits(long long v, char16_t *out)
{
    qsizetype count = 0;
    const bool negative = v < 0;
    for (unsigned long long u = negative ? 0ull - (unsigned long long)v : (unsigned long long)v;
         count == 0 || u > 0; u /= 10)
        out[count++] = char16_t(u'0' + u % 10);
    if (negative) out[count++] = u'-';
    std::reverse(out, out + count);
    return count;
}

// The `i`-th kept hole's own number in the job, or its running number when the holes are not
// given beside the pair list.
long long HoleNumber(const GeneratorInput &in, qsizetype i)
{
    return in.Holes.size() == in.PairList.size() ? in.Holes[i].Number : i + 1;
}

// The first (`which` 0) or second coordinate of the `i`-th kept hole as the program writes it:
// with the machine's ProgramDecimals from the computed position, else the pair list's text.
void AppendHoleCoordinate(QString &to, const GeneratorInput &in, const Machine &machine,
                          qsizetype i, int which)
{
    if (machine.ProgramDecimals >= 0 && in.Holes.size() == in.PairList.size()) {
        // ProgramNumber written on the stack: this runs twice for every hole
        const Hole &h = in.Holes[i];
        char16_t room[numbers::kFixedRoom]; // not QChar, which would be filled with zeros first
        QChar *digits = reinterpret_cast<QChar *>(room);
        QStringView t(digits, numbers::FixedTo(digits, which == 0 ? h.Pos1 : h.Pos2,
                                               std::clamp(machine.ProgramDecimals, 0, 9),
                                               QLatin1Char('.')));
        if (t.startsWith(QLatin1Char('-')) && std::all_of(t.begin() + 1, t.end(), [](QChar c) {
                return c == QLatin1Char('0') || c == QLatin1Char('.');
            }))
            t = t.sliced(1);
        AppendCoordinate(to, t, QLatin1Char('.'), machine);
        return;
    }
    const QString &item = in.PairList[i];
    const qsizetype semi = item.indexOf(QLatin1Char(';'));
    if (which == 0)
        AppendCoordinate(to, semi < 1 ? QStringView() : QStringView(item).sliced(1, semi - 1),
                         in.DecimalSeparator, machine);
    else
        AppendCoordinate(to,
                         QStringView(item).sliced(std::min(item.size(), semi < 0 ? 1 : semi + 2)),
                         in.DecimalSeparator, machine);
}

} // namespace

QString ProgramNumber(double value, int decimals)
{
    QString t = numbers::Fixed(value, std::clamp(decimals, 0, 9), QLatin1Char('.'));
    // A value that rounds to zero is written without its sign.
    if (t.startsWith(QLatin1Char('-')) &&
        t.count(QLatin1Char('0')) == t.size() - 1 - t.count(QLatin1Char('.')))
        t.remove(0, 1);
    return t;
}

QString FirstHoleCoordinate(const GeneratorInput &in, const Machine &machine, int which)
{
    QString t;
    if (!in.PairList.isEmpty()) AppendHoleCoordinate(t, in, machine, 0, which);
    return t;
}

QStringList Program::Lines() const
{
    QStringList lines;
    lines.reserve(LineCount());
    qsizetype from = 0;
    for (qsizetype end : Ends) {
        lines.append(Text.mid(from, end - from));
        from = end + 2;
    }
    return lines;
}

Program Assemble(const profile::File &tmpl, const Machine &machine, const GeneratorInput &in)
{
    Program p;
    const CncDefinition &d = in.Definition;
    const bool drill = d.Drill.Used, tap = d.Tap.Used;

    // The plan first, so that a template asking for an endless program is refused before any
    // line is assembled.
    struct Piece {
        Range range;
        bool perHole = false;             // the range is repeated for every hole
        const HoleBlock *block = nullptr; // of a coordinate range: its pecks and hole values
    };
    // The drilling lines may hold a peck range, DPeS to DPeF, repeated for every peck.
    const HoleBlock drillBlock(in, machine, true, tmpl.readInt(kSection, QLatin1String("DPeS"), 1),
                               tmpl.readInt(kSection, QLatin1String("DPeF"), 0));
    const HoleBlock tapBlock(in, machine, false, 1, 0);
    // The coordinate lines: the one line DCoo, or the lines DCoo to DCoF when the template has
    // DCoF (likewise TCoo and TCoF), repeated for every hole.
    const auto perHole = [&](const char *start, const char *finish, const HoleBlock &block) {
        const long long from = tmpl.readInt(kSection, QLatin1String(start), 0);
        return Piece{
            {from, tmpl.readInt(kSection, QLatin1String(finish), int32_t(from))}, true, &block};
    };
    std::vector<Piece> plan;
    plan.push_back({ReadRange(tmpl, "IniS", "IniF")});
    if (drill) {
        plan.push_back({ReadRange(tmpl, "DriS", "DriF")});
        plan.push_back({ReadRange(tmpl, "DPaS", "DPaF")});
        plan.push_back(perHole("DCoo", "DCoF", drillBlock));
        plan.push_back({ReadRange(tmpl, "DFiS", "DFiF")});
    }
    if (tap) {
        if (drill) plan.push_back({ReadRange(tmpl, "TChS", "TChF")});
        plan.push_back({ReadRange(tmpl, "TapS", "TapF")});
        plan.push_back({ReadRange(tmpl, "TPaS", "TPaF")});
        plan.push_back(perHole("TCoo", "TCoF", tapBlock));
        plan.push_back({ReadRange(tmpl, "TFiS", "TFiF")});
    }
    plan.push_back({ReadRange(tmpl, "FinS", "FinF")});
    long long total = 0;
    for (const Piece &piece : plan) {
        const long long count =
            piece.perHole ? piece.block->linesPerHole(piece.range.from, piece.range.count())
                          : piece.range.count();
        if (piece.perHole && count > kMaxLines)
            total = kMaxLines + 1;
        else
            total += piece.perHole ? in.PairList.size() * count : count;
        if (total > kMaxLines) break;
    }
    if (total > kMaxLines) {
        p.Errors.append(GenerateErrorText(LangText(textid::CncTooManyLines).arg(kMaxLines)));
        return p;
    }

    p.Assembled = true;
    p.Ends.reserve(size_t(total));
    p.Text.reserve(qsizetype(std::min<long long>(total * 48, qsizetype(1) << 20)));
    Expander expander(in, machine);
    ProgramText text(p, expander);
    auto tooLarge = [&p] {
        p.Text.clear();
        p.Ends.clear();
        p.Assembled = false;
        p.Refused = true;
        p.Errors = QStringList{ProgramTooLargeText()};
        return p;
    };

    // The pair list's coordinates as the machine writes numbers, one after the other in one
    // text: where each hole's X and Y end, and whether the pair can fill a pattern.
    QString coordinates;
    std::vector<qsizetype> coordinateEnds;
    std::vector<bool> inertPairs;
    TStringCollection &sc = StringCollection();
    const QString valueX = QStringLiteral("[VALUEX]"), valueY = QStringLiteral("[VALUEY]"),
                  num = QStringLiteral("[NUM]"), holeNo = QStringLiteral("[HOLENO]");
    for (const Piece &piece : plan) {
        struct HoleLine {
            long long number;
            QString line;
            CoordinateLine split;
            LinePattern pattern;
            bool compiled = false;
        };
        std::vector<HoleLine> lines; // the kept lines of a coordinate range
        for (long long n = piece.range.from; n <= piece.range.to; ++n) {
            QString line = TemplateLine(tmpl, n);
            if (!KeepLine(line, expander)) continue;
            if (piece.perHole) {
                lines.push_back({n, line, CoordinateLine(line), {}, false});
                continue;
            }
            if (!text.add(line)) return tooLarge();
        }
        if (lines.empty()) continue;
        // Lines with pecks or a hole's own values are made hole by hole, the long way.
        std::vector<HoleBlock::Line> blockLines;
        for (const HoleLine &l : lines) blockLines.push_back({l.number, l.line});
        const bool blockwise = piece.block->needed(blockLines);
        if (!blockwise)
            for (HoleLine &l : lines)
                l.compiled = expander.compile(l.line, l.split.cuts(), l.pattern);
        if (coordinateEnds.empty()) {
            coordinateEnds.reserve(size_t(in.PairList.size()) * 2);
            inertPairs.reserve(size_t(in.PairList.size()));
            coordinates.reserve(in.PairList.size() * 24);
            for (qsizetype i = 0; i < in.PairList.size(); ++i) {
                const qsizetype xFrom = coordinates.size();
                AppendHoleCoordinate(coordinates, in, machine, i, 0);
                const qsizetype xEnd = coordinates.size();
                coordinateEnds.push_back(xEnd);
                AppendHoleCoordinate(coordinates, in, machine, i, 1);
                coordinateEnds.push_back(coordinates.size());
                inertPairs.push_back(
                    CoordinateLine::Inert(QStringView(coordinates).sliced(xFrom, xEnd - xFrom)) &&
                    CoordinateLine::Inert(
                        QStringView(coordinates).sliced(xEnd, coordinates.size() - xEnd)));
            }
        }
        qsizetype from = 0;
        for (qsizetype i = 0; i < in.PairList.size(); ++i) {
            const qsizetype xEnd = coordinateEnds[size_t(2 * i)],
                            yEnd = coordinateEnds[size_t(2 * i + 1)];
            const QStringView x = QStringView(coordinates).sliced(from, xEnd - from);
            const QStringView y = QStringView(coordinates).sliced(xEnd, yEnd - xEnd);
            from = yEnd;
            char16_t digits[24], ownDigits[24];
            const QStringView number(digits, Digits(i + 1, digits));
            const QStringView own(ownDigits, Digits(HoleNumber(in, i), ownDigits));
            const bool inert = inertPairs[size_t(i)];
            if (blockwise) {
                for (const QString &line : piece.block->lines(blockLines, i)) {
                    QString assembled = sc.ReplaceAll(valueX, x.toString(), line);
                    assembled = sc.ReplaceAll(valueY, y.toString(), assembled);
                    assembled = sc.ReplaceAll(num, number.toString(), assembled);
                    if (!text.add(sc.ReplaceAll(holeNo, own.toString(), assembled)))
                        return tooLarge();
                }
                continue;
            }
            for (const HoleLine &l : lines) {
                bool added;
                if (inert && l.compiled && text.expanding() &&
                    l.pattern.size(x.size(), y.size(), number.size(), own.size(),
                                   machine.Block.size() + 24) <= kMaxLineLength) {
                    added = text.add(l.pattern, x, y, number, own,
                                     [&] { return l.split.fill(x, y, number, own); });
                } else if (inert) {
                    added = text.add(l.split.fill(x, y, number, own));
                } else {
                    const QString xs = x.toString(), ys = y.toString();
                    QString assembled = sc.ReplaceAll(valueX, xs, l.line);
                    assembled = sc.ReplaceAll(valueY, ys, assembled);
                    assembled = sc.ReplaceAll(num, number.toString(), assembled);
                    added = text.add(sc.ReplaceAll(holeNo, own.toString(), assembled));
                }
                if (!added) return tooLarge();
            }
        }
    }
    if (!text.fits()) return tooLarge();
    return p;
}

MachineFiles ReadMachineFiles(const QString &machine)
{
    MachineFiles f;
    if (machine.isEmpty()) {
        f.Errors.append(NoMachineText());
        return f;
    }
    const QString path = TemplatePath(machine);
    // The name is one file name in outputs/; one that would lead elsewhere has no template.
    if (machine.contains(QLatin1Char('/')) || machine.contains(QChar(0)) ||
        !QFileInfo::exists(path)) {
        f.Errors.append(NoTemplateText(path));
        return f;
    }
    // The template first, so that whether it is one is known also when the list cannot be
    // read; the list's message comes first, as the list is needed first.
    QString templateError, fault;
    try {
        const QByteArray bytes = ReadWholeFile(path, profile::MaxFileSize).value_or(QByteArray());
        // Without its section a template gives a program of blank lines: refused instead.
        if (bytes.isEmpty())
            fault = LangText(textid::CncTemplateEmpty);
        else if (bytes.contains('\0'))
            fault = LangText(textid::CncTemplateNotText);
        else if (!(f.Template = profile::File::FromBytes(bytes)).hasSection(kSection))
            fault = LangText(textid::CncTemplateNoSection);
        f.TemplateUsable = fault.isEmpty();
    } catch (const Error &e) {
        templateError = ReadErrorText(e.text());
    }
    try {
        f.Entry = ReadMachine(machine, Machine(), MachinesPath());
    } catch (const Error &e) {
        f.Errors.append(ReadErrorText(e.text()));
        return f;
    }
    if (!templateError.isEmpty())
        f.Errors.append(templateError);
    else if (!fault.isEmpty())
        f.Errors.append(GenerateErrorText(fault.arg(path)));
    return f;
}

Program BuildProgram(const GeneratorInput &in, const MachineFiles &files)
{
    Program p;
    if (const QString fault = CheckNumbers(in); !fault.isEmpty()) {
        p.Errors.append(fault);
        p.Refused = true;
        return p;
    }
    if (!files.Errors.isEmpty()) {
        p.Errors = files.Errors;
        return p;
    }
    return Assemble(files.Template, files.Entry, in);
}

Program BuildProgram(const GeneratorInput &in)
{
    // the numbers before the files: a refused run reads nothing
    if (const QString fault = CheckNumbers(in); !fault.isEmpty()) {
        Program p;
        p.Errors.append(fault);
        p.Refused = true;
        return p;
    }
    return BuildProgram(in, ReadMachineFiles(in.Definition.edtStroj));
}

bool TemplateUsable(const QString &machine)
{
    if (machine.isEmpty() || machine.contains(QLatin1Char('/')) || machine.contains(QChar(0)))
        return false;
    try {
        const auto bytes = ReadWholeFile(TemplatePath(machine), profile::MaxFileSize);
        return bytes && !bytes->isEmpty() && !bytes->contains('\0') &&
               profile::File::FromBytes(*bytes).hasSection(kSection);
    } catch (const Error &) {
        return false;
    }
}

QByteArray EncodeProgram(const QStringList &lines)
{
    // Line by line, so that the program is never held as one text besides its lines and bytes.
    QByteArray bytes;
    qsizetype size = 0;
    for (const QString &l : lines) size += l.size() + 2;
    bytes.reserve(size);
    for (const QString &l : lines) {
        bytes += codepage::ToCp1250(l);
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray EncodeProgram(const Program &program)
{
    return codepage::ToCp1250(program.Text);
}

QStringList Generate(const QString &outputPath, const GeneratorInput &in)
{
    return WriteProgram(outputPath, BuildProgram(in));
}

QStringList Generate(const QString &outputPath, const GeneratorInput &in, const MachineFiles &files)
{
    return WriteProgram(outputPath, BuildProgram(in, files));
}

QStringList WriteProgram(const QString &outputPath, const Program &p)
{
    QStringList messages = p.Errors;
    if (p.Refused) return messages;
    // A failed run keeps an existing file as it was: a good program is not traded for an empty
    // or half-expanded one.
    if (!messages.isEmpty() && QFileInfo::exists(outputPath)) {
        messages.last() +=
            QLatin1Char('\r') + LangText(textid::CncKeptFile).arg(outputPath) + QLatin1Char('.');
        return messages;
    }
    try {
        WriteAtomically(outputPath, p.Assembled ? EncodeProgram(p) : QByteArray());
    } catch (const Error &e) {
        messages.append(WriteErrorText(e.text()));
    }
    return messages;
}
