// The main window's edit, format and zoom commands.
#include "MainF.h"

#include "calc/picture.h"
#include "common/dialogs.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>

// The edit commands act on the input field that has the focus; anywhere else on the listing.
QLineEdit *TMainForm::EditField() const
{
    QWidget *w = focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(w)) return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

void TMainForm::aZpetExecute()
{
    if (QLineEdit *field = EditField())
        field->undo();
    else
        RichEdit1->undo();
}

void TMainForm::aVyjmoutExecute()
{
    if (QLineEdit *field = EditField())
        field->cut();
    else
        RichEdit1->cut();
}

void TMainForm::aKopirovatExecute()
{
    if (QLineEdit *field = EditField())
        field->copy();
    else
        RichEdit1->copy();
}

void TMainForm::aVlozitExecute()
{
    // An empty clipboard may have no data at all, or data without text: nothing to paste then.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (QLineEdit *field = EditField()) {
        if (data && data->hasText() && !field->isReadOnly()) field->paste();
        return;
    }
    if (!data || !RichEdit1->canPaste() || !(data->hasText() || data->hasHtml())) return;
    RichEdit1->paste();
}

void TMainForm::aSmazatExecute()
{
    if (QLineEdit *field = EditField()) {
        field->del();
        return;
    }
    QTextCursor c = RichEdit1->textCursor();
    c.removeSelectedText();
    RichEdit1->setTextCursor(c);
}

void TMainForm::aOznacitVseExecute()
{
    if (QLineEdit *field = EditField())
        field->selectAll();
    else
        RichEdit1->selectAll();
}

void TMainForm::aPismoExecute()
{
    QFont f = RichEdit1->DialogFont();
    if (!m_dialogs.ChooseFont(this, f)) return;
    RichEdit1->ApplyDialogFont(f);
    RichEdit1SelectionChange();
}

void TMainForm::StyleCommand(QAction *action, int style)
{
    // the action's check mark has been inverted by the trigger already
    if (m_guard) return;
    RichEdit1->StyleCommand(TListing::Style(style), action->isChecked());
}

void TMainForm::aTucneExecute()
{
    StyleCommand(aTucne, TListing::Bold);
}
void TMainForm::aKurzivaExecute()
{
    StyleCommand(aKurziva, TListing::Italic);
}
void TMainForm::aPodtrzeneExecute()
{
    StyleCommand(aPodtrzene, TListing::Underline);
}
void TMainForm::aPreskrtnuteExecute()
{
    StyleCommand(aPreskrtnute, TListing::StrikeOut);
}

void TMainForm::AlignCommand(QAction *action, int alignment)
{
    action->setChecked(true); // the group takes the mark off the other two
    RichEdit1->AlignCommand(alignment);
}

void TMainForm::aVlevoExecute()
{
    AlignCommand(aVlevo, 0);
}
void TMainForm::aNaStredExecute()
{
    AlignCommand(aNaStred, 2);
}
void TMainForm::aVpravoExecute()
{
    AlignCommand(aVpravo, 1);
}

bool TMainForm::PictureValid() const
{
    return ScrollBox1->PictureValid();
}
int TMainForm::ZoomPercent() const
{
    return ScrollBox1->ZoomPercent();
}

void TMainForm::aZmensitExecute()
{
    ScrollBox1->ZoomOut(Settings().ScaleStep);
}
void TMainForm::aZvetsitExecute()
{
    ScrollBox1->ZoomIn(Settings().ScaleStep);
}

void TMainForm::aNormalniExecute()
{
    if (PictureValid()) aVypocetExecute();
}

void TMainForm::aCelyObrazekExecute()
{
    ScrollBox1->ZoomFit();
}
