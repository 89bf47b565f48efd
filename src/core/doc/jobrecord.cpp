#include "jobrecord.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/savefile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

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
    ForEachCncField(r, r, [&io](const CncField &f, CncPage page, auto &raw, auto &) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(raw)>, QString>)
            io.text(f.at.on(page), f.range.on(page).max, raw);
        else
            io.num(f.at.on(page), raw);
    });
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

// Whether every text field's length byte is within its room.
bool TextsFit(const QByteArray &bytes)
{
    if (uchar(bytes[4784]) > 10) return false; // the hole kind
    for (const CncField &f : CncFields())
        for (const CncPage page : {CncPage::None, CncPage::Drill, CncPage::Tap})
            if (f.on(page) &&
                (f.value == CncValue::Text || f.value == CncValue::Picked ||
                 f.value == CncValue::Label) &&
                uchar(bytes[f.at.on(page)]) > f.range.on(page).max)
                return false;
    return true;
}

} // namespace

void WriteJobDocument(const QString &path, const JobRecord &record)
{
    const QByteArray bytes = record.Encode(); // built whole before the file is touched
    WriteAtomically(path, bytes);
}

JobRecord ReadJobDocument(const QString &path, QStringList *warnings)
{
    const FileForReading f(path); // a pipe or a device would block or never end
    const qint64 size = f.size(), records = size / JobRecord::Size;
    // Every document ever written holds a whole record; a shorter file is something else, and
    // taking it as an empty job would pass a wrong choice off as an opened document.
    if (records < 1) throw Error(QStringLiteral("Not a job document"));
    QByteArray bytes(JobRecord::Size, '\0');
    f.readAt((records - 1) * JobRecord::Size, bytes.data(), JobRecord::Size);
    // A text field's length byte beyond its room is in no record ever written: the file is
    // something else of the same size (a program, a picture), not a job of garbage values.
    if (!TextsFit(bytes))
        throw Error(QStringLiteral("Not a job document: its texts do not fit the fields of a job"));
    if (warnings && size % JobRecord::Size != 0)
        warnings->append(
            QStringLiteral("'%1' ends in %2 bytes that make no whole job record: they are left out")
                .arg(path)
                .arg(size % JobRecord::Size));
    return JobRecord::Decode(bytes.constData());
}
