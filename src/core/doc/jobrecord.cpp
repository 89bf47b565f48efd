#include "jobrecord.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/savefile.h"
#include "settings/settings.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Where an operation's fields lie in the record.
struct OperationOffsets {
    qsizetype used, tool, diameter, position, table, speed, feed, kind, subprogram, approach, depth,
        retract, dwellEnd;
};

template <typename Operation, typename Io>
void LayoutOperation(Operation &o, const OperationOffsets &at, Io &io)
{
    io.num(at.used, o.Used);
    io.text(at.tool, 100, o.Tool);
    io.num(at.diameter, o.Diameter);
    io.num(at.position, o.Position);
    io.num(at.table, o.Table);
    io.num(at.speed, o.Speed);
    io.num(at.feed, o.Feed);
    io.num(at.kind, o.Kind);
    io.num(at.subprogram, o.Subprogram);
    io.num(at.approach, o.Approach);
    io.num(at.depth, o.Depth);
    io.num(at.retract, o.Retract);
    io.num(at.dwellEnd, o.DwellEnd);
}

// Encode and Decode both walk this one layout, so a field's offset is stated once.
template <typename Record, typename Io> void Layout(Record &r, Io &io)
{
    io.text(0, 255, r.Order);
    io.text(256, 255, r.Author);
    io.text(512, 255, r.Drawing);
    io.num(768, r.HoleCount);
    io.num(772, r.LeftOutActive);
    for (size_t i = 0; i < r.Kept.size(); ++i) io.num(776 + 4 * qsizetype(i), r.Kept[i]);
    io.num(4776, r.PitchDiameter);
    io.text(4784, 10, r.HoleKind);
    io.num(4800, r.HoleDiameter);
    io.num(4808, r.FirstAngle);
    io.num(4816, r.CoordSystem);
    io.num(4820, r.ProgramNumber);
    io.text(4824, 50, r.Machine);
    io.text(4875, 50, r.System);
    LayoutOperation(r.Drill,
                    {4926, 4927, 5032, 5040, 5042, 5048, 5056, 5064, 5066, 5072, 5080, 5088, 5104},
                    io);
    io.num(5096, r.DrillDwellStart);
    io.num(5112, r.DrillFirst);
    io.num(5120, r.DrillStep);
    LayoutOperation(
        r.Tap, {5128, 5129, 5232, 5240, 5242, 5248, 5256, 5264, 5266, 5272, 5280, 5288, 5296}, io);
    io.num(5304, r.TapReverse);
    io.num(5312, r.TapAfter);
}

class Writer {
public:
    explicit Writer(QByteArray &b) : m_b(b) {}
    template <typename T> void num(qsizetype off, T v)
    {
        T le = qToLittleEndian(v);
        std::memcpy(m_b.data() + off, &le, sizeof le);
    }
    void text(qsizetype off, qsizetype max, const QString &s)
    {
        // one byte per character, so the cut counts characters, not UTF-16 units
        QByteArray bytes = codepage::ToCp1250(s);
        bytes.truncate(max);
        m_b[off] = char(bytes.size());
        std::memcpy(m_b.data() + off + 1, bytes.constData(), size_t(bytes.size()));
    }

private:
    QByteArray &m_b;
};

class Reader {
public:
    explicit Reader(const char *d) : m_d(d) {}
    template <typename T> void num(qsizetype off, T &v) const
    {
        std::memcpy(&v, m_d + off, sizeof v);
        v = qFromLittleEndian(v);
    }
    void text(qsizetype off, qsizetype max, QString &s) const
    {
        qsizetype len = std::min<qsizetype>(uchar(m_d[off]), max);
        s = codepage::FromCp1250(m_d + off + 1, len);
    }

private:
    const char *m_d;
};

} // namespace

QByteArray JobRecord::Encode() const
{
    QByteArray b(Size, '\0');
    Writer w(b);
    Layout(*this, w);
    return b;
}

JobRecord JobRecord::Decode(const char *d)
{
    Reader r(d);
    JobRecord j;
    Layout(j, r);
    return j;
}

namespace {

// The first `max` characters; a character outside the basic plane counts once and is never split.
QString FirstChars(const QString &text, qsizetype max)
{
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < max && units < text.size(); ++chars)
        units += (text[units].isHighSurrogate() && units + 1 < text.size() &&
                  text[units + 1].isLowSurrogate())
                     ? 2
                     : 1;
    return text.left(units);
}

// A spin field's value: its integer, the minimum when the text spells none, kept in range.
int32_t SpinValue(QString &text, int32_t def, int32_t min, int32_t max)
{
    if (text.isEmpty()) text = QString::number(def);
    int32_t v = min;
    if (!numbers::TryInt(text, v)) v = min;
    return std::clamp(v, min, max);
}

