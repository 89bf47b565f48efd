// Template lines to the program: the ranges in their order, the coordinate lines once for every
// hole, each line expanded as it is added.
#include "cnc/expansion.h"
#include "cnc/generator.h"
#include "cnc/generatorparts.h"
#include "cnc/holecycle.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/numbers.h"
#include "settings/lang.h"
#include "settings/textids.h"
#include "common/vectorstate.h"

#include <algorithm>
#include <cmath>
#include <vector>

using expansion::CoordinateLine;
using expansion::Expander;
using expansion::LinePattern;
using generator::GenerateErrorText;
using generator::kMaxLineLength;
using generator::TemplateSection;

namespace {

// Guards against templates and texts that would make a run endless or exhaust the memory.
constexpr long long kMaxLines = 1'000'000;
// Characters of a whole program (one byte each in the file): many times any real program, yet
// refused long before the memory runs short.
constexpr qsizetype kMaxProgramSize = qsizetype(32) << 20;

QString ProgramTooLargeText()
{
    return GenerateErrorText(LangText(textid::CncProgramTooLarge).arg(kMaxProgramSize >> 20));
}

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
        // The line into a buffer that stays in the cache, then its bytes and its end into the
        // program: this runs for every hole.
        m_line.resize(size);
        pattern.write(m_line.data(), x, y, num, own, block);
        const qsizetype at = m_p.Text.size();
        m_p.Text.resize(at + size + 2);
        char *d = m_p.Text.data() + at;
        const qsizetype n = codepage::ToCp1250(m_line, d);
        d[n] = '\r';
        d[n + 1] = '\n';
        if (n < size) m_p.Text.truncate(at + n + 2);
        m_p.Ends.push_back(at + n);
        return counted(before, size);
    }

    // The refusal when the whole program turned out too large.
    bool fits() const { return m_assembled + m_maxGrowth <= kMaxProgramSize; }

private:
    bool put(const QString &line, qsizetype before)
    {
        if (!room(before, line.size())) return false;
        const qsizetype at = m_p.Text.size();
        m_p.Text.resize(at + line.size());
        m_p.Text.truncate(at + codepage::ToCp1250(line, m_p.Text.data() + at));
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
        m_p.Text += "\r\n";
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
    QString m_line; // a coordinate line before it becomes bytes
    bool m_failed = false;
    qsizetype m_assembled = 0; // the size of the lines so far as assembled, line ends included
    qsizetype m_growth = 0, m_maxGrowth = 0; // of the expanded lines over the assembled ones
};

// A pair item's coordinate as the machine writes numbers (PointText, then MeasureText), put
// behind `to`. The listing's own numbers are written straight; anything else goes the long way.
void AppendCoordinate(QString &to, QStringView text, QChar sep, const Machine &machine)
{
    const expansion::PlainNumber plain = expansion::ReadPlainNumber(text, sep, false);
    const qsizetype n = text.size();
    if (plain.end < n || plain.digits == 0) {
        to += MeasureText(PointText(text.toString(), sep), machine);
        return;
    }
    const bool plus = machine.ExplicitSign && !plain.sign,
               point = machine.DecimalPoint && !plain.point;
    const qsizetype at = to.size();
    to.resize(at + plus + n + point);
    QChar *d = to.data() + at;
    if (plus) *d++ = QLatin1Char('+');
    for (QChar c : text) *d++ = c == sep ? QLatin1Char('.') : c;
    if (point) *d = QLatin1Char('.');
}

// The `i`-th kept hole's own number in the job, or its running number when the holes are not
// given beside the pair list.
long long HoleNumber(const GeneratorInput &in, qsizetype i)
{
    return in.HasPositions() ? in.Holes[i].Number : i + 1;
}

// The room PutPosition needs: a sign, the number and a point.
constexpr qsizetype kPositionRoom = numbers::kFixedRoom + 2;

