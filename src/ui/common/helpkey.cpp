#include "helpkey.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

namespace {
// Sees the key events that reach the dialog itself, sent to it or passed up by a control.
class HelpKey : public QObject {
public:
    HelpKey(QDialog *dialog, int context, std::function<void(int)> showHelp)
        : QObject(dialog), m_context(context), m_showHelp(std::move(showHelp))
    {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        m_showHelp(m_context);
        return true;
    }

private:
    int m_context;
    std::function<void(int)> m_showHelp;
};
} // namespace

void InstallHelpKey(QDialog *dialog, int context, std::function<void(int context)> showHelp)
{
    if (!showHelp) return;
    dialog->setWindowModality(Qt::WindowModal);
    dialog->installEventFilter(new HelpKey(dialog, context, std::move(showHelp)));
}
