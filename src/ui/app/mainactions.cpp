// The main window's commands, menus, tool bars and pages, and what connects them to the handlers.
#include "MainF.h"
#include "AboutF.h"
#include "controlbar.h"

#include "calc/picture.h"
#include "common/controls.h"
#include "print/shopprint.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Text(int number)
{
    return BuiltinText(number);
}

// Makes the main window's shortcuts win over the editing keys of the focused field; the edit
// commands among them act on that field themselves.
class ActionKeysFirst : public QObject {
public:
    ActionKeysFirst(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (QAction *a : m_window->actions()) {
            if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == pressed) {
                key->ignore();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

// The help context of the focused control: its own, or that of the nearest parent with one.
int HelpContextOf(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        const int context = w->property("helpContext").toInt();
        if (context) return context;
    }
    return 0;
}

} // namespace

void TMainForm::BuildActions()
{
    // The windows of the commands without a handler come with the file, export, printing, CNC
    // and options parts of the program; until then the commands are shown but cannot be chosen.
    auto make = [this](const char *name, int tag, const char *icon, QKeySequence key = {},
                       void(TMainForm::*execute)() = nullptr) {
        QAction *a = MakeAction(this, name, tag, AppIcon(icon), key);
        if (execute)
            connect(a, &QAction::triggered, this, execute);
        else
            a->setEnabled(false);
        return a;
    };
    using namespace textid;
    aNovy = make("aNovy", ActNew, "new", Qt::CTRL | Qt::Key_N, &TMainForm::aNovyExecute);
    aOtevrit = make("aOtevrit", ActOpen, "open", Qt::CTRL | Qt::Key_O, &TMainForm::aOtevritExecute);
    aUlozit = make("aUlozit", ActSave, "save", Qt::CTRL | Qt::Key_S, &TMainForm::aUlozitExecute);
    aUlozitJako = make("aUlozitJako", ActSaveAs, "saveas", {}, &TMainForm::aUlozitJakoExecute);
    aVypocet = make("aVypocet", ActCompute, "compute", Qt::Key_F9, &TMainForm::aVypocetExecute);
    aExport =
        make("aExport", ActExport, "export", Qt::CTRL | Qt::Key_E, &TMainForm::aExportExecute);
    aNastaveni = make("aNastaveni", ActPageSetup, "pagesetup", {}, &TMainForm::aNastaveniExecute);
    aNahled = make("aNahled", ActPreview, "preview", {}, &TMainForm::aNahledExecute);
    aTisk = make("aTisk", ActPrint, "print", Qt::CTRL | Qt::Key_P, &TMainForm::aTiskExecute);
    aTiskPdf = make("aTiskPdf", ActPrintPdf, "print", Qt::CTRL | Qt::SHIFT | Qt::Key_P,
                    &TMainForm::aTiskPdfExecute);
    aKonec = make("aKonec", ActExit, "exit", {}, &TMainForm::aKonecExecute);
    aZpet = make("aZpet", ActUndo, "undo", Qt::CTRL | Qt::Key_Z, &TMainForm::aZpetExecute);
    aVyjmout = make("aVyjmout", ActCut, "cut", Qt::CTRL | Qt::Key_X, &TMainForm::aVyjmoutExecute);
    aKopirovat =
        make("aKopirovat", ActCopy, "copy", Qt::CTRL | Qt::Key_C, &TMainForm::aKopirovatExecute);
    aVlozit = make("aVlozit", ActPaste, "paste", Qt::CTRL | Qt::Key_V, &TMainForm::aVlozitExecute);
    aSmazat =
        make("aSmazat", ActDelete, "delete", Qt::CTRL | Qt::Key_Delete, &TMainForm::aSmazatExecute);
    aOznacitVse = make("aOznacitVse", ActSelectAll, "selectall", Qt::CTRL | Qt::Key_A,
                       &TMainForm::aOznacitVseExecute);
    aPismo = make("aPismo", ActFont, "font", Qt::Key_F8, &TMainForm::aPismoExecute);
    aTucne = make("aTucne", ActBold, "bold", Qt::CTRL | Qt::Key_B, &TMainForm::aTucneExecute);
    aKurziva =
        make("aKurziva", ActItalic, "italic", Qt::CTRL | Qt::Key_I, &TMainForm::aKurzivaExecute);
    aPodtrzene = make("aPodtrzene", ActUnderline, "underline", Qt::CTRL | Qt::Key_U,
                      &TMainForm::aPodtrzeneExecute);
    aPreskrtnute = make("aPreskrtnute", ActStrikeOut, "strikeout", Qt::CTRL | Qt::Key_T,
                        &TMainForm::aPreskrtnuteExecute);
    aVlevo =
        make("aVlevo", ActAlignLeft, "alignleft", Qt::CTRL | Qt::Key_L, &TMainForm::aVlevoExecute);
    aNaStred = make("aNaStred", ActAlignCenter, "aligncenter", Qt::CTRL | Qt::Key_M,
                    &TMainForm::aNaStredExecute);
    aVpravo = make("aVpravo", ActAlignRight, "alignright", Qt::CTRL | Qt::Key_R,
                   &TMainForm::aVpravoExecute);
    aZmensit = make("aZmensit", ActZoomOut, "zoomout", {}, &TMainForm::aZmensitExecute);
    aZvetsit = make("aZvetsit", ActZoomIn, "zoomin", {}, &TMainForm::aZvetsitExecute);
    aNormalni = make("aNormalni", ActNormalSize, "zoomnormal", {}, &TMainForm::aNormalniExecute);
    aCelyObrazek =
        make("aCelyObrazek", ActFitPicture, "zoomfit", {}, &TMainForm::aCelyObrazekExecute);
    aDefinice = make("aDefinice", ActCncDefinition, "cncdef", {}, &TMainForm::aDefiniceExecute);
    aStroje = make("aStroje", ActMachines, "machines", {}, &TMainForm::aStrojeExecute);
    aNastroje = make("aNastroje", ActTools, "tools", {}, &TMainForm::aNastrojeExecute);
    aGenerovat = make("aGenerovat", ActGenerate, "generate", Qt::CTRL | Qt::Key_F9,
                      &TMainForm::aGenerovatExecute);
    aMoznosti = make("aMoznosti", ActOptions, "options", Qt::Key_F10, &TMainForm::aMoznostiExecute);
    aTemata = make("aTemata", ActHelpTopics, "help", {}, &TMainForm::aTemataExecute);
    aNovinky = make("aNovinky", ActWhatsNew, "news", {}, &TMainForm::aNovinkyExecute);
    aEmail = make("aEmail", ActEmail, "email", Qt::CTRL | Qt::Key_H, &TMainForm::aEmailExecute);
    aURL = make("aURL", ActWeb, "web", Qt::CTRL | Qt::Key_W, &TMainForm::aURLExecute);
    aOAplikaci = make("aOAplikaci", ActAbout, "about", {}, &TMainForm::aOAplikaciExecute);

    for (QAction *a : {aTucne, aKurziva, aPodtrzene, aPreskrtnute, aVlevo, aNaStred, aVpravo})
        a->setCheckable(true);
    AlignGroup = new QActionGroup(this);
    AlignGroup->setExclusive(true);
    for (QAction *a : {aVlevo, aNaStred, aVpravo}) AlignGroup->addAction(a);
    aVlevo->setChecked(true);
}

void TMainForm::BuildMenus()
{
    using namespace textid;
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto menu = [this, bar](QMenu *&m, const char *name, int tag) {
        m = bar->addMenu(Text(tag));
        m->setObjectName(QLatin1String(name));
        m->setProperty("tag", tag);
    };
    menu(mnuSoubor, "mnuSoubor", MenuFile);
    mnuSoubor->addActions({aNovy, aOtevrit, aUlozit, aUlozitJako});
    mnuSoubor->addSeparator();
    mnuSoubor->addAction(aVypocet);
    mnuSoubor->addSeparator();
    mnuSoubor->addAction(aExport);
    mnuSoubor->addSeparator();
    mnuSoubor->addActions({aNastaveni, aNahled, aTisk, aTiskPdf});
    MakeShopMenu(this, mnuSoubor, [this](ShopLayout layout, ShopAction action) {
        RunShopPrint(this, m_dialogs, *PrintPreview1, {Document, Results, m_cncOutput.File}, layout,
                     action);
    });
    mnuSoubor->addSeparator();
    mnuPosledni = mnuSoubor->addMenu(Text(MenuRecent));
    mnuPosledni->setObjectName(QStringLiteral("mnuPosledni"));
    mnuPosledni->setProperty("tag", int(MenuRecent));
    connect(mnuPosledni, &QMenu::aboutToShow, this, &TMainForm::mnuPosledniPopup);
    mnuSoubor->addSeparator();
    mnuSoubor->addAction(aKonec);

    menu(mnuUpravy, "mnuUpravy", MenuEdit);
    mnuUpravy->addAction(aZpet);
    mnuUpravy->addSeparator();
    mnuUpravy->addActions({aVyjmout, aKopirovat, aVlozit});
    mnuUpravy->addSeparator();
    mnuUpravy->addAction(aSmazat);
    mnuUpravy->addSeparator();
    mnuUpravy->addAction(aOznacitVse);

    // The style and alignment commands have no menu items; the format tool bar and their
    // shortcuts reach them. The same holds for zooming in and out.
    menu(mnuFormat, "mnuFormat", MenuFormat);
    mnuFormat->addAction(aPismo);

    menu(mnuZobrazit, "mnuZobrazit", MenuView);
    mnuZobrazit->addActions({aNormalni, aCelyObrazek});
    mnuZobrazit->menuAction()->setVisible(false);

    menu(mnuObrabeni, "mnuObrabeni", MenuMachining);
    mnuObrabeni->addAction(aDefinice);
    mnuObrabeni->addSeparator();
    mnuObrabeni->addActions({aStroje, aNastroje});
    mnuObrabeni->addSeparator();
    mnuObrabeni->addAction(aGenerovat);
    connect(mnuObrabeni, &QMenu::aboutToShow, this, &TMainForm::mnuObrabeniPopup);

    menu(mnuNastroje, "mnuNastroje", MenuTools);
    mnuNastroje->addAction(aMoznosti);

    menu(mnuNapoveda, "mnuNapoveda", MenuHelp);
    mnuNapoveda->addActions({aTemata, aNovinky});
    mnuNapoveda->addSeparator();
    mnuNapoveda->addActions({aEmail, aURL});
    mnuNapoveda->addSeparator();
    mnuNapoveda->addAction(aOAplikaci);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(aZpet);
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({aVyjmout, aKopirovat, aVlozit});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(aSmazat);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(aOznacitVse);
}

void TMainForm::BuildToolBars()
{
    ControlBar1 = new TControlBar(this);
    auto make = [this](QToolBar *&bar, const char *name, int tag) {
        bar = new QToolBar(Text(tag), ControlBar1);
        bar->setObjectName(QLatin1String(name));
        bar->setProperty("tag", tag);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setContentsMargins(0, 0, 0, 0);
    };
    make(tlbStandard, "tlbStandard", textid::ToolBarStandard);
    tlbStandard->addActions({aNovy, aOtevrit, aUlozit});
    tlbStandard->addSeparator();
    tlbStandard->addAction(aVypocet);
    tlbStandard->addSeparator();
    tlbStandard->addAction(aExport);
    tlbStandard->addSeparator();
    tlbStandard->addActions({aNahled, aTisk});
    tlbStandard->addSeparator();
    tlbStandard->addAction(aZpet);
    tlbStandard->addSeparator();
    tlbStandard->addActions({aVyjmout, aKopirovat, aVlozit});
    tlbStandard->addSeparator();
    tlbStandard->addAction(aSmazat);

    make(tlbFormat, "tlbFormat", textid::ToolBarFormat);
    tlbFormat->addActions({aTucne, aKurziva, aPodtrzene, aPreskrtnute});
    tlbFormat->addSeparator();
    tlbFormat->addActions({aVlevo, aNaStred, aVpravo});

    const SettingsRecord defaults;
    ControlBar1->AddBand(tlbStandard, QPoint(defaults.StandardLeft, defaults.StandardTop));
    ControlBar1->AddBand(tlbFormat, QPoint(defaults.FormatLeft, defaults.FormatTop));
    ControlBar1->SetBandVisible(tlbFormat, false);
}

void TMainForm::BuildPages()
{
    using namespace textid;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    QFont bold = PageControl1->tabBar()->font();
    bold.setBold(true);
    PageControl1->tabBar()->setFont(bold);

    tsKruhomer = new QWidget;
    tsKruhomer->setObjectName(QStringLiteral("tsKruhomer"));
    tsKruhomer->setProperty("tag", int(TabListing));
    RichEdit1 = new TListing(tsKruhomer);
    RichEdit1->setProperty("helpContext", int(HelpResults));
    auto *listingLayout = new QVBoxLayout(tsKruhomer);
    listingLayout->setContentsMargins(0, 0, 0, 0);
    listingLayout->addWidget(RichEdit1);

    tsObrazek = new QWidget;
    tsObrazek->setObjectName(QStringLiteral("tsObrazek"));
    tsObrazek->setProperty("tag", int(TabPicture));
    ScrollBox1 = new TPictureBox(tsObrazek);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setProperty("helpContext", int(HelpResults));
    auto *pictureLayout = new QVBoxLayout(tsObrazek);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(ScrollBox1);

    PageControl1->addTab(tsKruhomer, Text(TabListing));
    PageControl1->addTab(tsObrazek, Text(TabPicture));
    PageControl1->setCurrentWidget(tsKruhomer);
}

void TMainForm::ConnectHandlers()
{
    connect(Panel1, &TInputPanel::InputChanged, this, &TMainForm::ControlChange);
    connect(Panel1, &TInputPanel::HoleCountChanged, this, &TMainForm::sePocetChange);

    auto *keysFirst = new ActionKeysFirst(this);
    QList<QWidget *> typed = Panel1->Fields();
    typed << Panel1->cbOtvor->lineEdit() << RichEdit1;
    for (QWidget *w : typed) w->installEventFilter(keysFirst);

    // the small buttons are not on the Tab path: their keys reach them from anywhere
    Panel1->sbVybrat->setShortcut(Qt::Key_F7);
    Panel1->sbZrusit->setShortcut(Qt::SHIFT | Qt::Key_F7);
    Panel1->sbUhel->setShortcut(Qt::Key_F6);
    connect(Panel1->sbVybrat, &QToolButton::clicked, this, &TMainForm::sbVybratClick);
    connect(Panel1->sbZrusit, &QToolButton::clicked, this, &TMainForm::sbZrusitClick);
    connect(Panel1->sbUhel, &QToolButton::clicked, this, &TMainForm::sbUhelClick);
    connect(Panel1->imgNahled, &TPreview::Clicked, this, &TMainForm::imgNahledClick);
    connect(RichEdit1, &QTextEdit::textChanged, this, &TMainForm::RichEdit1Change);
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this,
            &TMainForm::RichEdit1SelectionChange);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &TMainForm::RichEdit1SelectionChange);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](QPoint pos) { PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(pos)); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == tsKruhomer)
            tsKruhomerShow();
        else if (PageControl1->widget(index) == tsObrazek)
            tsObrazekShow();
    });
    connect(ScrollBox1, &TPictureBox::FitRequested, this, &TMainForm::aCelyObrazekExecute);
    connect(ScrollBox1, &TPictureBox::NormalRequested, this, &TMainForm::aNormalniExecute);
    connect(ScrollBox1, &TPictureBox::ZoomTextChanged, this, [this](const QString &text) {
        if (PageControl1->currentWidget() == tsObrazek)
            StatusBar1->Set(StatusPanel::Position, text);
    });

    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [this] { ShowHelp(HelpContextOf(QApplication::focusWidget())); });
}
