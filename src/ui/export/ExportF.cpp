#include "ExportF.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/keyfilters.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int ProgressPage = 5;
constexpr int KindCount = 6;
// The drawings' settings pages came after the progress page.
int KindPage(int kind)
{
    return kind < ProgressPage ? kind : kind + 1;
}
int PageKind(int page)
{
    return page < ProgressPage ? page : page - 1;
}

template <class W> W *Named(W *w, const char *name, int tag = 0)
{
    w->setObjectName(QLatin1String(name));
    if (tag) w->setProperty("tag", tag);
    return w;
}

QLabel *Label(const char *name, int tag, QWidget *buddy = nullptr)
{
    auto *l = Named(new QLabel(BuiltinText(tag)), name, tag);
    if (buddy) l->setBuddy(buddy);
    return l;
}

// A page with `content` at its top.
QWidget *AtTop(QWidget *content)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addWidget(content);
    column->addStretch();
    return page;
}

QCheckBox *Check(const char *name, int tag, bool on)
{
    auto *c = Named(new QCheckBox(BuiltinText(tag)), name, tag);
    c->setChecked(on);
    return c;
}

// The navy panel on the left with a bolt-hole circle drawn in white.
class SidePanel : public QFrame {
public:
    SidePanel()
    {
        setObjectName(QStringLiteral("pnlObrazek"));
        setFixedWidth(110);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0, 0, 128));
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF c(width() / 2.0, 70);
        const double R = 34;
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawEllipse(c, R, R);
        painter.setPen(QPen(QColor(120, 160, 255), 1, Qt::DashDotLine));
        painter.drawLine(c - QPointF(R + 8, 0), c + QPointF(R + 8, 0));
        painter.drawLine(c - QPointF(0, R + 8), c + QPointF(0, R + 8));
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(0, 255, 255));
        for (int i = 0; i < 6; ++i) {
            const double a = (30 + 60 * i) * M_PI / 180;
            painter.drawEllipse(c + QPointF(std::cos(a) * R, -std::sin(a) * R), 5, 5);
        }
    }
};

// Each kind's part of its controls' names and its caption, kind 1 first.
const char *const KindNames[KindCount] = {"Csv", "Txt", "Xls", "Doc", "Dxf", "Svg"};
const int KindTexts[KindCount] = {textid::ExpKindCsv, textid::ExpKindText, textid::ExpKindXls,
                                  textid::ExpKindDoc, textid::ExpKindDxf,  textid::ExpKindSvg};
QLineEdit *TExportForm::*const FolderFields[KindCount] = {
    &TExportForm::edtCsvCesta, &TExportForm::edtTxtCesta, &TExportForm::edtXlsCesta,
    &TExportForm::edtDocCesta, &TExportForm::edtDxfCesta, &TExportForm::edtSvgCesta};
QLineEdit *TExportForm::*const NameFields[KindCount] = {
    &TExportForm::edtCsvNazev, &TExportForm::edtTxtNazev, &TExportForm::edtXlsNazev,
    &TExportForm::edtDocNazev, &TExportForm::edtDxfNazev, &TExportForm::edtSvgNazev};
QPushButton *TExportForm::*const BrowseButtons[KindCount] = {
    &TExportForm::btnCsvCesta, &TExportForm::btnTxtCesta, &TExportForm::btnXlsCesta,
    &TExportForm::btnDocCesta, &TExportForm::btnDxfCesta, &TExportForm::btnSvgCesta};

// "edtCsvCesta": the control's kind of widget, the kind, what it holds.
QByteArray KindName(const char *widget, int kind, const char *what)
{
    return QByteArray(widget) + KindNames[kind - 1] + what;
}

} // namespace

TExportForm::TExportForm(QWidget *parent, Dialogs &dialogs) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ExportForm"));
    setProperty("tag", textid::ExpTitle);
    setWindowTitle(BuiltinText(textid::ExpTitle));
    setModal(true);
    OpenFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    m_pages = Named(new QStackedWidget, "pgcExport");
    m_pages->addWidget(ChoicePage());
    MakeFileFields();
    MakeOptionFields();
    for (int kind = 1; kind < ProgressPage; ++kind) m_pages->addWidget(SettingsPage(kind));
    m_pages->addWidget(ProgressPanel());
    for (int kind = ProgressPage; kind <= KindCount; ++kind) m_pages->addWidget(SettingsPage(kind));
    MakeButtons();
    LayOutWindow();

    TranslateForm(this);
    ShowPage(0);
}

