// Runs the programs that the shipped ISO / Fanuc and LinuxCNC templates make through a small
// G-code reader of its own and checks that the holes are drilled and tapped where the job's
// computation puts them, with the tools, speeds, depths and safe moves the definition asks for.
#include "doc/document.h"
#include "cnc/cutting.h"
#include "cnc/generator.h"
#include "common/programdir.h"
#include "support/testenv.h"
#include "qtprint.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// One hole as the control makes it.
struct Made {
    bool tapped = false;
    double a1 = 0, a2 = 0;   // position in the plane
    double bottom = 0;       // tool-axis end of the cycle
    double start = 0;        // tool-axis height the cycle works from (R plane)
    double above = 0;        // tool-axis height of the last move in the plane
    double peck = 0;         // Q
    double feed = 0;         // F in mm/min, or the pitch for tapping
    int tool = -1, offset = -1, speed = 0, direction = 5;
    bool coolant = false;
};

// Modal state and the holes made. Any word it does not know fails the test.
class Reader {
public:
    std::vector<Made> holes;
    bool ended = false;
    bool spindleStoppedBeforeEnd = false;
    bool coolantOffBeforeEnd = false;
    int program = -1;
    int failures = 0;
    // A Fanuc control with its standard settings reads a length written without a decimal point
    // in least input increments (Z50 is 0.05 mm); only a number in brackets, a macro expression,
    // is millimetres whatever the setting.
    bool leastIncrements = false;

    void run(const QStringList &lines)
    {
        for (qsizetype i = 0; i < lines.size() && !ended; ++i) {
            m_line = lines[i];
            if (failures > 20) return;
            runLine(lines, i);
        }
    }

private:
    void fail(const QString &why)
    {
        ++failures;
        ADD_FAILURE() << why.toStdString() << " in: " << m_line.toStdString();
    }

    static QString StripComments(const QString &line)
    {
        QString out;
        int depth = 0;
        for (QChar c : line) {
            if (c == QLatin1Char('(')) ++depth;
            else if (c == QLatin1Char(')') && depth > 0) --depth;
            else if (c == QLatin1Char(';') && depth == 0) break;
            else if (depth == 0) out += c;
        }
        return out.trimmed();
    }

