#pragma once
#include <functional>
#include "settings/settings.h"

#include <QDialog>
#include <QIcon>

class Dialogs;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RadioGroup;
class SpinField;

// The options "Možnosti": every lasting option of the program on four pages.
class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    TOptionsForm(Dialogs &dialogs, QWidget *parent = nullptr);

    // Fills the fields from `settings` (FormShow) and lists the language libraries.
    void Fill(const SettingsRecord &settings);
    // The record with the fields copied in (OK). Throws Error when the safe distance is not a
    // number.
    SettingsRecord Confirmed() const;
    // The language chosen on the languages page, recorded the moment it is chosen.
    uint8_t PendingLanguage() const { return m_settings.PendingLanguage; }

    QTabWidget *PageControl1;
    QWidget *tsObecne, *tsJazyky, *tsBarvy, *tsVystup;
    // general
    RadioGroup *rgSystem, *rgPozice;
    QLabel *lblPresnost, *lblPocet, *lblKrok, *lblBezpVzd;
    SpinField *sePresnost, *sePocet, *seKrok;
    QCheckBox *chkPlochaNastroje, *chkPlochaPanel;
    QLineEdit *edtBezpVzd;
    // languages
    QLabel *lblJazyky1, *lblJazyky2, *lblVarovani, *lblZvolte;
    QTreeWidget *lvJazyky;
    // colours
    QGroupBox *gbAktivni;
    QPushButton *btnText, *btnPozadi, *btnPuvodni;
    QLabel *lblUkazka;
    QLineEdit *edtUkazka;
    // output
    QGroupBox *gbExport, *gbTisk;
    QLabel *lblExpSlozka, *lblExpSoubor, *lblJpegKvalita, *lblExterniEditor;
    QLineEdit *edtExpSlozka, *edtExpSoubor, *edtExterniEditor;
    QPushButton *btnProchazet, *btnEditor;
    SpinField *seJpegKvalita;
    QCheckBox *chkTiskObrazku, *chkPouzeSouradnice;

    QPushButton *btnOK, *btnStorno;

    // --- handlers ---
    void rgSystemClick();
    void tsJazykyShow();
    void lvJazykySelectItem(QTreeWidgetItem *item);
    void btnTextClick();
    void btnPozadiClick();
    void btnPuvodniClick();
    void btnProchazetClick();
    void btnEditorClick();
    void btnOKClick();

    // The flag of a language number ("0" Czech ... "5" Spanish); a null icon for any other.
    static QIcon Flag(int language);

private:
    void BuildGeneralPage();
    void BuildLanguagesPage();
    void BuildColorsPage();
    void BuildOutputPage();
    void BuildButtons();
    void ConnectHandlers();
    void ShowField(const SettingsField &f, const SettingsRecord &s);
    void TakeField(const SettingsField &f, SettingsRecord &s) const;
    void FillLanguages();
    void ShowSample();
    void ShowWarning();

    Dialogs &m_dialogs;
    SettingsRecord m_settings;  // as filled; its PendingLanguage follows the language list
    int32_t m_fg = 0, m_bg = 0; // the sample's colours as the settings keep them
    QString m_editorFilter;
    bool m_filling = false;
};

struct OptionsResult {
    bool Accepted = false;
    // The settings as confirmed; after Storno the settings given, with the language chosen
    // meanwhile as PendingLanguage.
    SettingsRecord Settings;
};

// Shows the options for `settings`: on the general page the first time, afterwards on the page
// shown last.
// F1 in the window opens help topic 2 through `showHelp`.
OptionsResult EditOptions(QWidget *parent, Dialogs &dialogs, const SettingsRecord &settings,
                          std::function<void(int context)> showHelp = {});
