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

// Lines of text in the chosen encoding, each ending in CR LF, the last one too.
class LineWriter : public ExportWriter {
public:
    explicit LineWriter(TextEncoding encoding) : m_utf8(encoding == TextEncoding::Utf8) {}
    QByteArray Finish() override { return m_bytes; }

protected:
    void Append(const QString &line)
    {
        m_bytes += m_utf8 ? line.toUtf8() : codepage::ToCp1250(line);
        m_bytes += "\r\n";
    }

private:
    bool m_utf8;
    QByteArray m_bytes;
};

class CsvWriter : public LineWriter {
public:
    CsvWriter(const ExportTexts &data, const ExportOptions &options)
        : LineWriter(options.Encoding), m_pairs(data.PairList), m_separator(options.Separator), m_valuesOnly(options.ValuesOnly)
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
    TextWriter(const ExportTexts &data, const ExportOptions &options)
        : LineWriter(options.Encoding), m_lines(data.Lines)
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

QStringList HeaderLines(const ExportTexts &data)
{
    return {Labelled(textid::LblOrder, data.Inputs.Order),
            Labelled(textid::LblAuthor, data.Inputs.Author),
            Labelled(textid::LblDrawing, data.Inputs.Drawing)};
}

QString RadiusText(const ExportTexts &data)
{
    const double diameter = numbers::ToReal(data.Inputs.PitchDiameter, data.DecimalSep);
    return numbers::Fixed(diameter / 2, data.Precision, data.DecimalSep);
}

QString AngleStepText(const ExportTexts &data)
{
    const int32_t count = numbers::ToInt(data.Inputs.HoleCount);
    // a count of 0 cannot come from the count field; its infinite step is no text to write
    if (count == 0) throw Error(numbers::IntError(data.Inputs.HoleCount));
    return numbers::Fixed(360.0 / count, data.Precision, data.DecimalSep);
}

QStringList InputLines(const ExportTexts &data)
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
    return CsvField(p.First, separator) + separator + CsvField(p.Second, separator);
}

QString CsvField(const QString &text, const QString &separator)
{
    const bool quoted = (!separator.isEmpty() && text.contains(separator)) || text.contains(QLatin1Char('"'))
                        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!quoted) return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

std::unique_ptr<ExportWriter> MakeCsvWriter(const ExportTexts &data, const ExportOptions &options)
{
    return std::make_unique<CsvWriter>(data, options);
}

std::unique_ptr<ExportWriter> MakeTextWriter(const ExportTexts &data, const ExportOptions &options)
{
    return std::make_unique<TextWriter>(data, options);
}

} // namespace textexport
