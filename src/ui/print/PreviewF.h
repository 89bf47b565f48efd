#pragma once
// The preview window "Náhled tisku": the engine's pages one at a time at a chosen zoom, paged
// with the buttons, zoomed with the menu or the mouse (left in, right out), dragged with the
// middle button. The zoom mode and value are the engine's and carry over to the next preview.

#include <QDialog>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class TPrintPreview;

class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    // `print` runs when "Tisk..." is pressed, with the window hidden; the window then closes.
    TPreviewForm(TPrintPreview &engine, std::function<void()> print, QWidget *parent = nullptr);

    int CurrentPage() const { return m_current; }
    void GoToPage(int n);
    // Runs the layout for the view's size and the engine's zoom.
    void LayOut();
    // A mouse click on the page at `pos` (page-panel pixels): in or out by the engine's factor.
    void MouseZoom(bool zoomIn, QPoint pos);
    void SetZoom(int option, int value); // a zoom menu item: option as TZoomOption

    QPushButton *btnTisk, *btnPrvni, *btnPredchozi, *btnDalsi, *btnPosledni, *bbtnVelikost,
        *btnZavrit;
    QMenu *mnuVelikost;
    QScrollArea *ScrollBox;
    QWidget *pnlStranka; // the page panel
    QLabel *StatusBar[3];

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *ButtonBar();
    void ZoomMenu();
    void PageView();
    QWidget *StatusPanels();
    void Connect();
    void UpdateButtons();
    void btnTiskClick();

    TPrintPreview &m_engine;
    std::function<void()> m_print;
    int m_current = 0;
    double m_scale = 1.0;
    QWidget *m_inner;
    QPoint m_dragStart;
    bool m_dragging = false;
};

// Shows the engine's pages modally; nothing while a build runs.
void ShowPreview(QWidget *parent, TPrintPreview &engine, std::function<void()> print);
