/*
 * Builds the page setup dialog in code as four tabs (general, header, footer, page number), fills
 * them from a PageSetup and reads them back through Value. The constructor's order matters: pages,
 * buttons, Connect, Fill, translation, then the fixed size. Three FontDescriptor members hold the
 * chosen fonts between the font dialog and Value, since the labels show only name and size.
 * PageSetupHooks keep the form apart from the printer and the file. ShowPageSetup ties those hooks
 * to the print engine, runs EditPageSetup and applies the result.
 */
#include "PageSetupF.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/messages.h"
#include "common/keyfilters.h"
#include "common/numbers.h"
#include "common/translate.h"
#include "printing.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A tag of zero sets no "tag" property, so controls named without a tag have none.
template <class T> T *Named(T *w, const char *name, int tag = 0)
{
    w->setObjectName(QLatin1String(name));
    if (tag) w->setProperty("tag", tag);
    return w;
}

QLabel *Label(QWidget *parent, int tag, QWidget *buddy)
{
    // The buddy makes the label's mnemonic move focus to the field it names.
    auto *l = new QLabel(BuiltinPrintText(tag), parent);
    l->setProperty("tag", tag);
    l->setBuddy(buddy);
    return l;
}

QPushButton *Button(QWidget *parent, const char *name, int tag)
{
    auto *b = Named(new QPushButton(BuiltinPrintText(tag), parent), name, tag);
    // Without autoDefault off, a focused button would become the default, and Enter would press it
    // instead of btnOK.
    b->setAutoDefault(false);
    return b;
}

QRadioButton *Radio(QGroupBox *group, const char *name, int tag)
{
    // Radio buttons get no tag of their own; their group is passed to MarkItemsTranslated instead.
    return Named(new QRadioButton(BuiltinPrintText(tag), group), name);
}

QComboBox *AlignList(QWidget *parent, const char *name)
{
    // The item order gives the stored alignment indices: 0 left, 1 right, 2 centre.
    auto *cb = Named(new QComboBox(parent), name, printid::PsAlign);
    cb->addItems({BuiltinPrintText(printid::PsAlignLeft), BuiltinPrintText(printid::PsAlignRight),
                  BuiltinPrintText(printid::PsAlignCenter)});
    MarkItemsTranslated(cb);
    return cb;
}

QLineEdit *MarginField(QWidget *parent, const char *name)
{
    auto *e = Named(new QLineEdit(parent), name);
    // The key filter only limits typing; Value still parses the text and throws Error when it
    // holds no number.
    InstallKeyFilter(e, KeyFilter::DecimalNumber);
    return e;
}

QFont ToQFont(const FontDescriptor &d)
{
    QFont f(d.Name);
    // Sizes of zero or below become 1, because QFont takes only positive point sizes.
    f.setPointSize(std::max(1, d.Size));
    f.setBold(d.Bold);
    f.setItalic(d.Italic);
    f.setUnderline(d.Underline);
    f.setStrikeOut(d.StrikeOut);
    return f;
}

void TakeFont(FontDescriptor &d, const QFont &f)
{
    d.Name = f.family();
    d.Bold = f.bold();
    d.Italic = f.italic();
    d.Underline = f.underline();
    d.StrikeOut = f.strikeOut();
    d.Pitch = f.fixedPitch() ? 2 : 0;
    // When pointSize() gives no positive whole size, the fractional size is rounded with RoundEven
    // instead.
    d.SetSize(f.pointSize() > 0 ? f.pointSize() : int(numbers::RoundEven(f.pointSizeF())));
}

} // namespace

QString FontLabel(const FontDescriptor &font)
{
    // Name and size, joined by a comma and a space.
    return QStringLiteral("%1, %2").arg(font.Name).arg(font.Size);
}