    void runLine(const QStringList &lines, qsizetype &i)
    {
        QString text = StripComments(m_line);
        if (m_params) {
            static const QRegularExpression param(QStringLiteral("#(\\d+)"));
            auto m = param.globalMatch(text);
            QString replaced = text;
            while (m.hasNext()) {
                auto hit = m.next();
                const int n = hit.captured(1).toInt();
                if (!m_params->count(n)) return fail(QStringLiteral("unset parameter"));
                replaced.replace(hit.captured(0), QString::number(m_params->at(n), 'f', 6));
            }
            text = replaced;
        }
        if (text.isEmpty() || text == QLatin1String("%")) return;
        static const QRegularExpression block(QStringLiteral("^N\\d+\\s*"));
        text.remove(block);

        // O-words: a Fanuc program number, LinuxCNC subroutines.
        static const QRegularExpression fanucO(QStringLiteral("^O(\\d+)$"));
        static const QRegularExpression sub(QStringLiteral("^o(\\d+) sub$"));
        static const QRegularExpression call(QStringLiteral("^o(\\d+) call((?: \\[[-+0-9.]+\\])*)$"));
        if (auto m = fanucO.match(text); m.hasMatch()) {
            program = m.captured(1).toInt();
            return;
        }
        if (auto m = sub.match(text); m.hasMatch()) {
            const int n = m.captured(1).toInt();
            const qsizetype begin = i + 1;
            while (++i < lines.size() && StripComments(lines[i]) != QStringLiteral("o%1 endsub").arg(n)) {}
            if (i >= lines.size()) return fail(QStringLiteral("sub without endsub"));
            m_subs[n] = lines.mid(begin, i - begin);
            return;
        }
        if (auto m = call.match(text); m.hasMatch()) {
            const int n = m.captured(1).toInt();
            if (!m_subs.count(n)) return fail(QStringLiteral("call of an undefined subroutine"));
            std::map<int, double> params;
            int k = 0;
            for (const QString &arg : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                params[++k] = arg.mid(1, arg.size() - 2).toDouble();
            m_params = &params;
            const QString saved = m_line;
            QStringList body = m_subs[n];
            for (qsizetype j = 0; j < body.size(); ++j) {
                m_line = body[j];
                runLine(body, j);
            }
            m_line = saved;
            m_params = nullptr;
            return;
        }

        // Words: a letter and a number, or a number in brackets; G33.1 is the one dotted G-code.
        static const QRegularExpression word(
            QStringLiteral("\\s*([A-Z])(\\[)?([-+]?\\d+(?:\\.\\d*)?|[-+]?\\.\\d+)((?(2)\\]|))\\s*"));
        std::vector<std::pair<QChar, QString>> words;
        qsizetype at = 0;
        while (at < text.size()) {
            auto m = word.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) return fail(QStringLiteral("not a word at ") + text.mid(at));
            const QChar letter = m.captured(1)[0];
            const QString number = m.captured(3);
            const bool length = QStringLiteral("XYZRQIJK").contains(letter) || (letter == QLatin1Char('F') && m_perRev);
            if (leastIncrements && length && m.captured(2).isEmpty() && !number.contains(QLatin1Char('.')) && number.toDouble() != 0)
                return fail(QStringLiteral("a length without a decimal point, read in least input increments"));
            words.emplace_back(letter, number);
            at = m.capturedEnd();
        }
        std::vector<QString> gs;
        std::vector<int> ms;
        std::map<QChar, double> values;
        for (const auto &[letter, number] : words) {
            if (letter == QLatin1Char('G')) gs.push_back(number);
            else if (letter == QLatin1Char('M')) ms.push_back(number.toInt());
            else if (values.count(letter)) return fail(QStringLiteral("word given twice"));
            else values[letter] = number.toDouble();
        }
        execute(gs, ms, values);
    }

    double &axis(QChar a) { return m_pos[a.toLatin1()]; }
    QChar toolAxis() const { return m_plane == 17 ? QLatin1Char('Z') : m_plane == 18 ? QLatin1Char('Y') : QLatin1Char('X'); }
    std::pair<QChar, QChar> planeAxes() const
    {
        if (m_plane == 17) return {QLatin1Char('X'), QLatin1Char('Y')};
        if (m_plane == 18) return {QLatin1Char('X'), QLatin1Char('Z')};
        return {QLatin1Char('Y'), QLatin1Char('Z')};
    }

    void moveInPlane(const std::map<QChar, double> &v)
    {
        const auto [p1, p2] = planeAxes();
        if (!v.count(p1) && !v.count(p2)) return;
        const double height = axis(toolAxis());
        if (std::isnan(height)) return fail(QStringLiteral("move in the plane before the tool axis is placed"));
        if (height <= 0) return fail(QStringLiteral("move in the plane at or below the surface"));
        for (QChar a : {p1, p2})
            if (v.count(a)) axis(a) = m_absolute ? v.at(a) : axis(a) + v.at(a);
        m_planeHeight = height;
    }

