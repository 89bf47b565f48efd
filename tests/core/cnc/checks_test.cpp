// What is refused and what is warned of before a program is written: each dangerous definition
// from the shop floor against one that is fine, with the message that names its field.
#include "cnc/checks.h"
#include "cnc/generator.h"
#include "common/programdir.h"
#include "doc/document.h"
#include "support/testenv.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const QStringList kTools = {S("Drill 8.5"), S("Tap M10")};

// 8 holes M10 on 100, drilled 8.5 to -20 from R2 and tapped M10x1.5 to -16 from R5, safe 50.
GeneratorInput Sound()
{
    JobDocument doc;
    doc.Inputs.PitchDiameter = S("100");
    doc.Inputs.HoleKind = S("M");
    doc.Inputs.HoleDiameter = S("10");
    SetHoleCount(doc, S("8"), 0, 3, QLatin1Char('.'));
    const JobResults r = ComputeJob(doc, 3, QLatin1Char('.'));
    CncDefinition &d = doc.Definition;
    d.edtStroj = S("Mill");
    d.Drill = NewOperation(true, 0);
    d.Drill.Tool = S("Drill 8.5");
    d.Drill.Diameter = S("8.5");
    d.Drill.Position = S("4");
    d.Drill.Table = S("4");
    d.Drill.Speed = S("25");
    d.Drill.Feed = S("0.15");
    d.Drill.Approach = S("2");
    d.Drill.Depth = S("-20");
    d.edtVUber = S("5");
    d.Tap = NewOperation(true, 0);
    d.Tap.Tool = S("Tap M10");
    d.Tap.Diameter = S("10");
    d.Tap.Position = S("16");
    d.Tap.Table = S("16");
    d.Tap.Speed = S("12");
    d.Tap.Feed = S("1.5");
    d.Tap.Approach = S("5");
    d.Tap.Depth = S("-16");
    return ProgramInput(doc, r, 50, QLatin1Char('.'));
}

Machine Mill()
{
    Machine m;
    m.ProgramDecimals = 3;
    return m;
}

struct Case {
    const char *name;
    std::function<void(GeneratorInput &, Machine &)> change;
    QStringList errors, warnings;
};

CncOperation &DrillOf(GeneratorInput &in)
{
    return in.Definition.Drill;
}
CncOperation &TapOf(GeneratorInput &in)
{
    return in.Definition.Tap;
}

