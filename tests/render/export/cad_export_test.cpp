// The DXF and SVG drawings read back by the programs that consume them: ezdxf loads and audits
// the DXF, rsvg-convert renders the SVG; the holes must sit at the listing's coordinates.
#include "doc/document.h"
#include "cadexport.h"
#include "exportrun.h"
#include "support/testenv.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The listing's three decimals round the drawing's six: half a unit of the third, inclusive (hole
// 229 of 999 on 500 lies exactly half way).
constexpr double Tolerance = 0.0005 + 1e-9;

struct CadCase {
    const char *name;
    int count;
    const char *pitch, *hole, *firstAngle;
    int coordSystem;
    QList<int> leftOut;
};
void PrintTo(const CadCase &c, std::ostream *os)
{
    *os << c.name;
}

// One hole as the listing shows it.
struct Listed {
    int number;
    double x, y;
};

struct Computed {
    ExportData data;
    QList<Listed> listed;
    double pitchRadius, holeRadius;
};

double Number(QString text)
{
    bool ok = false;
    const double v = text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return v;
}

// The job computed as the program computes it, three decimals and a decimal comma; the listed
// holes are read from the listing lines ("1." first) and the pair texts ("X46,194;Y19,134").
Computed Compute(const CadCase &c)
{
    const QChar sep = QLatin1Char(',');
    JobDocument doc;
    doc.Inputs.HoleCount = QString::number(c.count);
    doc.CoordSystem = c.coordSystem;
    SetHoleCount(doc, doc.Inputs.HoleCount, 0, 3, sep);
    doc.Inputs.PitchDiameter = QString::fromLatin1(c.pitch);
    doc.Inputs.HoleDiameter = QString::fromLatin1(c.hole);
    doc.Inputs.FirstAngle = QString::fromLatin1(c.firstAngle);
    if (!c.leftOut.isEmpty()) {
        doc.job.LeftOutActive = true;
        doc.job.Kept = QList<bool>(c.count, true);
        for (int n : c.leftOut) doc.job.Kept[n - 1] = false;
    }
    const JobResults r = ComputeJob(doc, 3, sep);
    EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    Computed out{MakeExportData(doc, r, 3, sep),
                 {},
                 Number(doc.Inputs.PitchDiameter) / 2,
                 Number(doc.Inputs.HoleDiameter) / 2};
    EXPECT_EQ(r.Lines.size(), r.PairList.size());
    static const QRegularExpression pair(QStringLiteral("^[XYZ](-?[0-9,]+);[XYZ](-?[0-9,]+)$"));
    for (qsizetype i = 0; i < r.PairList.size(); ++i) {
        const QRegularExpressionMatch m = pair.match(r.PairList[i]);
        EXPECT_TRUE(m.hasMatch()) << r.PairList[i].toStdString();
        out.listed.append({r.Lines[i].section(QLatin1Char('.'), 0, 0).toInt(),
                           Number(m.captured(1)), Number(m.captured(2))});
    }
    EXPECT_EQ(out.listed.size(), c.count - c.leftOut.size());
    return out;
}

QString Write(const Computed &c, ExportKind kind, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(kind == ExportKind::Dxf ? QStringLiteral("out.dxf")
                                                              : QStringLiteral("out.svg"));
    QuietExportHost host;
    const ExportOutcome out = RunExportTo(kind, c.data, ExportOptions(), path, host);
    EXPECT_EQ(out.Status, ExportStatus::Succeeded) << out.Message.toStdString();
    // the wizard's run, a hole an item, writes what the picture's save command and the command
    // line write in one piece
    const CadPattern pattern = MakeCadPattern(*c.data.Picture);
    EXPECT_EQ(testenv::ReadAll(path),
              kind == ExportKind::Dxf ? WriteDxf(pattern) : WriteSvg(pattern));
    return path;
}

const CadCase Cases[] = {
    {"eight_holes_two_left_out", 8, "100", "10", "22,5", 0, {2, 5}},
    {"999_holes_on_500", 999, "500", "1", "0", 0, {}},
    {"no_hole_diameter", 8, "100", "0", "22,5", 0, {}},
    {"xz_plus", 8, "80", "6", "10", 1, {}},
    {"xz_minus", 8, "80", "6", "10", 2, {3}},
    {"yz_plus", 7, "80", "6", "10", 3, {}},
    {"yz_minus", 7, "80", "6", "10", 4, {}},
};

