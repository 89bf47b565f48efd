#include "MainF.h"
#include "AboutF.h"
#include "application.h"
#include "HelpF.h"
#include "controlbar.h"
#include "lockkeys.h"
#include "common/mnemonics.h"

#include "drawing.h"
#include "calc/DegreesF.h"
#include "calc/HoleSelF.h"
#include "calc/picture.h"
#include "cnc/CncDefF.h"
#include "cnc/CncOutF.h"
#include "common/helpkey.h"
#include "cnc/ListEditF.h"
#include "cnc/generator.h"
#include "common/controls.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "export/ExportF.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/numbers.h"
#include "common/programdir.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "print/PageSetupF.h"
#include "pagesetup.h"
#include "print/printing.h"
#include "report.h"
#include "print/shopprint.h"
#include "settings/OptionsF.h"
#include "settings/lang.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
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

// A tool tip followed by its key in brackets, as the desktop writes keys: "Otevřít (Ctrl+O)".
QString WithShortcut(const QString &tip, const QKeySequence &key)
{
    if (key.isEmpty() || tip.isEmpty()) return tip;
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
}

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

TMainForm::TMainForm(Dialogs &dialogs, QWidget *parent) : QMainWindow(parent), m_dialogs(dialogs)
{
    InitAppResources();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kruhomer"));
    setWindowIcon(AppIcon("kruhomer"));
    QFont interfaceFont(QStringLiteral("MS Sans Serif"));
    interfaceFont.setPixelSize(11);
    setFont(interfaceFont);
    setMinimumSize(700, 500);
    resize(700, 500);

    BuildActions();
    BuildMenus();
    BuildToolBars();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Client"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ControlBar1);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addLayout(row, 1);
    setCentralWidget(central);

    Panel1 = new TInputPanel(this);
    BuildPages();
    row->addWidget(Panel1);
    row->addWidget(PageControl1, 1);
    StatusBar1 = new TStatusBar(central);
    column->addWidget(StatusBar1);
    ConnectHandlers();
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

// ---------------------------------------------------------------------------------------------
// Construction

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

// ---------------------------------------------------------------------------------------------
// Window handlers

void TMainForm::FormCreate()
{
    SettingsRecord &s = Settings();
    m_settingsFile.emplace(registry::DefaultPath());
    s.Language = m_settingsFile->Language();
    s.PendingLanguage = s.Language;
    LoadToolkitTranslations(s.Language);
    // The stored layout replaces the printer's margins, so the printer is not asked here:
    // looking for printers loads the print system, which the start need not wait for.
    PrintPreview1 = std::make_unique<TPrintPreview>();
    PrintPreview1->ApplyStoredLayout();
    PrintPreview1->SetPrinterSource(PrinterSource());
    PrintPreview1->DllFolder = ProgramFolder();

    TranslateForm(this);
    // tool bars are not among the kinds the translation knows
    for (QToolBar *bar : {tlbStandard, tlbFormat}) {
        const int tag = bar->property("tag").toInt();
        bar->setWindowTitle(LangText(tag, bar->windowTitle()));
    }
    // the panel's buttons show their hint as a tool tip as well; every tool tip names the key
    for (QToolButton *b : {Panel1->sbVybrat, Panel1->sbZrusit, Panel1->sbUhel})
        b->setToolTip(WithShortcut(b->statusTip(), b->shortcut()));
    for (QAction *a : actions()) a->setToolTip(WithShortcut(a->toolTip(), a->shortcut()));
    AssignMnemonics(this, {mnuSoubor, mnuUpravy, mnuFormat, mnuZobrazit, mnuObrabeni, mnuNastroje,
                           mnuNapoveda});
    HelpFile = HelpFileName(s.Language);
    m_textReady = LangText(textid::Ready);
    m_textModified = LangText(textid::Modified);
    m_textLeftOut = LangText(textid::HolesLeftOut);

    Document.Path.clear();
    Results = {};
    StatusBar1->Set(StatusPanel::Hint, m_textReady);
}

void TMainForm::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TMainForm::FormShow()
{
    SettingsRecord &s = Settings();
    const QString message = m_settingsFile->Load(s, QRect(pos(), size()));
    m_settingsFile.reset();
    m_settingsLoaded = true;
    if (!message.isEmpty()) m_dialogs.Error(LangText(textid::Error), message);
    RichEdit1->ApplyListingFont(s.OutputFont);
    RichEdit1->ApplyListingAlignment(s.Alignment);
    mnuPosledni->setEnabled(!s.RecentFiles.isEmpty());

    if (s.Maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        move(s.Left, s.Top);
        resize(s.Width, s.Height); // the smallest size applies to a missing or small one
    }

    auto place = [this](QToolBar *bar, bool floating, int left, int top) {
        if (floating)
            ControlBar1->Float(bar, QPoint(left, top));
        else
            ControlBar1->Dock(bar, QPoint(left, top));
    };
    place(tlbStandard, s.StandardFloat, s.StandardLeft, s.StandardTop);
    place(tlbFormat, s.FormatFloat, s.FormatLeft, s.FormatTop);

    Panel1->sePocet->setMaximum(Settings().HoleCountLimit());
    ApplyFlatButtons();
    Document.CoordSystem = s.CoordSystem;
    sePocetChange();
    Document.Changed = false;
    StatusBar1->Set(StatusPanel::CoordSystem, CoordSystemName(s.CoordSystem));
    RichEdit1SelectionChange();
}

void TMainForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QMainWindow::changeEvent(event);
}

