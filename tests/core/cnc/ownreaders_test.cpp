// The Sinumerik and Heidenhain programs the shipped templates make, read by small readers of
// their own, for every definition the program window accepts and every coordinate system: each
// must drill and tap exactly the kept holes where the job puts them, with the tools, speeds,
// feeds and depths of the definition.
#include "controlscase.h"
#include "cnc/generator.h"
#include "common/programdir.h"
#include "support/testenv.h"
#include "qtprint.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

using namespace controlstest;

// ---- Sinumerik and Heidenhain ---------------------------------------------------------------

// What the two readers share: the position, the tool, the speed and the cycle run at a hole.
class OwnReader {
public:
    explicit OwnReader(const GeneratorInput &in)
        : m_a1(AxisIndex(in.Axis1)), m_a2(AxisIndex(in.Axis2)), m_toolAxis(AxisIndex(in.ToolAxis)),
          m_plane(in.PlaneCode)
    {}

protected:
    // Records the fault with the offending line and returns, so reading goes on and one run
    // reports every fault in the program.
    void fault(const QString &why, const QString &line)
    {
        m_trace.faults.append(why + QStringLiteral(" in: ") + line);
    }

    // A move: the plane only at the safe distance or above.
    void move(const std::map<int, double> &to, const QString &line)
    {
        // Any coordinate on either plane axis counts as a plane move, even when the block also
        // moves the tool axis.
        const bool plane = to.count(m_a1) || to.count(m_a2);
        // The tool-axis coordinate is taken first, so a block that lifts and moves in the plane
        // together is judged at its new height.
        if (to.count(m_toolAxis)) m_height = to.at(m_toolAxis);
        // m_height stays NaN until the first tool-axis move or retract, and NaN fails the
        // comparison, so a plane move before any height is known is a fault.
        if (plane && !(m_height >= kSafe - 1e-9))
            fault(QStringLiteral("move in the plane below the safe distance"), line);
        // Coordinates not named in the block keep their last value; a plane axis never set stays
        // NaN and shows up in the recorded hole.
        for (const auto &[axis, v] : to) m_pos[size_t(axis)] = v;
    }

    // A cycle at the current position: from `start` down to `bottom`, back up to `back`.
    void cycle(Made h, double back, const QString &line)
    {
        // The start must not lie above the tool's present height; a NaN height also fails this
        // check.
        if (!(h.start < m_height + 1e-9))
            fault(QStringLiteral("the cycle starts above the tool"), line);
        if (!(h.bottom < h.start)) fault(QStringLiteral("the cycle does not go down"), line);
        if (!(back >= kSafe - 1e-9))
            fault(QStringLiteral("the cycle returns below the safe distance"), line);
        // The hole takes the plane position, tool and speed in force now; the caller fills in only
        // what the cycle itself defines.
        h.a1 = m_pos[size_t(m_a1)];
        h.a2 = m_pos[size_t(m_a2)];
        h.tool = m_tool;
        h.speed = m_speed;
        // Tapped holes skip this check here; the CYCLE840 path checks the spindle itself, and the
        // other tapping paths do not.
        if (!m_turning && !h.tapped)
            fault(QStringLiteral("drilling with the spindle standing"), line);
        m_trace.holes.push_back(h);
        // After the cycle the tool waits at `back`, so the next plane move is checked against that
        // height.
        m_height = back;
    }

    // An empty or non-numeric text gives nullopt, so a parameter left out between commas reads as
    // absent rather than as 0.
    static std::optional<double> Number(const QString &text)
    {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }

    int m_a1, m_a2, m_toolAxis;
    QString m_plane;
    Trace m_trace;
    // Indexed by the values AxisIndex returns; NaN until the axis is first programmed.
    std::array<double, 3> m_pos{NAN, NAN, NAN};
    // The speed is 0 until an S word or TOOL CALL sets it, which makes the per-revolution feed of
    // floating tapping 0.
    double m_height = NAN, m_speed = 0;
    // -1 until a tool is changed in.
    int m_tool = -1;
    // Set by the spindle-start M codes and cleared by the stop code (and by TOOL CALL in the
    // conversational reader); drilling checks it.
    bool m_turning = false;
};

