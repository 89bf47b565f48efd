#include "setupsheet.h"
#include "cnc/checks.h"
#include "cnc/generator.h"
#include "common/error.h"
#include "common/numbers.h"
#include "doc/document.h"
#include "printpreview.h"
#include "settings/lang.h"
#include "settings/textids.h"
#include "drilltemplate.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

SetupSheetInput MakeSetupSheetInput(const JobDocument &doc, const ComputeResult &computed,
                                    int precision, QChar sep)
{
    SetupSheetInput in;
    in.Fields = doc.Inputs;
    in.Holes = computed.Holes;
    in.Picture = MakePictureInputs(doc.job, doc.CoordSystem);
    in.CoordSystem = doc.CoordSystem;
    in.Axis1 = doc.job.Axis1;
    in.Axis2 = doc.job.Axis2;
    in.Precision = precision;
    in.DecimalSeparator = sep;
    in.HasCnc = !doc.Definition.edtStroj.trimmed().isEmpty();
    in.Definition = doc.Definition;
    return in;
}

QStringList SetupSheetCncWarnings(const JobDocument &doc, const ComputeResult &computed,
                                  double safeDistance, QChar sep)
{
    if (doc.Definition.edtStroj.trimmed().isEmpty()) return {};
    const ProgramCheck check = CheckProgram(ProgramInput(doc, computed, safeDistance, sep));
    QStringList out;
    for (const QString &e : check.Errors) out << LangText(textid::Error) + QStringLiteral(": ") + e;
    return out + check.Warnings;
}

QList<HoleRow> HoleTableRows(const SetupSheetInput &in)
{
    QList<HoleRow> rows;
    rows.reserve(in.Holes.size());
    const int precision = std::clamp(in.Precision, 0, 15);
    for (const Hole &h : in.Holes) {
        if (!h.Kept) continue;
        double angle = std::fmod(h.Angle, 360.0);
        if (angle < 0) angle += 360;
        rows.append({QString::number(h.Number),
                     numbers::Fixed(h.Pos1, precision, in.DecimalSeparator),
                     numbers::Fixed(h.Pos2, precision, in.DecimalSeparator),
                     numbers::Fixed(angle, precision, in.DecimalSeparator)});
    }
    return rows;
}

