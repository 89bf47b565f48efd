// The CNC benchmarks' job: drilling and tapping through a template of 40 lines, with the
// machine it is written for. Shared by bench_cnc and bench_scaling.
#pragma once
#include "cnc/generator.h"
#include "benchjob.h"

namespace benchjob {

// Forty numbered lines, L1 to L41 with no L9, follow the [Machine] section; L18 and L33 are the
// only ones carrying [VALUEX] and [VALUEY], which is why the benchmarks expect 2 × holes + 38
// program lines, 2036 for 999 holes.
inline const char *kTemplate =
    "[Machine]\r\n"
    "IniS=1\r\nIniF=8\r\nDriS=10\r\nDriF=15\r\nDPaS=16\r\nDPaF=17\r\nDCoo=18\r\nDFiS=19\r\nDFiF="
    "21\r\n"
    "TChS=22\r\nTChF=24\r\nTapS=25\r\nTapF=30\r\nTPaS=31\r\nTPaF=32\r\nTCoo=33\r\nTFiS=34\r\nTFiF="
    "36\r\n"
    "FinS=37\r\nFinF=41\r\n"
    "L1=%\r\nL2=O[PRGNUM] <CB>KRUHOMER [ORDER]<CE>\r\nL3=<BN><CB>DRAWING [DRAWING] AUTHOR "
    "[AUTHOR]<CE>\r\n"
    "L4=<BN><CB>[HOLESNUM] HOLES [HOLETYPE] ON PCD [DIAMETER]<CE>\r\nL5=<BN><CB>[MACHINE] [SYSTEM] "
    "<date><CE>\r\n"
    "L6=<BN>G21 <PLANE> G40 G49 G80 G90 G94\r\nL7=<BN>G54\r\nL8=<BN><CB>SAFE <A3><SDIST><CE>\r\n"
    "L10=<BN><CB>DRILL [DRILLTOOL]<CE>\r\nL11=<BN>T[DTOOLPOS] M06\r\nL12=<BN>G00 G90 G54 S[DSPEED] "
    "M03\r\n"
    "L13=<BN>G43 H[DOFFSET] <A3><SDIST> M08\r\nL14=<BN><CB>DWELL [DBDWELL] [DEDWELL]<CE>\r\n"
    "L15=<BN><CB>FIRST [DFDEPTH] RETRACT [DRETRACT]<CE>\r\nL16=<BN><CB>KIND [DTYPE] SUB "
    "[DRILLSPRG]<CE>\r\n"
    "L17=<BN>G98\r\n"
    "L18=<BN>G83 <A1>[VALUEX] <A2>[VALUEY] <A3>[DDEPTH] R[DREFER] Q[DAMOUNT] F[DFEED] "
    "<CB>[NUM]<CE>\r\n"
    "L19=<BN>G80 M09\r\nL20=<BN>M05\r\nL21=<BN>G91 G28 <A3>0\r\nL22=<BN>G90\r\nL23=<BN><CB>TOOL "
    "CHANGE<CE>\r\n"
    "L24=<BN>M01\r\nL25=<BN><CB>TAP [TAPTOOL]<CE>\r\nL26=<BN>T[TTOOLPOS] M06\r\n"
    "L27=<BN>G00 G90 G54 S[TSPEED] M03\r\nL28=<BN>G43 H[TOFFSET] <A3><SDIST> M08\r\n"
    "L29=<BN><CB>KIND [TTYPE] DIR [TRETDIR] [TAFTDIR]<CE>\r\nL30=<BN><CB>DWELL [TEDWELL] RETRACT "
    "[TRETRACT]<CE>\r\n"
    "L31=<BN>G95 M29 S[TSPEED]\r\nL32=<BN><CB>SUB [TAPSPRG] FEED [TFEED]<CE>\r\n"
    "L33=<BN>G98 G84 <A1>[VALUEX] <A2>[VALUEY] <A3>[TDEPTH] R[TREFER] F[TPITCH] <CB>[NUM]<CE>\r\n"
    "L34=<BN>G80 G94 M09\r\nL35=<BN>M05\r\nL36=<BN>G91 G28 <A3>0\r\nL37=<BN>G90\r\nL38=<BN>M05 "
    "M09\r\n"
    "L39=<BN><CB>END [ORDER]<CE>\r\nL40=<BN>M30\r\nL41=%\r\n";

// A job of `holes` holes (999 for the figures of bench_cnc).
inline GeneratorInput CncJob(int holes = 999)
{
    // Decimal values in this job use the comma, matching kSep.
    JobDocument doc = benchjob::Document(holes, QStringLiteral("2000"), QStringLiteral("10"));
    InputTexts &in = doc.Inputs;
    in.HoleKind = QStringLiteral("M");
    in.Order = QStringLiteral("Z-2024/117");
    in.Author = QStringLiteral("Dvořák");
    in.Drawing = QStringLiteral("V-0815");
    GeneratorInput g;
    // The pair list from the compute steps supplies the hole coordinates for the two per-hole
    // lines.
    g.PairList = benchjob::Compute(doc).PairList;
    // Copied after Compute has run, so the generator gets the inputs as Compute left them in the
    // document, including the hole kind, order, author and drawing set above.
    g.Inputs = in;
    g.DecimalSeparator = benchjob::kSep;
    // A fixed date text keeps the generator's input the same on every iteration and run.
    g.DateText = QStringLiteral("24.12.2024 8:05:09");
    CncDefinition &d = g.Definition;
    d.edtStroj = QStringLiteral("Bench Mill");
    // Both operations must be on for the template's drilling and tapping lines to be filled,
    // giving the two coordinate lines per hole that the line count relies on.
    d.Drill.Used = d.Tap.Used = true;
    d.Drill.Tool = QStringLiteral("Drill 8.5 HSS-Co");
    d.Drill.Diameter = QStringLiteral("8,5");
    d.Drill.Speed = QStringLiteral("25");
    d.Drill.Feed = QStringLiteral("0,15");
    d.Drill.Approach = QStringLiteral("2");
    d.Drill.Depth = QStringLiteral("-25,5");
    d.edtVUber = QStringLiteral("5");
    d.Tap.Tool = QStringLiteral("Tap M10x1.5 HSS-E");
    d.Tap.Diameter = QStringLiteral("10");
    d.Tap.Speed = QStringLiteral("12");
    d.Tap.Feed = QStringLiteral("1,5");
    d.Tap.Approach = QStringLiteral("5");
    d.Tap.Depth = QStringLiteral("-20");
    return g;
}

inline Machine BenchMachine()
{
    Machine m;
    // Parentheses wrap comments, as in G-code.
    m.CommentBegin = QStringLiteral("(");
    m.CommentEnd = QStringLiteral(")");
    m.Block = QStringLiteral("N");
    // Blocks numbered from 10 in steps of 10: even if all 2036 lines of a 999-hole program took a
    // number, the last would be 20360, well under BlockLast.
    m.BlockFirst = 10;
    m.BlockIncrement = 10;
    m.BlockLast = 99999;
    return m;
}

} // namespace benchjob
