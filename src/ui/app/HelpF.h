#pragma once
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The help window: shows a help page at one of its contexts (the anchors "#context-N"), or at
// its beginning. Links to other places open in the desktop's browser; Esc closes it.
class THelpForm : public QWidget {
    Q_OBJECT
public:
    explicit THelpForm(QWidget *parent = nullptr);

    QTextBrowser *Browser;
    QToolButton *btnZpet;  // back to the place shown before (Alt+Left)
    QToolButton *btnObsah; // the page's beginning, its contents (Alt+Home)

    // Returns false when the page does not exist; nothing is shown then.
    bool ShowPage(const QString &file, int context);
};
