#pragma once
#include <QDialog>
#include <QIcon>

class QLabel;
class QLayout;

// Registers the images of the menus, tool bars and windows (idempotent).
void InitAppResources();
// The image `name` of those resources, read when first drawn.
QIcon AppIcon(const char *name);

// The product's name and version, as the splash window and the about box show them.
QString ProductName();
QString ProductVersion();
// The maker's addresses for the help menu's mail and web commands.
QString SupportMailAddress();
QString WebAddress();
// The subject of a mail to the maker: product name, " v." and the version.
QString MailSubject();

// The about box: product, version, the maker's notice and addresses, what the system is and how
// much memory it has, and where the lists and templates the user edits are kept; read each time
// the box is shown.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    QLabel *lblNazev;
    QLabel *lblVerze;
    QLabel *lblText;
    QLabel *lblVyrobce;
    QLabel *lblEmail;
    QLabel *lblWeb;
    QLabel *lblSystem, *lblSystemValue;
    QLabel *lblPamet, *lblPametValue;
    QLabel *lblVolna, *lblVolnaValue;
    QLabel *lblData, *lblDataValue;

    // Fills in the system figures and the lists' folder.
    void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // the product's picture, name, notice and addresses; the system figures; the OK button
    QLayout *BuildProduct();
    QLayout *BuildSystem();
    QWidget *BuildButtons();
};