// The heights, the numbers and the tools of a definition.
QList<Case> DefinitionCases()
{
    return {
        {"a sound definition", [](GeneratorInput &, Machine &) {}, {}, {}},
        {"a negative safe distance",
         [](GeneratorInput &in, Machine &) { in.SafeDistance = -10; },
         {S("Vrtání: bezpečná vzdálenost -10 neleží nad nájezdem 2 (výšky v ose Z, povrch obrobku "
            "0)"),
          S("Závitování: bezpečná vzdálenost -10 neleží nad nájezdem 5 (výšky v ose Z, povrch "
            "obrobku 0)")},
         {}},
        {"safe distance 0, as an empty options field gives",
         [](GeneratorInput &in, Machine &) { in.SafeDistance = 0; },
         {S("Vrtání: bezpečná vzdálenost 0 neleží nad nájezdem 2 (výšky v ose Z, povrch obrobku "
            "0)"),
          S("Závitování: bezpečná vzdálenost 0 neleží nad nájezdem 5 (výšky v ose Z, povrch "
            "obrobku 0)")},
         {}},
        {"an approach below the surface",
         [](GeneratorInput &in, Machine &) { DrillOf(in).Approach = S("-2"); },
         {},
         {S("Vrtání: nájezd -2 neleží nad povrchem obrobku (0 v ose Z)")}},
        {"an empty approach: R0",
         [](GeneratorInput &in, Machine &) { TapOf(in).Approach.clear(); },
         {},
         {S("Závitování: nájezd 0 neleží nad povrchem obrobku (0 v ose Z)")}},
        {"a depth above the approach drills upwards",
         [](GeneratorInput &in, Machine &) { DrillOf(in).Depth = S("5"); },
         {S("Vrtání: hloubka 5 neleží za nájezdem 2 (výšky v ose Z, povrch obrobku 0)")},
         {S("Vrtání: úběr 5 je větší než hloubka 5"),
          S("Závit do hloubky -16 sahá hlouběji než vyvrtaný otvor (hloubka 5)")}},
        {"a depth equal to the approach drills nothing",
         [](GeneratorInput &in, Machine &) { TapOf(in).Depth = S("5"); },
         {S("Závitování: hloubka 5 neleží za nájezdem 5 (výšky v ose Z, povrch obrobku 0)")},
         {}},
        {"a tool not in the list, read as zeros",
         [](GeneratorInput &in, Machine &) {
             DrillOf(in).Tool = S("No such drill");
             TakeTool(DrillOf(in), Tool(), QLatin1Char('.'));
         },
         {S("Vrtání: nástroj 'No such drill' není v seznamu nástrojů"),
          S("Vrtání: otáčky vřetena vycházejí 0 (řezná rychlost 0 m/min, průměr 0 mm)")},
         {}},
        {"a tool name compared as the list compares it",
         [](GeneratorInput &in, Machine &) { DrillOf(in).Tool = S("DRILL 8.5"); },
         {},
         {}},
        {"a feed that rounds to F0",
         [](GeneratorInput &in, Machine &) { DrillOf(in).Feed = S("0.0005"); },
         {S("Vrtání: posuv vychází 0 mm/min (0.0005 mm na otáčku při 936 ot/min)")},
         {}},
        {"a pitch of 0",
         [](GeneratorInput &in, Machine &) { TapOf(in).Feed = S("0"); },
         {S("Závitování: posuv vychází 0 mm/min (0 mm na otáčku při 382 ot/min)")},
         {}},
        {"an empty tap diameter",
         [](GeneratorInput &in, Machine &) { TapOf(in).Diameter.clear(); },
         {S("Závitování, průměr nástroje: '' není číslo")},
         {}},
        {"a lone decimal separator",
         [](GeneratorInput &in, Machine &) { DrillOf(in).Retract = S("."); },
         {S("Vrtání, přejezd: '.' není číslo")},
         {}},
        {"an exponent",
         [](GeneratorInput &in, Machine &) { DrillOf(in).DwellEnd = S("1e2"); },
         {S("Vrtání, prodleva na konci: '1e2' není číslo, které řídicí systém přečte")},
         {}},
    };
}

// Definitions against the job: taps and their drills, holes, coordinates, operations switched off.
QList<Case> JobCases()
{
    return {
        {"a magazine position that is no whole number",
         [](GeneratorInput &in, Machine &) { TapOf(in).Position = S("16) G0 Z-30 ("); },
         {S("Závitování, pozice v zásobníku: '16) G0 Z-30 (' není celé nezáporné číslo")},
         {}},
        {"a tap deeper than the drilled hole",
         [](GeneratorInput &in, Machine &) { TapOf(in).Depth = S("-22"); },
         {},
         {S("Závit do hloubky -22 sahá hlouběji než vyvrtaný otvor (hloubka -20)")}},
        {"a tap drill too small for its tap",
         [](GeneratorInput &in, Machine &) { DrillOf(in).Diameter = S("8"); },
         {},
         {S("Vrták 8 mm je mimo obvyklý rozsah 8.35 až 9.40 mm pro závitník 10 × 1.5")}},
        {"a tap drill too large for its tap",
         [](GeneratorInput &in, Machine &) { DrillOf(in).Diameter = S("9.5"); },
         {},
         {S("Vrták 9.5 mm je mimo obvyklý rozsah 8.35 až 9.40 mm pro závitník 10 × 1.5")}},
        {"holes that overlap",
         [](GeneratorInput &in, Machine &) { in.Inputs.HoleDiameter = S("40"); },
         {},
         {S("Otvory se překrývají: průměr 40 mm je větší než vzdálenost sousedních otvorů 38.268 "
            "mm")}},
        {"a step larger than the depth",
         [](GeneratorInput &in, Machine &) { in.Definition.edtVUber = S("25"); },
         {},
         {S("Vrtání: úběr 25 je větší než hloubka -20")}},
        {"coordinates of 17 digits, no program decimals",
         [](GeneratorInput &in, Machine &m) {
             m.ProgramDecimals = -1;
             in.PairList[2] = S("X0.000000000000000;Y50.000000000000000");
         },
         {S("Úloha, souřadnice otvorů: 'X0.000000000000000;Y50.000000000000000' není číslo, které "
            "řídicí systém přečte")},
         {}},
        {"the same with the machine's own decimals",
         [](GeneratorInput &in, Machine &) {
             in.PairList[2] = S("X0.000000000000000;Y50.000000000000000");
         },
         {},
         {}},
        {"an operation switched off is not checked",
         [](GeneratorInput &in, Machine &) {
             TapOf(in).Used = false;
             TapOf(in).Diameter.clear();
             TapOf(in).Depth = S("-30");
         },
         {},
         {}},
    };
}

} // namespace

