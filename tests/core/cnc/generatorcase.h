// The generator suites' template, job and numbering helpers.
#pragma once
#include "cnc/generator.h"
#include "common/profile.h"

namespace gentest {

// Decoding as UTF-8 keeps non-ASCII test texts intact.
inline QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The bytes are read as a template file, so a test can state a whole template inline.
inline profile::File Template(const char *text)
{
    return profile::File::FromBytes(QByteArray(text));
}

// A job of three kept holes with drilling and tapping numbers that convert.
inline GeneratorInput Input(QChar sep = QLatin1Char('.'))
{
    GeneratorInput in;
    in.DecimalSeparator = sep;
    in.Inputs.Order = S("Z-12");
    in.Inputs.Author = S("Novák");
    in.Inputs.Drawing = S("V-5");
    in.Inputs.HoleCount = S("4");
    in.Inputs.PitchDiameter = S("100.000");
    in.Inputs.HoleKind = S("M");
    in.Inputs.HoleDiameter = S("10.000");
    in.PairList = {S("X35.355;Y35.355"), S("X-35.355;Y-35.355"), S("X35.355;Y-35.355")};
    CncDefinition &d = in.Definition;
    d.seCisloProgramu = S("1234");
    d.edtStroj = S("Mill");
    d.lblSystem = S("TNC");
    d.Drill.Used = true;
    d.Drill.Tool = S("Drill 8.5");
    d.Drill.Diameter = S("8.5");
    d.Drill.Position = S("4");
    d.Drill.Table = S("14");
    d.Drill.Speed = S("25");
    d.Drill.Feed = S("0.15");
    d.Tap.Used = true;
    d.Tap.Tool = S("Tap M10");
    d.Tap.Diameter = S("10");
    d.Tap.Position = S("5");
    d.Tap.Table = S("15");
    d.Tap.Speed = S("12");
    d.Tap.Feed = S("1.5");
    in.DateText = S("24.12.2024 8:05:09");
    // With another separator, every decimal field and hole is rewritten with it. Whole-number
    // fields such as the speeds hold no point and are left alone.
    if (sep != QLatin1Char('.'))
        for (QString *t : {&in.Inputs.PitchDiameter, &in.Inputs.HoleDiameter, &d.Drill.Diameter,
                           &d.Drill.Feed, &d.Tap.Feed})
            t->replace(QLatin1Char('.'), sep);
    if (sep != QLatin1Char('.'))
        for (QString &p : in.PairList) p.replace(QLatin1Char('.'), sep);
    return in;
}

// The restart flag sets StartAfterOverStep. With it on, a number past BlockLast starts again at
// BlockFirst; with it off, it stays at BlockLast.
inline Machine Numbered(int first, int increment, int last, bool restart)
{
    Machine m;
    m.Block = S("N");
    m.BlockFirst = first;
    m.BlockIncrement = increment;
    m.BlockLast = last;
    m.StartAfterOverStep = restart;
    return m;
}

// Ini and Fin are two lines each and every other range is one. DCoo and TCoo have no finish key,
// so each gives one coordinate line per hole.
inline const char *kRanges =
    "[Machine]\n"
    "IniS=1\nIniF=2\nDriS=3\nDriF=3\nDPaS=4\nDPaF=4\nDCoo=5\nDFiS=6\nDFiF=6\nTChS=7\nTChF=7\n"
    "TapS=8\nTapF=8\nTPaS=9\nTPaF=9\nTCoo=10\nTFiS=11\nTFiF=11\nFinS=12\nFinF=13\n"
    "L1=ini1\nL2=ini2\nL3=dri\nL4=dpa\nL5=dcoo [NUM] [VALUEX] [VALUEY]\nL6=dfi\nL7=tch\nL8=tap\n"
    "L9=tpa\nL10=tcoo [NUM]\nL11=tfi\nL12=fin1\nL13=fin2\n";

} // namespace gentest