double FloatField(const QString &text, QChar sep)
{
    return text.isEmpty() ? JobRecord::FloatMarker : numbers::ToReal(text, sep);
}

int16_t SubprogramField(const QString &text)
{
    if (text.isEmpty()) return JobRecord::IntMarker;
    int32_t v = numbers::ToInt(text);
    // -32768 is the empty marker, so the field holds -32767 to 32767.
    if (v < -32767 || v > 32767)
        throw Error(
            QStringLiteral("'%1' is not a subprogram number from -32767 to 32767").arg(text));
    return int16_t(v);
}

QString FloatText(double v, QChar sep)
{
    return v == JobRecord::FloatMarker ? QString() : numbers::General(v, sep);
}

QString SubprogramText(int16_t v)
{
    return v == JobRecord::IntMarker ? QString() : QString::number(v);
}

// A radio choice's index; one outside the group's items is no choice.
int KindIndex(int8_t v, int items)
{
    return v >= 0 && v < items ? v : -1;
}

// Empty magazine position and offset table are set to 0 in `op` first; they are kept within
// `min` ... `max` and the record keeps their low 16 bits.
JobRecord::Operation MakeOperation(CncOperation &op, int32_t min, int32_t max, QChar sep)
{
    JobRecord::Operation o;
    o.Used = op.Used ? 1 : 0;
    o.Tool = FirstChars(op.Tool, 100);
    o.Diameter = FloatField(op.Diameter, sep);
    o.Position = int16_t(SpinValue(op.Position, 0, min, max));
    o.Table = int16_t(SpinValue(op.Table, 0, min, max));
    o.Speed = FloatField(op.Speed, sep);
    o.Feed = FloatField(op.Feed, sep);
    o.Kind = int8_t(op.Kind);
    o.Subprogram = SubprogramField(op.Subprogram);
    o.Approach = FloatField(op.Approach, sep);
    o.Depth = FloatField(op.Depth, sep);
    o.Retract = FloatField(op.Retract, sep);
    o.DwellEnd = FloatField(op.DwellEnd, sep);
    return o;
}

CncOperation ApplyOperation(const JobRecord::Operation &o, int kinds, QChar sep)
{
    CncOperation op;
    op.Used = o.Used != 0;
    op.Tool = o.Tool;
    op.Diameter = FloatText(o.Diameter, sep);
    op.Position = QString::number(o.Position);
    op.Table = QString::number(o.Table);
    op.Speed = FloatText(o.Speed, sep);
    op.Feed = FloatText(o.Feed, sep);
    op.Kind = KindIndex(o.Kind, kinds);
    op.Subprogram = SubprogramText(o.Subprogram);
    op.Approach = FloatText(o.Approach, sep);
    op.Depth = FloatText(o.Depth, sep);
    op.Retract = FloatText(o.Retract, sep);
    op.DwellEnd = FloatText(o.DwellEnd, sep);
    return op;
}

} // namespace

JobRecord MakeJobRecord(JobDocument &doc, QChar sep)
{
    const InputTexts &in = doc.Inputs;
    const Job &job = doc.job;
    CncDefinition &def = doc.Definition;
    JobRecord r;
    r.Order = FirstChars(in.Order, 255);
    r.Author = FirstChars(in.Author, 255);
    r.Drawing = FirstChars(in.Drawing, 255);
    r.HoleCount = job.HoleCount;
    r.LeftOutActive = job.LeftOutActive ? 1 : 0;
    if (job.LeftOutActive)
        for (int i = 1; i <= std::min(job.HoleCount, 1000); ++i)
            r.Kept[size_t(i - 1)] = job.IsKept(i) ? 1 : 0;
    r.PitchDiameter = numbers::ToReal(in.PitchDiameter, sep);
    r.HoleKind = FirstChars(in.HoleKind, 10);
    r.HoleDiameter = numbers::ToReal(in.HoleDiameter, sep);
    r.FirstAngle = FirstAngleOf(job, in.FirstAngle, sep); // a typed angle: the text's value
    r.CoordSystem = uint8_t(doc.CoordSystem);

    r.ProgramNumber = SpinValue(def.seCisloProgramu, 1, 1, 9999);
    r.Machine = FirstChars(def.edtStroj, 50);
    r.System = FirstChars(def.lblSystem, 50);
    r.Drill = MakeOperation(def.Drill, -32768, 32767, sep);
    r.DrillDwellStart = FloatField(def.edtVProdlevaStart, sep);
    r.DrillFirst = FloatField(def.edtVPrvni, sep);
    r.DrillStep = FloatField(def.edtVUber, sep);
    // The tap's fields have no range of their own; the record keeps their low 16 bits.
    r.Tap = MakeOperation(def.Tap, INT32_MIN, INT32_MAX, sep);
    r.TapReverse = FloatField(def.edtZSmerZpet, sep);
    r.TapAfter = FloatField(def.edtZSmerPo, sep);
    return r;
}

