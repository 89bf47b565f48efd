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

namespace {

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
    io.num(4926, r.Drill);
    io.text(4927, 100, r.DrillTool);
    io.num(5032, r.DrillDiameter);
    io.num(5040, r.DrillPosition);
    io.num(5042, r.DrillTable);
    io.num(5048, r.DrillSpeed);
    io.num(5056, r.DrillFeed);
    io.num(5064, r.DrillKind);
    io.num(5066, r.DrillSubprogram);
    io.num(5072, r.DrillApproach);
    io.num(5080, r.DrillDepth);
    io.num(5088, r.DrillRetract);
    io.num(5096, r.DrillDwellStart);
    io.num(5104, r.DrillDwellEnd);
    io.num(5112, r.DrillFirst);
    io.num(5120, r.DrillStep);
    io.num(5128, r.Tap);
    io.text(5129, 100, r.TapTool);
    io.num(5232, r.TapDiameter);
    io.num(5240, r.TapPosition);
    io.num(5242, r.TapTable);
    io.num(5248, r.TapSpeed);
    io.num(5256, r.TapPitch);
    io.num(5264, r.TapKind);
    io.num(5266, r.TapSubprogram);
    io.num(5272, r.TapApproach);
    io.num(5280, r.TapDepth);
    io.num(5288, r.TapRetract);
    io.num(5296, r.TapDwellEnd);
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
        units += (text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate()) ? 2 : 1;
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
        throw Error(QStringLiteral("'%1' is not a subprogram number from -32767 to 32767").arg(text));
    return int16_t(v);
}

QString FloatText(double v, QChar sep)
{
    return v == JobRecord::FloatMarker ? QString() : numbers::General(v, sep);
}

QString SubprogramText(int16_t v) { return v == JobRecord::IntMarker ? QString() : QString::number(v); }

// A radio choice's index; one outside the group's items is no choice.
int KindIndex(int8_t v, int items) { return v >= 0 && v < items ? v : -1; }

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
        for (int i = 1; i <= std::min(job.HoleCount, 1000); ++i) r.Kept[size_t(i - 1)] = job.IsKept(i) ? 1 : 0;
    r.PitchDiameter = numbers::ToReal(in.PitchDiameter, sep);
    r.HoleKind = FirstChars(in.HoleKind, 10);
    r.HoleDiameter = numbers::ToReal(in.HoleDiameter, sep);
    r.FirstAngle = numbers::ToReal(in.FirstAngle, sep);
    r.CoordSystem = uint8_t(doc.CoordSystem);

    r.ProgramNumber = SpinValue(def.seCisloProgramu, 1, 1, 9999);
    r.Machine = FirstChars(def.edtStroj, 50);
    r.System = FirstChars(def.lblSystem, 50);
    r.Drill = def.chkVrtat ? 1 : 0;
    r.DrillTool = FirstChars(def.edtVNastroj, 100);
    r.DrillDiameter = FloatField(def.edtVPrumer, sep);
    r.DrillPosition = int16_t(SpinValue(def.seVPozice, 0, -32768, 32767));
    r.DrillTable = int16_t(SpinValue(def.seVTabulka, 0, -32768, 32767));
    r.DrillSpeed = FloatField(def.edtVRychlost, sep);
    r.DrillFeed = FloatField(def.edtVPosuv, sep);
    r.DrillKind = int8_t(def.rgVrtani);
    r.DrillSubprogram = SubprogramField(def.edtVPodprogram);
    r.DrillApproach = FloatField(def.edtVNajezd, sep);
    r.DrillDepth = FloatField(def.edtVHloubka, sep);
    r.DrillRetract = FloatField(def.edtVPrejezd, sep);
    r.DrillDwellStart = FloatField(def.edtVProdlevaStart, sep);
    r.DrillDwellEnd = FloatField(def.edtVProdlevaKonec, sep);
    r.DrillFirst = FloatField(def.edtVPrvni, sep);
    r.DrillStep = FloatField(def.edtVUber, sep);
    r.Tap = def.chkZavitovat ? 1 : 0;
    r.TapTool = FirstChars(def.edtZNastroj, 100);
    r.TapDiameter = FloatField(def.edtZPrumer, sep);
    // The tap's fields have no range of their own; the record keeps their low 16 bits.
    r.TapPosition = int16_t(SpinValue(def.seZPozice, 0, INT32_MIN, INT32_MAX));
    r.TapTable = int16_t(SpinValue(def.seZTabulka, 0, INT32_MIN, INT32_MAX));
    r.TapSpeed = FloatField(def.edtZRychlost, sep);
    r.TapPitch = FloatField(def.edtZStoupani, sep);
    r.TapKind = int8_t(def.rgZavitovani);
    r.TapSubprogram = SubprogramField(def.edtZPodprogram);
    r.TapApproach = FloatField(def.edtZNajezd, sep);
    r.TapDepth = FloatField(def.edtZHloubka, sep);
    r.TapRetract = FloatField(def.edtZPrejezd, sep);
    r.TapDwellEnd = FloatField(def.edtZProdlevaKonec, sep);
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
    if (warnings && size % JobRecord::Size != 0)
        warnings->append(QStringLiteral("'%1' ends in %2 bytes that make no whole job record: they are left out")
                             .arg(path).arg(size % JobRecord::Size));
    return JobRecord::Decode(bytes.constData());
}

