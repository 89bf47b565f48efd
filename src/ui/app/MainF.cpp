#include "MainF.h"
#include "AboutF.h"
#include "HelpF.h"
#include "controlbar.h"
#include "lockkeys.h"
#include "mnemonics.h"

#include "calc/drawing.h"
#include "calc/picture.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/numbers.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QIconEngine>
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

constexpr int kPanelWidths[8] = {0, 70, 50, 50, 50, 50, 40, 120};
constexpr Qt::Alignment kPanelAlignment[8] = {
    Qt::AlignLeft,    Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignHCenter,
    Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft};

// An icon of the program's resources that reads its SVG file only when it is first drawn or
// measured: the window has some forty commands, and most of their icons are seen only when a
// menu opens, if ever. Sizes and pixmaps are those of the icon read at once.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &Icon()
    {
        if (!m_loaded) {
            m_icon = QIcon(m_path);
            m_loaded = true;
        }
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
    bool m_loaded = false;
};

QIcon AppIcon(const char *name)
{
    return QIcon(new DeferredIconEngine(QStringLiteral(":/app/%1.svg").arg(QLatin1String(name))));
}

QString Text(int number) { return BuiltinText(number); }

// Makes the main window's shortcuts win over the editing keys of the focused field: Ctrl+C in
// an input field copies the listing's selection, as every edit command acts on the listing.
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

QFont::Weight WeightOf(bool bold) { return bold ? QFont::Bold : QFont::Normal; }