class CadExport : public ::testing::TestWithParam<CadCase> {};

} // namespace

TEST_P(CadExport, DxfReadByEzdxf)
{
    const Computed c = Compute(GetParam());
    QTemporaryDir dir;
    const QString path = Write(c, ExportKind::Dxf, dir);
    // Debian's interpreter, which has python3-ezdxf, whatever else comes first on the path
    const testenv::ProcessResult r = testenv::RunProgram(
        QStringLiteral("/usr/bin/python3"),
        {testenv::SourceDir() + QStringLiteral("/tests/render/export/dxfread.py"), path});
    ASSERT_EQ(r.exit, 0) << r.err.constData();

    QList<QStringList> holes, texts, lines, pitch;
    QMap<QString, QString> layers; // name: linetype
    QStringList centerDashes;
    for (const QString &line :
         QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f[0] == QLatin1String("version"))
            EXPECT_EQ(f[1], QLatin1String("AC1009"));
        else if (f[0] == QLatin1String("audit"))
            EXPECT_EQ(f.mid(1), QStringList({QStringLiteral("0"), QStringLiteral("0")}))
                << r.out.constData();
        else if (f[0] == QLatin1String("layer"))
            layers[f[1]] = f[3];
        else if (f[0] == QLatin1String("linetype") && f[1] == QLatin1String("CENTER"))
            centerDashes = f.mid(2);
        else if (f.size() > 1 && f[1] == QLatin1String("HOLES"))
            holes.append(f);
        else if (f.size() > 1 && f[1] == QLatin1String("NUMBERS"))
            texts.append(f);
        else if (f.size() > 1 && f[1] == QLatin1String("CENTER"))
            lines.append(f);
        else if (f.size() > 1 && f[1] == QLatin1String("PITCH"))
            pitch.append(f);
    }
    for (const char *name : {"HOLES", "PITCH", "NUMBERS"})
        EXPECT_TRUE(layers.contains(QLatin1String(name))) << name;
    EXPECT_EQ(layers.value(QStringLiteral("CENTER")), QLatin1String("CENTER"));
    // dashed: a dash, a gap, a dot, a gap
    ASSERT_EQ(centerDashes.size(), 4);
    EXPECT_GT(centerDashes[0].toDouble(), 0);
    EXPECT_LT(centerDashes[1].toDouble(), 0);

    ASSERT_EQ(pitch.size(), 1);
    EXPECT_EQ(pitch[0].mid(0, 4),
              QStringList({QStringLiteral("CIRCLE"), QStringLiteral("PITCH"),
                           QStringLiteral("0.000000"), QStringLiteral("0.000000")}));
    EXPECT_NEAR(pitch[0][4].toDouble(), c.pitchRadius, 1e-6);
    ASSERT_EQ(lines.size(), 2);
    for (const QStringList &l : lines) { // through the centre, past the pitch circle
        const double x1 = l[2].toDouble(), y1 = l[3].toDouble(), x2 = l[4].toDouble(),
                     y2 = l[5].toDouble();
        EXPECT_NEAR(x1 * y2 - x2 * y1, 0, 1e-9);
        EXPECT_GT(std::hypot(x2 - x1, y2 - y1), 2 * c.pitchRadius);
    }

    ASSERT_EQ(holes.size(), c.listed.size());
    ASSERT_EQ(texts.size(), c.listed.size());
    for (qsizetype i = 0; i < c.listed.size(); ++i) {
        const Listed &l = c.listed[i];
        SCOPED_TRACE(l.number);
        const QStringList &h = holes[i];
        EXPECT_EQ(h[0], c.holeRadius > 0 ? QLatin1String("CIRCLE") : QLatin1String("POINT"));
        EXPECT_NEAR(h[2].toDouble(), l.x, Tolerance);
        EXPECT_NEAR(h[3].toDouble(), l.y, Tolerance);
        if (c.holeRadius > 0) {
            EXPECT_NEAR(h[4].toDouble(), c.holeRadius, 1e-6);
        }
        // the number beside its hole, clear of it and further out than the hole
        const QStringList &t = texts[i];
        EXPECT_EQ(t.value(5), QString::number(l.number));
        const double tx = t[2].toDouble(), ty = t[3].toDouble(), height = t[4].toDouble();
        EXPECT_GT(height, 0);
        EXPECT_GT(std::hypot(tx - l.x, ty - l.y), c.holeRadius + height / 2);
        EXPECT_GT(std::hypot(tx, ty), std::hypot(l.x, l.y));
    }
}

