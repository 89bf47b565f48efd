/*
 * Asks where the CNC program is written and whether an external editor opens it, then runs the
 * output. CncOutputCommand loads the last choice from the settings, AskCncOutput shows the dialog
 * with that choice and any plane warning, the new choice is saved, and GenerateCncOutput checks
 * the input, writes the program and reports the result. OK is enabled only while
 * CncOutputOkEnabled accepts the file name. A failure to read or write the settings is reported
 * and the command goes on; check errors, a declined warning or generator messages end the run.
 */
#include "CncOutF.h"
#include "cnc/checks.h"
#include "cnc/generator.h"
#include "common/accel.h"
#include "common/controls.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

TCncOutForm::TCncOutForm(QWidget *parent, Dialogs &dialogs) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("CncOutF"));
    setProperty("tag", int(textid::CncOutTitle));
    setWindowTitle(BuiltinText(textid::CncOutTitle));

    lblSoubor = MakeLabel(this, "lblSoubor", textid::CncOutFileName);
    edtSoubor = new QLineEdit(this);
    edtSoubor->setObjectName(QStringLiteral("edtSoubor"));
    InstallKeyFilter(edtSoubor, KeyFilter::FileName);
    InstallFocusColors(edtSoubor);
    lblSoubor->setBuddy(edtSoubor);
    btnUlozit = new QPushButton(BuiltinText(textid::CncOutSaveAs), this);
    btnUlozit->setObjectName(QStringLiteral("btnUlozit"));
    btnUlozit->setProperty("tag", int(textid::CncOutSaveAs));
    // Not auto-default, so pressing Enter while the button has focus does not open the save
    // dialog.
    btnUlozit->setAutoDefault(false);

    auto *gbMoznosti = new QGroupBox(BuiltinText(textid::OptionsTitle), this);
    gbMoznosti->setObjectName(QStringLiteral("gbMoznosti"));
    gbMoznosti->setProperty("tag", int(textid::OptionsTitle));
    chkExterniEditor = new QCheckBox(BuiltinText(textid::CncOutOpenEditor), gbMoznosti);
    chkExterniEditor->setObjectName(QStringLiteral("chkExterniEditor"));
    chkExterniEditor->setProperty("tag", int(textid::CncOutOpenEditor));
    // Starts checked; SetChoice then sets it from the stored choice.
    chkExterniEditor->setChecked(true);
    auto *options = new QVBoxLayout(gbMoznosti);
    options->addWidget(chkExterniEditor);

    lblRovina = new QLabel(this);
    lblRovina->setObjectName(QStringLiteral("lblRovina"));
    lblRovina->setWordWrap(true);
    lblRovina->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    lblRovina->setMargin(6);
    lblRovina->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until SetPlaneWarning gets a non-empty text.
    lblRovina->hide();

    auto *buttons = MakeOkCancel(this, btnOK, btnStorno);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnUlozit, &QPushButton::clicked, this, &TCncOutForm::btnUlozitClick);
    connect(edtSoubor, &QLineEdit::textChanged, this, &TCncOutForm::edtSouborChange);

    auto *file = new QHBoxLayout;
    file->addWidget(edtSoubor, 1);
    file->addWidget(btnUlozit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSoubor);
    layout->addLayout(file);
    layout->addWidget(gbMoznosti);
    layout->addWidget(lblRovina);
    layout->addStretch(1);
    layout->addWidget(buttons);

    TranslateForm(this);
    AssignDialogMnemonics(this);
    // The starting size; SetPlaneWarning may make it taller.
    resize(460, 200);
    // Sets OK's state for the empty file name, since the initial text sends no textChanged.
    edtSouborChange();
}

void TCncOutForm::SetChoice(const CncOutputChoice &c)
{
    edtSoubor->setText(c.File);
    chkExterniEditor->setChecked(c.OpensEditor);
    // Called directly, so OK's state matches whatever text was set.
    edtSouborChange();
}

void TCncOutForm::SetPlaneWarning(const QString &text)
{
    // An empty text stays empty, with no dot added.
    lblRovina->setText(text.isEmpty() ? text
                                      : text + QLatin1Char('.')); // a sentence, like the boxes
    lblRovina->setVisible(!text.isEmpty());
    // taller, as wide as before: the warning wraps
    if (!text.isEmpty() && layout()->hasHeightForWidth())
        resize(width(), qMax(height(), layout()->totalHeightForWidth(width())));
}

