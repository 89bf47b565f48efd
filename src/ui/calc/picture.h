#pragma once
#include "drawing.h"

#include <QCursor>
#include <QScrollArea>
#include <QWidget>

// Numbers of the picture's custom cursors.
constexpr int crImgZoom = 10;     // "IMGZOOM": the picture's normal cursor
constexpr int crImgMove = 11;     // "IMGMOVE": while the picture is dragged
constexpr int crImgMoveGrab = 12; // "IMGMOVEGRAB"

// The custom cursor `number` from the program's resources, drawn for the screen's pixel ratio;
// the arrow for any other number.
QCursor PictureCursor(int number);

// The picture "Image1": paints the hole drawing at its own size whenever a part of it is shown,
// so no bitmap of the picture's size is ever kept.
class TPictureImage : public QWidget {
    Q_OBJECT
public:
    explicit TPictureImage(QWidget *parent = nullptr);

    // Draws the job with the circle and hole diameters in pixels, centred in the widget.
    void SetDrawing(const PictureInputs &in, double circle, double hole);
    // Shows nothing until the next SetDrawing; the size stays.
    void Clear();

    // The white picture with the drawing at (0, 0) in picture pixels; only what lies in `clip`
    // when one is given. Nothing without a drawing.
    void Render(QPainter &painter, QRect clip = {}) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_valid = false;
    PictureInputs m_in;
    double m_circle = 0;
    double m_hole = 0;
};

// The scroll box "ScrollBox1" of the picture tab with the picture "Image1" at its top-left:
// scale commands, mouse handling and the picture state.
class TPictureBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TPictureBox(QWidget *parent = nullptr);

    // After a computation: the picture at one job unit per pixel, PictureValid, ZoomPercent 100.
    void ShowNormal(const PictureInputs &in);
    // An input changed: the picture shows nothing and the commands stay idle until ShowNormal.
    void Clear();

    // The scale commands. Each acts only when the rules allow (a valid picture, the limits of
    // the scale, a positive pitch diameter), returns whether the picture changed and always
    // ends with ZoomTextChanged. The fit takes this box's height as the tab's client height.
    bool ZoomIn(int scaleStep);
    bool ZoomOut(int scaleStep);
    bool ZoomFit();
    bool ZoomFit(int tabHeight);

    bool PictureValid() const { return m_valid; }
    int ZoomPercent() const { return m_zoomPercent; }
    QString ZoomText() const;                      // "100%"
    double CircleSize() const { return m_circle; } // the circle's diameter in pixels
    double HoleSize() const { return m_hole; }     // the marks' diameter in pixels
    const PictureInputs &Inputs() const { return m_in; }
    TPictureImage *Image() const { return m_image; }

    // For printing: the picture at its size in the painter's pixels, from (0, 0).
    void RenderPicture(QPainter &painter) const;

signals:
    // A left click on the picture area while the picture is valid: fit to the window.
    void FitRequested();
    // A right click: back to normal size (the compute command draws it).
    void NormalRequested();
    // The scale text for the status bar, after every scale command and ShowNormal.
    void ZoomTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply(const PictureScale &scale);
    // Ends a scale command: the status text goes out and `changed` is returned. The second
    // applies the scale first when there is one and returns whether there was.
    bool Finish(bool changed);
    bool ApplyAndFinish(const std::optional<PictureScale> &scale);
    void SetPictureCursor(int number);
    void MousePress(QMouseEvent *event);
    void MouseMove(QMouseEvent *event);

    TPictureImage *m_image;
    PictureInputs m_in;
    bool m_valid = false;
    int m_zoomPercent = 100;
    double m_circle = 0;
    double m_hole = 0;
    QPoint m_dragStart;
};

// The small preview "imgNahled", 137 x 137 pixels: the circle always 102 pixels across.
class TPreview : public QWidget {
    Q_OBJECT
public:
    explicit TPreview(QWidget *parent = nullptr);

    void SetPicture(const PictureInputs &in);
    void Clear();
    bool HasPicture() const { return m_valid; }

signals:
    void Clicked(); // a left click on the preview (the main window prints the picture)

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_valid = false;
    bool m_pressed = false;
    PictureInputs m_in;
};