namespace {

QFont MonoFont(double points, int dpi, bool bold = false)
{
    QFont f = LayoutFont(points, dpi, bold);
    f.setFamily(QStringLiteral("Liberation Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

// The sheet is laid out twice: once to count the pages, once to draw them with "page x of y".
class Writer {
public:
    Writer(TPrintPreview &engine, QHash<int, QString> &texts, bool draw, int total)
        : m_engine(engine), m_texts(texts), m_draw(draw), m_total(total), m_d(engine.Metrics()),
          m_sx(m_d.DpiX / 25.4), m_sy(m_d.DpiY / 25.4), m_body(LayoutFont(9, m_d.DpiY)),
          m_bold(LayoutFont(9, m_d.DpiY, true)), m_section(LayoutFont(10.5, m_d.DpiY, true)),
          m_title(LayoutFont(13, m_d.DpiY, true)), m_small(LayoutFont(8, m_d.DpiY)),
          m_mono(MonoFont(9, m_d.DpiY)), m_monoBold(MonoFont(9, m_d.DpiY, true)), m_fm(m_body),
          m_fmBold(m_bold), m_fmMono(m_mono)
    {
        const double mmX = 25.4 / m_d.DpiX, mmY = 25.4 / m_d.DpiY;
        auto margin = [](double edge) { return std::max(15.0, edge + 3); };
        Width = m_d.PhysicalWidth * mmX;
        Height = m_d.PhysicalHeight * mmY;
        Left = margin(m_d.OffsetX * mmX);
        Top = margin(m_d.OffsetY * mmY);
        Right = Width - margin(std::max(0, m_d.PhysicalWidth - m_d.OffsetX - m_d.PageWidth) * mmX);
        Bottom =
            Height - margin(std::max(0, m_d.PhysicalHeight - m_d.OffsetY - m_d.PageHeight) * mmY);
        Line = m_fm.height() / m_sy * 1.3;
        ContentTop = Top + 12;
        ContentBottom = Bottom - 9;
    }

    // Each text is looked up once a build: a lookup opens the print-text library.
    QString Text(int id) const
    {
        auto it = m_texts.find(id);
        if (it == m_texts.end())
            it = m_texts.insert(id, m_engine.LibText(id, BuiltinPrintText(id)));
        return *it;
    }

    // The title on the left of every page's header and the text on its right.
    void SetHeader(const QString &title, const QString &right) { m_header = {title, right}; }
    // Starts the first page or the next one, with its header and footer.
    void StartPage()
    {
        const auto &[title, right] = m_header;
        if (m_draw && m_page > 0) m_engine.NewPage();
        ++m_page;
        Y = ContentTop;
        if (!m_draw) return;
        QPainter &p = Canvas();
        p.setFont(m_title);
        p.drawText(Px(Left, Top + 5), title);
        p.setFont(m_body);
        p.drawText(Px(Right, Top + 5) - QPointF(m_fm.horizontalAdvance(right), 0), right);
        Rule(Top + 8);
        Rule(Bottom - 5);
        const QString page = Text(printid::SsPageOf).arg(m_page).arg(m_total);
        p.drawText(Px((Left + Right) / 2, Bottom) - QPointF(m_fm.horizontalAdvance(page) / 2, 0),
                   page);
    }
    bool Fits(double height) const { return Y + height <= ContentBottom; }
    // The next page unless that many lines still fit on this one.
    void Need(double lines)
    {
        if (!Fits(lines * Line)) StartPage();
    }
    int Page() const { return m_page; }

    void Rule(double y)
    {
        QPainter &p = Canvas();
        QPen pen(Qt::black);
        pen.setWidthF(0.2 * m_sx);
        p.setPen(pen);
        p.drawLine(QLineF(Px(Left, y), Px(Right, y)));
    }
    void Section(const QString &text)
    {
        if (m_draw) {
            QPainter &p = Canvas();
            p.setFont(m_section);
            p.drawText(Px(Left, Y + Line * 0.9), text);
        }
        Y += Line * 1.4;
    }
    // Texts on one line, each starting at its x (millimetres from the left margin).
    void Row(const QList<std::pair<double, QString>> &cells, bool bold = false)
    {
        if (m_draw) {
            QPainter &p = Canvas();
            p.setFont(bold ? m_bold : m_body);
            for (const auto &[x, text] : cells) p.drawText(Px(Left + x, Y + Line * 0.75), text);
        }
        Y += Line;
    }
    // A row of the hole table: one text in the fixed-pitch font, its columns lined up by blanks.
    void MonoText(double x, double y, const QString &text, bool bold = false)
    {
        QPainter &p = Canvas();
        p.setFont(bold ? m_monoBold : m_mono);
        p.drawText(Px(x, y), text);
    }
    double MonoAdvanceMm(int characters) const
    {
        return m_fmMono.horizontalAdvance(QString(characters, QLatin1Char('0'))) / m_sx;
    }
    double AdvanceMm(const QString &text, bool bold = false) const
    {
        return (bold ? m_fmBold : m_fm).horizontalAdvance(text) / m_sx;
    }
    QPointF Px(double xMm, double yMm) const { return {xMm * m_sx, yMm * m_sy}; }
    QPainter &Canvas() { return m_engine.PageCanvas(); }
    bool Drawing() const { return m_draw; }
    const PageDevice &Device() const { return m_d; }

    double Width = 0, Height = 0, Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Line = 5, ContentTop = 0, ContentBottom = 0;
    double Y = 0;

private:
    TPrintPreview &m_engine;
    QHash<int, QString> &m_texts;
    bool m_draw;
    int m_total;
    int m_page = 0;
    std::pair<QString, QString> m_header;
    PageDevice m_d;
    double m_sx, m_sy;
    QFont m_body, m_bold, m_section, m_title, m_small, m_mono, m_monoBold;
    QFontMetricsF m_fm, m_fmBold, m_fmMono;
};

constexpr double BlockGap = 8; // between two blocks of the hole table, millimetres

// Texts in two columns, the labels' width apart.
void LabelledRows(Writer &w, const QList<std::pair<int, QString>> &rows, double gap)
{
    double labelW = 0;
    for (const auto &[id, value] : rows)
        labelW = std::max(labelW, w.AdvanceMm(w.Text(id) + QLatin1Char(':')));
    for (const auto &[id, value] : rows)
        w.Row({{0, w.Text(id) + QLatin1Char(':')}, {labelW + gap, value}});
}

// The job on the left, the drawing beside it.
void LayJob(Writer &w, const SetupSheetInput &in)
{
    const InputTexts &f = in.Fields;
    int kept = 0;
    for (const Hole &h : in.Holes) kept += h.Kept ? 1 : 0;
    const QList<std::pair<int, QString>> job = {
        {printid::TplOrder, f.Order},
        {printid::SsAuthor, f.Author},
        {printid::TplDrawing, f.Drawing},
        {printid::SsDate, in.Date},
        {printid::TplPitchDiameter, f.PitchDiameter + QStringLiteral(" mm")},
        {printid::SsHoleCount, f.HoleCount},
        {printid::SsKeptHoles, QString::number(kept)},
        {printid::SsFirstAngle, f.FirstAngle + QStringLiteral("°")},
        {printid::SsCoordSystem, CoordSystemName(in.CoordSystem)},
        {printid::SsHole, f.HoleKind + f.HoleDiameter},
    };
    const double side = std::min(70.0, (w.Right - w.Left) * 0.42);
    const double top = w.Y;
    if (w.Drawing()) {
        QPainter &p = w.Canvas();
        p.save();
        // a long value stops short of the drawing
        p.setClipRect(
            QRectF(w.Px(w.Left, top), w.Px(w.Right - side - 4, top + job.size() * w.Line)));
        LabelledRows(w, job, 3);
        p.restore();

        const PageDevice &d = w.Device();
        const int sidePx = int(side * d.DpiX / 25.4);
        const double margin = picture::Margin * d.DpiX / 96.0;
        const double ratio = in.Picture.PitchDiameter > 0
                                 ? std::max(in.Picture.HoleDiameter, 0.0) / in.Picture.PitchDiameter
                                 : 0;
        const double circle = std::max(1.0, (sidePx - margin) / (1 + ratio));
        p.save();
        p.translate(w.Px(w.Right - side, top));
        RenderHoleCircle(p, QSize(sidePx, sidePx), in.Picture, circle, circle * ratio, 7, d.DpiY);
        p.restore();
    } else {
        w.Y += job.size() * w.Line;
    }
    w.Y = std::max(w.Y, top + side) + w.Line;
}

// The cutting data of the drilling and the tapping, each that is used.
void LayOperations(Writer &w, const CncDefinition &def, QChar sep)
{
    auto label = [&w](int id, const QString &value) {
        return w.Text(id) + QStringLiteral(": ") + value;
    };
    // an empty field is 0 to the program, and so to the operator
    auto number = [](const QString &text) {
        return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
    };
    const double col = (w.Right - w.Left) / 4;
    for (const bool drilling : {true, false}) {
        const CncOperation &op = drilling ? def.Drill : def.Tap;
        if (!op.Used) continue;
        w.Need(4);
        QString speed, feed;
        try {
            std::tie(speed, feed) = OperationSpeedAndFeed(op, !drilling, sep);
        } catch (const Error &) {
            // the program cannot be generated from these texts either; the sheet says so by
            // leaving the values out rather than printing a guess
        }
        w.Row({{0, w.Text(drilling ? printid::SsDrilling : printid::SsTapping)},
               {col * 0.75, label(printid::SsTool, op.Tool)}},
              true);
        w.Row({{0, label(printid::SsPosition, op.Position)},
               {col * 1.2, label(printid::SsOffset, op.Table)},
               {col * 2, label(printid::SsSpeed, speed + QStringLiteral(" 1/min"))},
               {col * 3, label(printid::SsFeed, feed + QStringLiteral(" mm/min"))}});
        w.Row({{0, label(printid::SsApproach, number(op.Approach))},
               {col * 1.2, label(printid::SsDepth, number(op.Depth))},
               {col * 2, drilling ? label(printid::SsStep, number(def.edtVUber))
                                  : label(printid::SsPitch, number(op.Feed))}});
        w.Y += w.Line * 0.4;
    }
}

// What the CNC checks warn of: a long message goes on over lines of the page's width, broken
// between words.
void LayWarnings(Writer &w, const QStringList &warnings)
{
    if (warnings.isEmpty()) return;
    w.Need(2);
    w.Section(w.Text(printid::SsWarnings));
    const double contentW = w.Right - w.Left;
    const double indent = w.AdvanceMm(QStringLiteral("• "));
    for (const QString &warning : warnings) {
        QString line;
        bool first = true;
        auto flush = [&] {
            w.Need(1);
            w.Row({{first ? 0 : indent, (first ? QStringLiteral("• ") : QString()) + line}});
            first = false;
            line.clear();
        };
        for (const QString &word : warning.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && indent + w.AdvanceMm(longer) > contentW) flush();
            line = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        }
        if (!line.isEmpty() || first) flush();
    }
}

// The machine, the program, the operations and the checks' warnings.
void LayCnc(Writer &w, const SetupSheetInput &in)
{
    const CncDefinition &def = in.Definition;
    w.Need(6);
    w.Section(w.Text(printid::SsCnc));
    LabelledRows(w,
                 {{printid::SsMachine, def.edtStroj},
                  {printid::SsControl, def.lblSystem},
                  {printid::SsProgramNumber, def.seCisloProgramu},
                  {printid::SsProgramFile, in.ProgramFile}},
                 3);
    w.Y += w.Line * 0.4;
    LayOperations(w, def, in.DecimalSeparator);
    LayWarnings(w, in.CncWarnings);
    w.Y += w.Line * 0.6;
}

// The hole table, in as many blocks side by side as the width takes, down each block in turn;
// a row is one text whose columns the fixed-pitch font lines up.
void LayHoleTable(Writer &w, const SetupSheetInput &in, const QList<HoleRow> &rows)
{
    const QString number = w.Text(printid::SsNumber),
                  angle = w.Text(printid::SsAngle) + QStringLiteral(" [°]");
    const QString pos1 = QString(in.Axis1), pos2 = QString(in.Axis2);
    qsizetype wn = number.size(), w1 = pos1.size(), w2 = pos2.size(), wa = angle.size();
    for (const HoleRow &r : rows) {
        wn = std::max(wn, r.Number.size());
        w1 = std::max(w1, r.Pos1.size());
        w2 = std::max(w2, r.Pos2.size());
        wa = std::max(wa, r.Angle.size());
    }
    auto line = [&](const QString &n, const QString &a, const QString &b, const QString &g) {
        return n.rightJustified(wn) + QStringLiteral("   ") + a.rightJustified(w1) +
               QStringLiteral("   ") + b.rightJustified(w2) + QStringLiteral("   ") +
               g.rightJustified(wa);
    };
    const QString header = line(number, pos1, pos2, angle);
    const double blockW = w.MonoAdvanceMm(int(header.size()));
    const int blocks = std::max(1, int((w.Right - w.Left + BlockGap) / (blockW + BlockGap)));
    qsizetype next = 0;
    bool first = true;
    while (next < rows.size() || first) {
        // a section title and a header row and three rows at least, or the next page
        if (!w.Fits(w.Line * 5.4)) w.StartPage();
        if (first) w.Section(w.Text(printid::SsHoleTable));
        first = false;
        const double headerY = w.Y;
        w.Y += w.Line * 1.2;
        const int perBlock = std::max(1, int((w.ContentBottom - w.Y) / w.Line));
        const qsizetype onPage =
            std::min<qsizetype>(rows.size() - next, qsizetype(perBlock) * blocks);
        const int used = int(std::min<qsizetype>(blocks, (onPage + perBlock - 1) / perBlock));
        if (w.Drawing()) {
            for (int b = 0; b < std::max(used, 1); ++b)
                w.MonoText(w.Left + b * (blockW + BlockGap), headerY + w.Line * 0.8, header, true);
            w.Rule(headerY + w.Line * 1.05);
            for (qsizetype i = 0; i < onPage; ++i) {
                const HoleRow &r = rows[next + i];
                w.MonoText(w.Left + (i / perBlock) * (blockW + BlockGap),
                           w.Y + (i % perBlock) * w.Line + w.Line * 0.75,
                           line(r.Number, r.Pos1, r.Pos2, r.Angle));
            }
        }
        next += onPage;
        w.Y += std::min<qsizetype>(onPage, perBlock) * w.Line;
        if (next < rows.size()) w.StartPage();
    }
}

void Lay(Writer &w, const SetupSheetInput &in, const QList<HoleRow> &rows)
{
    w.SetHeader(w.Text(printid::SsTitle), w.Text(printid::TplOrder) + QStringLiteral(": ") +
                                              in.Fields.Order + QStringLiteral("    ") +
                                              w.Text(printid::TplDrawing) + QStringLiteral(": ") +
                                              in.Fields.Drawing);
    w.StartPage();
    LayJob(w, in);
    if (in.HasCnc) LayCnc(w, in);
    LayHoleTable(w, in, rows);
}

} // namespace

void BuildSetupSheet(TPrintPreview &engine, const SetupSheetInput &in)
{
    const QList<HoleRow> rows = HoleTableRows(in);
    engine.BeginPages();
    QHash<int, QString> texts;
    Writer count(engine, texts, false, 0);
    Lay(count, in, rows);
    Writer draw(engine, texts, true, count.Page());
    Lay(draw, in, rows);
    engine.EndPages();
}
