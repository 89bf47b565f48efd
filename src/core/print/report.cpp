#include "report.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/savefile.h"
#include "pagesetup.h"
#include "printpreview.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QBuffer>
#include <algorithm>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QString ReportHeaderLine(const QString &label, const QString &value)
{
    return numbers::PadRight(label, 20) + QStringLiteral(": ") + value;
}

QStringList ReportLines(const InputTexts &in, const QStringList &listing, bool coordsOnly)
{
    QStringList lines;
    if (!coordsOnly) {
        using namespace textid;
        lines << ReportHeaderLine(LangText(LblOrder), in.Order)
              << ReportHeaderLine(LangText(LblAuthor), in.Author)
              << ReportHeaderLine(LangText(LblDrawing), in.Drawing)
              << ReportHeaderLine(LangText(LblHoleCount), in.HoleCount)
              << ReportHeaderLine(LangText(LblHoleKind), in.HoleKind + in.HoleDiameter)
              << ReportHeaderLine(LangText(LblPitchDiameter), in.PitchDiameter)
              << ReportHeaderLine(LangText(LblFirstAngle), in.FirstAngle) << QString();
    }
    lines << listing;
    return lines;
}

ReportPicture MakeReportPicture(const PictureInputs &in)
{
    constexpr double circle = 1250;
    const double hole = in.PitchDiameter != 0 ? circle / in.PitchDiameter * in.HoleDiameter : 0;
    // a hole larger than any sheet would make a picture no page holds
    const long long drawn = std::clamp<long long>(numbers::RoundEven(circle + hole), 0, picture::MaxSide);
    const int side = int(drawn) + picture::Margin;
    ReportPicture r;
    r.size = QSize(side, side);
    QPainter painter(&r.picture);
    RenderHoleCircle(painter, r.size, in, circle, hole, 24);
    painter.end();
    r.picture.setBoundingRect(QRect(QPoint(0, 0), r.size));
    return r;
}

void BuildTextReport(TPrintPreview &engine, const QStringList &lines, const FontDescriptor &bodyFont,
                     const QString &documentName, const QString &pageSetupFile, QChar sep)
{
    TTextOptions &o = engine.TextOptions;
    o.DrawStyle = dsStandard;
    o.DocumentName = documentName;
    o.BodyFont = bodyFont;
    LoadTextOptions(pageSetupFile, o);
    LoadMargins(pageSetupFile, engine, sep);
    engine.BuildText(lines);
}

void BuildPictureReport(TPrintPreview &engine, const PictureInputs &in, bool right)
{
    const ReportPicture p = MakeReportPicture(in);
    engine.BuildPicture(right ? 1 : 0, p.picture, p.size);
}

bool BuildReport(TPrintPreview &engine, const ReportInput &in, const SettingsRecord &settings,
                 const QString &pageSetupFile, QChar sep)
{
    const bool empty = std::all_of(in.Listing.cbegin(), in.Listing.cend(),
                                   [](const QString &line) { return line.trimmed().isEmpty(); });
    if (empty) return false;
    engine.Language = settings.Language;
    if (in.PictureTab) {
        // the page setup is not read for the picture: the margins are those last in force
        BuildPictureReport(engine, in.Picture, settings.PrintPicture);
    } else {
        BuildTextReport(engine, ReportLines(in.Fields, in.Listing, settings.CoordsOnly), in.ListingFont,
                        in.Caption, pageSetupFile, sep);
    }
    return true;
}

QString NothingToPrintText() { return LangText(textid::NothingToPrint) + QLatin1Char('!'); }

void WritePdf(TPrintPreview &engine, const QString &path, int dpi, const QString &title)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(dpi);
        writer.setTitle(title.isEmpty() ? engine.Title : title);
        writer.setCreator(QStringLiteral("Kruhomer"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         engine.Orientation == poLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        const int count = engine.PageCount();
        if (!engine.PrintRange(writer, PdfPageDevice(dpi, engine.Orientation), 0, count - 1))
            throw Error(QStringLiteral("the PDF file cannot be drawn"));
    }
    WriteAtomically(path, bytes);
}