TPageSetupForm::TPageSetupForm(Dialogs &dialogs, const PageSetup &setup, int language,
                               const QString &dllFolder, PageSetupHooks hooks, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_hooks(std::move(hooks)), m_sep(DecimalSeparator())
{
    setObjectName(QStringLiteral("PageSetupForm"));
    setProperty("tag", int(printid::PageSetupTitle));
    setWindowTitle(BuiltinPrintText(printid::PageSetupTitle));
    setModal(true);

    PageControl = Named(new QTabWidget(this), "PageControl");
    QWidget *tsObecne = GeneralPage();
    // Header starting values: printing on, 80 characters, centre (index 2). The footer starts off
    // and left-aligned. Fill then sets the setup's own values.
    QWidget *tsZahlavi = TextPage(
        {"tsZahlavi", "chkHTisk", "edtHText", "edtHOkraj", "cbHZarovnani", "btnPismoH", "lblHPismo",
         printid::PsPageHeader, printid::PsPrintHeader, 80, printid::PsHeaderMargin, 2, true},
        {&chkHTisk, edtHText, &edtHOkraj, cbHZarovnani, btnPismoH, lblHPismo});
    QWidget *tsZapati = TextPage(
        {"tsZapati", "chkPTisk", "edtPText", "edtPOkraj", "cbPZarovnani", "btnPismoP", "lblPPismo",
         printid::PsPageFooter, printid::PsPrintFooter, 80, printid::PsFooterMargin, 0, false},
        {&chkPTisk, edtPText, &edtPOkraj, cbPZarovnani, btnPismoP, lblPPismo});
    QWidget *tsCisloStranky = PageNumberPage();
    PageControl->addTab(tsObecne, BuiltinPrintText(printid::PsPageGeneral));
    PageControl->addTab(tsZahlavi, BuiltinPrintText(printid::PsPageHeader));
    PageControl->addTab(tsZapati, BuiltinPrintText(printid::PsPageFooter));
    PageControl->addTab(tsCisloStranky, BuiltinPrintText(printid::PsPagePageNum));

    btnOK = Button(this, "btnOK", printid::PsOk);
    btnOK->setDefault(true);
    btnStorno = Button(this, "btnStorno", printid::PsCancel);
    btnUlozit = Button(this, "btnUlozit", printid::PsSave);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {btnOK, btnStorno, btnUlozit}) buttons->addWidget(b);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl, 1);
    column->addLayout(buttons);
    // Connect needs the control pointers that the page builders above have just set.
    Connect();

    // Fill comes before translation and sizing, so the fixed size fits the final, translated
    // texts.
    Fill(setup);
    TranslateWindow(language, this, dllFolder);
    // the client area is fixed; a larger text or screen scale gets what it needs
    setFixedSize(sizeHint().expandedTo(QSize(445, 253)));
}

