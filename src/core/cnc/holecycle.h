#pragma once
#include "cnc/generator.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <utility>
#include <vector>

// Values of the circle as a whole, for templates that let the control lay out the holes (a
// pattern cycle, a loop in polar coordinates) and for controls without drilling cycles, whose
// holes are written out move by move.
//
// Placeholders of the whole program:
//   "[CENTERX]", "[CENTERY]"  the centre of the circle in the plane (the job's origin)
//   "[RADIUS]", "[PCD]"       the radius and the pitch diameter
//   "[STARTANGLE]"            the angle of the first hole, "[ANGLESTEP]" the angle between holes
//   "[HOLECOUNT]"             the number of holes on the circle, kept or not
//   "[LEFTOUT]"               how many of them are left out: 0 for a whole circle, so that
//                             "[?LEFTOUT]" and "[!LEFTOUT]" choose between a pattern and positions
// Lengths and angles are written with up to 6 decimals, without trailing zeros, as the
// machine's DecimalPoint and ExplicitSign keys ask.
std::vector<std::pair<QString, QString>> CircleValues(const GeneratorInput &in,
                                                      const Machine &machine);

// Placeholders of one hole of the coordinate lines, beside "[VALUEX]", "[VALUEY]", "[NUM]" and
// "[HOLENO]":
//   "[HOLEANGLE]"  the hole's own angle on the circle
// and, on the lines of the peck range DPeS to DPeF inside the drilling lines DCoo to DCoF,
// repeated for every peck of the hole:
//   "[PECKNUM]"    the peck's number, from 1
//   "[PECKDEPTH]"  the depth the peck feeds to; the last one is the drilling depth itself
//   "[PECKSTART]"  where its feed begins: the approach for the first peck, else a clearance
//                  above the depth of the peck before
//   "[PECKBACK]"   a clearance above its own depth, where chip breaking backs off to
//   "[PECKFIRST]", "[PECKLAST]"  1 on the first and the last peck, else 0
// The pecks go from the approach to the depth, a step each, the last one shorter when the step
// does not divide the distance; without a step there is one. The clearance is the retract
// distance, or kPeckClearance without one, and never above the approach. A condition on one of
// these ("[!PECKLAST]", "[?PECKFIRST]") is decided for each hole and peck.
bool IsHoleValue(QStringView name);

constexpr double kPeckClearance = 0.5; // mm

// The message that refuses tapping of a kind the machine cannot drive (its TapKinds); empty
// when tapping is off or the machine can.
QString TapKindFault(const GeneratorInput &in, const Machine &machine);

// The coordinate lines of one operation when they hold a hole's own values or a peck range.
class HoleBlock {
public:
    struct Line {
        long long number; // in the template
        QString text;     // as assembled, the conditions on the whole program decided
    };

    // `pecksFrom`, `pecksTo`: the peck range; pecks are drilling's only (`drilling`).
    HoleBlock(const GeneratorInput &in, const Machine &machine, bool drilling, long long pecksFrom,
              long long pecksTo);

    // Whether `lines` need to be made hole by hole here.
    bool needed(const std::vector<Line> &lines) const;

    // The number of lines one hole can take at most, for `count` lines of the range from
    // `from`: the ones of the peck range once per peck.
    long long linesPerHole(long long from, long long count) const;

    int pecks() const { return m_pecks; }

    // The lines of the `hole`-th kept hole (from 0), with its own values and each peck's filled
    // in and their conditions decided; "[VALUEX]", "[VALUEY]", "[NUM]" and "[HOLENO]" are left
    // to the caller.
    QStringList lines(const std::vector<Line> &lines, qsizetype hole) const;

private:
    bool inPecks(long long number) const { return m_pecksFrom <= number && number <= m_pecksTo; }
    QString peckValue(size_t which, int peck) const; // which: of the hole's names, from 1

    const GeneratorInput &m_in;
    const Machine &m_machine;
    long long m_pecksFrom = 1, m_pecksTo = 0;
    int m_pecks = 1;
    static constexpr size_t kPeckNames = 6;
    mutable std::vector<std::array<QString, kPeckNames>>
        m_peckTexts;     // of each peck, made by lines()
    QString m_lastDepth; // the depth as "[DDEPTH]" writes it
    double m_approach = 0, m_depth = 0, m_step = 0, m_clearance = kPeckClearance, m_direction = -1;
    double m_firstAngle = 0, m_angleStep = 0;
};
