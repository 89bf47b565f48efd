#include "textexport.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/numbers.h"
#include "settings/lang.h"
#include "settings/textids.h"

namespace textexport {

namespace {

QString Labelled(int label, const QString &text)
{
    return numbers::PadRight(LangText(label), 20) + QStringLiteral(": ") + text;
}

// Lines of 8-bit text, each ending in CR LF, the last one too.
class LineWriter : public ExportWriter {
public:
    QByteArray Finish() override { return m_bytes; }

protected:
    void Append(const QString &line)
    {
        m_bytes += codepage::ToCp1250(line);
        m_bytes += "\r\n";
    }

private:
    QByteArray m_bytes;
};

class CsvWriter : public LineWriter {
public:
    CsvWriter(const ExportData &data, const ExportOptions &options)
        : m_pairs(data.PairList), m_separator(options.Separator), m_valuesOnly(options.ValuesOnly)
    {
    }
    int Count() const override { return int(m_pairs.size()); }
    void Add(int index) override { Append(CsvLine(m_pairs[index], m_separator, m_valuesOnly)); }

private:
    QStringList m_pairs;
    QString m_separator;
    bool m_valuesOnly;
};

class TextWriter : public LineWriter {
public:
    TextWriter(const ExportData &data, const ExportOptions &options) : m_lines(data.Lines)
    {
        if (options.Header)
            for (const QString &line : HeaderLines(data)) Append(line);
        if (options.Inputs) {
            if (options.Header) Append(QString());
            for (const QString &line : InputLines(data)) Append(line);
        }
        if (options.Header || options.Inputs) {
            Append(QString(50, QLatin1Char('-')));
            Append(QString());
        }
    }
    int Count() const override { return int(m_lines.size()); }
    void Add(int index) override { Append(m_lines[index]); }

private:
    QStringList m_lines;
};

} // namespace

QStringList HeaderLines(const ExportData &data)
{
    return {Labelled(textid::LblOrder, data.Inputs.Order),
            Labelled(textid::LblAuthor, data.Inputs.Author),
            Labelled(textid::LblDrawing, data.Inputs.Drawing)};
}

QString RadiusText(const ExportData &data)
{
    const double diameter = numbers::ToReal(data.Inputs.PitchDiameter, data.DecimalSep);
    return numbers::Fixed(diameter / 2, data.Precision, data.DecimalSep);
}

QString AngleStepText(const ExportData &data)
{
    const int32_t count = numbers::ToInt(data.Inputs.HoleCount);
    // a count of 0 cannot come from the count field; its infinite step is no text to write
    if (count == 0) throw Error(numbers::IntError(data.Inputs.HoleCount));
    return numbers::Fixed(360.0 / count, data.Precision, data.DecimalSep);
}

QStringList InputLines(const ExportData &data)
{
    const InputTexts &in = data.Inputs;
    return {Labelled(textid::LblHoleCount, in.HoleCount),
            Labelled(textid::LblHoleKind, in.HoleKind + in.HoleDiameter),
            Labelled(textid::LblPitchDiameter,
                     in.PitchDiameter + QStringLiteral(" (R") + RadiusText(data) + QLatin1Char(')')),
            Labelled(textid::LblFirstAngle,
                     in.FirstAngle + QStringLiteral(" (") + AngleStepText(data) + QLatin1Char(')'))};
}

PairParts SplitPair(const QString &item)
{
    const qsizetype at = item.indexOf(QLatin1Char(';'));
    if (at < 0) return {item, QString()};
    return {item.left(at), item.mid(at + 1)};
}

QString CsvLine(const QString &item, const QString &separator, bool valuesOnly)
{
    PairParts p = SplitPair(item);
    if (valuesOnly) {
        p.First.remove(0, 1);
        p.Second.remove(0, 1);
    }
    return p.First + separator + p.Second;
}

std::unique_ptr<ExportWriter> MakeCsvWriter(const ExportData &data, const ExportOptions &options)
{
    return std::make_unique<CsvWriter>(data, options);
}

std::unique_ptr<ExportWriter> MakeTextWriter(const ExportData &data, const ExportOptions &options)
{
    return std::make_unique<TextWriter>(data, options);
}

} // namespace textexport
