#include "job.h"
#include "common/error.h"
#include "common/numbers.h"
#include "settings/lang.h"
#include "settings/textids.h"
#include "common/vectorstate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr std::array<CoordSystemInfo, 5> kSystems = {{
    {"XY", 'X', 'Y', 'Z', "G17", false},
    {"XZ +", 'X', 'Z', 'Y', "G18", false},
    {"XZ -", 'X', 'Z', 'Y', "G18", true},
    {"YZ +", 'Y', 'Z', 'X', "G19", false},
    {"YZ -", 'Y', 'Z', 'X', "G19", true},
}};
} // namespace

const CoordSystemInfo *CoordSystemRow(int coordSystem)
{
    if (coordSystem < 0 || coordSystem >= int(kSystems.size())) return nullptr;
    return &kSystems[size_t(coordSystem)];
}

QString CoordSystemName(int coordSystem)
{
    const CoordSystemInfo *row = CoordSystemRow(coordSystem);
    return row ? QString::fromLatin1(row->Name) : QString();
}

QString CalcErrorText(const QString &reason)
{
    return ErrorText(LangText(textid::CalcFailed), reason);
}

int32_t HoleCountValue(const QString &text)
{
    int32_t v = 1;
    return numbers::TryInt(text, v) ? v : 1;
}

HoleCountResult HoleCountChange(Job &job, const QString &countText, int holePos, int precision,
                                QChar sep, const QString &stepLabel)
{
    HoleCountResult r;
    job.LeftOutActive = false;
    job.HoleCount = HoleCountValue(countText);
    if (job.HoleCount == 0) {
        r.Error = CalcErrorText(LangText(textid::NoHoles));
        return r;
    }
    job.AngleStep = 360.0 / job.HoleCount;
    job.FirstAngle = holePos == 0 ? job.AngleStep / 2 : 0.0;
    r.FirstAngleText = numbers::Fixed(job.FirstAngle, precision, sep);
    SetExactFirstAngle(job, job.FirstAngle, r.FirstAngleText);
    r.StepStatus = StepStatusText(job, precision, sep, stepLabel);
    return r;
}

QString StepStatusText(const Job &job, int precision, QChar sep, const QString &stepLabel)
{
    return stepLabel + QStringLiteral(": ") + numbers::Fixed(job.AngleStep, precision, sep);
}

namespace {
// `field` names the input in the message of a text that is no number.
double ReadField(const QString &text, QChar sep, int field)
{
    return numbers::ToRealNamedBy(text, sep, [field] { return LangText(field); });
}

double NormalizeOne(QString &text, int precision, QChar sep, int field)
{
    if (text.isEmpty()) {
        text = numbers::Fixed(0.0, precision, sep);
    } else {
        text = numbers::Fixed15(ReadField(text, sep, field), precision, sep);
    }
    return ReadField(text, sep, field);
}
} // namespace

void NormalizeInputs(InputTexts &in, Job &job, int precision, QChar sep)
{
    job.HoleDiameter = NormalizeOne(in.HoleDiameter, precision, sep, textid::FieldHoleDiameter);
    job.PitchDiameter = NormalizeOne(in.PitchDiameter, precision, sep, textid::LblPitchDiameter);
    const bool exact =
        !job.ExactFirstAngleText.isEmpty() && in.FirstAngle == job.ExactFirstAngleText;
    job.FirstAngle = NormalizeOne(in.FirstAngle, precision, sep, textid::LblFirstAngle);
    // the rounded text stands for the exact angle still: the program wrote it, nobody typed it
    if (exact) {
        SetExactFirstAngle(job, job.ExactFirstAngle, in.FirstAngle);
        job.FirstAngle = job.ExactFirstAngle;
    } else {
        job.ExactFirstAngleText.clear(); // typed over: the text is all there is
    }
}

void SetExactFirstAngle(Job &job, double angle, const QString &text)
{
    job.ExactFirstAngle = angle;
    job.ExactFirstAngleText = text;
}

double FirstAngleOf(const Job &job, const QString &text, QChar sep)
{
    if (!job.ExactFirstAngleText.isEmpty() && text == job.ExactFirstAngleText)
        return job.ExactFirstAngle;
    return numbers::ToReal(text, sep);
}