    void execute(const std::vector<QString> &gs, const std::vector<int> &ms, const std::map<QChar, double> &v)
    {
        if (v.count(QLatin1Char('F'))) m_feed = v.at(QLatin1Char('F'));
        if (v.count(QLatin1Char('S'))) m_speed = int(v.at(QLatin1Char('S')));
        if (v.count(QLatin1Char('T'))) m_selected = int(v.at(QLatin1Char('T')));
        bool cycleBlock = false, g28 = false, g331 = false, g43 = false;
        std::optional<int> motion;
        for (const QString &g : gs) {
            const double code = g.toDouble();
            if (g == QLatin1String("33.1")) g331 = true;
            else if (code == 0 || code == 1) motion = int(code);
            else if (code == 17 || code == 18 || code == 19) m_plane = int(code);
            else if (code == 90) m_absolute = true;
            else if (code == 91) m_absolute = false;
            else if (code == 94) m_perRev = false;
            else if (code == 95) m_perRev = true;
            else if (code == 98) m_returnInitial = true;
            else if (code == 99) m_returnInitial = false;
            else if (code == 80) m_cycle = 0;
            else if (code == 81 || code == 83 || code == 84) {
                // The initial level is where the tool axis stood when the cycles began.
                if (!m_cycle) m_initial = axis(toolAxis());
                m_cycle = int(code);
                cycleBlock = true;
            } else if (code == 43) g43 = true;
            else if (code == 49) m_offset = -1;
            else if (code == 28) g28 = true;
            else if (code == 21 || code == 40 || code == 54 || code == 64) {
            } else return fail(QStringLiteral("unknown G") + g);
        }
        for (int m : ms) {
            switch (m) {
            case 3: case 4: m_direction = m; break;
            case 5: m_direction = 5; m_rigid = false; break;
            case 6: m_tool = m_selected; m_offset = -1; break;
            case 8: m_coolant = true; break;
            case 9: m_coolant = false; break;
            case 29: m_rigid = true; break;
            case 2: case 30:
                spindleStoppedBeforeEnd = m_direction == 5;
                coolantOffBeforeEnd = !m_coolant;
                ended = true;
                return;
            default: return fail(QStringLiteral("unknown M%1").arg(m));
            }
        }
        if (g43) {
            if (!v.count(QLatin1Char('H'))) return fail(QStringLiteral("G43 without H"));
            m_offset = int(v.at(QLatin1Char('H')));
        }
        const QChar ta = toolAxis();
        if (g28) {
            // Back to the reference point in the axes named: far above the work.
            for (QChar a : {QLatin1Char('X'), QLatin1Char('Y'), QLatin1Char('Z')})
                if (v.count(a)) axis(a) = a == ta ? 1000 : axis(a);
            return;
        }
        if (g331) {
            if (!v.count(ta) || !v.count(QLatin1Char('K'))) return fail(QStringLiteral("G33.1 without depth or pitch"));
            if (m_direction != 3) return fail(QStringLiteral("tapping with the spindle not turning clockwise"));
            Made h = here(true);
            h.bottom = v.at(ta);
            h.start = axis(ta);
            h.feed = v.at(QLatin1Char('K'));
            if (h.bottom >= h.start) return fail(QStringLiteral("G33.1 does not go down"));
            holes.push_back(h); // and back up to where it started
            return;
        }
        if (cycleBlock || (m_cycle && (v.count(planeAxes().first) || v.count(planeAxes().second)))) {
            if (v.count(QLatin1Char('R'))) m_r = v.at(QLatin1Char('R'));
            if (v.count(ta)) m_depth = v.at(ta);
            if (v.count(QLatin1Char('Q'))) m_q = v.at(QLatin1Char('Q'));
            if (!m_absolute) return fail(QStringLiteral("cycle in incremental mode"));
            moveInPlane(v);
            const double initial = m_initial;
            if (!(m_r < initial) || !(m_r <= axis(ta))) return fail(QStringLiteral("R plane above the tool"));
            if (!(m_depth < m_r)) return fail(QStringLiteral("depth not below the R plane"));
            if (m_direction != 3) return fail(QStringLiteral("cycle with the spindle not turning clockwise"));
            Made h = here(m_cycle == 84);
            h.bottom = m_depth;
            h.start = m_r;
            h.peck = m_cycle == 83 ? m_q : 0;
            if (m_cycle == 83 && !(m_q > 0)) return fail(QStringLiteral("G83 without a peck depth"));
            if (m_cycle == 84 && !m_rigid) return fail(QStringLiteral("G84 without M29"));
            if ((m_cycle == 84) != m_perRev) return fail(QStringLiteral("feed mode does not suit the cycle"));
            holes.push_back(h);
            axis(ta) = m_returnInitial ? initial : m_r;
            return;
        }
        if (motion) m_motion = *motion;
        if (v.count(ta)) axis(ta) = m_absolute ? v.at(ta) : axis(ta) + v.at(ta);
        moveInPlane(v);
        if (m_motion == 1 && (v.count(ta) || v.count(planeAxes().first))) fail(QStringLiteral("feed move outside a cycle"));
    }