void TMainForm::FormActivate()
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::ApplicationIdle, Qt::UniqueConnection);
}

void TMainForm::ApplicationIdle()
{
    StatusBar1->Set(StatusPanel::Hint, m_hint.isEmpty() ? m_textReady : m_hint);
    StatusBar1->Set(StatusPanel::Modified, Document.Changed ? m_textModified : QString());
    StatusBar1->Set(StatusPanel::LeftOut, Document.job.LeftOutActive ? m_textLeftOut : QString());
    const LockKeys keys = ReadLockKeys();
    StatusBar1->Set(StatusPanel::Caps, keys.caps ? QStringLiteral("CAPS") : QString());
    StatusBar1->Set(StatusPanel::Num, keys.num ? QStringLiteral("NUM") : QString());
    StatusBar1->Set(StatusPanel::Scroll, keys.scroll ? QStringLiteral("SCROLL") : QString());
}

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // the hint under the mouse goes to panel 0 rather than into a message over the panels
        m_hint = static_cast<QStatusTipEvent *>(event)->tip();
        StatusBar1->Set(StatusPanel::Hint, m_hint.isEmpty() ? m_textReady : m_hint);
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainForm::FormCloseQuery()
{
    return CheckSave();
}

void TMainForm::FormClose()
{
    RecordToolBars();
}

void TMainForm::RecordToolBars()
{
    SettingsRecord &s = Settings();
    auto record = [this](QToolBar *bar, bool &floating, int16_t &left, int16_t &top) {
        floating = ControlBar1->IsFloating(bar);
        const QPoint p = ControlBar1->BandPos(bar);
        left = int16_t(p.x());
        top = int16_t(p.y());
    };
    record(tlbStandard, s.StandardFloat, s.StandardLeft, s.StandardTop);
    record(tlbFormat, s.FormatFloat, s.FormatLeft, s.FormatTop);
}

void TMainForm::FormDestroy()
{
    // Settings never loaded (the window was never shown) are not written over the stored ones.
    if (!m_settingsLoaded) return;
    WriteSettings();
    Results = {};
}

void TMainForm::WriteSettings()
{
    if (!m_settingsLoaded) return;
    SettingsRecord &s = Settings();
    if (isMaximized()) {
        s.Maximized = true;
    } else {
        s.Maximized = false;
        const QRect normal = isMinimized() ? normalGeometry() : QRect(pos(), size());
        s.Left = int16_t(normal.left());
        s.Top = int16_t(normal.top());
        s.Height = int16_t(normal.height());
        s.Width = int16_t(normal.width());
    }
    s.OutputFont = RichEdit1->ListingFont();
    s.Alignment = uint8_t(RichEdit1->ListingAlignment());
    RecordToolBars();
    const QString message = SaveSettingsFile(s, registry::DefaultPath());
    if (!message.isEmpty()) m_dialogs.Error(LangText(textid::Error), message);
}

// ---------------------------------------------------------------------------------------------
// Input panel

void TMainForm::ClearResults()
{
    RichEdit1->clear();
    ScrollBox1->Clear();
    Panel1->imgNahled->Clear();
}

void TMainForm::ControlChange()
{
    Document.Inputs = Panel1->Read();
    ClearResults();
    Document.Changed = true;
}

