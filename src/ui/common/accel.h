#pragma once

class QWidget;

// Gives the controls of a dialog their Alt key letters, one letter per window, whatever the
// language: tab pages first, then labels that have a buddy, group boxes (a radio group's letter
// enters it at its choice; the arrows do the rest), check boxes and push buttons, in the order
// they were made. The OK and Storno buttons get none: Enter and Escape are theirs. Call it
// after the window is translated.
void AssignDialogMnemonics(QWidget *window);