TEST(Checks, DangerousDefinitionsAreRefusedOrWarnedOf)
{
    for (const Case &c : DefinitionCases() + JobCases()) {
        SCOPED_TRACE(c.name);
        GeneratorInput in = Sound();
        Machine m = Mill();
        c.change(in, m);
        const ProgramCheck r = CheckProgram(in, m, kTools);
        EXPECT_EQ(r.Errors, c.errors);
        EXPECT_EQ(r.Warnings, c.warnings);
    }
}

TEST(Checks, HolesLeftOutDoNotOverlapTheirNeighbours)
{
    // 12 holes of 30 on a circle of 100 lie 25.9 apart; every second one kept, 50 apart.
    JobDocument doc;
    doc.Inputs.PitchDiameter = S("100");
    doc.Inputs.HoleDiameter = S("30");
    SetHoleCount(doc, S("12"), 0, 3, QLatin1Char('.'));
    doc.job.LeftOutActive = true;
    doc.job.Kept = {true, false, true, false, true, false, true, false, true, false, true, false};
    const JobResults r = ComputeJob(doc, 3, QLatin1Char('.'));
    GeneratorInput in = ProgramInput(doc, r, 50, QLatin1Char('.'));
    in.Definition.Drill.Used = false;
    EXPECT_TRUE(CheckProgram(in, Mill(), kTools).Warnings.isEmpty());
    doc.job.Kept[1] = true;
    in = ProgramInput(doc, ComputeJob(doc, 3, QLatin1Char('.')), 50, QLatin1Char('.'));
    in.Definition.Drill.Used = false;
    EXPECT_EQ(CheckProgram(in, Mill(), kTools).Warnings,
              QStringList{S("Otvory se překrývají: průměr 30 mm je větší než vzdálenost sousedních "
                            "otvorů 25.882 mm")});
}

TEST(Checks, TheProgramFolderGivesTheToolsAndLeavesAMissingMachineToTheGenerator)
{
    testenv::ScratchProgramFolder folder({"data", "outputs"});
    testenv::WriteAll(ToolsPath(), "[Drill 8.5]\r\nDiameter=8.5\r\n[Tap M10]\r\nDiameter=10\r\n");
    GeneratorInput in = Sound();
    EXPECT_TRUE(CheckProgram(in).Errors.isEmpty()) << "no template: the generator's own message";
    testenv::WriteAll(TemplatePath(S("Mill")), "[Machine]\r\n");
    EXPECT_TRUE(CheckProgram(in).Errors.isEmpty())
        << CheckProgram(in).Errors.join(QLatin1Char('\n')).toStdString();
    in.Definition.Tap.Tool = S("Tap M12");
    EXPECT_EQ(CheckProgram(in).Errors,
              QStringList{S("Závitování: nástroj 'Tap M12' není v seznamu nástrojů")});
    QFile::remove(ToolsPath());
    EXPECT_EQ(CheckProgram(in).Errors.size(), 2) << "no tool list: no tool is known";
}