void TMainForm::sePocetChange()
{
    ClearResults();
    const SettingsRecord &s = Settings();
    const HoleCountResult r =
        SetHoleCount(Document, Panel1->sePocet->text(), s.HolePos, s.Precision, DecimalSeparator(),
                     LangText(textid::AngleStep, QString()));
    if (!r.Error.isEmpty()) {
        m_dialogs.Error(LangText(textid::Error), r.Error);
    } else {
        Panel1->edtUhel->setText(r.FirstAngleText);
        StatusBar1->Set(StatusPanel::Step, r.StepStatus);
    }
    Document.Changed = true;
}

void TMainForm::sbVybratClick()
{
    SetupAxes(Document.job, Document.CoordSystem);
    const std::optional<QList<bool>> kept = EditKeptHoles(this, m_dialogs, CurrentPictureInputs());
    if (!kept) return;
    ClearResults();
    Document.job.Kept = *kept;
    Document.job.LeftOutActive = true;
    // the selection is part of the job document: leaving it unsaved unasked would lose it
    Document.Changed = true;
}

void TMainForm::sbZrusitClick()
{
    Document.job.LeftOutActive = false;
}

void TMainForm::sbUhelClick()
{
    QLineEdit *edtUhel = Panel1->edtUhel;
    if (edtUhel->text().isEmpty()) edtUhel->setText(QStringLiteral("0"));
    const QChar sep = DecimalSeparator();
    double angle = 0;
    try {
        angle = FirstAngleOf(Document.job, edtUhel->text(), sep);
    } catch (const Error &e) {
        // the general error display's box: the reader's own text under the application's title
        m_dialogs.Error(ApplicationTitle(), e.text());
        return;
    }
    const std::optional<double> entered = EditDegrees(this, angle);
    if (!entered) return;
    const QString text = numbers::Fixed(*entered, Settings().Precision, sep);
    SetExactFirstAngle(Document.job, *entered, text);
    edtUhel->setText(text);
    edtUhel->setFocus();
}

void TMainForm::imgNahledClick()
{
    if (!ScrollBox1->PictureValid()) return;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        m_dialogs.Error(LangText(textid::Error), LibText(Settings().Language, printid::NoPrinters,
                                                         BuiltinPrintText(printid::NoPrinters)));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPainter painter;
    if (painter.begin(&printer)) {
        ScrollBox1->RenderPicture(painter);
        painter.end();
    }
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------------------------------------
// Listing

void TMainForm::RichEdit1Change()
{
    if (!RichEdit1->Formatting()) Document.Changed = true;
}

void TMainForm::ShowCursorPos()
{
    const QTextCursor c = RichEdit1->textCursor();
    const int start = c.selectionStart();
    const QTextBlock block = RichEdit1->document()->findBlock(start);
    const int line = block.isValid() ? block.blockNumber() : 0;
    const int column = block.isValid() ? start - block.position() : 0;
    StatusBar1->Set(StatusPanel::Position, QStringLiteral("%1 : %2").arg(line + 1).arg(column + 1));
}

void TMainForm::RichEdit1SelectionChange()
{
    ShowCursorPos();
    const QScopedValueRollback guard(m_guard, true);
    const TListing::Marks m = RichEdit1->SelectionMarks();
    aTucne->setChecked(m.Bold);
    aKurziva->setChecked(m.Italic);
    aPodtrzene->setChecked(m.Underline);
    aPreskrtnute->setChecked(m.StrikeOut);
    if (m.Alignment == 1)
        aVpravo->setChecked(true);
    else if (m.Alignment == 2)
        aNaStred->setChecked(true);
    else if (m.Alignment == 0)
        aVlevo->setChecked(true);
}

void TMainForm::tsKruhomerShow()
{
    mnuFormat->menuAction()->setVisible(true);
    mnuZobrazit->menuAction()->setVisible(false);
    ShowCursorPos();
}

void TMainForm::tsObrazekShow()
{
    mnuZobrazit->menuAction()->setVisible(true);
    mnuFormat->menuAction()->setVisible(false);
    StatusBar1->Set(StatusPanel::Position, ZoomText(ZoomPercent()));
}

// ---------------------------------------------------------------------------------------------
// Commands

PictureInputs TMainForm::CurrentPictureInputs() const
{
    return MakePictureInputs(Document.job, Document.CoordSystem);
}

ReportInput TMainForm::CurrentReportInput() const
{
    ReportInput in;
    in.Fields = Panel1->Read();
    in.Listing = RichEdit1->toPlainText().split(QLatin1Char('\n'));
    in.ListingFont = RichEdit1->ListingFont();
    in.Caption = windowTitle();
    in.PictureTab = PageControl1->currentWidget() == tsObrazek;
    in.Picture = CurrentPictureInputs();
    return in;
}

void TMainForm::aNastaveniExecute()
{
    try {
        PrintPreview1->Language = Settings().Language;
        ShowPageSetup(this, m_dialogs, *PrintPreview1, PageSetupFile());
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), e.text());
    }
}

