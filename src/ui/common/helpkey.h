#pragma once
#include <functional>

class QDialog;

// F1 in `dialog` (in any of its controls that leaves the key alone) opens help topic `context`
// through `showHelp`. The dialog becomes modal to its parent window only, so that the help
// window it opens can be read and scrolled beside it. Nothing happens without `showHelp`.
void InstallHelpKey(QDialog *dialog, int context, std::function<void(int context)> showHelp);