QWidget *TPageSetupForm::GeneralPage()
{
    auto *tsObecne = Named(new QWidget, "tsObecne", printid::PsPageGeneral);
    btnNastaveniTisku = Button(tsObecne, "btnNastaveniTisku", printid::PsPrinterSetup);
    rgOJednotky = Named(new QGroupBox(BuiltinPrintText(printid::PsUnits), tsObecne), "rgOJednotky",
                        printid::PsUnits);
    rbCentimetry = Radio(rgOJednotky, "rbCentimetry", printid::PsUnitsCm);
    rbPalce = Radio(rgOJednotky, "rbPalce", printid::PsUnitsInch);
    MarkItemsTranslated(rgOJednotky);
    auto *unitsLayout = new QVBoxLayout(rgOJednotky);
    unitsLayout->addWidget(rbCentimetry);
    unitsLayout->addWidget(rbPalce);
    // Only a starting value; Fill checks the setup's units.
    rbCentimetry->setChecked(true);
    gbOOkraje = Named(new QGroupBox(BuiltinPrintText(printid::PsMargins), tsObecne), "gbOOkraje");
    edtOOkrajL = MarginField(gbOOkraje, "edtOOkrajL");
    edtOOkrajP = MarginField(gbOOkraje, "edtOOkrajP");
    edtOOkrajH = MarginField(gbOOkraje, "edtOOkrajH");
    edtOOkrajD = MarginField(gbOOkraje, "edtOOkrajD");
    auto *marginGrid = new QGridLayout(gbOOkraje);
    const std::pair<int, QLineEdit *> margins[] = {{printid::PsLeft, edtOOkrajL},
                                                   {printid::PsRight, edtOOkrajP},
                                                   {printid::PsTop, edtOOkrajH},
                                                   {printid::PsBottom, edtOOkrajD}};
    // Position i goes to row i / 2 and column pair i % 2 * 2. Left is at (0,0–1), right at
    // (0,2–3), top at (1,0–1) and bottom at (1,2–3).
    for (int i = 0; i < 4; ++i) {
        const auto [tag, field] = margins[i];
        marginGrid->addWidget(Label(gbOOkraje, tag, field), i / 2, i % 2 * 2);
        marginGrid->addWidget(field, i / 2, i % 2 * 2 + 1);
    }
    chkOkraje = Named(new QCheckBox(BuiltinPrintText(printid::PsPrinterMargins), gbOOkraje),
                      "chkOkraje", printid::PsPrinterMargins);
    chkOkraje->setChecked(true);
    // The checkbox spans the full width of row 2, under the four fields.
    marginGrid->addWidget(chkOkraje, 2, 0, 1, 4);
    auto *general = new QGridLayout(tsObecne);
    general->addWidget(rgOJednotky, 0, 0);
    general->addWidget(btnNastaveniTisku, 0, 1, Qt::AlignTop | Qt::AlignRight);
    general->addWidget(gbOOkraje, 1, 0, 1, 2);
    general->setRowStretch(2, 1);
    return tsObecne;
}

// Builds a text page. The print checkbox and the margin field are made only when their double
// pointers are non-null, and the row counter grows only for rows actually made. The other controls
// are written straight into the member pointers through references.
QWidget *TPageSetupForm::TextPage(const TextPageNames &n, TextPageControls c)
{
    auto *page = Named(new QWidget, n.page, n.pageTag);
    auto *form = new QGridLayout(page);
    int row = 0;
    if (c.print) {
        *c.print = Named(new QCheckBox(BuiltinPrintText(n.printTag), page), n.print, n.printTag);
        (*c.print)->setChecked(n.printOn);
        form->addWidget(*c.print, row++, 0, 1, 3);
    }
    c.text = Named(new QLineEdit(page), n.text);
    c.text->setMaxLength(n.maxLength);
    form->addWidget(Label(page, printid::PsText, c.text), row, 0);
    form->addWidget(c.text, row++, 1, 1, 2);
    if (c.margin) {
        *c.margin = MarginField(page, n.margin);
        form->addWidget(Label(page, n.marginTag, *c.margin), row, 0);
        form->addWidget(*c.margin, row++, 1);
    }
    c.align = AlignList(page, n.align);
    c.align->setCurrentIndex(n.alignIndex);
    form->addWidget(Label(page, printid::PsAlign, c.align), row, 0);
    form->addWidget(c.align, row++, 1);
    c.font = Button(page, n.font, printid::PsFont);
    c.fontLabel = Named(new QLabel(page), n.fontLabel);
    form->addWidget(c.font, row, 0);
    form->addWidget(c.fontLabel, row++, 1, 1, 2);
    // The stretch row after the last control keeps the controls at the top of the page.
    form->setRowStretch(row, 1);
    form->setColumnStretch(2, 1);
    return page;
}