void SetupAxes(Job &job, int coordSystem)
{
    const CoordSystemInfo *row = CoordSystemRow(coordSystem);
    if (!row) return;
    job.Axis1 = QLatin1Char(row->Axis1);
    job.Axis2 = QLatin1Char(row->Axis2);
    job.ToolAxis = QLatin1Char(row->ToolAxis);
    job.PlaneCode = QString::fromLatin1(row->PlaneCode);
}

LinePatterns MakePatterns(const QString &countText, const QString &pitchText, QChar a1, QChar a2,
                          int precision, QChar sep)
{
    LinePatterns p;
    p.W1 = int(countText.size());
    const qsizetype k = pitchText.indexOf(sep) + 1; // 0 when there is none
    p.W2 = int(k) + precision + 1;
    p.A1 = a1;
    p.A2 = a2;
    return p;
}

namespace {
// `text` right-aligned in `width` characters at `d`; returns the position after it.
template <typename Ch, typename View> Ch *PutPadded(Ch *d, View text, int width)
{
    for (qsizetype i = text.size(); i < width; ++i) *d++ = Ch(' ');
    return std::copy(text.begin(), text.end(), d);
}
} // namespace

namespace {
// The decimal digits of a hole number, last first; returns their count.
int ReversedDigits(int number, char *digits)
{
    int count = 0;
    for (unsigned v = unsigned(std::max(number, 0)); count == 0 || v > 0; v /= 10)
        digits[count++] = char('0' + v % 10);
    return count;
}

int DigitCount(int number)
{
    char digits[12];
    return ReversedDigits(number, digits);
}
} // namespace

qsizetype LinePatterns::lineSize(int number, qsizetype size1, qsizetype size2) const
{
    return std::max<qsizetype>(DigitCount(number), W1) + 5 + 1 + std::max<qsizetype>(size1, W2) +
           3 + 1 + std::max<qsizetype>(size2, W2);
}

namespace {
// A listing line or a pair text in characters of type Ch; the axis letters are ASCII.
template <typename Ch, typename View>
Ch *WriteLine(const LinePatterns &p, Ch *d, int number, View pos1, View pos2)
{
    char digits[12];
    int count = ReversedDigits(number, digits);
    for (int i = count; i < p.W1; ++i) *d++ = Ch(' ');
    while (count > 0) *d++ = Ch(digits[--count]);
    for (char c : {'.', ' ', ' ', ' ', ' '}) *d++ = Ch(c);
    *d++ = Ch(p.A1.unicode());
    d = PutPadded(d, pos1, p.W2);
    for (int i = 0; i < 3; ++i) *d++ = Ch(' ');
    *d++ = Ch(p.A2.unicode());
    return PutPadded(d, pos2, p.W2);
}

template <typename Ch, typename View>
Ch *WritePair(const LinePatterns &p, Ch *d, View pos1, View pos2)
{
    *d++ = Ch(p.A1.unicode());
    d = std::copy(pos1.begin(), pos1.end(), d);
    *d++ = Ch(';');
    *d++ = Ch(p.A2.unicode());
    return std::copy(pos2.begin(), pos2.end(), d);
}
} // namespace

QChar *LinePatterns::writeLine(QChar *d, int number, QStringView pos1, QStringView pos2) const
{
    return WriteLine(*this, d, number, pos1, pos2);
}

QChar *LinePatterns::writePair(QChar *d, QStringView pos1, QStringView pos2) const
{
    return WritePair(*this, d, pos1, pos2);
}

char *LinePatterns::writeLine(char *d, int number, QByteArrayView pos1, QByteArrayView pos2) const
{
    return WriteLine(*this, d, number, pos1, pos2);
}

char *LinePatterns::writePair(char *d, QByteArrayView pos1, QByteArrayView pos2) const
{
    return WritePair(*this, d, pos1, pos2);
}

// Each text is written into one buffer of its final size: they are made for every hole.
QString LinePatterns::LineOf(int number, QStringView pos1, QStringView pos2) const
{
    QString out(lineSize(number, pos1.size(), pos2.size()), Qt::Uninitialized);
    writeLine(out.data(), number, pos1, pos2);
    return out;
}

QString LinePatterns::PairOf(QStringView pos1, QStringView pos2) const
{
    QString out(pos1.size() + pos2.size() + 3, Qt::Uninitialized);
    writePair(out.data(), pos1, pos2);
    return out;
}

