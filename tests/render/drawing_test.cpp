#include "drawing.h"
#include "calc/job.h"

#include <QMap>
#include <QStringList>
#include <cmath>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Logs every drawing call; text extents are 7 pixels a character by 15, odd so that halving
// shows its truncation.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(QSize size = QSize(145, 145)) : m_size(size) {}

    QStringList Log;

    QSize Size() const override { return m_size; }
    void SetPen(QColor color, PenStyle style, int width) override
    {
        Log << QStringLiteral("pen %1 %2 %3")
                   .arg(color.name(), style == PenStyle::Solid ? "solid" : "dashdot")
                   .arg(width);
    }
    void SetBrush(QColor color) override
    {
        Log << QStringLiteral("brush ") + (color.isValid() ? color.name() : QStringLiteral("none"));
    }
    void SetFontSize(int points) override { Log << QStringLiteral("font %1").arg(points); }
    void Ellipse(int x1, int y1, int x2, int y2) override
    {
        Log << QStringLiteral("ellipse %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    void Line(int x1, int y1, int x2, int y2) override
    {
        Log << QStringLiteral("line %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    void Text(int x, int y, const QString &text) override
    {
        Log << QStringLiteral("text %1 %2 %3").arg(x).arg(y).arg(text);
    }
    QSize TextExtent(const QString &text) override { return QSize(7 * int(text.size()), 15); }

private:
    QSize m_size;
};

PictureInputs Inputs(int count, double firstAngle)
{
    PictureInputs in;
    in.HoleCount = count;
    in.FirstAngle = firstAngle;
    in.PitchDiameter = 100;
    in.HoleDiameter = 10;
    return in;
}

QStringList Draw(const PictureInputs &in, QSize size = QSize(145, 145), double circle = 100,
                 double hole = 10, int font = 14)
{
    RecordingCanvas canvas(size);
    DrawHoleCircle(canvas, in, circle, hole, font);
    return canvas.Log;
}

// The part of the log before the first hole.
QStringList Head(const QStringList &log)
{
    const qsizetype marks = log.indexOf(QStringLiteral("brush #00ffff"));
    return marks < 0 ? log : log.mid(0, marks - 1);
}

QList<int> Numbers(const QString &line)
{
    QList<int> v;
    for (const QString &part : line.split(QLatin1Char(' ')).mid(1)) v << part.toInt();
    return v;
}

struct Mark {
    QPoint Centre;
    int Radius = 0;
    QStringList Placements; // where each of its number's texts sits, in drawing order
};

// Each hole's mark and the placements of its number, read back from the log and named by
// their place against the mark's centre.
QMap<int, Mark> Marks(const QStringList &log)
{
    QMap<int, Mark> marks;
    QPoint c;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log[i] == QStringLiteral("brush #00ffff")) {
            const QList<int> box = Numbers(log[i + 1]);
            c = QPoint((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
            continue;
        }
        if (c.isNull() || !log[i].startsWith(QStringLiteral("text "))) continue;
        const QStringList parts = log[i].split(QLatin1Char(' '));
        const int n = parts[3].toInt();
        const int x = parts[1].toInt(), y = parts[2].toInt();
        const int w = 7 * int(parts[3].size()), h = 15;
        const QMap<QString, QPoint> places = {
            {"AR", {c.x() + 5, c.y() - h - 5}},    {"AL", {c.x() - w - 5, c.y() - h - 5}},
            {"BL", {c.x() - w - 5, c.y() + 5}},    {"BR", {c.x() + 5, c.y() + 5}},
            {"B", {c.x() - w / 2, c.y() + 5}},     {"R", {c.x() + 5, c.y() - h / 2}},
            {"T", {c.x() - w / 2, c.y() - h - 5}}, {"L", {c.x() - w - 5, c.y() - h / 2}},
        };
        QString kind = QStringLiteral("?");
        for (auto it = places.begin(); it != places.end(); ++it)
            if (it.value() == QPoint(x, y)) kind = it.key();
        Mark &m = marks[n];
        m.Centre = c;
        m.Placements << kind;
    }
    return marks;
}

} // namespace

TEST(Drawing, FourHolesOnTheAxesCallByCall)
{
    const QStringList expected = {
        "font 14",
        "pen #000000 solid 1",
        "brush #ffffff",
        "ellipse 22 22 122 122",
        "pen #0000ff solid 1",
        "brush #0000ff",
        "ellipse 69 69 75 75",
        "brush #ffffff",
        "pen #0000ff dashdot 1",
        "line 17 72 127 72",
        "line 72 17 72 127",
        "text 60 77 0,0",
        "text 98 48 X",
        "text 78 30 Y",
        "pen #ff0000 solid 1",
        // 0 degrees: right of the mark, centred on the axis
        "pen #ff0000 solid 1",
        "brush #00ffff",
        "ellipse 117 67 127 77",
        "brush #ffffff",
        "text 127 65 1",
        // 90: above
        "pen #ff0000 solid 1",
        "brush #00ffff",
        "ellipse 67 17 77 27",
        "brush #ffffff",
        "text 69 2 2",
        // 180: left
        "pen #ff0000 solid 1",
        "brush #00ffff",
        "ellipse 17 67 27 77",
        "brush #ffffff",
        "text 10 65 3",
        // 270: below
        "pen #ff0000 solid 1",
        "brush #00ffff",
        "ellipse 67 117 77 127",
        "brush #ffffff",
        "text 69 127 4",
    };
    EXPECT_EQ(Draw(Inputs(4, 0)), expected);
}

TEST(Drawing, NumberPlacements)
{
    // number:placements, the quarter placement first where a hole has two
    const struct {
        int count;
        double firstAngle;
        const char *placements;
    } cases[] = {
        {4, 0, "1:R 2:T 3:L 4:B"},
        {8, 0, "1:R 2:AR 3:T 4:AL 5:L 6:BL 7:B 8:BR"},
        {8, 22.5, "1:AR 2:AR 3:AL 4:AL 5:BL 6:BL 7:BR 8:BR"},
        // q = 1.5: hole 2 at 60 degrees goes by its number into the second quarter
        {6, 0, "1:R 2:AL 3:AL 4:L 5:BR 6:BR"},
        // the quarter rule and the axis rule both apply to holes 1 to 3
        {4, 90, "1:AR,T 2:AL,L 3:BL,B 4:BR"},
        // the summed steps of 360/28 land exactly on 90 degrees but miss 180 and 270, which
        // then get only their quarter placement
        {28, 0, "1:R 8:T 15:BL 22:BR"},
        // a step of 0.1 never sums to an axis again (1801's number, at the left edge, is moved
        // inside the picture: NumbersAtTheEdgeAreDrawnWhole)
        {3600, 0, "1:R 901:AL 2701:BR"},
    };
    for (const auto &c : cases) {
        const QMap<int, Mark> marks = Marks(Draw(Inputs(c.count, c.firstAngle)));
        EXPECT_EQ(marks.size(), c.count) << c.count << " holes";
        for (const QString &item : QString::fromLatin1(c.placements).split(QLatin1Char(' '))) {
            const int n = item.section(QLatin1Char(':'), 0, 0).toInt();
            const QString want = item.section(QLatin1Char(':'), 1);
            ASSERT_TRUE(marks.contains(n)) << c.count << " holes, hole " << n;
            EXPECT_EQ(marks[n].Placements.join(QLatin1Char(',')), want)
                << c.count << " holes from " << c.firstAngle << ", hole " << n;
            // counter-clockwise from the positive horizontal axis, y growing downwards
            const double a = (c.firstAngle + (n - 1) * 360.0 / c.count) * M_PI / 180;
            EXPECT_EQ(marks[n].Centre, QPoint(72 + int(std::lround(50 * std::cos(a))),
                                              72 - int(std::lround(50 * std::sin(a)))))
                << c.count << " holes, hole " << n;
        }
    }
}

// The printed picture's numbers keep clear of their marks, however large the marks: no point of
// a number's box lies inside its mark. Beside the centre (the screen's way) large marks cover
// their numbers.
TEST(Drawing, NumbersOutsideMarksKeepClearOfThem)
{
    struct Case {
        int count;
        double firstAngle, hole;
    } cases[] = {{4, 0, 30}, {8, 0, 40}, {8, 22.5, 60}, {6, 0, 25}, {28, 0, 20}};
    for (const Case &c : cases) {
        for (bool outside : {false, true}) {
            PictureInputs in = Inputs(c.count, c.firstAngle);
            in.NumbersOutsideMarks = outside;
            const QSize size(400, 400);
            const QStringList log = Draw(in, size, 200, c.hole);
            int covered = 0, texts = 0;
            QPoint centre;
            int r = 0;
            for (qsizetype i = 0; i < log.size(); ++i) {
                if (log[i] == QStringLiteral("brush #00ffff")) {
                    const QList<int> box = Numbers(log[i + 1]);
                    centre = QPoint((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
                    r = (box[2] - box[0]) / 2;
                    continue;
                }
                if (centre.isNull() || !log[i].startsWith(QStringLiteral("text "))) continue;
                const QStringList parts = log[i].split(QLatin1Char(' '));
                const QRect text(parts[1].toInt(), parts[2].toInt(), 7 * int(parts[3].size()), 15);
                // the box's point nearest the mark's centre
                const int nx = std::clamp(centre.x(), text.left(), text.right());
                const int ny = std::clamp(centre.y(), text.top(), text.bottom());
                ++texts;
                if (std::hypot(nx - centre.x(), ny - centre.y()) < r) ++covered;
            }
            EXPECT_GE(texts, c.count);
            if (outside)
                EXPECT_EQ(covered, 0) << c.count << " holes of " << c.hole;
            else
                EXPECT_GT(covered, 0) << c.count << " holes of " << c.hole;
        }
    }
}

TEST(Drawing, NumbersAtTheEdgeAreDrawnWhole)
{
    // 999 holes at one pixel a unit with the normal margin: numbers of three digits beside the
    // holes at the left and top would cross the edge
    const QSize size(100 + 2 + 35, 100 + 2 + 35);
    const QStringList log = Draw(Inputs(999, 0), size, 100, 2, 14);
    int texts = 0;
    for (const QString &line : log) {
        if (!line.startsWith(QStringLiteral("text "))) continue;
        const QStringList parts = line.split(QLatin1Char(' '));
        const int x = parts[1].toInt(), y = parts[2].toInt(), w = 7 * int(parts[3].size());
        EXPECT_GE(x, 0) << line.toStdString();
        EXPECT_GE(y, 0) << line.toStdString();
        EXPECT_LE(x + w, size.width()) << line.toStdString();
        EXPECT_LE(y + 15, size.height()) << line.toStdString();
        ++texts;
    }
    EXPECT_GE(texts, 999 + 3); // every number and the three labels
    // 499, beside the leftmost hole, moved to the edge rather than cut to "99"
    EXPECT_EQ(log.filter(QRegularExpression(QStringLiteral("^text 0 \\d+ 499$"))).size(), 1);

    // a number wider than the picture is left out
    const QStringList tiny = Draw(Inputs(12, 0), QSize(10, 10), 4, 1, 14);
    EXPECT_TRUE(
        tiny.filter(QRegularExpression(QStringLiteral("^text \\d+ \\d+ 1[0-2]$"))).isEmpty());
}

TEST(Drawing, AxisLabelsFollowTheCoordinateSystem)
{
    const struct {
        int system;
        const char *first;
        const char *second;
    } cases[] = {{0, "X", "Y"}, {1, "X", "Z"}, {2, "-X", "Z"}, {3, "Y", "Z"}, {4, "-Y", "Z"}};
    for (const auto &c : cases) {
        Job job;
        SetupAxes(job, c.system);
        const QStringList head = Head(Draw(MakePictureInputs(job, c.system)));
        EXPECT_EQ(head.mid(head.size() - 4, 3),
                  QStringList({"text 60 77 0,0", QStringLiteral("text 98 48 ") + c.first,
                               QStringLiteral("text 78 30 ") + c.second}))
            << c.system;
        // the drawing is not mirrored: hole 1 at 0 degrees lies right of the centre
        EXPECT_TRUE(Draw(MakePictureInputs(job, c.system)).contains("ellipse 117 67 127 77"));
    }
}

TEST(Drawing, RoundsHalvesToEvenAndHalvesByTruncation)
{
    // 101/2 = 50.5 goes to 50, 103/2 = 51.5 to 52; mark radii 2.5 to 2 and 3.5 to 4; an odd
    // side puts the centre at the truncated half
    EXPECT_TRUE(Draw(Inputs(4, 0), QSize(145, 146), 101, 5).contains("ellipse 22 23 122 123"));
    EXPECT_TRUE(Draw(Inputs(4, 0), QSize(145, 146), 101, 5).contains("ellipse 120 71 124 75"));
    EXPECT_TRUE(Draw(Inputs(4, 0), QSize(146, 145), 103, 7).contains("ellipse 21 20 125 124"));
    EXPECT_TRUE(Draw(Inputs(4, 0), QSize(146, 145), 103, 7).contains("ellipse 121 68 129 76"));
}

TEST(Drawing, SmallPreviewGeometry)
{
    // 137 pixels, circle 102, marks 6, font 10: labels move with the font size
    const QStringList head = Head(Draw(Inputs(8, 22.5), QSize(137, 137), 102, 6, 10));
    const QStringList expected = {
        "font 10",
        "pen #000000 solid 1",
        "brush #ffffff",
        "ellipse 17 17 119 119",
        "pen #0000ff solid 1",
        "brush #0000ff",
        "ellipse 65 65 71 71",
        "brush #ffffff",
        "pen #0000ff dashdot 1",
        "line 12 68 124 68",
        "line 68 12 68 124",
        "text 60 73 0,0",
        "text 99 48 X",
        "text 74 25 Y",
        "pen #ff0000 solid 1",
    };
    EXPECT_EQ(head, expected);
    // hole 1 at 22.5 degrees: 47.12 right, 19.52 up
    EXPECT_TRUE(
        Draw(Inputs(8, 22.5), QSize(137, 137), 102, 6, 10).contains("ellipse 112 45 118 51"));
}

TEST(Drawing, OnlyKeptHolesKeepTheirPlaceAndNumber)
{
    PictureInputs in = Inputs(4, 0);
    in.Kept = {true, false, true}; // hole 4 lies past the list and counts as kept
    in.OnlyKept = true;
    QMap<int, Mark> marks = Marks(Draw(in));
    EXPECT_EQ(marks.keys(), QList<int>({1, 3, 4}));
    EXPECT_EQ(marks[3].Centre, QPoint(22, 72));
    EXPECT_EQ(marks[3].Placements, QStringList({"L"}));

    in.OnlyKept = false;
    EXPECT_EQ(Marks(Draw(in)).keys(), QList<int>({1, 2, 3, 4}));
}

TEST(Drawing, NoHolesStopsAfterTheRedPen)
{
    for (int count : {0, -3}) {
        const QStringList log = Draw(Inputs(count, 0));
        EXPECT_EQ(log.last(), QStringLiteral("pen #ff0000 solid 1")) << count;
        EXPECT_EQ(log.size(), 15) << count;
    }
}

TEST(Drawing, AbsurdDiametersStayWithinRange)
{
    const int m = picture::MaxSide;
    const QStringList log = Draw(Inputs(2, 0), QSize(145, 145), 1e300, std::nan(""), 14);
    EXPECT_EQ(
        log[3],
        QStringLiteral("ellipse %1 %2 %3 %4").arg(72 - m).arg(72 - m).arg(72 + m).arg(72 + m));
    EXPECT_TRUE(
        log.contains(QStringLiteral("ellipse %1 72 %1 72").arg(72 + m))); // hole 1, no radius
}

TEST(PictureScale, NormalFitAndZoom)
{
    // one unit a pixel; the sum of the diameters rounds half to even
    EXPECT_EQ(NormalScale(100, 10), (PictureScale{145, 100, 10, 100}));
    EXPECT_EQ(NormalScale(99.5, 0).Side, 135);
    EXPECT_EQ(NormalScale(100.5, 0).Side, 135);
    EXPECT_EQ(NormalScale(101.5, 0).Side, 137);
    EXPECT_EQ(NormalScale(0, 0).Side, 35); // an empty pitch circle: the picture is a dot
    EXPECT_EQ(NormalScale(-100, 10).Side, 0);
    // too large for one unit a pixel: the largest picture, at the scale that gives
    const PictureScale half = NormalScale(199930, 0);
    EXPECT_EQ(half.Side, picture::MaxSide);
    EXPECT_DOUBLE_EQ(half.Circle, 99965);
    EXPECT_EQ(half.ZoomPercent, 50);
    EXPECT_EQ(NormalScale(1e300, 10).Side, picture::MaxSide);
    EXPECT_EQ(NormalScale(1e300, 10).ZoomPercent, 0);

    // a step adds the scale step and the hole diameter; the side takes the job's hole diameter
    EXPECT_EQ(ZoomScale(100, 10, 145, 50), (PictureScale{205, 160, 16, 160}));
    EXPECT_EQ(ZoomScale(100, 10, 205, -50), (PictureScale{165, 120, 12, 120}));
    // the tab's height less 70
    EXPECT_EQ(FitScale(100, 10, 400), (PictureScale{398, 330, 33, 330}));
    EXPECT_EQ(FitScale(110, 11, 400), (PictureScale{398, 330, 33, 300}));
}

TEST(PictureScale, ZeroAndOutOfRangeDiameters)
{
    // no hole to measure the scale by: the circle's scale
    EXPECT_EQ(ZoomScale(100, 0, 135, 50), (PictureScale{185, 150, 0, 150}));
    EXPECT_EQ(FitScale(200, 0, 400), (PictureScale{365, 330, 0, 165}));
    // no pitch circle: nothing to scale
    EXPECT_FALSE(FitScale(0, 10, 400));
    EXPECT_FALSE(ZoomScale(0, 10, 45, 50));
    EXPECT_FALSE(ZoomScale(-100, 10, 145, 50));
    // no room for a circle, or one that would vanish or outgrow the largest picture
    EXPECT_FALSE(FitScale(100, 10, 70));
    EXPECT_FALSE(ZoomScale(100, 10, 80, -50));
    EXPECT_FALSE(ZoomScale(100, 10, 85, -50));
    EXPECT_TRUE(ZoomScale(100, 10, 86, -50));
    EXPECT_FALSE(ZoomScale(1e7, 0, picture::MaxSide - 10, 50));
}

TEST(PictureScale, CommandLimitsAndText)
{
    EXPECT_TRUE(CanZoomIn(400));
    EXPECT_FALSE(CanZoomIn(401));
    EXPECT_TRUE(CanZoomOut(101, 0, 400));
    EXPECT_FALSE(CanZoomOut(100, 390, 400));
    EXPECT_TRUE(CanZoomOut(100, 391, 400));
    EXPECT_FALSE(CanZoomOut(50, 100, 400));
    EXPECT_EQ(ZoomText(160), QStringLiteral("160%"));
    EXPECT_EQ(ZoomText(100), QStringLiteral("100%"));
}
