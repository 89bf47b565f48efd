/*
 * Parses the export command, computes the job from one document and writes csv or txt itself, to a
 * file or to standard output. The position in Kinds is the kind's number: those below TextKinds
 * are text, and the rest are passed, shifted down by TextKinds, to the DrawnExport callback the
 * caller gives. Export gives none, so with it the drawn kinds fail with a message. Settings are
 * loaded before the document is opened, and a given --precision is written into them so the
 * computation and the export use it.
 */
#include "cli.h"
#include "common/error.h"
#include "doc/document.h"
#include "export/exportbase.h"
#include "export/textexport.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace cli {

namespace {
// csv and txt first: those two draw nothing.
const char *const Kinds[] = {"csv", "txt", "xlsx", "docx", "jpg",
                             "bmp", "emf", "wmf",  "dxf",  "svg"};
// The first two entries of Kinds, csv and txt.
constexpr int TextKinds = 2;
} // namespace

// Only the drawn kinds match: "csv", "txt" or an unknown name give false.
bool IsDrawnExportKind(const char *kind)
{
    for (int i = TextKinds; i < int(std::size(Kinds)); ++i)
        if (std::strcmp(kind, Kinds[i]) == 0) return true;
    return false;
}

TextEncoding EncodingOption(const QString &name)
{
    // Compared in lower case, so "UTF-8" and "CP1250" are taken as well.
    const QString n = name.toLower();
    if (n == QLatin1String("windows-1250") || n == QLatin1String("cp1250"))
        return TextEncoding::Cp1250;
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8")) return TextEncoding::Utf8;
    throw std::invalid_argument("--encoding takes windows-1250 or utf-8");
}

namespace {

struct ExportRequest {
    Args a;
    QChar sep;
    // -1 means not given; each is filled in below from its option.
    int kind = -1, precision = -1, quality = -1;
    std::optional<TextEncoding> encoding;
};

// The command's arguments; throws std::invalid_argument with the message.
ExportRequest ParseExport(const QStringList &argList)
{
    ExportRequest r;
    r.a = Parse(argList,
                {QStringLiteral("kind"), QStringLiteral("out"), QStringLiteral("separator"),
                 QStringLiteral("quality"), QStringLiteral("precision"),
                 QStringLiteral("decimal-separator"), QStringLiteral("encoding")},
                {QStringLiteral("values-only"), QStringLiteral("no-header"),
                 QStringLiteral("no-inputs"), QStringLiteral("no-ordinals"),
                 QStringLiteral("no-picture")});
    const Args &a = r.a;
    if (a.positional.size() != 1) throw std::invalid_argument("export takes one job document");
    const QByteArray kindName = a.value(QStringLiteral("kind")).toUtf8();
    // An exact, case-sensitive match; a name not in Kinds leaves kind at -1 and is refused.
    for (int i = 0; i < int(std::size(Kinds)); ++i)
        if (kindName == Kinds[i]) r.kind = i;
    if (r.kind < 0)
        throw std::invalid_argument(
            "--kind takes csv, txt, xlsx, docx, jpg, bmp, emf, wmf, dxf or svg");
    if (a.value(QStringLiteral("out")).isEmpty())
        throw std::invalid_argument("export needs --out PATH");
    // Standard output is taken only for index 0 and 1, csv and txt.
    if (a.value(QStringLiteral("out")) == QLatin1String("-") && r.kind > 1)
        throw std::invalid_argument("--out - (standard output) takes the text kinds csv and txt");
    r.sep = DecimalSeparator(a);
    if (a.has(QStringLiteral("precision")))
        r.precision = SettingsOption(a, QStringLiteral("precision"), "Precision");
    if (a.has(QStringLiteral("quality")))
        r.quality = SettingsOption(a, QStringLiteral("quality"), "JpgQuality");
    // More than one character is refused; an empty separator passes here and is refused below for
    // csv only.
    if (a.has(QStringLiteral("separator")) && a.value(QStringLiteral("separator")).size() > 1)
        throw std::invalid_argument("--separator takes one character");
    if (a.has(QStringLiteral("encoding")))
        r.encoding = EncodingOption(a.value(QStringLiteral("encoding")));
    return r;
}

} // namespace