JobDocument ApplyJobRecord(const JobRecord &r, const SettingsRecord &s, QChar sep, QStringList *warnings)
{
    JobDocument a;
    a.Inputs.Order = r.Order;
    a.Inputs.Author = r.Author;
    a.Inputs.Drawing = r.Drawing;
    // the count first: its change resets the selection and the first angle
    const int32_t count = std::clamp<int32_t>(r.HoleCount, 1, s.HoleCountLimit());
    if (warnings && count != r.HoleCount)
        warnings->append(QStringLiteral("the hole count %1 is outside 1 to %2 (HolesMax): %3 is used")
                             .arg(r.HoleCount).arg(s.HoleCountLimit()).arg(count));
    SetHoleCount(a, QString::number(count), s.HolePos, s.Precision, sep);
    a.job.LeftOutActive = r.LeftOutActive != 0;
    if (a.job.LeftOutActive) {
        a.job.Kept.fill(true, count);
        for (int i = 1; i <= std::min(count, 1000); ++i) a.job.Kept[i - 1] = r.Kept[size_t(i - 1)] == 1;
    }
    a.Inputs.PitchDiameter = numbers::General(r.PitchDiameter, sep);
    a.Inputs.HoleKind = r.HoleKind;
    a.Inputs.HoleDiameter = numbers::General(r.HoleDiameter, sep);
    a.Inputs.FirstAngle = numbers::General(r.FirstAngle, sep);
    // a byte no coordinate system list can show is taken as "XY"
    a.CoordSystem = CoordSystemRow(r.CoordSystem) ? r.CoordSystem : 0;

    CncDefinition &d = a.Definition;
    d.seCisloProgramu = QString::number(std::clamp<int32_t>(r.ProgramNumber, 1, 9999));
    d.edtStroj = r.Machine;
    d.lblSystem = r.System;
    d.chkVrtat = r.Drill != 0;
    d.edtVNastroj = r.DrillTool;
    d.edtVPrumer = FloatText(r.DrillDiameter, sep);
    d.seVPozice = QString::number(r.DrillPosition);
    d.seVTabulka = QString::number(r.DrillTable);
    d.edtVRychlost = FloatText(r.DrillSpeed, sep);
    d.edtVPosuv = FloatText(r.DrillFeed, sep);
    d.rgVrtani = KindIndex(r.DrillKind, 2);
    d.edtVPodprogram = SubprogramText(r.DrillSubprogram);
    d.edtVNajezd = FloatText(r.DrillApproach, sep);
    d.edtVHloubka = FloatText(r.DrillDepth, sep);
    d.edtVPrejezd = FloatText(r.DrillRetract, sep);
    d.edtVProdlevaStart = FloatText(r.DrillDwellStart, sep);
    d.edtVProdlevaKonec = FloatText(r.DrillDwellEnd, sep);
    d.edtVPrvni = FloatText(r.DrillFirst, sep);
    d.edtVUber = FloatText(r.DrillStep, sep);
    d.chkZavitovat = r.Tap != 0;
    d.edtZNastroj = r.TapTool;
    d.edtZPrumer = FloatText(r.TapDiameter, sep);
    d.seZPozice = QString::number(r.TapPosition);
    d.seZTabulka = QString::number(r.TapTable);
    d.edtZRychlost = FloatText(r.TapSpeed, sep);
    d.edtZStoupani = FloatText(r.TapPitch, sep);
    d.rgZavitovani = KindIndex(r.TapKind, 3);
    d.edtZPodprogram = SubprogramText(r.TapSubprogram);
    d.edtZNajezd = FloatText(r.TapApproach, sep);
    d.edtZHloubka = FloatText(r.TapDepth, sep);
    d.edtZPrejezd = FloatText(r.TapRetract, sep);
    d.edtZProdlevaKonec = FloatText(r.TapDwellEnd, sep);
    d.edtZSmerZpet = FloatText(r.TapReverse, sep);
    d.edtZSmerPo = FloatText(r.TapAfter, sep);
    return a;
}