void WriteJobDocument(const QString &path, const JobRecord &record)
{
    const QByteArray bytes = record.Encode(); // built whole before the file is touched
    WriteAtomically(path, bytes);
}

JobRecord ReadJobDocument(const QString &path, QStringList *warnings)
{
    CheckRegularFile(path); // a pipe or a device would block or never end
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Error(f.errorString());
    const qint64 size = f.size(), records = size / JobRecord::Size;
    // Every document ever written holds a whole record; a shorter file is something else, and
    // taking it as an empty job would pass a wrong choice off as an opened document.
    if (records < 1) throw Error(QStringLiteral("Not a job document"));
    QByteArray bytes(JobRecord::Size, '\0');
    if (!f.seek((records - 1) * JobRecord::Size)) throw Error(f.errorString());
    if (f.read(bytes.data(), JobRecord::Size) != JobRecord::Size) throw Error(f.errorString());
    // A text field's length byte beyond its room is in no record ever written: the file is
    // something else of the same size (a program, a picture), not a job of garbage values.
    for (const auto &[offset, room] :
         {std::pair{4784, 10}, {4824, 50}, {4875, 50}, {4927, 100}, {5129, 100}})
        if (uchar(bytes[offset]) > room)
            throw Error(
                QStringLiteral("Not a job document: its texts do not fit the fields of a job"));
    if (warnings && size % JobRecord::Size != 0)
        warnings->append(
            QStringLiteral("'%1' ends in %2 bytes that make no whole job record: they are left out")
                .arg(path)
                .arg(size % JobRecord::Size));
    return JobRecord::Decode(bytes.constData());
}

JobDocument ApplyJobRecord(const JobRecord &r, const SettingsRecord &s, QChar sep,
                           QStringList *warnings)
{
    JobDocument a;
    a.Inputs.Order = r.Order;
    a.Inputs.Author = r.Author;
    a.Inputs.Drawing = r.Drawing;
    // the count first: its change resets the selection and the first angle
    const int32_t count = std::clamp<int32_t>(r.HoleCount, 1, s.HoleCountLimit());
    if (warnings && count != r.HoleCount)
        warnings->append(
            QStringLiteral("the hole count %1 is outside 1 to %2 (HolesMax): %3 is used")
                .arg(r.HoleCount)
                .arg(s.HoleCountLimit())
                .arg(count));
    SetHoleCount(a, QString::number(count), s.HolePos, s.Precision, sep);
    a.job.LeftOutActive = r.LeftOutActive != 0;
    if (a.job.LeftOutActive) {
        a.job.Kept.fill(true, count);
        for (int i = 1; i <= std::min(count, 1000); ++i)
            a.job.Kept[i - 1] = r.Kept[size_t(i - 1)] == 1;
    }
    a.Inputs.PitchDiameter = numbers::General(r.PitchDiameter, sep);
    a.Inputs.HoleKind = r.HoleKind;
    a.Inputs.HoleDiameter = numbers::General(r.HoleDiameter, sep);
    a.Inputs.FirstAngle = numbers::General(r.FirstAngle, sep);
    SetExactFirstAngle(a.job, r.FirstAngle, a.Inputs.FirstAngle);
    // a byte no coordinate system list can show is taken as "XY"
    a.CoordSystem = CoordSystemRow(r.CoordSystem) ? r.CoordSystem : 0;

    CncDefinition &d = a.Definition;
    d.seCisloProgramu = QString::number(std::clamp<int32_t>(r.ProgramNumber, 1, 9999));
    d.edtStroj = r.Machine;
    d.lblSystem = r.System;
    d.Drill = ApplyOperation(r.Drill, 2, sep);
    d.edtVProdlevaStart = FloatText(r.DrillDwellStart, sep);
    d.edtVPrvni = FloatText(r.DrillFirst, sep);
    d.edtVUber = FloatText(r.DrillStep, sep);
    d.Tap = ApplyOperation(r.Tap, 3, sep);
    d.edtZSmerZpet = FloatText(r.TapReverse, sep);
    d.edtZSmerPo = FloatText(r.TapAfter, sep);
    return a;
}
