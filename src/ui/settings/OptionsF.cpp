#include "OptionsF.h"
#include "common/accel.h"
#include "common/helpkey.h"
#include "common/controls.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/messages.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/numbers.h"
#include "common/radiogroup.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "settings/colors.h"
#include "settings/lang.h"
#include "settings/options.h"
#include "settings/textids.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// outside any namespace, as Q_INIT_RESOURCE requires
static void RegisterSettingsResources()
{
    Q_INIT_RESOURCE(settings);
}

namespace {

QLabel *Label(QWidget *parent, const char *name, int tag, QWidget *buddy = nullptr)
{
    QLabel *l = MakeLabel(parent, name, tag);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// The settings field a control edits.
const SettingsField &FieldOf(const char *control)
{
    const SettingsField *f = FindSettingsControl(QLatin1String(control));
    Q_ASSERT(f);
    return *f;
}

// The caption of the field that `buddy` edits.
QLabel *FieldLabel(QWidget *parent, const char *name, QWidget *buddy)
{
    return Label(parent, name, FieldOf(buddy->objectName().toLatin1().constData()).text, buddy);
}

// A whole-number field, as wide as the most digits its range allows.
SpinField *Spin(QWidget *parent, const char *name)
{
    const SettingsField &field = FieldOf(name);
    const int digits = int(QString::number(field.most).size());
    auto *f = Named(new SpinField(parent), name);
    f->setRange(field.least, field.most);
    f->setMaxLength(digits);
    f->setFixedWidth(f->fontMetrics().horizontalAdvance(QString(digits + 1, QLatin1Char('0'))) +
                     36);
    InstallKeyFilter(f, KeyFilter::WholeNumber);
    InstallFocusColors(f);
    return f;
}

QCheckBox *Check(QWidget *parent, const char *name)
{
    const int text = FieldOf(name).text;
    return Named(new QCheckBox(BuiltinText(text), parent), name, text);
}

// One item for each number of the field's range, captioned by the texts that follow its own.
RadioGroup *Choices(QWidget *parent, const char *name)
{
    const SettingsField &field = FieldOf(name);
    QStringList items;
    for (int i = field.least; i <= field.most; ++i) items.append(BuiltinText(field.text + 1 + i));
    auto *g = Named(new RadioGroup(BuiltinText(field.text), items, parent), name, field.text);
    MarkItemsTranslated(g);
    return g;
}

QPushButton *Button(QWidget *parent, const char *name, int text)
{
    return Named(new QPushButton(BuiltinText(text), parent), name, text);
}

QLineEdit *Edit(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = Named(new QLineEdit(parent), name);
    e->setReadOnly(readOnly);
    InstallFocusColors(e);
    return e;
}

QString WithoutMnemonic(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

} // namespace

TOptionsForm::TOptionsForm(Dialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    static const bool resources = (RegisterSettingsResources(), true);
    Q_UNUSED(resources);
    setObjectName(QStringLiteral("OptionsForm"));
    setProperty("tag", textid::OptionsTitle);
    setWindowTitle(BuiltinText(textid::OptionsTitle));
    setModal(true);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    auto page = [this](const char *name, int tag) {
        auto *w = Named(new QWidget, name, tag);
        PageControl1->addTab(w, BuiltinText(tag));
        return w;
    };
    tsObecne = page("tsObecne", textid::OptPageGeneral);
    tsJazyky = page("tsJazyky", textid::OptPageLanguages);
    tsBarvy = page("tsBarvy", textid::OptPageColors);
    tsVystup = page("tsVystup", textid::OptPageOutput);
    BuildGeneralPage();
    BuildLanguagesPage();
    BuildColorsPage();
    BuildOutputPage();
    BuildButtons();
    ConnectHandlers();

    TranslateForm(this);
    AssignDialogMnemonics(this);
    // on Linux a program is any executable file, whatever its name
    m_editorFilter = LangText(textid::OptEditorFilter) + QStringLiteral(" (*)");
    edtUkazka->setText(LangText(textid::ColorSample));
    PageControl1->setCurrentWidget(tsObecne);
    setFixedSize(QSize(460, 380).expandedTo(sizeHint()));
}

void TOptionsForm::BuildGeneralPage()
{
    rgSystem = Choices(tsObecne, "rgSystem");
    rgPozice = Choices(tsObecne, "rgPozice");
    sePresnost = Spin(tsObecne, "sePresnost");
    sePocet = Spin(tsObecne, "sePocet");
    seKrok = Spin(tsObecne, "seKrok");
    edtBezpVzd = Edit(tsObecne, "edtBezpVzd", false);
    edtBezpVzd->setFixedWidth(sePocet->width() + 40);
    InstallKeyFilter(edtBezpVzd, KeyFilter::SignedDecimalNumber);
    lblPresnost = FieldLabel(tsObecne, "lblPresnost", sePresnost);
    lblPocet = FieldLabel(tsObecne, "lblPocet", sePocet);
    lblKrok = FieldLabel(tsObecne, "lblKrok", seKrok);
    lblBezpVzd = FieldLabel(tsObecne, "lblBezpVzd", edtBezpVzd);
    // the scale step is kept but not offered
    lblKrok->hide();
    seKrok->hide();
    chkPlochaNastroje = Check(tsObecne, "chkPlochaNastroje");
    chkPlochaPanel = Check(tsObecne, "chkPlochaPanel");

    auto *numbers = new QGridLayout;
    int row = 0;
    for (auto [label, field] : {std::pair<QLabel *, QWidget *>{lblPresnost, sePresnost},
                                {lblPocet, sePocet},
                                {lblBezpVzd, edtBezpVzd}}) {
        numbers->addWidget(label, row, 0);
        numbers->addWidget(field, row++, 1, Qt::AlignLeft);
    }
    numbers->setColumnStretch(2, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(rgPozice);
    right->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(rgSystem, 1);
    top->addLayout(right, 1);
    auto *layout = new QVBoxLayout(tsObecne);
    layout->addLayout(top);
    layout->addLayout(numbers);
    layout->addWidget(chkPlochaNastroje);
    layout->addWidget(chkPlochaPanel);
    layout->addStretch(1);
}

void TOptionsForm::BuildLanguagesPage()
{
    lvJazyky = Named(new QTreeWidget(tsJazyky), "lvJazyky");
    lvJazyky->setRootIsDecorated(false);
    lvJazyky->setItemsExpandable(false);
    lvJazyky->setUniformRowHeights(true);
    lvJazyky->setSelectionMode(QAbstractItemView::SingleSelection);
    lvJazyky->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvJazyky->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvJazyky->setIconSize(QSize(24, 16));
    lvJazyky->setHeaderLabels({BuiltinText(textid::OptColId), BuiltinText(textid::OptColLanguage),
                               BuiltinText(textid::OptColLibrary),
                               BuiltinText(textid::OptColVersion),
                               BuiltinText(textid::OptColAuthor)});
    for (int c = 0; c < 5; ++c) SetColumnTag(lvJazyky->model(), c, textid::OptColId + c);
    lblJazyky1 = Label(tsJazyky, "lblJazyky1", textid::OptLangIntro);
    lblJazyky2 = Label(tsJazyky, "lblJazyky2", textid::OptLangMissing);
    lblVarovani = Label(tsJazyky, "lblVarovani", textid::OptLangWarning);
    lblZvolte = Label(tsJazyky, "lblZvolte", textid::OptLangChoose, lvJazyky);
    for (QLabel *l : {lblJazyky1, lblJazyky2, lblVarovani}) l->setWordWrap(true);
    QFont bold = lblVarovani->font();
    bold.setBold(true);
    lblVarovani->setFont(bold);

    auto *layout = new QVBoxLayout(tsJazyky);
    layout->addWidget(lblJazyky1);
    layout->addWidget(lblJazyky2);
    layout->addWidget(lblVarovani);
    layout->addSpacing(4);
    layout->addWidget(lblZvolte);
    layout->addWidget(lvJazyky, 1);
}

void TOptionsForm::BuildColorsPage()
{
    gbAktivni = Named(new QGroupBox(BuiltinText(textid::OptActiveField), tsBarvy), "gbAktivni",
                      textid::OptActiveField);
    btnText = Button(gbAktivni, "btnText", FieldOf("btnText").text);
    btnPozadi = Button(gbAktivni, "btnPozadi", FieldOf("btnPozadi").text);
    edtUkazka = Named(new QLineEdit(gbAktivni), "edtUkazka");
    edtUkazka->setReadOnly(true);
    edtUkazka->setFocusPolicy(Qt::NoFocus);
    lblUkazka = Label(gbAktivni, "lblUkazka", textid::OptSample);
    btnPuvodni = Button(tsBarvy, "btnPuvodni", textid::OptDefaultColors);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnText);
    buttons->addWidget(btnPozadi);
    buttons->addStretch(1);
    auto *sample = new QVBoxLayout;
    sample->addWidget(lblUkazka);
    sample->addWidget(edtUkazka);
    sample->addStretch(1);
    auto *group = new QHBoxLayout(gbAktivni);
    group->addLayout(buttons);
    group->addSpacing(12);
    group->addLayout(sample, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnPuvodni);
    bottom->addStretch(1);
    auto *layout = new QVBoxLayout(tsBarvy);
    layout->addWidget(gbAktivni);
    layout->addLayout(bottom);
    layout->addStretch(1);
}

void TOptionsForm::BuildOutputPage()
{
    gbExport = Named(new QGroupBox(BuiltinText(textid::OptExportGroup), tsVystup), "gbExport",
                     textid::OptExportGroup);
    edtExpSlozka = Edit(gbExport, "edtExpSlozka", true);
    btnProchazet = Button(gbExport, "btnProchazet", textid::Browse);
    edtExpSoubor = Edit(gbExport, "edtExpSoubor", false);
    InstallKeyFilter(edtExpSoubor, KeyFilter::FileName);
    lblExpSlozka = FieldLabel(gbExport, "lblExpSlozka", edtExpSlozka);
    lblExpSoubor = FieldLabel(gbExport, "lblExpSoubor", edtExpSoubor);
    seJpegKvalita = Spin(tsVystup, "seJpegKvalita");
    lblJpegKvalita = FieldLabel(tsVystup, "lblJpegKvalita", seJpegKvalita);
    lblJpegKvalita->setWordWrap(true);
    edtExterniEditor = Edit(tsVystup, "edtExterniEditor", true);
    btnEditor = Named(new QPushButton(QStringLiteral("..."), tsVystup), "btnEditor");
    btnEditor->setFixedWidth(btnEditor->fontMetrics().horizontalAdvance(QStringLiteral("....")) +
                             16);
    lblExterniEditor = FieldLabel(tsVystup, "lblExterniEditor", edtExterniEditor);
    gbTisk = Named(new QGroupBox(BuiltinText(textid::OptPrintGroup), tsVystup), "gbTisk",
                   textid::OptPrintGroup);
    chkTiskObrazku = Check(gbTisk, "chkTiskObrazku");
    chkPouzeSouradnice = Check(gbTisk, "chkPouzeSouradnice");

    auto *exportLayout = new QGridLayout(gbExport);
    exportLayout->addWidget(lblExpSlozka, 0, 0, 1, 2);
    exportLayout->addWidget(edtExpSlozka, 1, 0);
    exportLayout->addWidget(btnProchazet, 1, 1);
    exportLayout->addWidget(lblExpSoubor, 2, 0, 1, 2);
    exportLayout->addWidget(edtExpSoubor, 3, 0);
    exportLayout->setColumnStretch(0, 1);
    auto *jpeg = new QHBoxLayout;
    jpeg->addWidget(lblJpegKvalita, 1);
    jpeg->addWidget(seJpegKvalita);
    auto *editor = new QHBoxLayout;
    editor->addWidget(edtExterniEditor, 1);
    editor->addWidget(btnEditor);
    auto *print = new QVBoxLayout(gbTisk);
    print->addWidget(chkTiskObrazku);
    print->addWidget(chkPouzeSouradnice);
    auto *layout = new QVBoxLayout(tsVystup);
    layout->addWidget(gbExport);
    layout->addLayout(jpeg);
    layout->addWidget(lblExterniEditor);
    layout->addLayout(editor);
    layout->addWidget(gbTisk);
    layout->addStretch(1);
}

void TOptionsForm::BuildButtons()
{
    btnOK = Button(this, "btnOK", textid::Ok);
    btnOK->setDefault(true);
    btnStorno = Button(this, "btnStorno", textid::Cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnStorno);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
}

void TOptionsForm::ConnectHandlers()
{
    connect(rgSystem, &RadioGroup::itemIndexChanged, this, [this] { rgSystemClick(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl1->widget(index) == tsJazyky) tsJazykyShow();
    });
    // the selection, not the current row: a list given the focus makes a row current unselected
    connect(lvJazyky, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> selected = lvJazyky->selectedItems();
        if (!selected.isEmpty()) lvJazykySelectItem(selected.first());
    });
    connect(btnText, &QPushButton::clicked, this, &TOptionsForm::btnTextClick);
    connect(btnPozadi, &QPushButton::clicked, this, &TOptionsForm::btnPozadiClick);
    connect(btnPuvodni, &QPushButton::clicked, this, &TOptionsForm::btnPuvodniClick);
    connect(btnProchazet, &QPushButton::clicked, this, &TOptionsForm::btnProchazetClick);
    connect(btnEditor, &QPushButton::clicked, this, &TOptionsForm::btnEditorClick);
    connect(btnOK, &QPushButton::clicked, this, &TOptionsForm::btnOKClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(PageControl1, rgSystem->item(0));
    setTabOrder(btnOK, btnStorno);
}

QIcon TOptionsForm::Flag(int language)
{
    if (language < 0 || language > 5) return {};
    RegisterSettingsResources();
    return QIcon(QStringLiteral(":/flags/%1.svg").arg(language));
}

// The value of the field a control edits, shown in it. Colours are not shown by their buttons
// but in the sample.
void TOptionsForm::ShowField(const SettingsField &f, const SettingsRecord &s)
{
    QWidget *w = findChild<QWidget *>(QLatin1String(f.control));
    if (auto *spin = qobject_cast<SpinField *>(w)) {
        spin->setValue(f.whole(s));
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        check->setChecked(f.whole(s) != 0);
    } else if (auto *group = qobject_cast<RadioGroup *>(w)) {
        group->setItemIndex(f.whole(s));
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (f.stored == SettingsStored::Real)
            edit->setText(numbers::General(s.*std::get<double SettingsRecord::*>(f.member),
                                           DecimalSeparator()));
        else
            edit->setText(s.*std::get<QString SettingsRecord::*>(f.member));
    }
}

// The value of a control into its field. Throws Error for a number field that holds no number.
void TOptionsForm::TakeField(const SettingsField &f, SettingsRecord &s) const
{
    QWidget *w = findChild<QWidget *>(QLatin1String(f.control));
    if (auto *spin = qobject_cast<SpinField *>(w)) {
        // a value typed beyond its limits and confirmed with Enter never left its field
        f.setWhole(s, spin->bounded(spin->value()));
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        f.setWhole(s, check->isChecked());
    } else if (auto *group = qobject_cast<RadioGroup *>(w)) {
        if (group->itemIndex() >= 0) f.setWhole(s, group->itemIndex());
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (f.stored == SettingsStored::Real) {
            try {
                s.*std::get<double SettingsRecord::*>(f.member) =
                    SafeDistanceValue(edit->text(), DecimalSeparator());
            } catch (const Error &e) {
                throw Error(FieldName(edit) + QStringLiteral(": ") + e.text()); // which field
            }
        } else
            s.*std::get<QString SettingsRecord::*>(f.member) = edit->text();
    }
}

void TOptionsForm::Fill(const SettingsRecord &settings)
{
    m_filling = true;
    m_settings = settings;
    for (const SettingsField &f : SettingsFields())
        if (*f.control) ShowField(f, settings);
    // no folder stored: the one an export would use
    edtExpSlozka->setText(ExportFolderShown(settings.ExportPath));
    m_fg = settings.FgColor;
    m_bg = settings.BgColor;
    ShowSample();
    m_filling = false;
    FillLanguages();
    ShowWarning();
    if (PageControl1->currentWidget() == tsJazyky) tsJazykyShow();
}

SettingsRecord TOptionsForm::Confirmed() const
{
    SettingsRecord s = m_settings;
    for (const SettingsField &f : SettingsFields())
        if (*f.control) TakeField(f, s);
    s.FgColor = m_fg;
    s.BgColor = m_bg;
    return s;
}

void TOptionsForm::FillLanguages()
{
    m_filling = true;
    lvJazyky->clear();
    const LanguageListing listing = ListLanguageLibraries();
    for (const LanguageRow &row : listing.rows) {
        auto *item = new QTreeWidgetItem(lvJazyky,
                                         {row.id, row.language, row.file, row.version, row.author});
        int32_t id = 0;
        if (numbers::TryInt(row.id, id)) item->setIcon(0, Flag(id));
    }
    for (int c = 0; c < lvJazyky->columnCount(); ++c) lvJazyky->resizeColumnToContents(c);
    m_filling = false;
    for (const QString &message : listing.errors) m_dialogs.Error(LangText(textid::Error), message);
}

void TOptionsForm::rgSystemClick()
{
    if (m_filling) return;
    edtBezpVzd->setText(
        SafeDistanceForCoordSystem(edtBezpVzd->text(), rgSystem->itemIndex(), DecimalSeparator()));
}

// The row of the language chosen is selected: the one in use, or the one chosen earlier in
// this run, which a visit of the page must not undo.
void TOptionsForm::tsJazykyShow()
{
    const QString id = QString::number(m_settings.PendingLanguage);
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < lvJazyky->topLevelItemCount() && !row; ++i)
        if (lvJazyky->topLevelItem(i)->text(0) == id) row = lvJazyky->topLevelItem(i);
    if (row)
        lvJazyky->setCurrentItem(row);
    else
        lvJazyky->clearSelection();
    lvJazyky->setFocus();
}

void TOptionsForm::lvJazykySelectItem(QTreeWidgetItem *item)
{
    if (m_filling || !item) return;
    int32_t id = 0;
    if (!numbers::TryInt(item->text(0), id) || id < 0 || id > 255) {
        m_dialogs.Error(LangText(textid::Error), numbers::IntError(item->text(0)));
        return;
    }
    m_settings.PendingLanguage = uint8_t(id);
    ShowWarning();
}

void TOptionsForm::ShowWarning()
{
    QPalette palette = lblVarovani->palette();
    palette.setColor(QPalette::WindowText, m_settings.PendingLanguage != m_settings.Language
                                               ? QColor(Qt::red)
                                               : this->palette().color(QPalette::WindowText));
    lblVarovani->setPalette(palette);
}

void TOptionsForm::ShowSample()
{
    QPalette palette = edtUkazka->palette();
    const QColor fg = ToQColor(m_fg, this->palette());
    const QColor bg = ToQColor(m_bg, this->palette());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, fg);
        palette.setColor(group, QPalette::Base, bg);
    }
    edtUkazka->setPalette(palette);
}

