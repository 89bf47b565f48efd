#include "MainF.h"
#include "AboutF.h"
#include "application.h"
#include "HelpF.h"
#include "controlbar.h"
#include "lockkeys.h"
#include "common/mnemonics.h"

#include "calc/DegreesF.h"
#include "calc/HoleSelF.h"
#include "calc/picture.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/keyfilters.h"
#include "common/numbers.h"
#include "common/programdir.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "print/printing.h"
#include "settings/OptionsF.h"
#include "settings/lang.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A tool tip followed by its key in brackets, as the desktop writes keys: "Otevřít (Ctrl+O)".
QString WithShortcut(const QString &tip, const QKeySequence &key)
{
    if (key.isEmpty() || tip.isEmpty()) return tip;
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')');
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
// Window handlers

void TMainForm::FormCreate()
{
    SettingsRecord &s = Settings();
    m_settingsFile.emplace(registry::DefaultPath());
    s.Language = m_settingsFile->Language();
    s.PendingLanguage = s.Language;
    SetLanguage(s.Language);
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
    // Kept, they would make a program, a printout or an export of holes no longer shown.
    Results = {};
    FollowResults();
}

bool TMainForm::HasResults() const
{
    return !Results.Lines.isEmpty();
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
    // The listing and pictures stay until the next computation: they show the holes of the
    // results, which stay with them. The document changes, as with a new selection.
    if (!Document.job.LeftOutActive) return;
    Document.job.LeftOutActive = false;
    Document.Changed = true;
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
        // the general error display's box: the reader's own text, led by the field's name,
        // under the application's title
        m_dialogs.Error(ApplicationTitle(),
                        LangText(textid::LblFirstAngle) + QStringLiteral(": ") + e.text());
        return;
    }
    const std::optional<double> entered = EditDegrees(this, angle);
    if (!entered) return;
    const QString text = numbers::Fixed(*entered, Settings().Precision, sep);
    SetExactFirstAngle(Document.job, *entered, text);
    edtUhel->setText(text);
    edtUhel->setFocus();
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
// Compute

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
    FollowResults();

    const PictureInputs pictureInputs = CurrentPictureInputs();
    Panel1->imgNahled->SetPicture(pictureInputs);
    ScrollBox1->ShowNormal(pictureInputs);
    if (PageControl1->currentWidget() == tsObrazek)
        StatusBar1->Set(StatusPanel::Position, ZoomText(ZoomPercent()));
}

void TMainForm::aKonecExecute()
{
    close();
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
