#pragma once
#include <QString>
#include <QWidget>

class QLabel;

// The main window's status bar: eight panels side by side with nothing between them, and a
// ninth shown only while it has a text.
enum class StatusPanel {
    Hint,     // the hint under the mouse, else "Připraven"; takes the width the others leave
    Modified, // "Změněno" while the job has changes not yet saved
    Position, // the caret's line and column, or the picture's scale
    Caps,     // lock keys
    Num,
    Scroll,
    CoordSystem, // the coordinate system's name
    Step,        // the angle between holes
    LeftOut,     // "Vynechané otvory" while holes are left out; hidden otherwise
};

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent);

    // Changes the text only when it differs, so an idle refresh repaints nothing.
    void Set(StatusPanel panel, const QString &text);
    QString Text(StatusPanel panel) const;
    QLabel *Panel(StatusPanel panel) const; // object name "Panel" + its number

    static constexpr int Count = 9;

private:
    QLabel *m_panels[Count];
};