CncOutputChoice TCncOutForm::Choice() const
{
    // Returns the file name as typed, with no check of its own.
    return {edtSoubor->text(), chkExterniEditor->isChecked()};
}

void TCncOutForm::edtSouborChange()
{
    // Runs on every text change.
    btnOK->setEnabled(CncOutputOkEnabled(edtSoubor->text()));
}

void TCncOutForm::btnUlozitClick()
{
    // One filter that matches every file, with its caption in the current language.
    const QString filter = LangText(textid::CncOutAllFiles) + QStringLiteral(" (*)");
    const QString path =
        m_dialogs.SaveFileName(this, windowTitle(), edtSoubor->text(), filter, QString());
    // An empty path, as from a cancelled dialog, leaves the field unchanged.
    if (!path.isEmpty()) edtSoubor->setText(path);
}

std::optional<CncOutputChoice> AskCncOutput(QWidget *parent, Dialogs &dialogs,
                                            const CncOutputChoice &current,
                                            const QString &planeWarning)
{
    TCncOutForm form(parent, dialogs);
    form.SetChoice(current);
    form.SetPlaneWarning(planeWarning);
    // On cancel no choice is returned, so the caller keeps its old one.
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Choice();
}

bool GenerateCncOutput(Dialogs &dialogs, const GeneratorInput &in, const CncOutputChoice &choice,
                       const QString &editor)
{
    // An error ends the run with its message alone: nothing is written, nothing said finished.
    // the machine and its template read once: the program is made from the files checked
    const MachineFiles files = ReadMachineFiles(in.Definition.edtStroj);
    const ProgramCheck check = CheckProgram(in, files);
    // All errors go out in one message, one per line, and stop the run before anything is
    // generated.
    if (!check.Errors.isEmpty()) {
        dialogs.Error(LangText(textid::Error), check.Errors.join(QLatin1Char('\r')));
        return false;
    }
    if (!check.Warnings.isEmpty()) {
        const QString text = LangText(textid::ChkWarnings) + QLatin1Char('\r') +
                             check.Warnings.join(QLatin1Char('\r')) + QStringLiteral("\r\r") +
                             LangText(textid::ChkGoOn);
        // Warnings need an explicit Yes; No, or closing the box, ends the run.
        if (dialogs.Question(LangText(textid::Warning), text, QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
            return false;
    }
    const QStringList messages = Generate(choice.File, in, files);
    // Each generator message is shown in its own error box.
    for (const QString &message : messages) dialogs.Error(LangText(textid::Error), message);
    if (!messages.isEmpty()) return false; // the old file, if any, is not opened as if it were new
    // Returns true only when the editor was asked for, is named and was started.
    dialogs.Information(LangText(textid::Information),
                        LangText(textid::CncOutputDone) + QStringLiteral(".\r") +
                            LangText(textid::CncWrittenTo).arg(choice.File) + QLatin1Char('.'));
    // a failure to start the editor is not reported: the file is written all the same
    return choice.OpensEditor && !editor.isEmpty() &&
           QProcess::startDetached(editor, {choice.File});
}

void CncOutputCommand(QWidget *parent, Dialogs &dialogs, const GeneratorInput &in,
                      CncOutputChoice &last, const QString &settingsPath, const QString &editor)
{
    try {
        // On a read error, last keeps its value because the assignment never happens, and the
        // dialog still opens.
        last = ReadCncOutputChoice(settingsPath, last);
    } catch (const Error &e) {
        dialogs.Error(LangText(textid::Error),
                      ErrorText(LangText(textid::SettingsReadFailed), e.text()));
    }
    // An empty PlaneWarning keeps the warning hidden.
    const std::optional<CncOutputChoice> choice =
        AskCncOutput(parent, dialogs, last, PlaneWarning(in));
    // Cancelled: nothing is saved or generated.
    if (!choice) return;
    // last is updated before the write, so it holds the new choice even if saving it fails.
    last = *choice;
    try {
        WriteCncOutputChoice(settingsPath, last);
    } catch (const Error &e) {
        dialogs.Error(LangText(textid::Error),
                      ErrorText(LangText(textid::SettingsWriteFailed), e.text()));
    }
    // Generation runs even when saving the choice failed; its result is not used here.
    GenerateCncOutput(dialogs, in, last, editor);
}
