#include "listing.h"
#include "common/numbers.h"
#include "common/focuscolors.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QFont::Weight WeightOf(bool bold)
{
    return bold ? QFont::Bold : QFont::Normal;
}

// The style bits a font descriptor keeps, taken from a font.
void TakeStyle(FontDescriptor &d, const QFont &f)
{
    d.Bold = f.bold();
    d.Italic = f.italic();
    d.Underline = f.underline();
    d.StrikeOut = f.strikeOut();
}

void SetStyle(QTextCharFormat &f, TListing::Style style, bool on)
{
    switch (style) {
    case TListing::Bold:
        f.setFontWeight(WeightOf(on));
        break;
    case TListing::Italic:
        f.setFontItalic(on);
        break;
    case TListing::Underline:
        f.setFontUnderline(on);
        break;
    case TListing::StrikeOut:
        f.setFontStrikeOut(on);
        break;
    }
}

void SetStyle(QFont &f, TListing::Style style, bool on)
{
    switch (style) {
    case TListing::Bold:
        f.setWeight(WeightOf(on));
        break;
    case TListing::Italic:
        f.setItalic(on);
        break;
    case TListing::Underline:
        f.setUnderline(on);
        break;
    case TListing::StrikeOut:
        f.setStrikeOut(on);
        break;
    }
}

Qt::Alignment HorizontalOf(Qt::Alignment a)
{
    return a & Qt::AlignHorizontal_Mask;
}

} // namespace

TListing::TListing(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("RichEdit1"));
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    // lines are not wrapped: a line wider than the tab (a large font, many decimals) scrolls
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ApplyListingFont(m_outputFont);
}

void TListing::SetLines(const QStringList &lines)
{
    setPlainText(lines.join(QLatin1Char('\n')));
    // new paragraphs do not take the listing's alignment by themselves
    if (ListingAlignment() != 0) ApplyListingAlignment(ListingAlignment());
}

QStringList TListing::Lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

FontDescriptor TListing::ListingFont() const
{
    FontDescriptor d = m_outputFont;
    TakeStyle(d, document()->defaultFont());
    return d;
}

void TListing::ApplyListingFont(const FontDescriptor &d)
{
    m_outputFont = d;
    QFont f(d.Name);
    // the descriptor's size in points at the screen's 96 logical pixels per inch
    f.setPixelSize(std::max(1, numbers::MulDiv(d.Size, 96, 72)));
    f.setWeight(WeightOf(d.Bold));
    f.setItalic(d.Italic);
    f.setUnderline(d.Underline);
    f.setStrikeOut(d.StrikeOut);
    if (d.Pitch == 2) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    const QScopedValueRollback formatting(m_formatting, true);
    setFont(f);
    document()->setDefaultFont(f);
    QPalette p = palette();
    const QColor color = ToQColor(d.Color, QApplication::palette(this));
    p.setColor(QPalette::Text,
               color.isValid() ? color : QApplication::palette().color(QPalette::Text));
    setPalette(p);
}

QFont TListing::DialogFont() const
{
    QFont f = document()->defaultFont();
    if (f.pointSize() <= 0) f.setPointSizeF(f.pixelSize() * 72.0 / 96.0);
    return f;
}

void TListing::ApplyDialogFont(const QFont &f)
{
    FontDescriptor d = m_outputFont;
    d.Name = f.family();
    const int points =
        f.pointSize() > 0 ? f.pointSize() : int(numbers::RoundEven(f.pixelSize() * 72.0 / 96.0));
    d.SetSize(std::max(1, points));
    TakeStyle(d, f);
    ApplyListingFont(d);
}

int TListing::ListingAlignment() const
{
    const Qt::Alignment a = HorizontalOf(document()->defaultTextOption().alignment());
    if (a & Qt::AlignRight) return 1;
    if (a & Qt::AlignHCenter) return 2;
    return 0;
}

void TListing::ApplyListingAlignment(int alignment)
{
    const Qt::Alignment a = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    const QScopedValueRollback formatting(m_formatting, true);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(a);
    document()->setDefaultTextOption(option);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(a);
    all.mergeBlockFormat(block);
    // Unwrapped lines are laid out on a page as wide as the widest line until the widget next
    // lays its document out (a resize), and the first alignment ever set would not show before
    // that: the page takes the viewport's width at once, as the widget's own layout would.
    document()->setPageSize(QSizeF(a == Qt::AlignLeft ? 0 : viewport()->width(), -1));
}

void TListing::AlignCommand(int alignment)
{
    ApplyListingAlignment(alignment);
    QTextCursor c = textCursor();
    c.setPosition(0);
    setTextCursor(c);
}

void TListing::StyleCommand(Style style, bool on)
{
    QTextCharFormat change;
    SetStyle(change, style, on);
    const QScopedValueRollback formatting(m_formatting, true);
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        c.mergeCharFormat(change);
        return;
    }
    c.select(QTextCursor::Document);
    if (c.hasSelection()) c.mergeCharFormat(change);
    // the listing's own font takes the style the whole text now has
    QFont font = document()->defaultFont();
    SetStyle(font, style, on);
    setFont(font);
    document()->setDefaultFont(font);
    c.setPosition(0);
    setTextCursor(c);
}

TListing::Marks TListing::SelectionMarks() const
{
    QTextCursor c = textCursor();
    if (c.hasSelection()) {
        const int start = c.selectionStart();
        c.setPosition(start);
        c.setPosition(start + 1, QTextCursor::KeepAnchor);
    }
    const QFont f = c.charFormat().font().resolve(document()->defaultFont());
    Marks m;
    m.Bold = f.bold();
    m.Italic = f.italic();
    m.Underline = f.underline();
    m.StrikeOut = f.strikeOut();
    const QTextBlockFormat block = textCursor().blockFormat();
    const Qt::Alignment a = HorizontalOf(block.hasProperty(QTextFormat::BlockAlignment)
                                             ? block.alignment()
                                             : document()->defaultTextOption().alignment());
    if (a & Qt::AlignRight)
        m.Alignment = 1;
    else if (a & Qt::AlignHCenter)
        m.Alignment = 2;
    else if (!a || (a & (Qt::AlignLeft | Qt::AlignLeading)))
        m.Alignment = 0;
    else
        m.Alignment = -1;
    return m;
}