// The style bits a font descriptor keeps, taken from a font.
void TakeStyle(FontDescriptor &d, const QFont &f)
{
    d.Bold = f.bold();
    d.Italic = f.italic();
    d.Underline = f.underline();
    d.StrikeOut = f.strikeOut();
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

    BuildInputPanel();
    BuildPages();
    row->addWidget(Panel1);
    row->addWidget(PageControl1, 1);
    BuildStatusBar();
    ConnectHandlers();
    FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::SetAboutForm(TAboutForm *about) { m_about = about; }

// ---------------------------------------------------------------------------------------------
// Construction

void TMainForm::BuildActions()
{
    // The windows of the commands without a handler come with the file, export, printing, CNC
    // and options parts of the program; until then the commands are shown but cannot be chosen.
    auto make = [this](const char *name, int tag, const char *icon, QKeySequence key = {},
                       void (TMainForm::*execute)() = nullptr) {
        auto *a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setProperty("tag", tag);
        a->setText(Text(tag));
        a->setToolTip(Text(tag));
        a->setStatusTip(Text(tag + 1));
        a->setIcon(AppIcon(icon));
        a->setShortcut(key);
        // the shortcut works whether or not a menu or tool bar shows the command
        addAction(a);
        if (execute)
            connect(a, &QAction::triggered, this, execute);
        else
            a->setEnabled(false);
        return a;
    };
    using namespace textid;
    aNovy = make("aNovy", ActNew, "new", Qt::CTRL | Qt::Key_N);
    aOtevrit = make("aOtevrit", ActOpen, "open", Qt::CTRL | Qt::Key_O);
    aUlozit = make("aUlozit", ActSave, "save", Qt::CTRL | Qt::Key_S);
    aUlozitJako = make("aUlozitJako", ActSaveAs, "saveas");
    aVypocet = make("aVypocet", ActCompute, "compute", Qt::Key_F9, &TMainForm::aVypocetExecute);
    aExport = make("aExport", ActExport, "export", Qt::CTRL | Qt::Key_E);
    aNastaveni = make("aNastaveni", ActPageSetup, "pagesetup");
    aNahled = make("aNahled", ActPreview, "preview");
    aTisk = make("aTisk", ActPrint, "print", Qt::CTRL | Qt::Key_P);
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
    aDefinice = make("aDefinice", ActCncDefinition, "cncdef");
    aStroje = make("aStroje", ActMachines, "machines");
    aNastroje = make("aNastroje", ActTools, "tools");
    aGenerovat = make("aGenerovat", ActGenerate, "generate", Qt::CTRL | Qt::Key_F9);
    aMoznosti = make("aMoznosti", ActOptions, "options", Qt::Key_F10);
    aTemata = make("aTemata", ActHelpTopics, "help", {}, &TMainForm::aTemataExecute);
    aNovinky = make("aNovinky", ActWhatsNew, "news", {}, &TMainForm::aNovinkyExecute);
    aEmail = make("aEmail", ActEmail, "email", Qt::CTRL | Qt::Key_H, &TMainForm::aEmailExecute);
    aURL = make("aURL", ActWeb, "web", Qt::CTRL | Qt::Key_W, &TMainForm::aURLExecute);
    aOAplikaci = make("aOAplikaci", ActAbout, "about", {}, &TMainForm::aOAplikaciExecute);

    for (QAction *a : {aTucne, aKurziva, aPodtrzene, aPreskrtnute, aVlevo, aNaStred, aVpravo})
        a->setCheckable(true);
    AlignGroup = new QActionGroup(this);
    AlignGroup->setExclusive(true);
    for (QAction *a : {aVlevo, aNaStred, aVpravo})
        AlignGroup->addAction(a);
    aVlevo->setChecked(true);
}

void TMainForm::BuildMenus() {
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
    mnuSoubor->addActions({aNastaveni, aNahled, aTisk});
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

void TMainForm::BuildInputPanel()
{
    using namespace textid;
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Panel1->setFixedWidth(250);
    Panel1->setProperty("helpContext", int(HelpInputs));

    auto label = [this](const char *name, int tag) {
        auto *l = new QLabel(Text(tag), Panel1);
        l->setObjectName(QLatin1String(name));
        l->setProperty("tag", tag);
        return l;
    };
    auto edit = [this](QLineEdit *e, const char *name, int hintTag) {
        e->setObjectName(QLatin1String(name));
        e->setProperty("tag", hintTag);
        SetHint(e, Text(hintTag));
        return e;
    };
    auto button = [this](const char *name, int hintTag) {
        auto *b = new QToolButton(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setProperty("tag", hintTag);
        b->setFocusPolicy(Qt::StrongFocus);
        SetHint(b, Text(hintTag));
        return b;
    };

    lblVstup = label("lblVstup", InputHeading);
    QFont heading = lblVstup->font();
    heading.setBold(true);
    lblVstup->setFont(heading);

    lblZakazka = label("lblZakazka", LblOrder);
    lblAutor = label("lblAutor", LblAuthor);
    lblVykres = label("lblVykres", LblDrawing);
    lblPocet = label("lblPocet", LblHoleCount);
    lblPrumer = label("lblPrumer", LblPitchDiameter);
    lblOtvor = label("lblOtvor", LblHoleKind);
    lblUhel = label("lblUhel", LblFirstAngle);
    lblNahled = label("lblNahled", LblPreview);

    edtZakazka = edit(new QLineEdit(Panel1), "edtZakazka", HintOrder);
    edtZakazka->setMaxLength(255);
    edtAutor = edit(new QLineEdit(Panel1), "edtAutor", HintAuthor);
    edtVykres = edit(new QLineEdit(Panel1), "edtVykres", HintDrawing);
    sePocet = new SpinField(Panel1);
    edit(sePocet, "sePocet", HintHoleCount);
    sePocet->setRange(1, 99);
    sePocet->setText(QStringLiteral("8"));
    edtPrumer = edit(new QLineEdit(Panel1), "edtPrumer", HintPitchDiameter);
    cbOtvor = new QComboBox(Panel1);
    cbOtvor->setObjectName(QStringLiteral("cbOtvor"));
    cbOtvor->setProperty("tag", int(HintHoleKind));
    cbOtvor->setEditable(true);
    cbOtvor->setInsertPolicy(QComboBox::NoInsert);
    cbOtvor->addItems({QStringLiteral("D"), QStringLiteral("M")});
    cbOtvor->setEditText(QStringLiteral("D"));
    SetHint(cbOtvor, Text(HintHoleKind));
    edtOtvor = edit(new QLineEdit(Panel1), "edtOtvor", HintHoleDiameter);
    edtUhel = edit(new QLineEdit(Panel1), "edtUhel", HintFirstAngle);

    sbVybrat = button("sbVybrat", HintSelectHoles);
    sbVybrat->setIcon(AppIcon("select"));
    sbZrusit = button("sbZrusit", HintCancelSelection);
    sbZrusit->setIcon(AppIcon("unselect"));
    sbUhel = button("sbUhel", HintDegrees);
    sbUhel->setText(QStringLiteral("° ' \""));
    QFont degrees = sbUhel->font();
    degrees.setPixelSize(16);
    sbUhel->setFont(degrees);
    // The hole selection and angle entry dialogs come with their own part of the program.
    sbVybrat->setEnabled(false);
    sbUhel->setEnabled(false);

    lblZakazka->setBuddy(edtZakazka);
    lblAutor->setBuddy(edtAutor);
    lblVykres->setBuddy(edtVykres);
    lblPocet->setBuddy(sePocet);
    lblPrumer->setBuddy(edtPrumer);
    lblOtvor->setBuddy(cbOtvor);
    lblUhel->setBuddy(edtUhel);

    imgNahled = new TPreview(Panel1);
    imgNahled->setObjectName(QStringLiteral("imgNahled"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto withButtons = [](QWidget *field, std::initializer_list<QWidget *> buttons) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        for (QWidget *b : buttons) row->addWidget(b);
        return row;
    };
    grid->addWidget(lblZakazka, 0, 0);
    grid->addWidget(edtZakazka, 0, 1);
    grid->addWidget(lblAutor, 1, 0);
    grid->addWidget(edtAutor, 1, 1);
    grid->addWidget(lblVykres, 2, 0);
    grid->addWidget(edtVykres, 2, 1);
    grid->addWidget(lblPocet, 3, 0);
    grid->addLayout(withButtons(sePocet, {sbVybrat, sbZrusit}), 3, 1);
    grid->addWidget(lblPrumer, 4, 0);
    grid->addWidget(edtPrumer, 4, 1);
    grid->addWidget(lblOtvor, 5, 0);
    auto *hole = new QHBoxLayout;
    hole->setSpacing(2);
    cbOtvor->setMinimumContentsLength(2);
    cbOtvor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    hole->addWidget(cbOtvor);
    hole->addWidget(edtOtvor, 1);
    grid->addLayout(hole, 5, 1);
    grid->addWidget(lblUhel, 6, 0);
    grid->addLayout(withButtons(edtUhel, {sbUhel}), 6, 1);
    grid->setColumnStretch(1, 1);

    auto *line = new QFrame(Panel1);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblVstup);
    layout->addLayout(grid);
    layout->addSpacing(2);
    layout->addWidget(line);
    layout->addWidget(lblNahled);
    layout->addWidget(imgNahled, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    setTabOrder(edtZakazka, edtAutor);
    setTabOrder(edtAutor, edtVykres);
    setTabOrder(edtVykres, sePocet);
    setTabOrder(sePocet, edtPrumer);
    setTabOrder(edtPrumer, cbOtvor);
    setTabOrder(cbOtvor, edtOtvor);
    setTabOrder(edtOtvor, edtUhel);
    setTabOrder(edtUhel, sbVybrat);
    setTabOrder(sbVybrat, sbZrusit);
    setTabOrder(sbZrusit, sbUhel);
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
    RichEdit1 = new QTextEdit(tsKruhomer);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setProperty("helpContext", int(HelpResults));
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // lines are not wrapped: a line wider than the tab (a large font, many decimals) scrolls
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *listingLayout = new QVBoxLayout(tsKruhomer);
    listingLayout->setContentsMargins(0, 0, 0, 0);
    listingLayout->addWidget(RichEdit1);
    m_outputFont = FontDescriptor();
    ApplyListingFont(m_outputFont);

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

void TMainForm::BuildStatusBar()
{
    // The panels sit side by side with nothing between them, so panel 0 gets exactly the client
    // width less the other seven; QStatusBar would put gaps and a size grip in its way and cut
    // the longer hints at the smallest window size.
    auto *bar = new QWidget(centralWidget());
    bar->setObjectName(QStringLiteral("StatusBar1"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 2, 0, 1);
    row->setSpacing(0);
    for (int i = 0; i < 8; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setAlignment(kPanelAlignment[i] | Qt::AlignVCenter);
        panel->setContentsMargins(2, 1, 2, 1);
        Panels[i] = panel;
        if (i == 0) {
            // panel 0 takes whatever width the others leave, whatever its text
            panel->setMinimumWidth(1);
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(panel, 1);
        } else {
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            panel->setFixedWidth(kPanelWidths[i]);
            row->addWidget(panel);
        }
    }
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(bar);
}

void TMainForm::ConnectHandlers()
{
    for (QLineEdit *e : {edtZakazka, edtAutor, edtVykres, edtPrumer, edtOtvor, edtUhel})
        connect(e, &QLineEdit::textChanged, this, &TMainForm::ControlChange);
    connect(cbOtvor, &QComboBox::editTextChanged, this, &TMainForm::ControlChange);
    connect(sePocet, &QLineEdit::textChanged, this, &TMainForm::sePocetChange);
    connect(cbOtvor, &QComboBox::activated, this, &TMainForm::cbOtvorClick);

    for (QLineEdit *e : {edtPrumer, edtOtvor, edtUhel}) InstallKeyFilter(e, KeyFilter::DecimalNumber);
    InstallKeyFilter(sePocet, KeyFilter::SignedWholeNumber);
    for (QWidget *w : std::initializer_list<QWidget *>{edtZakazka, edtAutor, edtVykres, sePocet,
                                                       edtPrumer, cbOtvor, edtOtvor, edtUhel})
        InstallFocusColors(w);

    auto *keysFirst = new ActionKeysFirst(this);
    for (QWidget *w : std::initializer_list<QWidget *>{edtZakazka, edtAutor, edtVykres, sePocet,
                                                       edtPrumer, cbOtvor, cbOtvor->lineEdit(),
                                                       edtOtvor, edtUhel, RichEdit1})
        w->installEventFilter(keysFirst);

    connect(sbZrusit, &QToolButton::clicked, this, &TMainForm::sbZrusitClick);
    connect(imgNahled, &TPreview::Clicked, this, &TMainForm::imgNahledClick);
    connect(RichEdit1, &QTextEdit::textChanged, this, &TMainForm::RichEdit1Change);
    connect(RichEdit1, &QTextEdit::cursorPositionChanged, this,
            &TMainForm::RichEdit1SelectionChange);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &TMainForm::RichEdit1SelectionChange);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
        PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(pos));
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == tsKruhomer) tsKruhomerShow();
        else if (PageControl1->widget(index) == tsObrazek) tsObrazekShow();
    });
    connect(ScrollBox1, &TPictureBox::FitRequested, this, &TMainForm::aCelyObrazekExecute);
    connect(ScrollBox1, &TPictureBox::NormalRequested, this, &TMainForm::aNormalniExecute);
    connect(ScrollBox1, &TPictureBox::ZoomTextChanged, this, [this](const QString &text) {
        if (PageControl1->currentWidget() == tsObrazek) SetPanel(2, text);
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
    // The print engine takes the language and its library folder here once it exists.

    TranslateForm(this);
    // tool bars are not among the kinds the translation knows
    for (QToolBar *bar : {tlbStandard, tlbFormat}) {
        const int tag = bar->property("tag").toInt();
        bar->setWindowTitle(LangText(tag, bar->windowTitle()));
    }
    // the panel's buttons show their hint as a tool tip as well
    for (QToolButton *b : {sbVybrat, sbZrusit, sbUhel}) b->setToolTip(b->statusTip());
    AssignMnemonics(this, {mnuSoubor, mnuUpravy, mnuFormat, mnuZobrazit, mnuObrabeni,
                           mnuNastroje, mnuNapoveda});
    HelpFile = HelpFileName(s.Language);
    m_textReady = LangText(textid::Ready);
    m_textModified = LangText(textid::Modified);

    Document.Path.clear();
    Results = {};
    SetPanel(0, m_textReady);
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
    m_outputFont = s.OutputFont;
    ApplyListingFont(m_outputFont);
    ApplyListingAlignment(s.Alignment);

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

    sePocet->setMaximum(Settings().HoleCountLimit());
    ApplyFlatButtons();
    Document.CoordSystem = s.CoordSystem;
    sePocetChange();
    Document.Changed = false;
    SetPanel(6, CoordSystemName(s.CoordSystem));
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
    SetPanel(0, m_hint.isEmpty() ? m_textReady : m_hint);
    SetPanel(1, Document.Changed ? m_textModified : QString());
    const LockKeys keys = ReadLockKeys();
    SetPanel(3, keys.caps ? QStringLiteral("CAPS") : QString());
    SetPanel(4, keys.num ? QStringLiteral("NUM") : QString());
    SetPanel(5, keys.scroll ? QStringLiteral("SCROLL") : QString());
}

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        // the hint under the mouse goes to panel 0 rather than into a message over the panels
        m_hint = static_cast<QStatusTipEvent *>(event)->tip();
        SetPanel(0, m_hint.isEmpty() ? m_textReady : m_hint);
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
    // The question whether to save a changed job comes with the file commands.
    return true;
}

void TMainForm::FormClose()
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
    s.OutputFont = ListingFont();
    s.Alignment = uint8_t(ListingAlignment());
    const QString message = SaveSettingsFile(s, registry::DefaultPath());
    if (!message.isEmpty()) m_dialogs.Error(LangText(textid::Error), message);
    Results = {};
}

// ---------------------------------------------------------------------------------------------
// Input panel

InputTexts TMainForm::ReadInputs() const
{
    InputTexts in;
    in.Order = edtZakazka->text();
    in.Author = edtAutor->text();
    in.Drawing = edtVykres->text();
    in.HoleCount = sePocet->text();
    in.PitchDiameter = edtPrumer->text();
    in.HoleKind = cbOtvor->currentText();
    in.HoleDiameter = edtOtvor->text();
    in.FirstAngle = edtUhel->text();
    return in;
}

void TMainForm::ClearResults()
{
    RichEdit1->clear();
    ScrollBox1->Clear();
    imgNahled->Clear();
}

void TMainForm::ControlChange()
{
    Document.Inputs = ReadInputs();
    ClearResults();
    Document.Changed = true;
}

void TMainForm::sePocetChange()
{
    ClearResults();
    const SettingsRecord &s = Settings();
    const HoleCountResult r =
        SetHoleCount(Document, sePocet->text(), s.HolePos, s.Precision, DecimalSeparator(),
                     LangText(textid::AngleStep, QString()));
    if (!r.Error.isEmpty()) {
        m_dialogs.Error(LangText(textid::Error), r.Error);
    } else {
        edtUhel->setText(r.FirstAngleText);
        SetPanel(7, r.StepStatus);
    }
    Document.Changed = true;
}

void TMainForm::cbOtvorClick() { edtOtvor->setFocus(Qt::OtherFocusReason); }

void TMainForm::sbZrusitClick() { Document.job.LeftOutActive = false; }

void TMainForm::imgNahledClick()
{
    if (!ScrollBox1->PictureValid()) return;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        m_dialogs.Error(LangText(textid::Error),
                        LibText(Settings().Language, printid::NoPrinters,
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
    if (!m_formatting) Document.Changed = true;
}

void TMainForm::ShowCursorPos()
{
    const QTextCursor c = RichEdit1->textCursor();
    const int start = c.selectionStart();
    const QTextBlock block = RichEdit1->document()->findBlock(start);
    const int line = block.isValid() ? block.blockNumber() : 0;
    const int column = block.isValid() ? start - block.position() : 0;
    SetPanel(2, QStringLiteral("%1 : %2").arg(line + 1).arg(column + 1));
}

namespace {
// The attributes the style marks show: those of the first selected character, or those text
// typed at the caret would get; unset attributes come from the listing's own font.
QFont SelectionFont(const QTextEdit *edit)
{
    QTextCursor c = edit->textCursor();
    if (c.hasSelection()) {
        const int start = c.selectionStart();
        c.setPosition(start);
        c.setPosition(start + 1, QTextCursor::KeepAnchor);
    }
    return c.charFormat().font().resolve(edit->document()->defaultFont());
}

Qt::Alignment HorizontalOf(Qt::Alignment a) { return a & Qt::AlignHorizontal_Mask; }
} // namespace

void TMainForm::RichEdit1SelectionChange()
{
    ShowCursorPos();
    const QScopedValueRollback guard(m_guard, true);
    const QFont f = SelectionFont(RichEdit1);
    aTucne->setChecked(f.bold());
    aKurziva->setChecked(f.italic());
    aPodtrzene->setChecked(f.underline());
    aPreskrtnute->setChecked(f.strikeOut());
    const QTextBlockFormat block = RichEdit1->textCursor().blockFormat();
    const Qt::Alignment a = HorizontalOf(block.hasProperty(QTextFormat::BlockAlignment)
                                             ? block.alignment()
                                             : RichEdit1->document()->defaultTextOption().alignment());
    if (a & Qt::AlignRight) aVpravo->setChecked(true);
    else if (a & Qt::AlignHCenter) aNaStred->setChecked(true);
    else if (!a || (a & (Qt::AlignLeft | Qt::AlignLeading))) aVlevo->setChecked(true);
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
    SetPanel(2, ZoomText(ZoomPercent()));
}

FontDescriptor TMainForm::ListingFont() const
{
    FontDescriptor d = m_outputFont;
    TakeStyle(d, RichEdit1->document()->defaultFont());
    return d;
}

void TMainForm::ApplyListingFont(const FontDescriptor &d)
{
    m_outputFont = d;
    QFont f(d.Name);
    // the descriptor's size in points at the screen's 96 logical pixels per inch
    f.setPixelSize(std::max(1, numbers::MulDiv(d.Size, 96, 72)));
    f.setWeight(WeightOf(d.Bold));
    f.setItalic(d.Italic);
    f.setUnderline(d.Underline);
    f.setStrikeOut(d.StrikeOut);
    if (d.Pitch == 2) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    const QScopedValueRollback formatting(m_formatting, true);
    RichEdit1->setFont(f);
    RichEdit1->document()->setDefaultFont(f);
    QPalette p = RichEdit1->palette();
    const QColor color = ToQColor(d.Color, QApplication::palette(RichEdit1));
    p.setColor(QPalette::Text, color.isValid() ? color : QApplication::palette().color(QPalette::Text));
    RichEdit1->setPalette(p);
}

int TMainForm::ListingAlignment() const
{
    const Qt::Alignment a = HorizontalOf(RichEdit1->document()->defaultTextOption().alignment());
    if (a & Qt::AlignRight) return 1;
    if (a & Qt::AlignHCenter) return 2;
    return 0;
}

void TMainForm::ApplyListingAlignment(int alignment)
{
    const Qt::Alignment a = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    const QScopedValueRollback formatting(m_formatting, true);
    QTextOption option = RichEdit1->document()->defaultTextOption();
    option.setAlignment(a);
    RichEdit1->document()->setDefaultTextOption(option);
    QTextCursor all(RichEdit1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(a);
    all.mergeBlockFormat(block);
}

// ---------------------------------------------------------------------------------------------
// Commands

PictureInputs TMainForm::CurrentPictureInputs() const
{
    return MakePictureInputs(Document.job, Document.CoordSystem);
}

void TMainForm::WriteBack(QLineEdit *field, const QString &text)
{
    if (field->text() != text) field->setText(text);
}

void TMainForm::aVypocetExecute()
{
    ScrollBox1->Clear();
    Document.Inputs = ReadInputs();
    const JobResults r = ComputeJob(Document, Settings().Precision, DecimalSeparator());
    // each write-back reads the panel again, so the normalised texts are taken first
    const InputTexts normal = Document.Inputs;
    WriteBack(edtOtvor, normal.HoleDiameter);
    WriteBack(edtPrumer, normal.PitchDiameter);
    WriteBack(edtUhel, normal.FirstAngle);
    if (!r.Error.isEmpty()) {
        m_dialogs.Error(LangText(textid::Error), r.Error);
        return;
    }
    RichEdit1->setPlainText(r.Lines.join(QLatin1Char('\n')));
    // new paragraphs do not take the listing's alignment by themselves
    if (ListingAlignment() != 0) ApplyListingAlignment(ListingAlignment());
    Results = r;

    const PictureInputs pictureInputs = CurrentPictureInputs();
    imgNahled->SetPicture(pictureInputs);
    ScrollBox1->ShowNormal(pictureInputs);
    if (PageControl1->currentWidget() == tsObrazek) SetPanel(2, ZoomText(ZoomPercent()));
}

void TMainForm::aKonecExecute() { close(); }

void TMainForm::aZpetExecute() { RichEdit1->undo(); }
void TMainForm::aVyjmoutExecute() { RichEdit1->cut(); }
void TMainForm::aKopirovatExecute() { RichEdit1->copy(); }
void TMainForm::aVlozitExecute() { RichEdit1->paste(); }

void TMainForm::aSmazatExecute()
{
    QTextCursor c = RichEdit1->textCursor();
    c.removeSelectedText();
    RichEdit1->setTextCursor(c);
}

void TMainForm::aOznacitVseExecute() { RichEdit1->selectAll(); }

void TMainForm::aPismoExecute()
{
    QFont f = RichEdit1->document()->defaultFont();
    if (f.pointSize() <= 0) f.setPointSizeF(f.pixelSize() * 72.0 / 96.0);
    if (!m_dialogs.ChooseFont(this, f)) return;
    FontDescriptor d = m_outputFont;
    d.Name = f.family();
    const int points = f.pointSize() > 0 ? f.pointSize()
                                         : int(numbers::RoundEven(f.pixelSize() * 72.0 / 96.0));
    d.SetSize(std::max(1, points));
    TakeStyle(d, f);
    ApplyListingFont(d);
    RichEdit1SelectionChange();
}

namespace {
enum Style { StyleBold, StyleItalic, StyleUnderline, StyleStrikeOut };

void SetStyle(QTextCharFormat &f, int style, bool on)
{
    switch (style) {
    case StyleBold: f.setFontWeight(WeightOf(on)); break;
    case StyleItalic: f.setFontItalic(on); break;
    case StyleUnderline: f.setFontUnderline(on); break;
    case StyleStrikeOut: f.setFontStrikeOut(on); break;
    }
}

void SetStyle(QFont &f, int style, bool on)
{
    switch (style) {
    case StyleBold: f.setWeight(WeightOf(on)); break;
    case StyleItalic: f.setItalic(on); break;
    case StyleUnderline: f.setUnderline(on); break;
    case StyleStrikeOut: f.setStrikeOut(on); break;
    }
}
} // namespace

void TMainForm::StyleCommand(QAction *action, int style)
{
    // the action's check mark has been inverted by the trigger already
    if (m_guard) return;
    const bool on = action->isChecked();
    QTextCharFormat change;
    SetStyle(change, style, on);
    const QScopedValueRollback formatting(m_formatting, true);
    QTextCursor c = RichEdit1->textCursor();
    if (c.hasSelection()) {
        c.mergeCharFormat(change);
        return;
    }
    c.select(QTextCursor::Document);
    if (c.hasSelection()) c.mergeCharFormat(change);
    // the listing's own font takes the style the whole text now has
    QFont font = RichEdit1->document()->defaultFont();
    SetStyle(font, style, on);
    RichEdit1->setFont(font);
    RichEdit1->document()->setDefaultFont(font);
    c.setPosition(0);
    RichEdit1->setTextCursor(c);
}

void TMainForm::aTucneExecute() { StyleCommand(aTucne, StyleBold); }
void TMainForm::aKurzivaExecute() { StyleCommand(aKurziva, StyleItalic); }
void TMainForm::aPodtrzeneExecute() { StyleCommand(aPodtrzene, StyleUnderline); }
void TMainForm::aPreskrtnuteExecute() { StyleCommand(aPreskrtnute, StyleStrikeOut); }

void TMainForm::AlignCommand(QAction *action, int alignment)
{
    action->setChecked(true); // the group takes the mark off the other two
    ApplyListingAlignment(alignment);
    QTextCursor c = RichEdit1->textCursor();
    c.setPosition(0);
    RichEdit1->setTextCursor(c);
}

void TMainForm::aVlevoExecute() { AlignCommand(aVlevo, 0); }
void TMainForm::aNaStredExecute() { AlignCommand(aNaStred, 2); }
void TMainForm::aVpravoExecute() { AlignCommand(aVpravo, 1); }

bool TMainForm::PictureValid() const { return ScrollBox1->PictureValid(); }
int TMainForm::ZoomPercent() const { return ScrollBox1->ZoomPercent(); }

void TMainForm::aZmensitExecute() { ScrollBox1->ZoomOut(Settings().ScaleStep); }
void TMainForm::aZvetsitExecute() { ScrollBox1->ZoomIn(Settings().ScaleStep); }

void TMainForm::aNormalniExecute()
{
    if (PictureValid()) aVypocetExecute();
}

void TMainForm::aCelyObrazekExecute() { ScrollBox1->ZoomFit(); }

void TMainForm::OptionsAccepted()
{
    const SettingsRecord &s = Settings();
    const bool changed = Document.Changed;
    sePocet->setMaximum(Settings().HoleCountLimit());
    if (sePocet->value() > sePocet->maximum()) sePocet->setValue(sePocet->maximum());
    sePocetChange();
    Document.CoordSystem = s.CoordSystem;
    SetPanel(6, CoordSystemName(s.CoordSystem));
    ApplyFlatButtons();
    Document.Changed = changed;
}

void TMainForm::ApplyFlatButtons()
{
    const SettingsRecord &s = Settings();
    for (QToolBar *bar : {tlbStandard, tlbFormat})
        for (QToolButton *b : bar->findChildren<QToolButton *>()) b->setAutoRaise(s.FlatToolBar);
    for (QToolButton *b : {sbVybrat, sbZrusit, sbUhel}) b->setAutoRaise(s.FlatPanel);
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

void TMainForm::aTemataExecute() { ShowHelp(0); }
void TMainForm::aNovinkyExecute() { ShowHelp(HelpWhatsNew); }

void TMainForm::aEmailExecute()
{
    QUrl mail(QStringLiteral("mailto:") + SupportMailAddress());
    mail.setQuery(QStringLiteral("subject=") +
                  QString::fromLatin1(QUrl::toPercentEncoding(MailSubject())));
    QDesktopServices::openUrl(mail);
}

void TMainForm::aURLExecute() { QDesktopServices::openUrl(QUrl(WebAddress())); }

void TMainForm::aOAplikaciExecute()
{
    if (m_about) m_about->exec();
}

// ---------------------------------------------------------------------------------------------

void TMainForm::SetPanel(int panel, const QString &text)
{
    if (Panels[panel]->text() != text) Panels[panel]->setText(text);
}

QString TMainForm::PanelText(int panel) const
{
    return panel >= 0 && panel < 8 ? Panels[panel]->text() : QString();
}