QWidget *TPageSetupForm::PageNumberPage()
{
    // The page number page has no print checkbox and no margin field, a 15-character text, and
    // starts centred.
    QWidget *page = TextPage({"tsCisloStranky", nullptr, "edtCSText", nullptr, "cbCSZarovnani",
                              "btnPismoCS", "lblCSPismo", printid::PsPagePageNum, 0, 15, 0, 2},
                             {nullptr, edtCSText, nullptr, cbCSZarovnani, btnPismoCS, lblCSPismo});
    rgCSTisk = Named(new QGroupBox(BuiltinPrintText(printid::PsPrintPageNum), page), "rgCSTisk",
                     printid::PsPrintPageNum);
    rbDole = Radio(rgCSTisk, "rbDole", printid::PsPageNumBottom);
    rbNahore = Radio(rgCSTisk, "rbNahore", printid::PsPageNumTop);
    rbNikde = Radio(rgCSTisk, "rbNikde", printid::PsPageNumNone);
    MarkItemsTranslated(rgCSTisk);
    auto *posLayout = new QHBoxLayout(rgCSTisk);
    for (QRadioButton *r : {rbDole, rbNahore, rbNikde}) posLayout->addWidget(r);
    rbDole->setChecked(true);
    // Row 10 lies below the stretch row that TextPage set (row 3 here). The empty rows in between
    // take no space, so the group sits at the page's bottom. The cast relies on TextPage giving
    // every page a QGridLayout.
    static_cast<QGridLayout *>(page->layout())->addWidget(rgCSTisk, 10, 0, 1, 3);
    return page;
}

void TPageSetupForm::Connect()
{
    connect(btnOK, &QPushButton::clicked, this, &TPageSetupForm::btnOKClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUlozit, &QPushButton::clicked, this, &TPageSetupForm::btnUlozitClick);
    connect(btnNastaveniTisku, &QPushButton::clicked, this,
            &TPageSetupForm::btnNastaveniTiskuClick);
    // Checking the box fills all six fields with the printer's minimums. Unchecking it leaves the
    // fields as they are.
    connect(chkOkraje, &QCheckBox::toggled, this, [this](bool on) {
        if (on) FillMinimums(false);
    });
    // Each button edits its own font member through a pointer into this dialog. The pointer stays
    // valid for the dialog's lifetime, the same as the connection.
    const std::tuple<QPushButton *, FontDescriptor *, QLabel *> fonts[] = {
        {btnPismoH, &m_headerFont, lblHPismo},
        {btnPismoP, &m_footerFont, lblPPismo},
        {btnPismoCS, &m_pageNumFont, lblCSPismo}};
    for (const auto &[button, font, label] : fonts)
        connect(button, &QPushButton::clicked, this,
                [this, font, label] { ChooseFont(*font, label); });
}

void TPageSetupForm::Fill(const PageSetup &s)
{
    // Without the blocker, setting chkOkraje would fire toggled and overwrite the file's margins
    // with the printer's minimums.
    const QSignalBlocker block(chkOkraje);
    (s.Units == 1 ? rbPalce : rbCentimetry)->setChecked(true);
    chkOkraje->setChecked(s.MarginsByPrinter);
    edtOOkrajL->setText(MarginText(s.MarginLeft, m_sep));
    edtOOkrajP->setText(MarginText(s.MarginRight, m_sep));
    edtOOkrajH->setText(MarginText(s.MarginTop, m_sep));
    edtOOkrajD->setText(MarginText(s.MarginBottom, m_sep));
    chkHTisk->setChecked(s.HeaderPrint);
    edtHText->setText(s.HeaderText);
    edtHOkraj->setText(MarginText(s.HeaderMargin, m_sep));
    cbHZarovnani->setCurrentIndex(s.HeaderAlign);
    chkPTisk->setChecked(s.FooterPrint);
    edtPText->setText(s.FooterText);
    edtPOkraj->setText(MarginText(s.FooterMargin, m_sep));
    cbPZarovnani->setCurrentIndex(s.FooterAlign);
    (s.PageNumPrint == 1 ? rbNahore : s.PageNumPrint == 2 ? rbNikde : rbDole)->setChecked(true);
    edtCSText->setText(s.PageNumText);
    cbCSZarovnani->setCurrentIndex(s.PageNumAlign);
    m_headerFont = s.HeaderFont;
    m_footerFont = s.FooterFont;
    m_pageNumFont = s.PageNumFont;
    lblHPismo->setText(FontLabel(m_headerFont));
    lblPPismo->setText(FontLabel(m_footerFont));
    lblCSPismo->setText(FontLabel(m_pageNumFont));
}

