#pragma once
#include "settings/font.h"

#include <QStringList>
#include <QTextEdit>

// The listing tab's text (RichEdit1): the computed lines, which the user may edit, with the
// listing's font, its style bits and its alignment.
class TListing : public QTextEdit {
    Q_OBJECT
public:
    explicit TListing(QWidget *parent);

    enum Style { Bold, Italic, Underline, StrikeOut };

    // Shows the lines of a computation in the listing's alignment.
    void SetLines(const QStringList &lines);
    // The lines as shown, with the user's edits.
    QStringList Lines() const;

    // The listing's font as the font descriptor the settings keep, and applying one.
    FontDescriptor ListingFont() const;
    void ApplyListingFont(const FontDescriptor &font);
    // The font dialog's starting font, and taking its choice (family, size, style bits).
    QFont DialogFont() const;
    void ApplyDialogFont(const QFont &font);

    // 0 left, 1 right, 2 centred.
    int ListingAlignment() const;
    void ApplyListingAlignment(int alignment);
    // The alignment command: the whole listing, caret back at the start.
    void AlignCommand(int alignment);
    // The style commands: the selection, or without one the whole listing and its own font.
    void StyleCommand(Style style, bool on);

    // What the style marks show: the first selected character's attributes, or those text typed
    // at the caret would get; the alignment of the caret's paragraph (-1 when justified).
    struct Marks {
        bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
        int Alignment = 0;
    };
    Marks SelectionMarks() const;

    // A command is formatting the listing: its text stays as it was, so it is no change.
    bool Formatting() const { return m_formatting; }

private:
    FontDescriptor m_outputFont; // the listing's font apart from its style bits
    bool m_formatting = false;
};