// A Sinumerik main program: blocks "N10 ...", comments after ";", modal cycle calls (MCALL)
// executed at every following position.
class SinumerikReader : public OwnReader {
public:
    using OwnReader::OwnReader;

    Trace read(const QStringList &lines)
    {
        static const QRegularExpression block(QStringLiteral("^N(\\d+) +"));
        // MCALL with nothing after it matches with an empty first group, which cancels the modal
        // call.
        static const QRegularExpression call(
            QStringLiteral("^MCALL(?: (CYCLE8[1-4]|CYCLE840)\\(([^()]*)\\))?$"));
        // An address of capital letters with an optional signed number; a word without a number,
        // such as SUPA, reads its value as 0.
        static const QRegularExpression word(
            QStringLiteral("^([A-Z]+)([-+]?(?:\\d+\\.?\\d*|\\.\\d+))?$"));
        bool ended = false;
        for (const QString &line : lines) {
            // The numbers start again after the highest one (the machine's restart switch).
            QString text = line;
            // The block number is only stripped, never compared, so numbering may restart
            // anywhere.
            const auto b = block.match(text);
            if (!b.hasMatch()) {
                fault(QStringLiteral("a block without its number"), line);
                continue;
            }
            text = text.mid(b.capturedLength());
            // Everything from the first ';' on is a comment; the rest is trimmed.
            text = text.left(text.indexOf(QLatin1Char(';')) < 0 ? text.size()
                                                                : text.indexOf(QLatin1Char(';')))
                       .trimmed();
            // A comment-only block is skipped before the end check, so comments after M30 are
            // allowed.
            if (text.isEmpty()) continue;
            if (ended) fault(QStringLiteral("a block after the end"), line);
            if (text.startsWith(QLatin1String("MCALL"))) {
                const auto m = call.match(text);
                if (!m.hasMatch()) fault(QStringLiteral("not a cycle call"), line);
                // A malformed MCALL also leaves both captures empty, so it cancels the modal call
                // as well as being a fault.
                m_cycle = m.captured(1);
                m_args = m.captured(2).split(QLatin1Char(','));
                continue;
            }
            std::map<int, double> to;
            // Reset for each block and set only by a SUPA word, so it affects the coordinates that
            // follow it in the same block, as in "SUPA G0 Z0".
            bool supa = false;
            for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const auto m = word.match(w);
                if (!m.hasMatch()) {
                    fault(QStringLiteral("not a word: ") + w, line);
                    continue;
                }
                const QString a = m.captured(1);
                const double v = m.captured(2).toDouble();
                // Plane G codes must equal the job's plane; other G codes are accepted without
                // effect.
                if (a == QLatin1String("G") && (v == 17 || v == 18 || v == 19)) {
                    if (QStringLiteral("G%1").arg(int(v)) != m_plane)
                        fault(QStringLiteral("the program's plane is not the job's"), line);
                } else if (a == QLatin1String("G") || a == QLatin1String("SUPA")) {
                    supa = supa || a == QLatin1String("SUPA");
                } else if (a == QLatin1String("X") || a == QLatin1String("Y") ||
                           a == QLatin1String("Z")) {
                    // The machine's zero in the tool axis lies above the work.
                    to[AxisIndex(a[0])] = supa && AxisIndex(a[0]) == m_toolAxis ? 1000 : v;
                } else if (a == QLatin1String("T"))
                    m_selected = int(v);
                else if (a == QLatin1String("D")) {
                } else if (a == QLatin1String("S"))
                    m_speed = v;
                else if (a == QLatin1String("F"))
                    m_feed = v;
                else if (a == QLatin1String("M")) {
                    // T only selects; M6 loads the selected tool, so "T3" followed by "M6" makes
                    // tool 3 current. M30 ends the program; M8 and M9 are accepted and ignored.
                    if (v == 6)
                        m_tool = m_selected;
                    else if (v == 3)
                        m_turning = true;
                    else if (v == 5)
                        m_turning = false;
                    else if (v == 30)
                        ended = true;
                    else if (v != 8 && v != 9)
                        fault(QStringLiteral("unknown M%1").arg(v), line);
                } else
                    fault(QStringLiteral("unknown address ") + a, line);
            }
            // Taken before move() so the modal cycle runs only at blocks with a plane coordinate;
            // a tool-axis-only block never triggers it.
            const bool plane = to.count(m_a1) || to.count(m_a2);
            move(to, line);
            if (plane && !m_cycle.isEmpty()) run(line);
        }
        // This fault has no line, since it concerns the whole program.
        if (!ended) m_trace.faults.append(QStringLiteral("no M30"));
        return m_trace;
    }