// Margins are parsed in this order: left, right, top, bottom, header, footer. The first field that
// fails throws Error, so no partial setup is ever returned.
PageSetup TPageSetupForm::Value() const
{
    PageSetup s;
    auto real = [this](const QLineEdit *e) {
        return numbers::ToRealNamedBy(e->text(), m_sep, [e] { return FieldName(e); });
    };
    s.Units = rbPalce->isChecked() ? 1 : 0;
    s.MarginsByPrinter = chkOkraje->isChecked();
    s.MarginLeft = real(edtOOkrajL);
    s.MarginRight = real(edtOOkrajP);
    s.MarginTop = real(edtOOkrajH);
    s.MarginBottom = real(edtOOkrajD);
    s.HeaderPrint = chkHTisk->isChecked();
    s.HeaderText = edtHText->text();
    s.HeaderMargin = real(edtHOkraj);
    s.HeaderAlign = cbHZarovnani->currentIndex();
    s.HeaderFont = m_headerFont;
    s.FooterPrint = chkPTisk->isChecked();
    s.FooterText = edtPText->text();
    s.FooterMargin = real(edtPOkraj);
    s.FooterAlign = cbPZarovnani->currentIndex();
    s.FooterFont = m_footerFont;
    s.PageNumPrint = rbNahore->isChecked() ? 1 : rbNikde->isChecked() ? 2 : 0;
    s.PageNumText = edtCSText->text();
    s.PageNumAlign = cbCSZarovnani->currentIndex();
    s.PageNumFont = m_pageNumFont;
    return s;
}

// Without a minimums hook, the fields keep their values. With belowOnly, only fields under the
// minimum are raised: with a minimum of 0.5, a field holding 1.2 stays and 0.3 becomes 0.5. In
// that mode, a field with no number throws Error out of here.
void TPageSetupForm::FillMinimums(bool belowOnly)
{
    if (!m_hooks.minimums) return;
    const std::array<double, 6> m = m_hooks.minimums();
    // kinds: 0 left, 1 top, 2 right, 3 bottom, 4 header, 5 footer
    const std::pair<QLineEdit *, int> fields[] = {{edtOOkrajL, 0}, {edtOOkrajP, 2}, {edtOOkrajH, 1},
                                                  {edtOOkrajD, 3}, {edtHOkraj, 4},  {edtPOkraj, 5}};
    // The fields run left, right, top, bottom, while the minimum kinds run left, top, right,
    // bottom; hence the indices 0, 2, 1, 3.
    for (const auto &[field, kind] : fields) {
        if (belowOnly && numbers::ToRealNamedBy(field->text(), m_sep,
                                                [f = field] { return FieldName(f); }) >= m[kind])
            continue;
        field->setText(MarginText(m[kind], m_sep));
    }
}

// The font dialog works on a QFont copy, so cancelling leaves both the descriptor and its label
// untouched. The new font reaches the setup only when Value is read.
void TPageSetupForm::ChooseFont(FontDescriptor &font, QLabel *label)
{
    QFont f = ToQFont(font);
    if (!m_dialogs.ChooseFont(this, f)) return;
    TakeFont(font, f);
    label->setText(FontLabel(font));
}

// If Value or the save hook throws, accept is never reached and the dialog stays open.
void TPageSetupForm::btnOKClick()
{
    try {
        const PageSetup s = Value();
        if (m_hooks.save) m_hooks.save(s);
        accept();
    } catch (const Error &e) {
        // a field that holds no number: the dialog stays open to mend it
        m_dialogs.Error(LangText(textid::Error), e.text());
    }
}