void TMainForm::aNahledExecute()
{
    RunReport(this, m_dialogs, *PrintPreview1, CurrentReportInput(), ReportAction::Preview);
}

void TMainForm::aTiskExecute()
{
    // without a printer the report can still go to a PDF file
    if (!CurrentPrinter()) {
        aTiskPdfExecute();
        return;
    }
    RunReport(this, m_dialogs, *PrintPreview1, CurrentReportInput(), ReportAction::Print);
}

void TMainForm::aTiskPdfExecute()
{
    const QString folder = Settings().ExportPath;
    MakeDefaultExportFolder(folder);
    const QString name = Document.Path.isEmpty() ? Settings().ExportFile
                                                 : QFileInfo(Document.Path).completeBaseName();
    const QString file = name + QStringLiteral(".pdf");
    const QString proposal = QFileInfo(folder).isDir() ? QDir(folder).filePath(file) : file;
    ReportToPdf(this, m_dialogs, *PrintPreview1, CurrentReportInput(), proposal);
}

void TMainForm::WriteBack(QLineEdit *field, const QString &text)
{
    if (field->text() != text) field->setText(text);
}

// ---------------------------------------------------------------------------------------------
// File commands

namespace {
// A command's caption as a dialog's title: without its mnemonic and its trailing dots.
QString DialogTitle(const QAction *a)
{
    QString t = a->text();
    t.remove(QLatin1Char('&'));
    while (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}
} // namespace

void TMainForm::ShowDocument(const JobDocument &doc)
{
    Document = doc;
    Panel1->Write(doc.Inputs);
    ClearResults();
    const SettingsRecord &s = Settings();
    StatusBar1->Set(StatusPanel::Step, StepStatusText(Document.job, s.Precision, DecimalSeparator(),
                                                      LangText(textid::AngleStep, QString())));
    StatusBar1->Set(StatusPanel::CoordSystem, CoordSystemName(Document.CoordSystem));
    Document.Changed = doc.Changed; // clearing the listing counted as a change
}

void TMainForm::SetCaption()
{
    setWindowTitle(DocumentCaption(Document.Path, ProductName()));
}

bool TMainForm::CheckSave()
{
    if (!Document.Changed) return true;
    const QMessageBox::StandardButton answer =
        m_dialogs.Question(LangText(textid::Confirmation), SaveQuestionText(Document.Path),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false; // Cancel, or the box closed
    return SaveDocument(Document.Path) != SaveOutcome::Aborted;
}

TMainForm::SaveOutcome TMainForm::SaveDocument(const QString &path)
{
    if (path.isEmpty())
        return SaveDocumentAs(QString()) ? SaveOutcome::Saved : SaveOutcome::Aborted;
    try {
        SaveJobDocument(Document, path, DecimalSeparator());
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), ErrorText(LangText(textid::SaveFailed), e.text()));
        return SaveOutcome::Failed;
    }
    Document.Changed = false;
    return SaveOutcome::Saved;
}

bool TMainForm::SaveDocumentAs(const QString &proposal)
{
    const QString path = m_dialogs.SaveFileName(this, DialogTitle(aUlozitJako), proposal,
                                                DocumentFilter(), DocumentSuffix());
    if (path.isEmpty()) return false;
    try {
        SaveJobDocument(Document, path, DecimalSeparator());
    } catch (const Error &e) {
        // not the save-failed message: the error's own text, as the general error display shows it
        m_dialogs.Error(ProductName(), e.text());
        return false;
    }
    Document.Path = path;
    Document.Changed = false;
    RememberDocument();
    return true;
}