    Made here(bool tapped)
    {
        Made h;
        h.above = m_planeHeight;
        h.tapped = tapped;
        const auto [p1, p2] = planeAxes();
        h.a1 = axis(p1);
        h.a2 = axis(p2);
        h.feed = m_feed;
        h.tool = m_tool;
        h.offset = m_offset;
        h.speed = m_speed;
        h.direction = m_direction;
        h.coolant = m_coolant;
        return h;
    }

    QString m_line;
    std::map<char, double> m_pos{{'X', NAN}, {'Y', NAN}, {'Z', NAN}};
    std::map<int, QStringList> m_subs;
    const std::map<int, double> *m_params = nullptr;
    int m_plane = 17, m_motion = 0, m_cycle = 0;
    bool m_absolute = true, m_perRev = false, m_returnInitial = true, m_rigid = false, m_coolant = false;
    double m_feed = 0, m_r = 0, m_depth = 0, m_q = 0, m_planeHeight = NAN, m_initial = NAN;
    int m_speed = 0, m_selected = -1, m_tool = -1, m_offset = -1, m_direction = 5;
};

struct JobCase {
    const char *name;
    QString count, pitch;
    int coordSystem, precision;
    QList<bool> kept; // empty: all
    QChar sep;
};

struct Computed {
    GeneratorInput input;
    QList<::Hole> holes; // the kept ones, in order
};

Computed Compute(const JobCase &c, const char *machine)
{
    Computed out;
    JobDocument doc;
    doc.CoordSystem = c.coordSystem;
    InputTexts &in = doc.Inputs;
    in.PitchDiameter = c.pitch;
    in.HoleKind = QStringLiteral("M");
    in.HoleDiameter = QStringLiteral("10");
    in.Order = QStringLiteral("Z-1");
    SetHoleCount(doc, c.count, 0, c.precision, c.sep);
    if (!c.kept.isEmpty()) {
        doc.job.LeftOutActive = true;
        doc.job.Kept = c.kept;
    }
    const JobResults result = ComputeJob(doc, c.precision, c.sep);
    for (const ::Hole &h : result.Holes)
        if (h.Kept) out.holes.append(h);

    GeneratorInput &g = out.input;
    g.Inputs = in;
    g.PairList = result.PairList;
    g.TakeAxes(doc.job);
    g.DecimalSeparator = c.sep;
    g.SafeDistance = 50;
    g.DateText = QStringLiteral("24.12.2024 8:05:09");
    CncDefinition &d = g.Definition;
    const QString point = QString(c.sep);
    d.edtStroj = QString::fromLatin1(machine);
    d.chkVrtat = d.chkZavitovat = true;
    d.edtVNastroj = QStringLiteral("Drill 8.5");
    d.edtVPrumer = QStringLiteral("8") + point + QStringLiteral("5");
    d.seVPozice = QStringLiteral("4");
    d.seVTabulka = QStringLiteral("24");
    d.edtVRychlost = QStringLiteral("25");
    d.edtVPosuv = QStringLiteral("0") + point + QStringLiteral("15");
    d.edtVNajezd = QStringLiteral("2");
    d.edtVHloubka = QStringLiteral("-25") + point + QStringLiteral("5");
    d.edtVUber = QStringLiteral("5");
    d.edtZNastroj = QStringLiteral("Tap M10");
    d.edtZPrumer = QStringLiteral("10");
    d.seZPozice = QStringLiteral("16");
    d.seZTabulka = QStringLiteral("36");
    d.edtZRychlost = QStringLiteral("12");
    d.edtZStoupani = QStringLiteral("1") + point + QStringLiteral("5");
    d.edtZNajezd = QStringLiteral("5");
    d.edtZHloubka = QStringLiteral("-20");
    return out;
}

