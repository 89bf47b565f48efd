#pragma once
#include "cnc/cncoutput.h"
#include "doc/document.h"
#include "inputpanel.h"
#include "listing.h"
#include "statusbar.h"
#include "settings/font.h"
#include "settings/settings.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class Dialogs;
class TAboutForm;
class TControlBar;
class THelpForm;
class TPictureBox;
class QAction;
class QActionGroup;
class TExportForm;
class QMenu;
class QTabWidget;
class QToolBar;
struct PictureInputs;
struct ReportInput;
struct ExportData;
class TPrintPreview;

// The main window: the input panel with the one job, the listing and picture tabs, the status
// bar, the tool-bar strip and the commands. Controls and handlers carry the names the rest of
// the program knows them by; every control's object name is its member name.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(Dialogs &dialogs, QWidget *parent = nullptr);
    ~TMainForm() override; // FormDestroy

    Dialogs &dialogs() const { return m_dialogs; }

    // --- controls ---
    TControlBar *ControlBar1;
    QToolBar *tlbStandard;
    QToolBar *tlbFormat;

    TInputPanel *Panel1; // the input fields and the small preview

    QTabWidget *PageControl1;
    QWidget *tsKruhomer;
    QWidget *tsObrazek;
    TListing *RichEdit1;
    TPictureBox *ScrollBox1;

    TStatusBar *StatusBar1;

    QMenu *mnuSoubor, *mnuUpravy, *mnuFormat, *mnuZobrazit, *mnuObrabeni, *mnuNastroje,
        *mnuNapoveda;
    QMenu *mnuPosledni; // the job documents last opened or saved
    QMenu *PopupMenu1;  // the listing's context menu

    // --- commands ---
    QAction *aNovy, *aOtevrit, *aUlozit, *aUlozitJako, *aVypocet, *aExport, *aNastaveni, *aNahled,
        *aTisk, *aTiskPdf, *aKonec;
    QAction *aZpet, *aVyjmout, *aKopirovat, *aVlozit, *aSmazat, *aOznacitVse;
    QAction *aPismo, *aTucne, *aKurziva, *aPodtrzene, *aPreskrtnute, *aVlevo, *aNaStred, *aVpravo;
    QActionGroup *AlignGroup;
    QAction *aZmensit, *aZvetsit, *aNormalni, *aCelyObrazek;
    QAction *aDefinice, *aStroje, *aNastroje, *aGenerovat;
    QAction *aMoznosti;
    QAction *aTemata, *aNovinky, *aEmail, *aURL, *aOAplikaci;

    // --- state ---
    // The job: Inputs follow the input panel's fields as they change.
    JobDocument Document;
    JobResults Results;                           // of the last computation
    std::unique_ptr<TPrintPreview> PrintPreview1; // the print engine, for the whole run
    QString HelpFile;                             // the help page of the language
    CncOutputChoice m_cncOutput; // the output window's values, kept between its showings

    bool PictureValid() const;
    // Results holds the computation of the inputs as they are: nothing changed since.
    bool HasResults() const;
    int ZoomPercent() const;
    // What export and print read: the job value and its results, with what the window shows in
    // place of the computed (the listing as the user left it, its font, the picture's scale).
    ReportInput CurrentReportInput() const;
    ExportData CurrentExportData() const;

    // --- handlers ---
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void ApplicationIdle();
    void ControlChange();
    void sePocetChange();
    void sbZrusitClick();
    void imgNahledClick();
    void RichEdit1Change();
    void RichEdit1SelectionChange();
    void ShowCursorPos();
    void tsKruhomerShow();
    void tsObrazekShow();

    void aNovyExecute();
    void aOtevritExecute();
    void aUlozitExecute();
    void aUlozitJakoExecute();
    void aVypocetExecute();
    void aExportExecute();
    void aNastaveniExecute();
    void aNahledExecute();
    void aTiskExecute();
    void aTiskPdfExecute();
    void aKonecExecute();
    void aZpetExecute();
    void aVyjmoutExecute();
    void aKopirovatExecute();
    void aVlozitExecute();
    void aSmazatExecute();
    void aOznacitVseExecute();
    void aPismoExecute();
    void aTucneExecute();
    void aKurzivaExecute();
    void aPodtrzeneExecute();
    void aPreskrtnuteExecute();
    void aVlevoExecute();
    void aNaStredExecute();
    void aVpravoExecute();
    void aZmensitExecute();
    void aZvetsitExecute();
    void aNormalniExecute();
    void aCelyObrazekExecute();
    void mnuObrabeniPopup();
    void mnuPosledniPopup();
    void aDefiniceExecute();
    void aStrojeExecute();
    void aNastrojeExecute();
    void aGenerovatExecute();
    void aTemataExecute();
    void aNovinkyExecute();
    void aEmailExecute();
    void aURLExecute();
    void aOAplikaciExecute();
    // What follows a confirmed options dialog: the new limits, coordinate system and button
    // styles are applied and the results cleared, while Document.Changed keeps its value.
    void OptionsAccepted();
    void aMoznostiExecute();
    void sbVybratClick();
    void sbUhelClick();

    // The file commands. An abort (the user cancelled, or a Save As failed and was shown by the
    // general error display) stops the command that asked, silently.
    // Asks whether to save a changed job; false: abort.
    bool CheckSave();
    enum class SaveOutcome { Saved, Failed, Aborted }; // Failed: reported, the caller goes on
    // Writes the job to `path`, or runs SaveDocumentAs when it is empty.
    SaveOutcome SaveDocument(const QString &path);
    // Lets the user choose a path, proposing `proposal`, then writes; false: abort.
    bool SaveDocumentAs(const QString &proposal);
    enum class OpenOutcome { Opened, Failed, Aborted }; // Failed: reported, the job stays
    // Asks CheckSave, then reads `path` and shows its job (not yet computed).
    OpenOutcome OpenDocument(const QString &path);
    // What the Open command does with a chosen file, and start-up with a document named on the
    // command line: open, compute, caption.
    void OpenFile(const QString &path);
    // The caption for the current document.
    void SetCaption();

    // Opens the help page at a context (0: its beginning).
    void ShowHelp(int context);
    void ApplyFlatButtons();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildPages();
    void ConnectHandlers();
    void StyleCommand(QAction *action, int style);
    // alignment as ApplyListingAlignment takes it
    void AlignCommand(QAction *action, int alignment);
    // The listing, the pictures and the results: a changed input makes them another job's.
    void ClearResults();
    // The CNC commands enabled with a listing of current results, as the menu sets them.
    void FollowResults();
    // Shows a job in the input panel and the status bar, results cleared.
    void ShowDocument(const JobDocument &doc);
    PictureInputs CurrentPictureInputs() const;
    void WriteBack(QLineEdit *field, const QString &text);
    QLineEdit *EditField() const;
    // Records the window's layout and the listing's font into the settings and writes them.
    void WriteSettings();
    void RecordToolBars();
    // The current document becomes the first of the recent files, written at once.
    void RememberDocument();

    Dialogs &m_dialogs;
    QPointer<TAboutForm> m_about;
    QPointer<THelpForm> m_help;
    QPointer<TExportForm> m_export; // made at the first export and kept
    QString m_hint;                 // the status hint under the mouse
    QString m_textReady;            // text 1040
    QString m_textModified;         // text 1042
    QString m_textLeftOut;          // shown while holes are left out
    bool m_shown = false;
    bool m_settingsLoaded = false;
    // Read once at creation for the language, applied whole when the window is first shown.
    std::optional<SettingsFileContents> m_settingsFile;
    bool m_guard = false; // the style marks are being set from the listing
};
