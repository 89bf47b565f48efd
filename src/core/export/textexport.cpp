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

// A field as a csv reader takes it, appended to `out`: copied in one pass that also looks for
// the separator, a quote or a line break; only then is it quoted, its quotes doubled.
void AppendCsvField(QString &out, QStringView text, QStringView separator)
{
    // a separator of one character is the rule; a longer one is looked for apart, an empty one
    // not at all ('"' is looked for anyway)
    const char16_t sep = separator.size() == 1 ? separator[0].unicode() : u'"';
    const qsizetype at = out.size(), n = text.size();
    out.resize(at + n);
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + at;
    const char16_t *from = text.utf16();
    bool quoted = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = from[i];
        to[i] = u;
        quoted |= u == sep || u == u'"' || u == u'\r' || u == u'\n';
    }
    if (!quoted && !(separator.size() > 1 && text.contains(separator))) return;
    out.resize(at);
    out += QLatin1Char('"');
    for (QChar c : text) {
        if (c == u'"') out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

// The line of a pair item "X12,345;Y-6,789" appended to `out`.
void AppendCsvLine(QString &out, const QString &item, QStringView separator, bool valuesOnly)
{
    const qsizetype at = item.indexOf(QLatin1Char(';'));
    QStringView first = item, second;
    if (at >= 0) {
        first = QStringView(item).left(at);
        second = QStringView(item).mid(at + 1);
    }
    if (valuesOnly) {
        first = first.mid(std::min<qsizetype>(1, first.size()));
        second = second.mid(std::min<qsizetype>(1, second.size()));
    }
    AppendCsvField(out, first, separator);
    out += separator;
    AppendCsvField(out, second, separator);
}

// Lines of text in the chosen encoding, each ending in CR LF, the last one too. The text is
// encoded once, when it is whole.
class LineWriter : public ExportWriter {
public:
    explicit LineWriter(TextEncoding encoding) : m_utf8(encoding == TextEncoding::Utf8) {}
    QByteArray Finish() override { return m_utf8 ? m_text.toUtf8() : codepage::ToCp1250(m_text); }

protected:
    void Append(QStringView line)
    {
        m_text += line;
        EndLine();
    }
    void EndLine() { m_text += QLatin1String("\r\n"); }
    QString &Text() { return m_text; }

private:
    bool m_utf8;
    QString m_text;
};

class CsvWriter : public LineWriter {
public:
    CsvWriter(const ExportTexts &data, const ExportOptions &options)
        : LineWriter(options.Encoding), m_pairs(data.PairList), m_separator(options.Separator),
          m_valuesOnly(options.ValuesOnly)
    {
        qsizetype size = 0;
        for (const QString &item : m_pairs) size += item.size() + m_separator.size() + 6;
        Text().reserve(size);
    }
    int Count() const override { return int(m_pairs.size()); }
    void Add(int index) override
    {
        AppendCsvLine(Text(), m_pairs[index], m_separator, m_valuesOnly);
        EndLine();
    }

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
    const double diameter = numbers::ToReal(data.Inputs.PitchDiameter, data.DecimalSep,
                                            LangText(textid::LblPitchDiameter));
    return numbers::Fixed(diameter / 2, data.Precision, data.DecimalSep);
}

QString AngleStepText(const ExportTexts &data)
{
    const QString field = LangText(textid::LblHoleCount);
    const int32_t count = numbers::ToInt(data.Inputs.HoleCount, field);
    // a count of 0 cannot come from the count field; its infinite step is no text to write
    if (count == 0)
        throw Error(field + QStringLiteral(": ") + numbers::IntError(data.Inputs.HoleCount));
    return numbers::Fixed(360.0 / count, data.Precision, data.DecimalSep);
}

QStringList InputLines(const ExportTexts &data)
{
    const InputTexts &in = data.Inputs;
    return {Labelled(textid::LblHoleCount, in.HoleCount),
            Labelled(textid::LblHoleKind, in.HoleKind + in.HoleDiameter),
            Labelled(textid::LblPitchDiameter, in.PitchDiameter + QStringLiteral(" (R") +
                                                   RadiusText(data) + QLatin1Char(')')),
            Labelled(textid::LblFirstAngle, in.FirstAngle + QStringLiteral(" (") +
                                                AngleStepText(data) + QLatin1Char(')'))};
}

PairParts SplitPair(const QString &item)
{
    const qsizetype at = item.indexOf(QLatin1Char(';'));
    if (at < 0) return {item, QString()};
    return {item.left(at), item.mid(at + 1)};
}

QString CsvLine(const QString &item, const QString &separator, bool valuesOnly)
{
    QString line;
    AppendCsvLine(line, item, separator, valuesOnly);
    return line;
}

QString CsvField(const QString &text, const QString &separator)
{
    QString out;
    AppendCsvField(out, text, separator);
    return out;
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