// A finite position as a machine with ProgramDecimals writes it, at `d` with kPositionRoom;
// returns its length. A plain number of our own, so what AppendCoordinate would read from it is
// known: a minus never stands before a zero, a point only with decimals.
qsizetype PutPosition(QChar *d, double value, const Machine &machine)
{
    const int decimals = std::clamp(machine.ProgramDecimals, 0, 9);
    qsizetype n;
    if (!machine.ExplicitSign) {
        n = numbers::FixedTo(d, value, decimals, QLatin1Char('.'));
    } else {
        n = numbers::FixedTo(d + 1, value, decimals, QLatin1Char('.'));
        if (d[1] != QLatin1Char('-')) {
            d[0] = QLatin1Char('+');
            ++n;
        } else {
            std::copy(d + 1, d + 1 + n, d);
        }
    }
    if (machine.DecimalPoint && decimals == 0) d[n++] = QLatin1Char('.');
    return n;
}

// A position as a machine with ProgramDecimals writes it, behind `to`; one that is not finite
// the long way, as a text.
void AppendPosition(QString &to, double value, const Machine &machine)
{
    if (!std::isfinite(value)) {
        AppendCoordinate(to, numbers::Fixed(value, 0, QLatin1Char('.')), QLatin1Char('.'), machine);
        return;
    }
    const qsizetype at = to.size();
    to.resize(at + kPositionRoom);
    to.resize(at + PutPosition(to.data() + at, value, machine));
}