QWidget *TExportForm::ChoicePage()
{
    RadioGroup1 =
        Named(new QGroupBox(BuiltinText(textid::ExpKind)), "RadioGroup1", textid::ExpKind);
    m_choice = new QButtonGroup(this);
    auto *choiceLayout = new QVBoxLayout(RadioGroup1);
    for (int i = 0; i < KindCount; ++i) {
        auto *b = new QRadioButton(BuiltinText(KindTexts[i]));
        b->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        m_choice->addButton(b, i);
        choiceLayout->addWidget(b);
    }
    Choice(0)->setChecked(true);
    MarkItemsTranslated(RadioGroup1);
    return AtTop(RadioGroup1);
}

void TExportForm::MakeFileFields()
{
    for (int kind = 1; kind <= KindCount; ++kind) {
        QLineEdit *folder = Named(new QLineEdit, KindName("edt", kind, "Cesta").constData());
        folder->setReadOnly(true);
        QLineEdit *name = Named(new QLineEdit, KindName("edt", kind, "Nazev").constData());
        InstallKeyFilter(name, KeyFilter::FileName);
        this->*FolderFields[kind - 1] = folder;
        this->*NameFields[kind - 1] = name;
        this->*BrowseButtons[kind - 1] =
            Named(new QPushButton(BuiltinText(textid::Browse)),
                  KindName("btn", kind, "Cesta").constData(), textid::Browse);
    }
}

void TExportForm::MakeOptionFields()
{
    edtCsvZnak = Named(new QLineEdit(QStringLiteral(";")), "edtCsvZnak");
    edtCsvZnak->setMaxLength(1);
    chkCsvHodnoty = Check("chkCsvHodnoty", textid::ExpValuesOnly, false);
    chkTxtHlavicka = Check("chkTxtHlavicka", textid::ExpHeader, true);
    chkTxtZadani = Check("chkTxtZadani", textid::ExpInputs, true);
    chkXlsHlavicka = Check("chkXlsHlavicka", textid::ExpHeader, true);
    chkXlsZadani = Check("chkXlsZadani", textid::ExpInputs, true);
    chkXlsPoradi = Check("chkXlsPoradi", textid::ExpOrdinals, true);
    chkXlsZobrazit = Check("chkXlsZobrazit", textid::ExpOpenExcel, false);
    chkDocHlavicka = Check("chkDocHlavicka", textid::ExpHeader, true);
    chkDocZadani = Check("chkDocZadani", textid::ExpInputs, true);
    chkDocObrazek = Check("chkDocObrazek", textid::ExpPicture, true);
    chkDocZobrazit = Check("chkDocZobrazit", textid::ExpOpenWord, false);
    cbCsvKodovani = Named(new QComboBox, "cbCsvKodovani");
    cbTxtKodovani = Named(new QComboBox, "cbTxtKodovani");
    for (QComboBox *c : {cbCsvKodovani, cbTxtKodovani}) {
        c->addItems({QStringLiteral("Windows-1250"), QStringLiteral("UTF-8")});
        connect(c, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index < 0) return;
            Settings().ExportEncoding = uint8_t(index);
            for (QComboBox *other : {cbCsvKodovani, cbTxtKodovani}) other->setCurrentIndex(index);
        });
    }
}

QWidget *TExportForm::ProgressPanel()
{
    auto *frame =
        Named(new QGroupBox(BuiltinText(textid::ExpProgress)), "gbPrubeh", textid::ExpProgress);
    lblDruh = Named(new QLabel, "lblDruh");
    lblPocet = Named(new QLabel, "lblPocet");
    lblOtvor = Named(new QLabel, "lblOtvor");
    ProgressBar1 = Named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    lblVysledek = Named(new QLabel, "lblVysledek");
    lblVysledek->setWordWrap(true);
    lblVysledek->setMinimumHeight(2 * lblVysledek->fontMetrics().height());
    auto *g = new QGridLayout(frame);
    g->addWidget(Label("lblDruhText", textid::ExpKind), 0, 0);
    g->addWidget(lblDruh, 0, 1);
    g->addWidget(Label("lblPocetText", textid::ExpHoleCount), 1, 0);
    g->addWidget(lblPocet, 1, 1);
    g->addWidget(Label("lblOtvorText", textid::ExpHole), 2, 0);
    g->addWidget(lblOtvor, 2, 1);
    g->addWidget(ProgressBar1, 3, 0, 1, 2);
    g->addWidget(lblVysledek, 4, 0, 1, 2);
    g->setColumnStretch(1, 1);
    return AtTop(frame);
}

