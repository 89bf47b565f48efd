#pragma once
#include "cnc/generator.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Placeholders to text: the values of a run and the substitution of its lines.
namespace expansion {

// How far `text` is a plain number: a sign ("-", or "+" too when `plus`), digits and at most
// one `point`; it is one in whole when `end` is its size and it has digits.
struct PlainNumber {
    qsizetype end = 0;
    int digits = 0;
    bool sign = false, point = false;
};
PlainNumber ReadPlainNumber(QStringView text, QChar point, bool plus);

// The decimal digits of `v` at `out`, which has room for 24; returns their count.
qsizetype Digits(long long v, char16_t *out);

// Every piece of `text` that may be a placeholder, in order: an opening bracket ('[' or '<'),
// no other bracket, and the closing bracket of its kind. `found(at, length)` returns false to
// stop the walk, which then returns false.
template <typename Found> bool ForEachCandidate(const char16_t *text, qsizetype size, Found found)
{
    qsizetype open = -1; // the last opening bracket, while no bracket followed it
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c == u'[' || c == u'<') {
            open = i;
            continue;
        }
        if (c != u']' && c != u'>') continue;
        if (open >= 0 && (text[open] == u'[') == (c == u']') && !found(open, i - open + 1))
            return false;
        open = -1;
    }
    return true;
}

inline const char16_t *Chars(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.constData());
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
    LinePattern(const QString &text, qsizetype assembledSize, std::span<const Cut> cuts);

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
    Expander(const GeneratorInput &in, const Machine &machine);

    // Starts the next line of the program: draws its number, unless the machine numbers only
    // the lines that hold "<BN>" (numberBlock draws it then). Throws Error when the numbers of
    // the run did not convert.
    void beginLine();

    // Throws Error when the line cannot be expanded.
    QString expand(const QString &assembled);

    // The text "<BN>" stands for in the line begun last.
    const QString &blockText();

    // A coordinate line made ready for every hole at once: what expanding the line filled with
    // a hole's values gives, with the values and the line's number left as slots. False when
    // that depends on the values: a placeholder would span a value, or the result would hold a
    // placeholder again (expand then decides hole by hole).
    bool compile(const QString &line, std::span<const Cut> cuts, LinePattern &out) const;

    // The value of a placeholder given by its name inside the brackets ("DAMOUNT" for
    // "[DAMOUNT]", "PLANE" for "<PLANE>"), or null when it has none in this run.
    const QString *value(QStringView name) const;

private:
    struct Step {
        QString find, value;
        bool bracket = false; // the value holds a bracket character
    };

    void add(const char *find, const QString &value) { add(QString::fromLatin1(find), value); }
    void add(const QString &find, const QString &value);
    // A length or a time, written as the machine wants its numbers.
    void measure(const char *find, const QString &value);
    void addJob(const GeneratorInput &in);
    void addOperations(const CncDefinition &d, QChar sep);
    void index();

    // "<BN>" stands for the text of the line's number, made only for a line that holds it.
    void numberBlock();
    // The step whose placeholder is the `len` characters at `text`, or -1.
    int lookup(const char16_t *text, qsizetype len) const;
    bool quick(QString &line);
    // The steps whose placeholder occurs in the line.
    uint64_t scan(const QString &line) const;
    QString skeleton(const QString &line, std::span<const Cut> cuts) const;

    Machine m_machine;
    BlockCounter m_counter;
    qsizetype m_blockLetters = 0; // the length of the machine's block address
    long long m_number = 0;       // of the line being expanded
    bool m_numbered = false;      // its text is in the "<BN>" step
    long long m_written = -1;     // the number in the "<BN>" step's text, -1 before the first
    int m_writtenDigits = 0;      // and its count of digits
    std::vector<Step> m_steps;
    size_t m_blockStep = 0;
    // Placeholders by length and the letter after the bracket: a lookup without hashing.
    static size_t Bucket(const char16_t *text, qsizetype len)
    {
        return size_t(len & 15) << 7 | (text[1] & 127);
    }
    static constexpr uint8_t kNoStep = 0xff;
    static constexpr std::array<uint8_t, 16 * 128> MakeEmptyBuckets()
    {
        std::array<uint8_t, 16 * 128> b{};
        b.fill(kNoStep);
        return b;
    }
    std::array<uint8_t, 16 * 128> m_buckets = MakeEmptyBuckets();
    std::array<uint8_t, 64> m_chain{}; // the next step of the same bucket
    qsizetype m_longest = 0;
    QString m_failure; // null when the numbers converted
};

// A coordinate line cut at its "[VALUEX]", "[VALUEY]", "[NUM]" and "[HOLENO]". Values that are
// non-empty and hold no letter or bracket can neither form nor break a placeholder, so filling
// the cuts comes to the same as the four replacements one after the other.
class CoordinateLine {
public:
    explicit CoordinateLine(const QString &line);

    static bool Inert(QStringView value);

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

// The four replacements of a hole's values in a coordinate line, one after the other: the way
// for values that could form or break a placeholder.
QString WithHoleValues(const QString &line, QStringView x, QStringView y, QStringView number,
                       QStringView own);

// Decides the conditions that open a template line on the run's values (those on a hole's own
// values stay at the start of the line for the hole blocks). Returns false when the line is to
// be left out, else strips the conditions it decided.
bool KeepLine(QString &line, const Expander &values);

} // namespace expansion