private:
    void run(const QString &line)
    {
        // QStringList::value gives an empty string past the end, so parameters beyond the list
        // read as absent.
        const auto arg = [&](int i) { return Number(m_args.value(i)); };
        // The fewest parameters each cycle must have, up to the one this reader needs last:
        // CYCLE81 4, CYCLE82 6, CYCLE840 9, and 12 for the other two.
        const int count = m_cycle == QLatin1String("CYCLE81")    ? 4
                          : m_cycle == QLatin1String("CYCLE82")  ? 6
                          : m_cycle == QLatin1String("CYCLE840") ? 9
                                                                 : 12;
        if (m_args.size() < count || m_args.size() > 12)
            return fault(QStringLiteral("wrong number of parameters"), line);
        // The first four positions are RTP, RFP, SDIS and DP; DP is absolute, so position 4 (DPR)
        // must stay empty.
        const auto rtp = arg(0), rfp = arg(1), sdis = arg(2), dp = arg(3);
        if (!rtp || !rfp || !sdis || !dp)
            return fault(QStringLiteral("RTP, RFP, SDIS or DP missing"), line);
        if (!m_args.value(4).isEmpty()) fault(QStringLiteral("DPR given beside DP"), line);
        Made h;
        // The cycle starts at the reference plane plus the safety distance: RFP 0 and SDIS 2 give
        // a start of 2, and DP -5 a bottom of -5.
        h.start = *rfp + *sdis;
        h.bottom = *dp;
        if (m_cycle == QLatin1String("CYCLE840")) {
            // A floating holder without encoder (ENC 1): the feed programmed before, reversing
            // with M4 (SDR 4).
            h.tapped = true;
            // Positions 6, 7 and 8 are SDR, SDAC and ENC.
            const auto sdr = arg(6), sdac = arg(7), enc = arg(8);
            if (!sdr || *sdr != 4) fault(QStringLiteral("SDR not 4"), line);
            if (!sdac || (*sdac != 3 && *sdac != 4 && *sdac != 5))
                fault(QStringLiteral("SDAC not 3, 4 or 5"), line);
            if (!enc || *enc != 1) fault(QStringLiteral("ENC not 1"), line);
            if (!m_turning)
                fault(QStringLiteral("tapping without encoder with the spindle standing"), line);
            // The programmed feed per minute over the speed gives the pitch: F750 at S500 is 1.5
            // per revolution; with no speed it is 0.
            h.feed = m_speed > 0 ? m_feed / m_speed : 0;
            // Counts floating-holder taps so the test can compare them with the job's holes.
            ++m_trace.floating;
        } else if (m_cycle == QLatin1String("CYCLE84")) {
            h.tapped = true;
            // Positions 6, 8 and 10 are SDAC, PIT and SST; the pitch is the hole's feed.
            const auto sdac = arg(6), pit = arg(8), sst = arg(10);
            if (!sdac || (*sdac != 3 && *sdac != 4 && *sdac != 5))
                fault(QStringLiteral("SDAC not 3, 4 or 5"), line);
            if (!pit || *pit == 0) fault(QStringLiteral("no pitch"), line);
            h.feed = pit.value_or(0);
            // SST must equal the last S word exactly.
            if (!sst || *sst != m_speed)
                fault(QStringLiteral("SST is not the spindle speed"), line);
        } else {
            h.feed = m_feed;
            // CYCLE81 never dwells; CYCLE82 takes position 5 and CYCLE83 position 8. A missing
            // dwell becomes -1, which no definition can expect.
            h.dwell = m_cycle == QLatin1String("CYCLE81")
                          ? 0
                          : arg(5 + (m_cycle == QLatin1String("CYCLE83") ? 3 : 0)).value_or(-1);
            if (m_cycle == QLatin1String("CYCLE83")) {
                const auto fdpr = arg(6), dam = arg(7), vari = arg(11);
                // Position 5 must be empty, and the first depth must be given at position 6 and be
                // positive.
                if (!m_args.value(5).isEmpty() || !fdpr || !(*fdpr > 0))
                    fault(QStringLiteral("no first depth FDPR"), line);
                if (!dam || !(*dam > 0)) fault(QStringLiteral("no degression DAM"), line);
                if (!vari || (*vari != 0 && *vari != 1))
                    fault(QStringLiteral("VARI not 0 or 1"), line);
                h.peck = dam.value_or(0);
            }
        }
        // RTP is the height the cycle returns to.
        cycle(h, *rtp, line);
    }

    // Empty when no modal call is active.
    QString m_cycle;
    QStringList m_args;
    double m_feed = 0;
    // The tool named by the last T word; it becomes current only at M6.
    int m_selected = -1;
};