TMainForm::OpenOutcome TMainForm::OpenDocument(const QString &path)
{
    if (!CheckSave()) return OpenOutcome::Aborted;
    JobDocument doc;
    try {
        // read whole before anything is applied, so a failure leaves the job as it was
        doc = OpenJobDocument(path, Settings(), DecimalSeparator());
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), ErrorText(LangText(textid::OpenFailed), e.text()));
        return OpenOutcome::Failed;
    }
    // the document's coordinate system becomes the setting, stored with the others at exit
    Settings().CoordSystem = int8_t(doc.CoordSystem);
    ShowDocument(doc);
    return OpenOutcome::Opened;
}

void TMainForm::OpenFile(const QString &path)
{
    const OpenOutcome outcome = OpenDocument(path);
    if (outcome == OpenOutcome::Aborted) return;
    if (outcome == OpenOutcome::Opened) {
        aVypocetExecute();
        Document.Changed = false;
        RememberDocument();
    }
    // a failed open keeps the job and whether it has unsaved changes
    SetCaption();
}

void TMainForm::mnuPosledniPopup()
{
    mnuPosledni->clear();
    const QStringList files = Settings().RecentFiles;
    for (int i = 0; i < files.size(); ++i) {
        QString shown = files[i];
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *a = mnuPosledni->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setObjectName(QStringLiteral("aPosledni%1").arg(i + 1));
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenFile(path); });
    }
}

void TMainForm::RememberDocument()
{
    AddRecentFile(Settings(), Document.Path);
    mnuPosledni->setEnabled(true);
    WriteSettings();
}

void TMainForm::aNovyExecute()
{
    if (!CheckSave()) return;
    // the definition and the coordinate system stay as they are
    JobDocument fresh = NewJobDocument(Settings(), DecimalSeparator());
    fresh.CoordSystem = Document.CoordSystem;
    fresh.Definition = Document.Definition;
    ShowDocument(fresh);
    SetCaption();
}

void TMainForm::aOtevritExecute()
{
    const QString path = m_dialogs.OpenFileName(this, DialogTitle(aOtevrit), QString(),
                                                DocumentFilter(), DocumentSuffix());
    if (!path.isEmpty()) OpenFile(path);
}

void TMainForm::aUlozitExecute()
{
    if (SaveDocument(Document.Path) != SaveOutcome::Aborted) SetCaption();
}

void TMainForm::aUlozitJakoExecute()
{
    if (SaveDocumentAs(Document.Path)) SetCaption();
}

// ---------------------------------------------------------------------------------------------
// Compute

void TMainForm::aVypocetExecute()
{
    ScrollBox1->Clear();
    Document.Inputs = Panel1->Read();
    const JobResults r = ComputeJob(Document, Settings().Precision, DecimalSeparator());
    // each write-back reads the panel again, so the normalised texts are taken first
    const InputTexts normal = Document.Inputs;
    WriteBack(Panel1->edtOtvor, normal.HoleDiameter);
    WriteBack(Panel1->edtPrumer, normal.PitchDiameter);
    WriteBack(Panel1->edtUhel, normal.FirstAngle);
    if (!r.Error.isEmpty()) {
        // the message names the field that holds no number; the caret goes into it
        QLineEdit *bad = nullptr;
        const QString message = r.Error;
        for (QLineEdit *field : {Panel1->edtOtvor, Panel1->edtPrumer, Panel1->edtUhel}) {
            if (field->text().isEmpty()) continue; // an empty field counts as 0
            try {
                numbers::ToReal(field->text(), DecimalSeparator());
            } catch (const Error &) {
                bad = field;
                break;
            }
        }
        m_dialogs.Error(LangText(textid::Error), message);
        if (bad) {
            bad->setFocus();
            bad->selectAll();
        }
        return;
    }
    RichEdit1->SetLines(r.Lines);
    Results = r;

    const PictureInputs pictureInputs = CurrentPictureInputs();
    Panel1->imgNahled->SetPicture(pictureInputs);
    ScrollBox1->ShowNormal(pictureInputs);
    if (PageControl1->currentWidget() == tsObrazek)
        StatusBar1->Set(StatusPanel::Position, ZoomText(ZoomPercent()));
}

