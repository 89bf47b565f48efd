#pragma once
#include <QMessageBox>
#include <QString>

// Modal message boxes owned by no window; the caption and text come from the caller.
void ErrorBox(const QString &caption, const QString &text);
void WarningBox(const QString &caption, const QString &text);
void InfoBox(const QString &caption, const QString &text);
QMessageBox::StandardButton QuestionBox(const QString &caption, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Yes |
                                                                               QMessageBox::No);
// The box shows a carriage return as a line break.
QString BoxText(const QString &text);

class QWidget;
// The name of a field as its window shows it, for a message about what it holds: the text of the
// label whose buddy it is, after the title of the group that label is in ("Okraje, Vlevo");
// empty when no label names it.
QString FieldName(const QWidget *field);