// Saves without closing; the dialog's result is not affected.
void TPageSetupForm::btnUlozitClick()
{
    try {
        if (m_hooks.save) m_hooks.save(Value());
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), e.text());
    }
}

// When the new printer setup is confirmed and the printer-margins box is checked, all six fields
// take the new minimums. When it is unchecked, only the fields below them are raised.
void TPageSetupForm::btnNastaveniTiskuClick()
{
    try {
        if (!m_hooks.printerSetup || !m_hooks.printerSetup(this)) return;
        FillMinimums(!chkOkraje->isChecked());
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), e.text());
    }
}

std::optional<PageSetup> EditPageSetup(QWidget *parent, Dialogs &dialogs, const PageSetup &setup,
                                       int language, const QString &dllFolder, PageSetupHooks hooks)
{
    TPageSetupForm form(dialogs, setup, language, dllFolder, std::move(hooks), parent);
    // Value is read again after closing; btnOKClick has already parsed the same fields before
    // accept.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Value();
}

int ShowPageSetup(QWidget *parent, Dialogs &dialogs, TPrintPreview &engine, const QString &file)
{
    const QChar sep = DecimalSeparator();
    TTextOptions &o = engine.TextOptions;
    // The page number text comes from the engine's text library, with the built-in text as
    // fallback, and becomes the default shown.
    o.PageNumText =
        engine.LibText(printid::PsPageNumText, BuiltinPrintText(printid::PsPageNumText));
    PageSetup defaults;
    defaults.Units = 0;
    // Default margin kinds follow the hooks' numbering: 0 left, 1 top, 2 right, 3 bottom, 4
    // header, 5 footer.
    defaults.MarginLeft = engine.DefaultMargin(0);
    defaults.MarginRight = engine.DefaultMargin(2);
    defaults.MarginTop = engine.DefaultMargin(1);
    defaults.MarginBottom = engine.DefaultMargin(3);
    defaults.HeaderMargin = engine.DefaultMargin(4);
    defaults.FooterMargin = engine.DefaultMargin(5);
    defaults.PageNumText = o.PageNumText;
    defaults.HeaderFont = o.HeaderFont;
    defaults.FooterFont = o.FooterFont;
    defaults.PageNumFont = o.PageNumFont;
    const PageSetup shown = ReadPageSetup(file, defaults, sep);

    // The hooks capture engine and file by reference. That is sound only because EditPageSetup
    // uses them and returns before this function ends.
    PageSetupHooks hooks;
    hooks.minimums = [&engine] {
        std::array<double, 6> m{};
        for (int kind = 0; kind < 6; ++kind) m[kind] = engine.PrinterMargin(kind);
        return m;
    };
    hooks.printerSetup = [&engine](QWidget *owner) {
        // said rather than nothing happening; the PDF command needs no printer
        QPageSetupDialog dialog(RequirePrinter(engine), owner);
        return dialog.exec() == QDialog::Accepted;
    };
    // The separator is captured by value, so saving writes margins with the same separator used to
    // read them.
    hooks.save = [&file, sep](const PageSetup &s) { SavePageSetup(file, s, sep); };
    const std::optional<PageSetup> result =
        EditPageSetup(parent, dialogs, shown, engine.Language, engine.DllFolder, hooks);
    // On cancel, the engine is left as it was; the Save button may still have written the file.
    if (!result) return QDialog::Rejected;
    ApplyPageSetup(engine, *result);
    // Orientation and copies come from the current printer after the setup is applied. With no
    // printer, the engine keeps its own values.
    if (QPrinter *printer = CurrentPrinter()) {
        engine.Orientation = printer->pageLayout().orientation() == QPageLayout::Landscape
                                 ? poLandscape
                                 : poPortrait;
        engine.Copies = printer->copyCount();
    }
    return QDialog::Accepted;
}
