#pragma once
#include <optional>
#include "exportrun.h"
#include "pictureexport.h"

#include <QComboBox>
#include <QDialog>
#include <functional>

class Dialogs;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The export wizard: the choice of kind (page 0), one settings page for each kind (1 to 4, the
// drawings' 6 and 7) and the progress page (5) from which the export runs. Made once and kept, so
// the switches keep what the user set while the program runs; folders and names start from the
// settings at every opening.
class TExportForm : public QDialog, private ExportHost {
    Q_OBJECT
public:
    TExportForm(QWidget *parent, Dialogs &dialogs);

    // Shows the wizard modally on page 0 for the job in `data`.
    void Execute(const ExportData &data);
    // What Execute does before the window shows: the job, the folders and names, page 0.
    void Prepare(const ExportData &data);

    // Opens a saved file with the desktop's application; a test may put its own in place.
    std::function<void(const QString &path)> OpenFile;

    // Page 0 to 5 and the kind the settings pages last set.
    int Page() const;
    int Kind() const { return m_kind; }

    // The wizard's own steps, as its buttons run them.
    void btnDalsiClick();
    void btnPredchoziClick();
    void btnStopClick() { m_stop = true; }
    void RunKind(int kind); // RunExport: one writer under the run protocol

    QRadioButton *Choice(int item) const; // RadioGroup1's items, from 0
    QGroupBox *RadioGroup1;
    QLineEdit *edtCsvCesta, *edtCsvNazev, *edtCsvZnak, *edtTxtCesta, *edtTxtNazev, *edtXlsCesta,
        *edtXlsNazev, *edtDocCesta, *edtDocNazev;
    QLineEdit *edtDxfCesta, *edtDxfNazev, *edtSvgCesta, *edtSvgNazev;
    QPushButton *btnCsvCesta, *btnTxtCesta, *btnXlsCesta, *btnDocCesta, *btnDxfCesta, *btnSvgCesta;
    QCheckBox *chkCsvHodnoty, *chkTxtHlavicka, *chkTxtZadani, *chkXlsHlavicka, *chkXlsZadani,
        *chkXlsPoradi, *chkXlsZobrazit, *chkDocHlavicka, *chkDocZadani, *chkDocObrazek,
        *chkDocZobrazit;
    // csv and txt: Windows-1250 (item 0) or UTF-8 (item 1), one choice kept in the settings
    QComboBox *cbCsvKodovani, *cbTxtKodovani;
    QLabel *lblDruh, *lblPocet, *lblOtvor, *lblVysledek;
    QProgressBar *ProgressBar1;
    QPushButton *btnStop, *btnPredchozi, *btnDalsi, *btnZavrit;

protected:
    void reject() override; // Esc and the title bar's close: not while a run goes on

private:
    void ShowPage(int page);
    ExportOptions OptionsOf(int kind) const;
    void SetName(int kind, const QString &name);
    QWidget *ChoicePage();
    void MakeFileFields();
    void MakeOptionFields();
    QWidget *SettingsPage(int kind);
    QWidget *ProgressPanel();
    void MakeButtons();
    void LayOutWindow();

    // ExportHost
    void SetProgressMax(int max) override;
    void Advance(int number) override;
    bool StopRequested() const override { return m_stop; }
    bool ConfirmStop() override;
    void ResetProgress() override;

    Dialogs &m_dialogs;
    QStackedWidget *m_pages;
    QButtonGroup *m_choice;
    ExportData m_data;
    // The export folder of the settings the folder fields were last filled from: a folder
    // chosen with Browse stays for the next export until the setting itself changes.
    std::optional<QString> m_shownFolder;
    int m_kind = 1;
    bool m_stop = false;
    bool m_running = false;
};

// The Export command on the picture tab: the save dialog with its types, then the chosen
// writer. Returns the path written, empty when the user cancelled. Throws Error when the
// picture cannot be written. A bitmap made smaller than the drawing is told in a warning box.
QString ExportPicture(QWidget *parent, Dialogs &dialogs, const PictureSource &source,
                      const QString &exportFile, int jpgQuality);