void TExportForm::MakeButtons()
{
    btnStop = Named(new QPushButton(BuiltinText(textid::ExpStop)), "btnStop", textid::ExpStop);
    btnPredchozi = Named(new QPushButton(BuiltinText(textid::ExpPrevious)), "btnPredchozi",
                         textid::ExpPrevious);
    btnDalsi = Named(new QPushButton(BuiltinText(textid::Next)), "btnDalsi", textid::Next);
    btnZavrit =
        Named(new QPushButton(BuiltinText(textid::ExpClose)), "btnZavrit", textid::ExpClose);
    btnDalsi->setDefault(true);
    btnStop->hide();
    for (QPushButton *b : {btnCsvCesta, btnTxtCesta, btnXlsCesta, btnDocCesta, btnDxfCesta,
                           btnSvgCesta, btnStop, btnPredchozi, btnDalsi, btnZavrit})
        b->setAutoDefault(false);
    btnDalsi->setAutoDefault(true);
    connect(btnDalsi, &QPushButton::clicked, this, [this] { btnDalsiClick(); });
    connect(btnPredchozi, &QPushButton::clicked, this, [this] { btnPredchoziClick(); });
    connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
    connect(btnZavrit, &QPushButton::clicked, this, &QDialog::reject);
    for (int i = 0; i < KindCount; ++i) {
        QLineEdit *field = this->*FolderFields[i];
        connect(this->*BrowseButtons[i], &QPushButton::clicked, this, [this, field] {
            const QString folder =
                m_dialogs.Folder(this, LangText(textid::ChooseExportFolder), field->text());
            if (!folder.isEmpty())
                field->setText(folder.endsWith(QLatin1Char('/')) ? folder
                                                                 : folder + QLatin1Char('/'));
        });
    }
}

void TExportForm::LayOutWindow()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {btnStop, btnPredchozi, btnDalsi, btnZavrit}) buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addWidget(m_pages, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(new SidePanel);
    top->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    outer->addWidget(rule);
    outer->addLayout(buttons);
    setMinimumSize(520, 320);
}

QWidget *TExportForm::SettingsPage(int kind)
{
    const int i = kind - 1;
    QLineEdit *folder = this->*FolderFields[i], *name = this->*NameFields[i];
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    QLabel *title = Label(KindName("lbl", kind, "Titulek").constData(), KindTexts[i]);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    int row = 0;
    g->addWidget(title, row++, 0, 1, 2);
    g->addWidget(Label(QByteArray("lblCesta" + QByteArray::number(kind)).constData(),
                       textid::ExpFolder, folder),
                 row++, 0, 1, 2);
    g->addWidget(folder, row, 0);
    g->addWidget(this->*BrowseButtons[i], row++, 1);
    g->addWidget(Label(QByteArray("lblNazev" + QByteArray::number(kind)).constData(),
                       textid::ExpFileName, name),
                 row++, 0, 1, 2);
    g->addWidget(name, row++, 0);
    QList<QWidget *> rest;
    if (kind == 1) {
        g->addWidget(Label("lblCsvZnak", textid::ExpSeparator, edtCsvZnak), row++, 0, 1, 2);
        edtCsvZnak->setMaximumWidth(edtCsvZnak->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                                    4);
        g->addWidget(edtCsvZnak, row++, 0, Qt::AlignLeft);
        rest = {chkCsvHodnoty};
    } else if (kind == 2) {
        rest = {chkTxtHlavicka, chkTxtZadani};
    }
    if (kind <= 2) {
        QComboBox *encoding = kind == 1 ? cbCsvKodovani : cbTxtKodovani;
        g->addWidget(
            Label(KindName("lbl", kind, "Kodovani").constData(), textid::ExpEncoding, encoding),
            row++, 0, 1, 2);
        g->addWidget(encoding, row++, 0, Qt::AlignLeft);
    } else if (kind == 3) {
        rest = {chkXlsHlavicka, chkXlsZadani, chkXlsPoradi, chkXlsZobrazit};
    } else if (kind == 4) {
        rest = {chkDocHlavicka, chkDocZadani, chkDocObrazek, chkDocZobrazit};
    }
    for (QWidget *w : rest) g->addWidget(w, row++, 0, 1, 2);
    g->setRowStretch(row, 1);
    g->setColumnStretch(0, 1);
    return page;
}

