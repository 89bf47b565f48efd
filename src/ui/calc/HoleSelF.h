#pragma once
#include "drawing.h"

#include <QDialog>
#include <QList>
#include <optional>

class Dialogs;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class SpinField;
class TPreview;

// The hole selection "Výběr otvorů": the holes to keep, ticked singly, by quadrant or by a range
// of numbers, with a small picture of the ticked holes.
class THoleSelForm : public QDialog {
    Q_OBJECT
public:
    THoleSelForm(Dialogs &dialogs, QWidget *parent = nullptr);

    // One ticked line per hole of `job` (HoleCount), the four quadrant boxes ticked, the range
    // fields at 0 with the number of holes as their largest value, and the picture of the job
    // (its first angle and axis letters) with every hole.
    void Setup(const PictureInputs &job);
    // The tick of each line, hole 1 first.
    QList<bool> Ticks() const;

    QGroupBox *GroupBox1;
    QCheckBox *chkPrvni, *chkDruhy, *chkTreti, *chkCtvrty;
    QGroupBox *GroupBox2;
    QLabel *lblPrvni, *lblPosledni;
    SpinField *sePrvni, *sePosledni;
    QLabel *Label1;
    QListWidget *CheckListBox1;
    TPreview *imgOtvory;
    QPushButton *Button1, *Button2;

    // --- handlers ---
    void CheckClick(QCheckBox *box);
    void SpinEditChange();
    void CheckListBox1ClickCheck();

private:
    // the quadrant boxes; the range of numbers; the list of holes beside their picture
    void BuildQuadrants();
    void BuildRange();
    QLayout *BuildHoles();
    void SetTicks(const QList<bool> &ticks);
    void Redraw();

    Dialogs &m_dialogs;
    PictureInputs m_picture;
    bool m_setting = false; // the program is setting boxes or ticks: no handler runs
};

// Shows the hole selection for the job as drawn by `job` (count, first angle, axis letters),
// every hole ticked at first. The ticks confirmed with OK, hole 1 first; nothing when the user
// cancelled.
std::optional<QList<bool>> EditKeptHoles(QWidget *parent, Dialogs &dialogs,
                                         const PictureInputs &job);