// A Heidenhain conversational program: "0  BEGIN PGM name MM", numbered blocks 1, 2, 3 ...,
// cycle parameters on continuation lines, every coordinate and parameter with its sign.
class HeidenhainReader : public OwnReader {
public:
    using OwnReader::OwnReader;

    Trace read(const QStringList &lines)
    {
        static const QRegularExpression begin(QStringLiteral("^0  BEGIN PGM (\\S+) MM$"));
        static const QRegularExpression numbered(QStringLiteral("^(\\d+) +(\\S.*)$"));
        // A continuation line: indent, Q number, a signed value, a comment, and a trailing " ~"
        // when more parameters follow.
        static const QRegularExpression param(
            QStringLiteral("^ +Q(\\d+)=([-+]\\d+(?:\\.\\d+)?) ;[A-Z0-9 .-]+( ~)?$"));
        static const QRegularExpression toolCall(
            QStringLiteral("^TOOL CALL (\\d+) ([XYZ]) S(\\d+)$"));
        // A rapid straight move with signed coordinates, no radius compensation and any number of
        // M codes.
        static const QRegularExpression linear(
            QStringLiteral("^L((?: [XYZ][-+]\\d+(?:\\.\\d+)?)+) R0 FMAX((?: M\\d+)*)$"));
        static const QRegularExpression cycleDef(
            QStringLiteral("^CYCL DEF (200 DRILLING|203 UNIVERSAL DRILLING|206 TAPPING NEW|207 "
                           "RIGID TAPPING) ~$"));
        // An empty program returns an empty trace, without even the missing-end fault.
        if (lines.isEmpty()) return m_trace;
        const auto head = begin.match(lines.first());
        // Without a header, captured(1) is empty, so the END PGM check below also fails.
        if (!head.hasMatch()) fault(QStringLiteral("no BEGIN PGM"), lines.first());
        // Block 0 is the header, so numbering must continue from 1.
        long long expected = 1;
        bool continued = false, stopped = false, ended = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString &line = lines[i];
            // Continuation lines carry no block number and do not advance the expected one.
            if (continued) {
                const auto m = param.match(line);
                // The bad line ends the parameter list and is not read again as a block.
                if (!m.hasMatch()) {
                    fault(QStringLiteral("not a signed cycle parameter"), line);
                    continued = false;
                    continue;
                }
                // A repeated Q number keeps its last value but is recorded twice in m_order, so
                // the order check in run() fails.
                m_params[m.captured(1).toInt()] = m.captured(2).toDouble();
                m_order.push_back(m.captured(1).toInt());
                continued = !m.captured(3).isEmpty();
                continue;
            }
            const auto n = numbered.match(line);
            if (!n.hasMatch()) {
                fault(QStringLiteral("a block without its number"), line);
                continue;
            }
            if (n.captured(1).toLongLong() != expected)
                fault(QStringLiteral("block number %1 expected").arg(expected), line);
            // Resynchronised from the number seen, so one gap makes one fault: blocks 1, 2, 4, 5
            // fault only at 4.
            expected = n.captured(1).toLongLong() + 1;
            const QString text = n.captured(2);
            if (ended) fault(QStringLiteral("a block after the end"), line);
            // Comment blocks are allowed anywhere, even after M30.
            if (text.startsWith(QLatin1Char(';'))) continue;
            if (stopped && !text.startsWith(QLatin1String("END PGM ")))
                fault(QStringLiteral("a block after M30"), line);
            if (text.startsWith(QLatin1String("END PGM "))) {
                if (text != QStringLiteral("END PGM %1 MM").arg(head.captured(1)))
                    fault(QStringLiteral("END PGM names another program"), line);
                ended = true;
                continue;
            }
            // A tool call selects the tool and speed and stops the spindle, so each tool needs its
            // own M3 or M13 before drilling.
            if (const auto m = toolCall.match(text); m.hasMatch()) {
                m_tool = m.captured(1).toInt();
                m_speed = m.captured(3).toDouble();
                if (AxisIndex(m.captured(2)[0]) != m_toolAxis)
                    fault(QStringLiteral("the tool axis is not the job's"), line);
                m_turning = false;
                continue;
            }
            if (text == QLatin1String("M140 MB MAX")) {
                m_height = 1000; // the end of the travel, high above the work
                continue;
            }
            if (text == QLatin1String("M30")) {
                stopped = true;
                continue;
            }
            if (const auto m = cycleDef.match(text); m.hasMatch()) {
                // The first three characters are the cycle number, such as 203; earlier parameters
                // are dropped so each definition stands alone.
                m_cycle = m.captured(1).left(3).toInt();
                m_params.clear();
                m_order.clear();
                continued = true;
                continue;
            }
            const auto m = linear.match(text);
            if (!m.hasMatch()) {
                fault(QStringLiteral("unknown block"), line);
                continue;
            }
            std::map<int, double> to;
            for (const QString &c : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                to[AxisIndex(c[0])] = c.mid(1).toDouble();
            bool call = false;
            for (const QString &w : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const int code = w.mid(1).toInt();
                // M3 and M13 start the spindle and M5 stops it; M99 calls the defined cycle at
                // this block; M2 and M30 stop; M8 and M9 are accepted.
                if (code == 13 || code == 3)
                    m_turning = true;
                else if (code == 5)
                    m_turning = false;
                else if (code == 99)
                    call = true;
                else if (code == 30 || code == 2)
                    stopped = true;
                else if (code != 9 && code != 8)
                    fault(QStringLiteral("unknown ") + w, line);
            }
            // The move comes first, so an M99 block drills at its own new position.
            move(to, line);
            if (call) run(line);
        }
        // A complete program needs both an M30 or M2 and a closing END PGM.
        if (!ended || !stopped)
            m_trace.faults.append(QStringLiteral("no M30 and END PGM at the end"));
        return m_trace;
    }

private:
    void run(const QString &line)
    {
        // The Q parameters each cycle must define, in the order they must appear.
        static const std::map<int, std::vector<int>> order = {
            {200, {200, 201, 206, 202, 210, 203, 204, 211}},
            {203, {200, 201, 206, 202, 210, 203, 204, 212, 213, 205, 211, 208, 256}},
            {206, {200, 201, 206, 211, 203, 204}},
            {207, {200, 201, 239, 203, 204}}};
        const std::vector<int> &needed = order.at(m_cycle);
        // Compared as whole sequences, so an extra, missing or reordered parameter is one fault.
        if (m_order != needed)
            fault(QStringLiteral("the cycle's parameters are not those of cycle %1 in its order")
                      .arg(m_cycle),
                  line);
        // A missing parameter stops the cycle before any hole is recorded.
        for (int q : needed)
            if (!m_params.count(q)) return fault(QStringLiteral("Q%1 missing").arg(q), line);
        Made h;
        // Depths are relative to the surface Q203: Q203 0, Q200 +2 and Q201 -10 give a start of 2
        // and a bottom of -10.
        const double surface = m_params[203];
        h.start = surface + m_params[200];
        h.bottom = surface + m_params[201];
        if (m_cycle == 207) {
            h.tapped = true;
            // Q239 is the pitch.
            h.feed = m_params[239];
        } else if (m_cycle == 206) {
            // A floating holder: the feed per minute over the spindle speed is the pitch.
            h.tapped = true;
            // Q206 750 at S500 gives a pitch of 1.5; with no speed it is 0.
            h.feed = m_speed > 0 ? m_params[206] / m_speed : 0;
            ++m_trace.floating;
        } else {
            h.feed = m_params[206];
            h.dwell = m_params[211];
            // A plunge at least as deep as the hole means one plunge and no peck: for Q201 -10,
            // Q202 10 gives peck 0 and Q202 4 gives peck 4.
            const double plunge = m_params[202];
            if (!(plunge > 0)) fault(QStringLiteral("plunging depth Q202 not above 0"), line);
            // The whole depth as one plunge, or the steps.
            h.peck = plunge >= -m_params[201] ? 0 : plunge;
        }
        // The cycle returns to the surface plus Q204.
        cycle(h, surface + m_params[204], line);
    }

