#include "HelpF.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

THelpForm::THelpForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(LangText(textid::MenuHelp) + QStringLiteral(" - Kruhomer"));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenExternalLinks(true);

    // Back and the page's beginning, as any help or web page has them
    auto button = [this](const char *name, int tag, QStyle::StandardPixmap icon,
                         const QKeySequence &key) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(LangText(tag));
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setShortcut(key);
        b->setToolTip(LangText(tag) + QStringLiteral(" (") +
                      key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        return b;
    };
    btnZpet = button("btnZpet", textid::HelpBack, QStyle::SP_ArrowBack,
                     QKeySequence(Qt::ALT | Qt::Key_Left));
    btnObsah = button("btnObsah", textid::HelpContents, QStyle::SP_DirHomeIcon,
                      QKeySequence(Qt::ALT | Qt::Key_Home));
    btnZpet->setEnabled(false);
    connect(btnZpet, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(btnObsah, &QToolButton::clicked, this, [this] {
        QUrl top = Browser->source();
        top.setFragment(QString());
        Browser->setSource(top);
        Browser->verticalScrollBar()->setValue(0);
    });
    connect(Browser, &QTextBrowser::backwardAvailable, btnZpet, &QToolButton::setEnabled);
    // Esc closes the window, as it closes a dialog
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 0);
    bar->addWidget(btnZpet);
    bar->addWidget(btnObsah);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(Browser);
    resize(640, 560);
}

bool THelpForm::ShowPage(const QString &file, int context)
{
    if (!QFileInfo(file).isFile()) return false;
    // shown first: an anchor is scrolled to only in a page laid out at the window's width
    show();
    raise();
    activateWindow();
    QUrl url = QUrl::fromLocalFile(file);
    if (context > 0) url.setFragment(HelpAnchor(context));
    Browser->setSource(url);
    if (context <= 0) {
        Browser->verticalScrollBar()->setValue(0);
    } else {
        Browser->scrollToAnchor(HelpAnchor(context));
        // once more when the desktop has given the new window its size and the page is laid
        // out again, which would leave the topic off the screen
        const QString anchor = HelpAnchor(context);
        QTimer::singleShot(0, Browser, [this, anchor] { Browser->scrollToAnchor(anchor); });
    }
    return true;
}