class ShippedTemplates : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { SetProgramFolder(testenv::SourceDir()); }
    void TearDown() override { SetProgramFolder(QString()); }
};

} // namespace

TEST_P(ShippedTemplates, DrillAndTapAtTheComputedHoles)
{
    const JobCase cases[] = {
        {"XY, hole 4 left out", QStringLiteral("8"), QStringLiteral("100"), 0, 3,
         {true, true, true, false, true, true, true, true}, QLatin1Char('.')},
        {"XZ -, comma", QStringLiteral("12"), QStringLiteral("250,5"), 2, 2, {}, QLatin1Char(',')},
        {"YZ +, 999 holes", QStringLiteral("999"), QStringLiteral("2000"), 3, 4, {}, QLatin1Char('.')},
    };
    for (const JobCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Computed job = Compute(c, GetParam());
        const Program p = BuildProgram(job.input);
        ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
        Reader reader;
        reader.leastIncrements = QString::fromLatin1(GetParam()).startsWith(QLatin1String("Fanuc"));
        reader.run(p.Lines);
        ASSERT_EQ(reader.failures, 0) << p.Lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(reader.ended);
        EXPECT_TRUE(reader.spindleStoppedBeforeEnd);
        EXPECT_TRUE(reader.coolantOffBeforeEnd);

        const qsizetype n = job.holes.size();
        ASSERT_EQ(qsizetype(reader.holes.size()), 2 * n);
        const double tolerance = 0.5 * std::pow(10.0, -c.precision) + 1e-9;
        const int drillSpeed = cutting::Speed(25, 8.5), tapSpeed = cutting::Speed(12, 10);
        for (qsizetype i = 0; i < 2 * n; ++i) {
            const Made &h = reader.holes[size_t(i)];
            const ::Hole &want = job.holes[i % n];
            SCOPED_TRACE(QStringLiteral("hole %1 of %2").arg(i % n + 1).arg(i < n ? "drilling" : "tapping").toStdString());
            EXPECT_EQ(h.tapped, i >= n);
            EXPECT_NEAR(h.a1, want.Pos1, tolerance);
            EXPECT_NEAR(h.a2, want.Pos2, tolerance);
            EXPECT_TRUE(h.coolant);
            EXPECT_EQ(h.direction, 3);
            EXPECT_DOUBLE_EQ(h.above, 50);
            if (i < n) {
                EXPECT_EQ(h.tool, 4);
                EXPECT_EQ(h.offset, 24);
                EXPECT_EQ(h.speed, drillSpeed);
                EXPECT_DOUBLE_EQ(h.feed, double(cutting::RoundClamped(0.15 * drillSpeed)));
                EXPECT_DOUBLE_EQ(h.start, 2);
                EXPECT_DOUBLE_EQ(h.bottom, -25.5);
                EXPECT_DOUBLE_EQ(h.peck, 5);
            } else {
                EXPECT_EQ(h.tool, 16);
                EXPECT_EQ(h.offset, 36);
                EXPECT_EQ(h.speed, tapSpeed);
                EXPECT_DOUBLE_EQ(h.feed, 1.5); // per revolution: the pitch
                EXPECT_DOUBLE_EQ(h.start, 5);
                EXPECT_DOUBLE_EQ(h.bottom, -20);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(IsoAndLinuxCnc, ShippedTemplates, ::testing::Values("Fanuc 0i-MF", "LinuxCNC"),
                         [](const auto &info) { return QString::fromLatin1(info.param).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]"))).toStdString(); });