    // 0 until a CYCL DEF is read.
    int m_cycle = 0;
    std::map<int, double> m_params;
    // The Q numbers in the order they were read, for the order check.
    std::vector<int> m_order;
};

// Parameter: the machine name and a coordinate-system number.
class OwnReaders : public cncrun::ShippedFolderWithParam<std::tuple<const char *, int>> {};

} // namespace

TEST_P(OwnReaders, ReadAsDefined)
{
    const auto [machine, coordSystem] = GetParam();
    // The reader is chosen by the machine name's prefix.
    const bool heidenhain = QString::fromLatin1(machine).startsWith(QLatin1String("Heidenhain"));
    for (const Variant &s : kVariants) {
        SCOPED_TRACE(s.name);
        const Computed job = Compute(coordSystem, s, machine);
        const Program p = BuildProgram(job.input);
        // A program the generator rejects ends this parameter at once.
        ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
        const Trace t = heidenhain ? HeidenhainReader(job.input).read(p.Lines())
                                   : SinumerikReader(job.input).read(p.Lines());
        Check(t, job, s);
        // Only variants with floating tapping (tap with tapKind 0) count one per hole; all others
        // must count none.
        EXPECT_EQ(t.floating, s.tap && s.tapKind == 0 ? job.holes.size() : 0);
        // At the first failing variant the whole program is printed and the remaining variants are
        // skipped.
        if (HasFailure()) {
            ADD_FAILURE() << p.Lines().join(QLatin1Char('\n')).toStdString();
            return;
        }
    }
}

// Two machines times coordinate systems 0 to 4 make ten instances.
INSTANTIATE_TEST_SUITE_P(Shipped, OwnReaders,
                         ::testing::Combine(::testing::Values("Sinumerik 840D sl",
                                                              "Heidenhain TNC 640"),
                                            ::testing::Range(0, 5)),
                         [](const auto &info) {
                             // Test names allow only letters and digits, so the machine name is
                             // stripped of blanks and dots, then "_cs" and the coordinate-system
                             // number are appended.
                             return QString::fromLatin1(std::get<0>(info.param))
                                        .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))
                                        .toStdString() +
                                    "_cs" + std::to_string(std::get<1>(info.param));
                         });
