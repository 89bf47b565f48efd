// Template expansion: any template, field texts and machine values give a program or a message,
// within bounded time and memory. The input holds parts split by the byte 0x1F: the template,
// then the order, drawing, author, comment begin, comment end, block letter, drill speed, drill
// diameter, tap pitch and safe distance texts; the first byte of the template part chooses
// drilling, tapping, restart and the decimal separator.
#include "cnc/generator.h"
#include "common/codepage.h"
#include "common/profile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16) return 0;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\x1F');
    auto part = [&](qsizetype i) {
        return i < parts.size() ? codepage::FromCp1250(parts[i]) : QString();
    };
    const unsigned char flags = parts[0].isEmpty() ? 0 : static_cast<unsigned char>(parts[0][0]);

    GeneratorInput in;
    in.Inputs.Order = part(1);
    in.Inputs.Drawing = part(2);
    in.Inputs.Author = part(3);
    in.Inputs.HoleCount = QStringLiteral("4");
    in.Inputs.PitchDiameter = QStringLiteral("100,000");
    in.Inputs.HoleDiameter = QStringLiteral("10,000");
    in.PairList = {QStringLiteral("X35,355;Y35,355"), QStringLiteral("X-35,355;Y35,355"),
                   QStringLiteral("X;"), QStringLiteral("")};
    in.DecimalSeparator = flags & 8 ? QLatin1Char(',') : QLatin1Char('.');
    in.DateText = QStringLiteral("1.1.2025 0:00:01");
    in.SafeDistance = part(10).size();
    CncDefinition &d = in.Definition;
    d.edtStroj = QStringLiteral("Fuzz");
    d.Drill.Used = flags & 1;
    d.Tap.Used = flags & 2;
    d.Drill.Speed = part(7);
    d.Drill.Diameter = part(8);
    d.Drill.Feed = QStringLiteral("0,1");
    d.Tap.Speed = QStringLiteral("10");
    d.Tap.Diameter = QStringLiteral("8");
    d.Tap.Feed = part(9);

    Machine m;
    m.CommentBegin = part(4);
    m.CommentEnd = part(5);
    m.Block = part(6);
    m.BlockFirst = 10;
    m.BlockIncrement = flags & 16 ? -7 : 10;
    m.BlockLast = flags & 32 ? 30 : 2147483647;
    m.StartAfterOverStep = flags & 4;

    const Program p = Assemble(profile::File::FromBytes(parts[0]), m, in);
    if (!p.Assembled && !p.Ends.empty()) __builtin_trap();
    (void)EncodeProgram(p);
    return 0;
}
