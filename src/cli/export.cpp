#include "cli.h"
#include "common/error.h"
#include "common/numbers.h"
#include "doc/document.h"
#include "export/exportrun.h"
#include "export/pictureexport.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <stdexcept>

namespace cli {

namespace {

// The whole text built as a run to a file builds it, on standard output instead of the file.
int ExportToStdout(ExportKind kind, const ExportData &data, const ExportOptions &options)
{
    try {
        std::unique_ptr<ExportWriter> writer = MakeExportWriter(kind, data, options);
        for (int i = 0; i < writer->Count(); ++i) writer->Add(i);
        return WriteStdout(writer->Finish()) ? Done : Failed;
    } catch (const Error &e) {
        PrintError(e.text());
        return Failed;
    }
}

} // namespace

int Export(const QStringList &argList)
{
    const QStringList kinds = {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xlsx"),
                               QStringLiteral("docx"), QStringLiteral("jpg"), QStringLiteral("bmp"),
                               QStringLiteral("emf"), QStringLiteral("wmf"), QStringLiteral("dxf"),
                               QStringLiteral("svg")};
    Args a;
    QChar sep;
    int kind = -1, precision = -1, quality = -1;
    try {
        a = Parse(argList,
                  {QStringLiteral("kind"), QStringLiteral("out"), QStringLiteral("separator"),
                   QStringLiteral("quality"), QStringLiteral("precision"), QStringLiteral("decimal-separator")},
                  {QStringLiteral("values-only"), QStringLiteral("no-header"), QStringLiteral("no-inputs"),
                   QStringLiteral("no-ordinals"), QStringLiteral("no-picture")});
        if (a.positional.size() != 1) throw std::invalid_argument("export takes one job document");
        kind = int(kinds.indexOf(a.value(QStringLiteral("kind"))));
        if (kind < 0) throw std::invalid_argument("--kind takes csv, txt, xlsx, docx, jpg, bmp, emf, wmf, dxf or svg");
        if (a.value(QStringLiteral("out")).isEmpty()) throw std::invalid_argument("export needs --out PATH");
        if (a.value(QStringLiteral("out")) == QLatin1String("-") && kind > 1)
            throw std::invalid_argument("--out - (standard output) takes the text kinds csv and txt");
        sep = DecimalSeparator(a);
        auto whole = [&](const char *name, int min, int max) {
            int32_t v = 0;
            if (!numbers::TryInt(a.value(QString::fromLatin1(name)), v) || v < min || v > max)
                throw std::invalid_argument(QStringLiteral("--%1 takes a whole number from %2 to %3")
                                                .arg(QLatin1String(name)).arg(min).arg(max).toStdString());
            return int(v);
        };
        if (a.has(QStringLiteral("precision"))) precision = whole("precision", 0, 15);
        if (a.has(QStringLiteral("quality"))) quality = whole("quality", 1, 100);
        if (a.has(QStringLiteral("separator")) && a.value(QStringLiteral("separator")).size() > 1)
            throw std::invalid_argument("--separator takes one character");
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }

    LoadSettingsForCli();
    SettingsRecord &s = Settings();
    if (precision >= 0) s.Precision = int8_t(precision);
    if (quality < 0) quality = std::clamp<int>(s.JpgQuality, 1, 100);

    JobDocument doc;
    if (!OpenForCli(doc, a.positional[0], sep)) return Failed;
    const JobResults r = ComputeJob(doc, s.Precision, sep);
    if (!r.Error.isEmpty()) {
        PrintError(r.Error);
        return Failed;
    }
    const ExportData data = MakeExportData(doc, r, s.Precision, sep);
    const QString out = a.value(QStringLiteral("out"));

    if (kind >= 4) {
        try {
            SavePicture(PictureType(kind - 3), out, *data.Picture, quality);
            return Done;
        } catch (const Error &e) {
            PrintError(e.text());
            return Failed;
        }
    }

    ExportOptions o;
    if (a.has(QStringLiteral("separator"))) o.Separator = a.value(QStringLiteral("separator"));
    o.ValuesOnly = a.flags.contains(QStringLiteral("values-only"));
    o.Header = !a.flags.contains(QStringLiteral("no-header"));
    o.Inputs = !a.flags.contains(QStringLiteral("no-inputs"));
    o.Ordinals = !a.flags.contains(QStringLiteral("no-ordinals"));
    o.Picture = !a.flags.contains(QStringLiteral("no-picture"));
    if (kind == 0 && o.Separator.isEmpty()) {
        PrintError(LangText(textid::SeparatorMissing));
        return Usage;
    }
    if (out == QLatin1String("-")) return ExportToStdout(ExportKind(kind + 1), data, o);
    QuietExportHost host;
    const ExportOutcome outcome = RunExportTo(ExportKind(kind + 1), data, o, out, host);
    if (outcome.Status == ExportStatus::Succeeded) return Done;
    PrintError(outcome.Message);
    return Failed;
}

} // namespace cli