void TOptionsForm::btnTextClick()
{
    QColor color = ToQColor(m_fg, palette());
    if (!m_dialogs.ChooseColor(this, color)) return;
    m_fg = FromQColor(color);
    ShowSample();
}

void TOptionsForm::btnPozadiClick()
{
    QColor color = ToQColor(m_bg, palette());
    if (!m_dialogs.ChooseColor(this, color)) return;
    m_bg = FromQColor(color);
    ShowSample();
}

void TOptionsForm::btnPuvodniClick()
{
    m_fg = colors::clWindowText;
    m_bg = colors::clInfoBk;
    ShowSample();
}

void TOptionsForm::btnProchazetClick()
{
    const QString folder = m_dialogs.Folder(
        this, LangText(textid::ChooseExportFolder) + QLatin1Char(':'), edtExpSlozka->text());
    if (!folder.isEmpty()) edtExpSlozka->setText(ExportFolderPicked(folder));
}

void TOptionsForm::btnEditorClick()
{
    // a bare program name is proposed where the system finds it
    QString proposed = edtExterniEditor->text();
    if (!proposed.isEmpty() && !QFileInfo(proposed).isAbsolute()) {
        const QString found = QStandardPaths::findExecutable(proposed);
        if (!found.isEmpty()) proposed = found;
    }
    const QString file = m_dialogs.OpenFileName(this, WithoutMnemonic(lblExterniEditor->text()),
                                                proposed, m_editorFilter, QString());
    if (!file.isEmpty()) edtExterniEditor->setText(file);
}

void TOptionsForm::btnOKClick()
{
    try {
        (void)Confirmed();
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), e.text());
        PageControl1->setCurrentWidget(tsObecne);
        edtBezpVzd->setFocus();
        edtBezpVzd->selectAll();
        return;
    }
    accept();
}

OptionsResult EditOptions(QWidget *parent, Dialogs &dialogs, const SettingsRecord &settings,
                          std::function<void(int context)> showHelp)
{
    static int lastPage = 0;
    TOptionsForm form(dialogs, parent);
    InstallHelpKey(&form, HelpOptions, std::move(showHelp));
    form.PageControl1->setCurrentIndex(lastPage);
    form.Fill(settings);
    OptionsResult result;
    result.Accepted = form.exec() == QDialog::Accepted;
    lastPage = form.PageControl1->currentIndex();
    if (result.Accepted) {
        result.Settings = form.Confirmed();
    } else {
        result.Settings = settings;
        result.Settings.PendingLanguage = form.PendingLanguage();
    }
    return result;
}