QRadioButton *TExportForm::Choice(int item) const
{
    return qobject_cast<QRadioButton *>(m_choice->button(item));
}

int TExportForm::Page() const
{
    return m_pages->currentIndex();
}

void TExportForm::Prepare(const ExportData &data)
{
    m_data = data;
    const bool folders = m_shownFolder != Settings().ExportPath;
    for (int i = 0; i < KindCount; ++i) {
        if (folders) (this->*FolderFields[i])->setText(Settings().ExportPath);
        (this->*NameFields[i])->setText(Settings().ExportFile);
    }
    m_shownFolder = Settings().ExportPath;
    cbCsvKodovani->setCurrentIndex(Settings().ExportEncoding == 1 ? 1 : 0);
    ShowPage(0);
}

void TExportForm::Execute(const ExportData &data)
{
    Prepare(data);
    if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
    exec();
}

void TExportForm::ShowPage(int page)
{
    m_pages->setCurrentIndex(page);
    if (page == 0) {
        btnDalsi->setText(LangText(textid::Next));
        btnDalsi->setEnabled(true);
        btnPredchozi->setEnabled(false);
        Choice(std::max(0, m_choice->checkedId()))->setFocus();
    } else if (page != ProgressPage) {
        m_kind = PageKind(page);
        btnDalsi->setText(LangText(textid::Next));
        btnPredchozi->setEnabled(true);
        (this->*NameFields[m_kind - 1])->setFocus();
    } else {
        lblDruh->setText(m_choice->checkedButton() ? m_choice->checkedButton()->text() : QString());
        lblPocet->setText(m_data.Inputs.HoleCount);
        lblOtvor->clear();
        lblVysledek->clear();
        btnDalsi->setText(LangText(textid::DoExport));
        btnPredchozi->setEnabled(true);
        btnDalsi->setFocus();
    }
}

void TExportForm::btnDalsiClick()
{
    if (m_running) return;
    const int page = Page();
    if (page == 0)
        ShowPage(KindPage(std::max(0, m_choice->checkedId()) + 1));
    else if (page != ProgressPage)
        ShowPage(ProgressPage);
    else
        RunKind(m_kind);
}

void TExportForm::btnPredchoziClick()
{
    if (m_running) return;
    const int page = Page();
    if (page == ProgressPage)
        ShowPage(KindPage(m_kind));
    else if (page > 0)
        ShowPage(0);
}

ExportOptions TExportForm::OptionsOf(int kind) const
{
    ExportOptions o;
    if (kind < 1 || kind > KindCount) return o;
    o.Folder = (this->*FolderFields[kind - 1])->text();
    o.Name = (this->*NameFields[kind - 1])->text();
    switch (kind) {
    case 1:
        o.Separator = edtCsvZnak->text();
        o.ValuesOnly = chkCsvHodnoty->isChecked();
        o.Encoding = TextEncoding(cbCsvKodovani->currentIndex() == 1 ? 1 : 0);
        break;
    case 2:
        o.Header = chkTxtHlavicka->isChecked();
        o.Inputs = chkTxtZadani->isChecked();
        o.Encoding = TextEncoding(cbTxtKodovani->currentIndex() == 1 ? 1 : 0);
        break;
    case 3:
        o.Header = chkXlsHlavicka->isChecked();
        o.Inputs = chkXlsZadani->isChecked();
        o.Ordinals = chkXlsPoradi->isChecked();
        o.OpenAfter = chkXlsZobrazit->isChecked();
        break;
    case 4:
        o.Header = chkDocHlavicka->isChecked();
        o.Inputs = chkDocZadani->isChecked();
        o.Picture = chkDocObrazek->isChecked();
        o.OpenAfter = chkDocZobrazit->isChecked();
        break;
    }
    return o;
}