// The listing tab runs the export wizard, the picture tab saves the picture.
void TMainForm::aExportExecute()
{
    const QString listing = RichEdit1->toPlainText();
    const bool onPicture = PageControl1->currentWidget() == tsObrazek;
    if (listing.isEmpty() || (onPicture && !ScrollBox1->PictureValid())) {
        m_dialogs.Warning(LangText(textid::Warning),
                          LangText(textid::NothingToExport) + QLatin1Char('!'));
        return;
    }
    ExportData data = MakeExportData(Document, Results, Settings().Precision, DecimalSeparator());
    data.Inputs = Panel1->Read();
    data.Lines = listing.split(QLatin1Char('\n'));
    const FontDescriptor font = RichEdit1->ListingFont();
    data.FontFace = font.Name;
    data.FontSize = font.Size;
    data.Picture->In = ScrollBox1->Inputs();
    data.Picture->Size = ScrollBox1->Image()->size();
    data.Picture->Circle = ScrollBox1->CircleSize();
    data.Picture->Hole = ScrollBox1->HoleSize();
    if (!QApplication::applicationDisplayName().isEmpty())
        data.SheetName = QApplication::applicationDisplayName();
    data.DefaultName = Settings().ExportFile;
    if (!onPicture) {
        if (!m_export) {
            m_export = new TExportForm(this, m_dialogs);
            InstallHelpKey(m_export, HelpExport, [this](int context) { ShowHelp(context); });
        }
        m_export->Execute(data);
        return;
    }
    // the save dialog starts in the export folder, made for it on a fresh install
    const QString folder = Settings().ExportPath;
    MakeDefaultExportFolder(folder);
    QString proposal = Settings().ExportFile;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) proposal = QDir(folder).filePath(proposal);
    try {
        ExportPicture(this, m_dialogs, *data.Picture, proposal, Settings().JpgQuality);
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), e.text());
    }
}

void TMainForm::aKonecExecute()
{
    close();
}

// The CNC commands need a computed job: each time the menu opens they follow the listing.
void TMainForm::mnuObrabeniPopup()
{
    const bool computed = !RichEdit1->document()->isEmpty();
    for (QAction *a : {aDefinice, aStroje, aNastroje, aGenerovat}) a->setEnabled(computed);
}

void TMainForm::aDefiniceExecute()
{
    const CncDefinitionResult r = EditCncDefinition(this, m_dialogs, Document.Definition,
                                                    [this](int context) { ShowHelp(context); });
    Document.Definition = r.Definition; // Storno keeps what was typed as well
    if (r.Accepted) Document.Changed = true;
}

void TMainForm::aStrojeExecute()
{
    EditList(this, m_dialogs, TListEditForm::Machines);
}
void TMainForm::aNastrojeExecute()
{
    EditList(this, m_dialogs, TListEditForm::Tools);
}

void TMainForm::aGenerovatExecute()
{
    const GeneratorInput in =
        ProgramInput(Document, Results, Settings().SaveDist, DecimalSeparator());
    CncOutputCommand(this, m_dialogs, in, m_cncOutput, registry::DefaultPath(),
                     Settings().ExtEditor);
}

// The edit commands act on the input field that has the focus; anywhere else on the listing.
QLineEdit *TMainForm::EditField() const
{
    QWidget *w = focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(w)) return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

void TMainForm::aZpetExecute()
{
    if (QLineEdit *field = EditField())
        field->undo();
    else
        RichEdit1->undo();
}

void TMainForm::aVyjmoutExecute()
{
    if (QLineEdit *field = EditField())
        field->cut();
    else
        RichEdit1->cut();
}

void TMainForm::aKopirovatExecute()
{
    if (QLineEdit *field = EditField())
        field->copy();
    else
        RichEdit1->copy();
}

void TMainForm::aVlozitExecute()
{
    // An empty clipboard may have no data at all, or data without text: nothing to paste then.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (QLineEdit *field = EditField()) {
        if (data && data->hasText() && !field->isReadOnly()) field->paste();
        return;
    }
    if (!data || !RichEdit1->canPaste() || !(data->hasText() || data->hasHtml())) return;
    RichEdit1->paste();
}

void TMainForm::aSmazatExecute()
{
    if (QLineEdit *field = EditField()) {
        field->del();
        return;
    }
    QTextCursor c = RichEdit1->textCursor();
    c.removeSelectedText();
    RichEdit1->setTextCursor(c);
}

void TMainForm::aOznacitVseExecute()
{
    if (QLineEdit *field = EditField())
        field->selectAll();
    else
        RichEdit1->selectAll();
}

void TMainForm::aPismoExecute()
{
    QFont f = RichEdit1->DialogFont();
    if (!m_dialogs.ChooseFont(this, f)) return;
    RichEdit1->ApplyDialogFont(f);
    RichEdit1SelectionChange();
}

