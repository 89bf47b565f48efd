#pragma once
// The page setup dialog "Vzhled stránky": units and margins, header, footer and page number.
// It is handed the setup to show and gives back the confirmed one; the caller applies and saves
// it (ShowPageSetup does both for the print engine).

#include "pagesetup.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class Dialogs;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

struct PageSetupHooks {
    // The printer's minimum margins, kinds 0 to 5 (left, top, right, bottom, header, footer),
    // in the engine's units.
    std::function<std::array<double, 6>()> minimums;
    // The system printer setup; true when the user confirmed it.
    std::function<bool(QWidget *parent)> printerSetup;
    // Writes the setup to the file; throws Error.
    std::function<void(const PageSetup &)> save;
};

class TPageSetupForm : public QDialog {
    Q_OBJECT
public:
    TPageSetupForm(Dialogs &dialogs, const PageSetup &setup, int language, const QString &dllFolder,
                   PageSetupHooks hooks, QWidget *parent = nullptr);

    // The dialog's state; throws Error when a margin field holds no number.
    PageSetup Value() const;

    QTabWidget *PageControl;
    QPushButton *btnOK, *btnStorno, *btnUlozit, *btnNastaveniTisku;
    QGroupBox *rgOJednotky, *gbOOkraje, *rgCSTisk;
    QRadioButton *rbCentimetry, *rbPalce, *rbDole, *rbNahore, *rbNikde;
    QLineEdit *edtOOkrajL, *edtOOkrajP, *edtOOkrajH, *edtOOkrajD;
    QCheckBox *chkOkraje, *chkHTisk, *chkPTisk;
    QLineEdit *edtHText, *edtHOkraj, *edtPText, *edtPOkraj, *edtCSText;
    QComboBox *cbHZarovnani, *cbPZarovnani, *cbCSZarovnani;
    QPushButton *btnPismoH, *btnPismoP, *btnPismoCS;
    QLabel *lblHPismo, *lblPPismo, *lblCSPismo;

private:
    // A text page's object names, text numbers and first values; no name, no such control.
    struct TextPageNames {
        const char *page, *print, *text, *margin, *align, *font, *fontLabel;
        int pageTag, printTag, maxLength, marginTag, alignIndex;
        bool printOn = false;
    };
    // Where a text page's controls go.
    struct TextPageControls {
        QCheckBox **print;
        QLineEdit *&text;
        QLineEdit **margin;
        QComboBox *&align;
        QPushButton *&font;
        QLabel *&fontLabel;
    };
    QWidget *GeneralPage();
    QWidget *TextPage(const TextPageNames &names, TextPageControls controls);
    QWidget *PageNumberPage();
    void Connect();
    void Fill(const PageSetup &s);
    void FillMinimums(bool belowOnly);
    void ChooseFont(FontDescriptor &font, QLabel *label);
    void btnOKClick();
    void btnUlozitClick();
    void btnNastaveniTiskuClick();

    Dialogs &m_dialogs;
    PageSetupHooks m_hooks;
    FontDescriptor m_headerFont, m_footerFont, m_pageNumFont;
    QChar m_sep;
};

// Runs the dialog for `setup`; the confirmed setup, or none when cancelled.
std::optional<PageSetup> EditPageSetup(QWidget *parent, Dialogs &dialogs, const PageSetup &setup,
                                       int language, const QString &dllFolder,
                                       PageSetupHooks hooks);

// The engine's page setup command: the dialog filled from `file` with the printer's minimums
// and the engine's fonts as defaults; OK applies it to the engine, takes the printer's
// orientation and copies, and saves the file. Returns the dialog's result. Throws Error for a
// malformed font in the file.
int ShowPageSetup(QWidget *parent, Dialogs &dialogs, TPrintPreview &engine, const QString &file);

// "Liberation Mono, 10": a font's name and size as the labels show it.
QString FontLabel(const FontDescriptor &font);
