#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// "Výběr položky": one name out of a machine or tool list.
class TPickForm : public QDialog {
    Q_OBJECT
public:
    explicit TPickForm(QWidget *parent);

    // Fills the list with `names` and takes the caption under `captionTag` (the window's own
    // when the library has none); the result starts as `current`.
    void Prepare(const QStringList &names, int captionTag, const QString &current);
    // A row's detail, shown right of its name (a tool's diameter); the name stays the row's text.
    static constexpr int DetailRole = Qt::UserRole + 1;
    void SetDetails(const std::function<QString(const QString &name)> &detail);
    // The name chosen with OK or a double click (empty when no row is selected), else the
    // current name.
    QString Result() const { return m_result; }

    QLabel *lblSeznam;
    QListWidget *lbSeznam;
    QPushButton *btnOK, *btnStorno;

    void btnOKClick();

private:
    QString m_result;
};

// Picks a name from the list file at `listPath`. Throws Error with the system's reason when the
// file cannot be read.
// `detail`, when given, tells each row's detail.
QString PickItem(QWidget *parent, const QString &listPath, int captionTag, const QString &current,
                 const std::function<QString(const QString &name)> &detail = {});