void TMainForm::StyleCommand(QAction *action, int style)
{
    // the action's check mark has been inverted by the trigger already
    if (m_guard) return;
    RichEdit1->StyleCommand(TListing::Style(style), action->isChecked());
}

void TMainForm::aTucneExecute()
{
    StyleCommand(aTucne, TListing::Bold);
}
void TMainForm::aKurzivaExecute()
{
    StyleCommand(aKurziva, TListing::Italic);
}
void TMainForm::aPodtrzeneExecute()
{
    StyleCommand(aPodtrzene, TListing::Underline);
}
void TMainForm::aPreskrtnuteExecute()
{
    StyleCommand(aPreskrtnute, TListing::StrikeOut);
}

void TMainForm::AlignCommand(QAction *action, int alignment)
{
    action->setChecked(true); // the group takes the mark off the other two
    RichEdit1->AlignCommand(alignment);
}

void TMainForm::aVlevoExecute()
{
    AlignCommand(aVlevo, 0);
}
void TMainForm::aNaStredExecute()
{
    AlignCommand(aNaStred, 2);
}
void TMainForm::aVpravoExecute()
{
    AlignCommand(aVpravo, 1);
}

bool TMainForm::PictureValid() const
{
    return ScrollBox1->PictureValid();
}
int TMainForm::ZoomPercent() const
{
    return ScrollBox1->ZoomPercent();
}

void TMainForm::aZmensitExecute()
{
    ScrollBox1->ZoomOut(Settings().ScaleStep);
}
void TMainForm::aZvetsitExecute()
{
    ScrollBox1->ZoomIn(Settings().ScaleStep);
}

void TMainForm::aNormalniExecute()
{
    if (PictureValid()) aVypocetExecute();
}

void TMainForm::aCelyObrazekExecute()
{
    ScrollBox1->ZoomFit();
}

void TMainForm::aMoznostiExecute()
{
    const OptionsResult r =
        EditOptions(this, m_dialogs, Settings(), [this](int context) { ShowHelp(context); });
    const uint8_t language = Settings().PendingLanguage;
    Settings() = r.Settings; // after Storno too: it carries the language chosen
    if (r.Accepted) OptionsAccepted();
    // written now rather than at exit, so that a crash later loses nothing confirmed here
    if (r.Accepted || Settings().PendingLanguage != language) WriteSettings();
}

void TMainForm::OptionsAccepted()
{
    const SettingsRecord &s = Settings();
    const bool changed = Document.Changed;
    SpinField *count = Panel1->sePocet;
    count->setMaximum(Settings().HoleCountLimit());
    if (count->value() > count->maximum()) count->setValue(count->maximum());
    // the count change again: the first angle follows a new hole position and precision
    sePocetChange();
    Document.CoordSystem = s.CoordSystem;
    StatusBar1->Set(StatusPanel::CoordSystem, CoordSystemName(s.CoordSystem));
    ApplyFlatButtons();
    Document.Changed = changed;
}

void TMainForm::ApplyFlatButtons()
{
    const SettingsRecord &s = Settings();
    for (QToolBar *bar : {tlbStandard, tlbFormat})
        for (QToolButton *b : bar->findChildren<QToolButton *>()) b->setAutoRaise(s.FlatToolBar);
    Panel1->SetFlatButtons(s.FlatPanel);
}

void TMainForm::ShowHelp(int context)
{
    if (!m_help) {
        m_help = new THelpForm(this);
        m_help->setFont(QApplication::font());
    }
    if (!m_help->ShowPage(HelpFile, context))
        m_dialogs.Error(LangText(textid::Error),
                        ErrorText(LangText(textid::OpenFailed),
                                  QStringLiteral("%1: No such file").arg(HelpFile)));
}

void TMainForm::aTemataExecute()
{
    ShowHelp(0);
}
void TMainForm::aNovinkyExecute()
{
    ShowHelp(HelpWhatsNew);
}

void TMainForm::aEmailExecute()
{
    QUrl mail(QStringLiteral("mailto:") + SupportMailAddress());
    mail.setQuery(QStringLiteral("subject=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(MailSubject())));
    QDesktopServices::openUrl(mail);
}

void TMainForm::aURLExecute()
{
    QDesktopServices::openUrl(QUrl(WebAddress()));
}

void TMainForm::aOAplikaciExecute()
{
    // made when first asked for: the start need not wait for it
    if (!m_about) m_about = new TAboutForm(this);
    m_about->exec();
}

// ---------------------------------------------------------------------------------------------