namespace {

// What an SVG file holds, read as XML: its view box, its groups and, by group, the circles and
// the numbers; not ok when it is no XML or has no view box of four numbers.
struct SvgRead {
    bool ok = false;
    double x0 = 0, y0 = 0, width = 0, height = 0;
    QSet<QString> groups;
    QList<QList<double>> circles, pitch; // cx, cy, r
    QStringList numbers;
};

SvgRead ReadSvg(const QByteArray &bytes)
{
    SvgRead out;
    QXmlStreamReader xml(bytes);
    QString group;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        EXPECT_FALSE(a.hasAttribute(QStringLiteral("transform")))
            << xml.name().toString().toStdString();
        if (xml.name() == QLatin1String("svg")) {
            const QStringList box =
                a.value(QStringLiteral("viewBox")).toString().split(QLatin1Char(' '));
            if (box.size() != 4) return out;
            out.ok = true;
            out.x0 = box[0].toDouble();
            out.y0 = box[1].toDouble();
            out.width = box[2].toDouble();
            out.height = box[3].toDouble();
            // one unit of the view box is one millimetre
            EXPECT_EQ(a.value(QStringLiteral("width")).toString(), box[2] + QStringLiteral("mm"));
            EXPECT_EQ(a.value(QStringLiteral("height")).toString(), box[3] + QStringLiteral("mm"));
        } else if (xml.name() == QLatin1String("g")) {
            group = a.value(QStringLiteral("id")).toString();
            out.groups.insert(group);
        } else if (xml.name() == QLatin1String("circle")) {
            const QList<double> v = {a.value(QStringLiteral("cx")).toDouble(),
                                     a.value(QStringLiteral("cy")).toDouble(),
                                     a.value(QStringLiteral("r")).toDouble()};
            (group == QLatin1String("holes") ? out.circles : out.pitch).append(v);
        } else if (xml.name() == QLatin1String("text")) {
            EXPECT_EQ(group, QLatin1String("numbers"));
            out.numbers.append(xml.readElementText());
        }
    }
    if (xml.hasError()) out.ok = false;
    return out;
}

} // namespace