ComputeResult ComputeHoles(const Job &job, const QString &countText, const QString &pitchText,
                           int coordSystem, int precision, QChar sep, HoleTexts texts)
{
    const LinePatterns pat =
        MakePatterns(countText, pitchText, job.Axis1, job.Axis2, precision, sep);
    const double radius = numbers::ToReal(pitchText, sep) / 2;
    const CoordSystemInfo *row = CoordSystemRow(coordSystem);
    const bool negate = row && row->NegatePos1;

    ComputeResult r;
    if (job.HoleCount < 1) return r;
    const bool lines = int(texts) & int(HoleTexts::Lines),
               pairs = int(texts) & int(HoleTexts::Pairs);
    // every hole written in place: no append, with its checks, for each
    r.Holes.resize(job.HoleCount);
    Hole *hole = r.Holes.data();
    if (lines) r.Lines.reserve(job.HoleCount);
    if (pairs) r.PairList.reserve(job.HoleCount);
    // Reduced to a turn first (fmod is exact): a step added to an angle of 1e17 would be lost.
    double a = std::fabs(job.FirstAngle) < 360 ? job.FirstAngle : std::fmod(job.FirstAngle, 360.0);
    // outside the loop: a QChar array is filled with zeros each time it is made
    QChar p1[numbers::kFixedRoom], p2[numbers::kFixedRoom];
    for (int number = 1; number <= job.HoleCount; ++number) {
        Hole h;
        h.Number = number;
        h.Angle = a;
        // fmod gives an angle within a turn back as it is: no call for it
        const double turn = std::fabs(a) < 360 ? a : std::fmod(a, 360.0);
        const double rad = turn * M_PI / 180;
        const double c = std::cos(rad) * radius;
        h.Pos1 = negate ? -c : c;
        h.Pos2 = std::sin(rad) * radius;
        h.Kept = job.IsKept(number);
        if (h.Kept && (lines || pairs)) {
            // each coordinate is formatted once, on the stack, and shared by the line and the
            // pair text: the two strings are all this allocates
            const QStringView v1(p1, numbers::FixedTo(p1, h.Pos1, precision, sep));
            const QStringView v2(p2, numbers::FixedTo(p2, h.Pos2, precision, sep));
            if (lines) r.Lines.append(pat.LineOf(number, v1, v2));
            if (pairs) r.PairList.append(pat.PairOf(v1, v2));
        }
        *hole++ = h;
        a += job.AngleStep;
    }
    return r;
}

QByteArray ListingText(const QList<Hole> &holes, const QString &countText, const QString &pitchText,
                       QChar a1, QChar a2, int precision, QChar sep, bool pairs)
{
    const LinePatterns pat = MakePatterns(countText, pitchText, a1, a2, precision, sep);
    ClearUpperVectorState();
    if (sep.unicode() >= 0x80) {
        // a system's own separator beyond ASCII: through the text of each line
        QString out;
        QChar p1[numbers::kFixedRoom], p2[numbers::kFixedRoom];
        for (const Hole &h : holes) {
            if (!h.Kept) continue;
            const QStringView v1(p1, numbers::FixedTo(p1, h.Pos1, precision, sep));
            const QStringView v2(p2, numbers::FixedTo(p2, h.Pos2, precision, sep));
            out += (pairs ? pat.PairOf(v1, v2) : pat.LineOf(h.Number, v1, v2)) + QLatin1Char('\n');
        }
        return out.toUtf8();
    }
    // ASCII: written as the bytes themselves, without a text to convert
    const char point = char(sep.unicode());
    QByteArray out;
    qsizetype used = 0;
    char p1[numbers::kFixedRoom], p2[numbers::kFixedRoom];
    for (const Hole &h : holes) {
        if (!h.Kept) continue;
        const QByteArrayView v1(p1, numbers::FixedTo(p1, h.Pos1, precision, point));
        const QByteArrayView v2(p2, numbers::FixedTo(p2, h.Pos2, precision, point));
        const qsizetype size =
            (pairs ? v1.size() + v2.size() + 3 : pat.lineSize(h.Number, v1.size(), v2.size())) + 1;
        // room for every line at the first one's size: they differ by a character or two
        if (used + size > out.size())
            out.resize(
                std::max(used + size, out.isEmpty() ? size * (holes.size() + 1) : 2 * out.size()));
        char *d = out.data() + used;
        d = pairs ? pat.writePair(d, v1, v2) : pat.writeLine(d, h.Number, v1, v2);
        *d++ = '\n';
        used = d - out.constData();
    }
    out.truncate(used);
    return out;
}
