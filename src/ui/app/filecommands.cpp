// The main window's file commands: new, open, save, save as and the recent files.
#include "MainF.h"
#include "AboutF.h"
#include "application.h"

#include "common/dialogs.h"
#include "common/error.h"
#include "common/keyfilters.h"
#include "common/numbers.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QAction>
#include <QMenu>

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
