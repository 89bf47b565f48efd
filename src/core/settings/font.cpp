#include "font.h"
#include "common/error.h"
#include "common/numbers.h"

QString FontDescriptor::ToText() const
{
    auto yn = [](bool b) { return b ? QLatin1Char('Y') : QLatin1Char('N'); };
    return QStringLiteral("%1 %2 %3 %4 %5 ")
               .arg(Color)
               .arg(Height)
               .arg(Pitch)
               .arg(PixelsPerInch)
               .arg(Size) +
           yn(Bold) + yn(Italic) + yn(Underline) + yn(StrikeOut) + QLatin1Char('-') + Name;
}

void FontDescriptor::SetSize(int points)
{
    Size = points;
    Height = -numbers::MulDiv(points, PixelsPerInch, 72);
}

void FontDescriptor::Apply(const QString &text)
{
    if (text.isEmpty()) return;
    int32_t n[5];
    qsizetype pos = 0;
    for (int k = 0; k < 5; ++k) {
        qsizetype blank = text.indexOf(QLatin1Char(' '), pos);
        if (blank < 0) throw Error(QStringLiteral("'%1' is not a valid font descriptor").arg(text));
        n[k] = numbers::ToInt(text.mid(pos, blank - pos));
        pos = blank + 1;
    }
    if (text.size() < pos + 5)
        throw Error(QStringLiteral("'%1' is not a valid font descriptor").arg(text));
    FontDescriptor f = *this;
    f.Color = n[0];
    f.Height = n[1];
    f.Pitch = n[2];
    f.PixelsPerInch = n[3];
    f.SetSize(n[4]);
    f.Bold = text[pos] == QLatin1Char('Y');
    f.Italic = text[pos + 1] == QLatin1Char('Y');
    f.Underline = text[pos + 2] == QLatin1Char('Y');
    f.StrikeOut = text[pos + 3] == QLatin1Char('Y');
    f.Name = text.mid(pos + 5);
    *this = f;
}