// The first (`which` 0) or second coordinate of the `i`-th kept hole as the program writes it:
// with the machine's ProgramDecimals from the computed position, else the pair list's text.
void AppendHoleCoordinate(QString &to, const GeneratorInput &in, const Machine &machine,
                          qsizetype i, int which)
{
    if (machine.ProgramDecimals >= 0 && in.HasPositions()) {
        const Hole &h = in.Holes[i];
        AppendPosition(to, which == 0 ? h.Pos1 : h.Pos2, machine);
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

// The kept holes' coordinates as the machine writes numbers, one after the other in one text:
// where each hole's X and Y end, and whether the pair can fill a pattern. Made when the first
// coordinate range needs them.
class HoleCoordinates {
public:
    HoleCoordinates(const GeneratorInput &in, const Machine &machine) : m_in(in), m_machine(machine)
    {}

    void make()
    {
        if (!m_ends.empty()) return;
        const qsizetype holes = m_in.HoleCount();
        m_ends.reserve(size_t(holes) * 2);
        m_inert.reserve(size_t(holes));
        if (m_machine.ProgramDecimals >= 0 && m_in.HasPositions()) {
            makePositions();
            return;
        }
        m_text.reserve(holes * 24);
        for (qsizetype i = 0; i < holes; ++i) {
            AppendHoleCoordinate(m_text, m_in, m_machine, i, 0);
            m_ends.push_back(m_text.size());
            AppendHoleCoordinate(m_text, m_in, m_machine, i, 1);
            m_ends.push_back(m_text.size());
            m_inert.push_back(CoordinateLine::Inert(x(i)) && CoordinateLine::Inert(y(i)));
        }
    }

    QStringView x(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : m_ends[size_t(2 * i - 1)];
        return QStringView(m_text).sliced(from, m_ends[size_t(2 * i)] - from);
    }
    QStringView y(qsizetype i) const
    {
        const qsizetype from = m_ends[size_t(2 * i)];
        return QStringView(m_text).sliced(from, m_ends[size_t(2 * i + 1)] - from);
    }
    // Whether both can fill the cuts of a coordinate line (CoordinateLine::Inert).
    bool inert(qsizetype i) const { return m_inert[size_t(i)]; }

private:
    // The positions written straight into the text, twice for every hole; the text keeps room
    // to spare behind the last one.
    void makePositions()
    {
        qsizetype used = 0;
        m_text.resize(m_in.Holes.size() * 24 + kPositionRoom);
        for (const Hole &h : m_in.Holes) {
            bool finite = true;
            for (const double value : {h.Pos1, h.Pos2}) {
                finite = finite && std::isfinite(value);
                QString other;
                if (!std::isfinite(value)) AppendPosition(other, value, m_machine);
                const qsizetype need = std::max(kPositionRoom, other.size());
                if (m_text.size() - used < need) m_text.resize(2 * m_text.size() + need);
                QChar *d = m_text.data() + used;
                used += other.isEmpty() ? PutPosition(d, value, m_machine)
                                        : std::copy(other.cbegin(), other.cend(), d) - d;
                m_ends.push_back(used);
            }
            // finite positions are digits, signs and points: inert
            const qsizetype i = qsizetype(m_inert.size());
            m_inert.push_back(finite ||
                              (CoordinateLine::Inert(x(i)) && CoordinateLine::Inert(y(i))));
        }
    }

    const GeneratorInput &m_in;
    const Machine &m_machine;
    QString m_text;
    std::vector<qsizetype> m_ends;
    std::vector<bool> m_inert;
};

struct Range {
    long long from = 0, to = 0;
    long long count() const { return to >= from ? to - from + 1 : 0; }
};

// One range of the template in the program; a coordinate range has the block of its
// operation (its pecks and hole values) and is repeated for every hole.
struct Piece {
    Range range;
    const HoleBlock *block = nullptr;
};

// The ranges of the template in the order the program takes them.
class Plan {
public:
    Plan(const profile::File &tmpl, const Machine &machine, const GeneratorInput &in)
        : m_tmpl(tmpl),
          // The drilling lines may hold a peck range, DPeS to DPeF, repeated for every peck.
          m_drill(in, machine, true, read("DPeS", 1), read("DPeF", 0)),
          m_tap(in, machine, false, 1, 0), m_holes(in.HoleCount())
    {
        const bool drill = in.Definition.Drill.Used, tap = in.Definition.Tap.Used;
        add("IniS", "IniF");
        if (drill) {
            add("DriS", "DriF");
            add("DPaS", "DPaF");
            addPerHole("DCoo", "DCoF", m_drill);
            add("DFiS", "DFiF");
        }
        if (tap) {
            if (drill) add("TChS", "TChF");
            add("TapS", "TapF");
            add("TPaS", "TPaF");
            addPerHole("TCoo", "TCoF", m_tap);
            add("TFiS", "TFiF");
        }
        add("FinS", "FinF");
    }
    Plan(const Plan &) = delete;

    const std::vector<Piece> &pieces() const { return m_pieces; }

    // The lines of the program at the most; more than kMaxLines stands for any number beyond.
    long long lines() const
    {
        long long total = 0;
        for (const Piece &piece : m_pieces) {
            const long long count =
                piece.block ? piece.block->linesPerHole(piece.range.from, piece.range.count())
                            : piece.range.count();
            if (piece.block && count > kMaxLines)
                total = kMaxLines + 1;
            else
                total += piece.block ? m_holes * count : count;
            if (total > kMaxLines) break;
        }
        return total;
    }

private:
    int32_t read(const char *key, int32_t fallback) const
    {
        return m_tmpl.readInt(TemplateSection(), QLatin1String(key), fallback);
    }
    void add(const char *start, const char *finish)
    {
        m_pieces.push_back({{read(start, 0), read(finish, 0)}});
    }
    // The one line `start`, or the lines `start` to `finish` when the template has that key.
    void addPerHole(const char *start, const char *finish, const HoleBlock &block)
    {
        const int32_t from = read(start, 0);
        m_pieces.push_back({{from, read(finish, from)}, &block});
    }

    const profile::File &m_tmpl;
    const HoleBlock m_drill, m_tap;
    qsizetype m_holes;
    std::vector<Piece> m_pieces;
};

// The kept lines of a coordinate range, made ready for the holes.
struct HoleLine {
    long long number; // in the template
    QString line;
    CoordinateLine split;
    LinePattern pattern;
    bool compiled = false;
};

// Adds the ranges of the plan to the program text. Each step returns false when the program
// turned out too large.
class Assembler {
public:
    Assembler(const profile::File &tmpl, const Machine &machine, const GeneratorInput &in,
              Expander &expander, ProgramText &text)
        : m_tmpl(tmpl), m_machine(machine), m_in(in), m_expander(expander), m_text(text),
          m_coordinates(in, machine)
    {}

    bool add(const Piece &piece)
    {
        std::vector<HoleLine> lines;
        for (long long n = piece.range.from; n <= piece.range.to; ++n) {
            QString line =
                m_tmpl.readString(TemplateSection(), QLatin1Char('L') + QString::number(n));
            if (!expansion::KeepLine(line, m_expander)) continue;
            if (piece.block)
                lines.push_back({n, line, CoordinateLine(line), {}, false});
            else if (!m_text.add(line))
                return false;
        }
        return lines.empty() || addHoles(*piece.block, lines);
    }

private:
    // One hole's values as the coordinate lines take them.
    struct HoleValues {
        QStringView x, y, number, own;
        bool inert;
    };

    // The coordinate lines once for every hole. Lines with pecks or a hole's own values are
    // made hole by hole, the long way; the others through their pattern where they have one.
    bool addHoles(const HoleBlock &block, std::vector<HoleLine> &lines)
    {
        std::vector<HoleBlock::Line> blockLines;
        for (const HoleLine &l : lines) blockLines.push_back({l.number, l.line});
        const bool blockwise = block.needed(blockLines);
        if (!blockwise)
            for (HoleLine &l : lines)
                l.compiled = m_expander.compile(l.line, l.split.cuts(), l.pattern);
        // the template's lines were found through a hash of their names
        ClearUpperVectorState();
        m_coordinates.make();
        for (qsizetype i = 0; i < m_in.HoleCount(); ++i) {
            char16_t digits[24], ownDigits[24];
            const HoleValues hole{
                m_coordinates.x(i), m_coordinates.y(i),
                QStringView(digits, expansion::Digits(i + 1, digits)),
                QStringView(ownDigits, expansion::Digits(HoleNumber(m_in, i), ownDigits)),
                m_coordinates.inert(i)};
            if (!(blockwise ? addBlock(block, blockLines, i, hole) : addLines(lines, hole)))
                return false;
        }
        return true;
    }

    bool addBlock(const HoleBlock &block, const std::vector<HoleBlock::Line> &lines, qsizetype i,
                  const HoleValues &h)
    {
        for (const QString &line : block.lines(lines, i))
            if (!m_text.add(expansion::WithHoleValues(line, h.x, h.y, h.number, h.own)))
                return false;
        return true;
    }

    bool addLines(const std::vector<HoleLine> &lines, const HoleValues &h)
    {
        for (const HoleLine &l : lines) {
            bool added;
            if (h.inert && l.compiled && m_text.expanding() &&
                l.pattern.size(h.x.size(), h.y.size(), h.number.size(), h.own.size(),
                               m_machine.Block.size() + 24) <= kMaxLineLength)
                added = m_text.add(l.pattern, h.x, h.y, h.number, h.own,
                                   [&] { return l.split.fill(h.x, h.y, h.number, h.own); });
            else if (h.inert)
                added = m_text.add(l.split.fill(h.x, h.y, h.number, h.own));
            else
                added = m_text.add(expansion::WithHoleValues(l.line, h.x, h.y, h.number, h.own));
            if (!added) return false;
        }
        return true;
    }

    const profile::File &m_tmpl;
    const Machine &m_machine;
    const GeneratorInput &m_in;
    Expander &m_expander;
    ProgramText &m_text;
    HoleCoordinates m_coordinates;
};

Program TooLarge()
{
    Program p;
    p.Refused = true;
    p.Errors = QStringList{ProgramTooLargeText()};
    return p;
}

} // namespace

QString FirstHoleCoordinate(const GeneratorInput &in, const Machine &machine, int which)
{
    QString t;
    if (in.HoleCount() > 0) AppendHoleCoordinate(t, in, machine, 0, which);
    return t;
}

Program Assemble(const profile::File &tmpl, const Machine &machine, const GeneratorInput &in)
{
    Program p;
    // A machine that writes the listing's texts cannot run on positions alone.
    if (in.PairList.size() != in.HoleCount() && machine.ProgramDecimals < 0) {
        p.Errors.append(
            GenerateErrorText(QStringLiteral("the holes' coordinate texts are missing")));
        return p;
    }
    // The plan first, so that a template asking for an endless program is refused before any
    // line is assembled.
    const Plan plan(tmpl, machine, in);
    const long long total = plan.lines();
    if (total > kMaxLines) {
        p.Errors.append(GenerateErrorText(LangText(textid::CncTooManyLines).arg(kMaxLines)));
        return p;
    }

    p.Assembled = true;
    p.Ends.reserve(size_t(total));
    // Room to spare costs nothing until it is written, and a text that outgrows its room is
    // copied: ample room for lines of any usual length.
    p.Text.reserve(qsizetype(std::min<long long>(total * 96, qsizetype(1) << 20)));
    Expander expander(in, machine);
    ProgramText text(p, expander);
    Assembler assembler(tmpl, machine, in, expander, text);
    for (const Piece &piece : plan.pieces())
        if (!assembler.add(piece)) return TooLarge();
    if (!text.fits()) return TooLarge();
    return p;
}