int ExportWith(const QStringList &argList, DrawnExport drawn)
{
    ExportRequest req;
    try {
        req = ParseExport(argList);
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }
    const Args &a = req.a;
    const QChar sep = req.sep;
    const int kind = req.kind, precision = req.precision;
    int quality = req.quality;
    const std::optional<TextEncoding> encoding = req.encoding;

    LoadSettingsForCli();
    SettingsRecord &s = Settings();
    if (precision >= 0) s.Precision = int8_t(precision);
    // Without --quality the stored quality is used, held to 1 to 100.
    if (quality < 0) quality = std::clamp<int>(s.JpgQuality, 1, 100);

    ExportOptions o;
    if (a.has(QStringLiteral("separator"))) o.Separator = a.value(QStringLiteral("separator"));
    o.ValuesOnly = a.flags.contains(QStringLiteral("values-only"));
    // --encoding wins; otherwise a stored value of 1 means UTF-8 and any other value windows-1250.
    o.Encoding =
        encoding.value_or(s.ExportEncoding == 1 ? TextEncoding::Utf8 : TextEncoding::Cp1250);
    o.Header = !a.flags.contains(QStringLiteral("no-header"));
    o.Inputs = !a.flags.contains(QStringLiteral("no-inputs"));
    o.Ordinals = !a.flags.contains(QStringLiteral("no-ordinals"));
    o.Picture = !a.flags.contains(QStringLiteral("no-picture"));
    // A csv without a separator is a usage error, given before the document is read.
    if (kind == 0 && o.Separator.isEmpty()) {
        PrintError(LangText(textid::SeparatorMissing));
        return Usage;
    }

    JobDocument doc;
    if (!OpenForCli(doc, a.positional[0], sep)) return Failed;
    const JobResults r = ComputeJob(doc, s.Precision, sep);
    if (!r.Error.isEmpty()) {
        PrintError(r.Error);
        return Failed;
    }
    const QString out = a.value(QStringLiteral("out"));

    // xlsx, the first drawn kind, reaches the callback as kind 0.
    if (kind >= TextKinds) {
        if (!drawn) {
            PrintError(QStringLiteral("export --kind %1 is drawn by kruhomer-render.so")
                           .arg(QLatin1String(Kinds[kind])));
            return Failed;
        }
        return drawn(
            DrawnExportRequest{kind - TextKinds, doc, r, s.Precision, sep, o, out, quality});
    }
    const ExportTexts texts = MakeExportTexts(doc, r, s.Precision, sep);
    auto writer = [&] {
        return kind == 0 ? textexport::MakeCsvWriter(texts, o)
                         : textexport::MakeTextWriter(texts, o);
    };
    // "-" builds every row in one writer and writes the finished text in one piece, so nothing
    // reaches standard output when a row throws.
    if (out == QLatin1String("-")) {
        // the whole text built as a run to a file builds it, on standard output instead
        try {
            std::unique_ptr<ExportWriter> w = writer();
            for (int i = 0; i < w->Count(); ++i) w->Add(i);
            return WriteStdout(w->Finish()) ? Done : Failed;
        } catch (const Error &e) {
            PrintError(e.text());
            return Failed;
        }
    }
    QuietExportHost host;
    // To a file the writer is made through the factory inside the run, with its messages kept for
    // the result.
    const ExportOutcome outcome = RunWriterTo(writer, out, host);
    if (outcome.Status == ExportStatus::Succeeded) return Done;
    PrintError(outcome.Message);
    return Failed;
}

int Export(const QStringList &args)
{
    // No drawn callback, so the drawn kinds end with the message that they are drawn elsewhere.
    return ExportWith(args, nullptr);
}

} // namespace cli