void TExportForm::SetName(int kind, const QString &name)
{
    if (kind >= 1 && kind <= KindCount) (this->*NameFields[kind - 1])->setText(name);
}

void TExportForm::RunKind(int kind)
{
    btnZavrit->setEnabled(false);
    // Next and Previous rest too: a second run must not start inside the first one's messages
    btnDalsi->setEnabled(false);
    btnPredchozi->setEnabled(false);
    m_stop = false;
    btnStop->show();
    btnStop->setFocus();
    QPalette p = lblVysledek->palette();
    p.setColor(QPalette::WindowText, ExportGreen);
    lblVysledek->setPalette(p);
    lblVysledek->clear();
    m_running = true;

    ExportOutcome out;
    bool ran = false;
    if (kind < 1 || kind > KindCount) {
        m_dialogs.Error(LangText(textid::Error),
                        LangText(textid::UnknownExportKind) + QLatin1Char('.'));
    } else {
        ExportOptions options = OptionsOf(kind);
        out = RunExport(ExportKind(kind), m_data, options, *this);
        SetName(kind, options.Name);
        ran = true;
    }

    lblDruh->clear();
    lblPocet->clear();
    lblOtvor->clear();
    btnStop->hide();
    btnZavrit->setEnabled(true);
    btnDalsi->setEnabled(true);
    btnPredchozi->setEnabled(true);
    m_running = false;
    if (!ran) return;

    if (out.Status == ExportStatus::Refused) {
        m_dialogs.Error(LangText(textid::Error), out.Message);
        ShowPage(KindPage(kind));
        return;
    }
    p.setColor(QPalette::WindowText, ResultColor(out));
    lblVysledek->setPalette(p);
    lblVysledek->setText(out.ResultText());
    btnZavrit->setFocus();
    if (out.Status == ExportStatus::Failed)
        m_dialogs.Error(LangText(textid::Error), ExportFailureText(out.Path, out.Message));
    else if (out.Status == ExportStatus::Succeeded && OptionsOf(kind).OpenAfter && OpenFile)
        OpenFile(out.Path);
}

void TExportForm::reject()
{
    if (!m_running) QDialog::reject();
}

void TExportForm::SetProgressMax(int max)
{
    ProgressBar1->setRange(0, std::max(max, 1));
    ProgressBar1->setValue(0);
}

void TExportForm::Advance(int number)
{
    ProgressBar1->setValue(number);
    lblOtvor->setText(QString::number(number));
    QApplication::processEvents();
}

bool TExportForm::ConfirmStop()
{
    const auto answer = m_dialogs.Question(LangText(textid::Confirmation),
                                           LangText(textid::StopExportQuestion) + QLatin1Char('?'),
                                           QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) return true;
    m_stop = false;
    return false;
}

void TExportForm::ResetProgress()
{
    ProgressBar1->setValue(0);
}

QString ExportPicture(QWidget *parent, Dialogs &dialogs, const PictureSource &source,
                      const QString &exportFile, int jpgQuality)
{
    QString proposal = exportFile;
    for (;;) {
        int type = 0;
        const QString chosen = dialogs.SaveFileNameOfType(parent, LangText(textid::ExpTitle),
                                                          proposal, PictureFilters(), type);
        if (chosen.isEmpty()) return {};
        const PictureType kind =
            PictureType(std::clamp(type, 0, int(PictureFilters().size()) - 1) + 1);
        const QString path = PicturePath(chosen, kind);
        // The dialog asked about the name as typed; the file written may be another one.
        if (path != chosen && QFileInfo::exists(path) &&
            dialogs.Question(LangText(textid::Confirmation),
                             path + QLatin1Char('\r') + LangText(textid::ExpReplacePicture) +
                                 QLatin1Char('?'),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            proposal = chosen;
            continue;
        }
        try {
            SavePicture(kind, path, source, jpgQuality);
        } catch (const Error &e) {
            throw Error(ExportFailureText(path, e.text()));
        }
        // written, but smaller than the drawing: the user is told, as the command line does
        if (const QString note = ScaledDownNote(kind, source.Size); !note.isEmpty())
            dialogs.Warning(LangText(textid::Warning), note + QLatin1Char('.'));
        return path;
    }
}