TEST_P(CadExport, SvgRenderedByRsvg)
{
    const Computed c = Compute(GetParam());
    QTemporaryDir dir;
    const QString path = Write(c, ExportKind::Svg, dir);

    const SvgRead svg = ReadSvg(testenv::ReadAll(path));
    ASSERT_TRUE(svg.ok);
    const auto &[ok, x0, y0, width, height, groups, circles, pitch, numbers] = svg;
    EXPECT_EQ(groups, QSet<QString>({QStringLiteral("holes"), QStringLiteral("pitch"),
                                     QStringLiteral("center"), QStringLiteral("numbers")}));
    ASSERT_EQ(pitch.size(), 1);
    EXPECT_EQ(pitch[0], QList<double>({0, 0, c.pitchRadius}));
    ASSERT_EQ(circles.size(), c.listed.size());
    ASSERT_EQ(numbers.size(), c.listed.size());
    for (qsizetype i = 0; i < c.listed.size(); ++i) {
        SCOPED_TRACE(c.listed[i].number);
        EXPECT_NEAR(circles[i][0], c.listed[i].x, Tolerance);
        EXPECT_NEAR(circles[i][1], -c.listed[i].y, Tolerance);
        EXPECT_NEAR(circles[i][2], c.holeRadius, 1e-6);
        EXPECT_EQ(numbers[i], QString::number(c.listed[i].number));
    }

    // Rendered at 5 pixels a millimetre: the picture is the view box's size, and each hole's
    // red outline passes where the listing puts the hole.
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const testenv::ProcessResult r =
        testenv::RunProgram(QStringLiteral("rsvg-convert"),
                            {QStringLiteral("-d"), QStringLiteral("127"), QStringLiteral("-p"),
                             QStringLiteral("127"), QStringLiteral("-o"), png, path});
    ASSERT_EQ(r.exit, 0) << r.err.constData();
    const double scale = 5;
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), width * scale, 1);
    EXPECT_NEAR(image.height(), height * scale, 1);
    auto pixel = [&](double x, double y) {
        return QPoint(int(std::floor((x - x0) * scale)), int(std::floor((y - y0) * scale)));
    };
    auto redNear = [&](QPoint p) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QRgb v = image.pixel(p + QPoint(dx, dy));
                if (qAlpha(v) > 60 && qRed(v) > 150 && qGreen(v) < 120 && qBlue(v) < 120)
                    return true;
            }
        return false;
    };
    const qsizetype step = std::max<qsizetype>(1, c.listed.size() / 40);
    for (qsizetype i = 0; i < c.listed.size(); i += step) {
        const Listed &l = c.listed[i];
        SCOPED_TRACE(l.number);
        const QPoint centre = pixel(l.x, -l.y);
        if (c.holeRadius > 0) {
            EXPECT_TRUE(redNear(pixel(l.x + c.holeRadius, -l.y)));
            EXPECT_TRUE(redNear(pixel(l.x, -l.y - c.holeRadius)));
        }
        // an outline, not a disc; no mark at all without a diameter
        if (c.holeRadius * scale > 4 || c.holeRadius == 0) {
            EXPECT_FALSE(redNear(centre));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, CadExport, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<CadCase> &info) {
                             return std::string(info.param.name);
                         });

// The writer's numbers: six decimals at most, no trailing zeros, no negative zero, a point kept
// where DXF wants a real.
TEST(CadNumber, Text)
{
    const struct {
        double value;
        bool keepPoint;
        const char *text;
    } cases[] = {{50, true, "50.0"},
                 {50, false, "50"},
                 {-0.0, true, "0.0"},
                 {-1e-12, false, "0"},
                 {46.1939766, false, "46.193977"},
                 {-19.1341716, true, "-19.134172"},
                 {0.0000004, false, "0"},
                 {12.5, true, "12.5"},
                 {1e9, false, "1000000000"},
                 {std::nan(""), true, "0.0"},
                 {0.0000005, false, "0"},
                 {0.0000015, false, "0.000002"},
                 {2.5e-7, true, "0.0"},
                 {-7.5, false, "-7.5"},
                 {123456789012.25, false, "123456789012.25"}};
    for (const auto &c : cases) {
        QByteArray out;
        AppendCadNumber(out, c.value, c.keepPoint);
        EXPECT_EQ(out, QByteArray(c.text)) << c.value;
    }

    // The quick way for ordinary sizes rounds as the exact conversion does, also next to halves.
    auto exact = [](double v) {
        char buf[400];
        char *end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6).ptr;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        QByteArray s(buf, end - buf);
        return s == "-0" ? QByteArray("0") : s;
    };
    uint64_t seed = 12345;
    auto next = [&] {
        return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 11;
    };
    int wrong = 0;
    for (int i = 0; i < 200000; ++i) {
        const double unit = double(next() % 2000000000) / 1e6; // whole millionths up to 2 km
        const double near = unit + (double(next() % 2001) - 1000) * 1e-10; // and just beside them
        const double half = unit + 0.5e-6;                                 // and half way
        const double sign = next() % 2 ? -1 : 1;
        for (double v : {sign * unit, sign * near, sign * half,
                         sign * std::ldexp(double(next()), -int(next() % 60))}) {
            QByteArray out;
            AppendCadNumber(out, v, false);
            if (out != exact(v) && ++wrong < 5)
                ADD_FAILURE() << v << ": " << out.constData() << " not " << exact(v).constData();
        }
    }
    EXPECT_EQ(wrong, 0);
}
