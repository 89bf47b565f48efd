/*
 * Reads and writes the page setup kept in a sectioned profile file, and carries it into the print
 * engine's TTextOptions. ReadPageSetup and SavePageSetup move the whole setup between the file and
 * a PageSetup for the dialog. LoadTextOptions and LoadMargins read the same keys straight into a
 * TPrintPreview, and ApplyPageSetup copies a PageSetup into one. Real numbers are written and
 * parsed with a decimal separator the caller chooses. Stored list indexes 0 to 2 stand for
 * alignments and page-number positions.
 */
#include "pagesetup.h"
#include "common/numbers.h"
#include "common/profile.h"
#include "common/programdir.h"

namespace {

// The four section names are shared by every reader and writer here, so a key written under one
// section is read back from that same section.
const QString General = QStringLiteral("General");
const QString Header = QStringLiteral("Header");
const QString Footer = QStringLiteral("Footer");
const QString PageNum = QStringLiteral("PageNum");

// Parses the key's text with `sep` as the decimal separator. A missing key, or text that
// numbers::TryReal rejects, gives `def`, so a damaged margin falls back to its default instead of
// becoming 0.
double ReadReal(const profile::File &f, const QString &section, const QString &key, double def,
                QChar sep)
{
    double v = 0;
    const QString text = f.readString(section, key);
    return numbers::TryReal(text, sep, v) ? v : def;
}

// Accepts only 0, 1 or 2. A stored 3 or -1 yields `def`, and so does a missing key, because `def`
// is also readInt's fallback.
int ReadIndex(const profile::File &f, const QString &section, const QString &key, int def)
{
    const int32_t v = f.readInt(section, key, def);
    return v >= 0 && v <= 2 ? v : def;
}

// Starts from `def` and applies the stored descriptor text over it. For a missing key the text
// applied is def's own, so the font comes back equal to `def`.
FontDescriptor ReadFont(const profile::File &f, const QString &section, const FontDescriptor &def)
{
    FontDescriptor font = def;
    font.Apply(f.readString(section, QStringLiteral("Font"), def.ToText()));
    return font;
}

// Maps index 0, 1 and 2 to left, right and centred. Any other index returns `current`, so a bad
// value in the file leaves the engine's alignment as it was.
TAlignment AlignmentOf(int index, TAlignment current)
{
    switch (index) {
    case 0:
        return taLeftJustify;
    case 1:
        return taRightJustify;
    case 2:
        return taCenter;
    default:
        return current;
    }
}

} // namespace

QString PageSetupFile()
{
    return ProgramFolder() + QStringLiteral("pageset.cfg");
}

// Always three decimals. For example, 0.3 with '.' as the separator becomes "0.300".
QString MarginText(double value, QChar sep)
{
    return numbers::Fixed(value, 3, sep);
}

// Every field falls back to the matching field of `d`. The margins are read whatever
// MarginsByPrinter says: a file saved with printer margins has no margin keys, so those fields
// come back as d's values.
PageSetup ReadPageSetup(const QString &path, const PageSetup &d, QChar sep)
{
    const profile::File f = profile::File::Load(path);
    PageSetup s;
    s.Units = f.readInt(General, QStringLiteral("Units"), d.Units);
    // Only 0 (centimetres) and 1 (inches) are kept; any other stored number reverts to d.Units.
    if (s.Units != 0 && s.Units != 1) s.Units = d.Units;
    s.MarginsByPrinter = f.readBool(General, QStringLiteral("Margins"), d.MarginsByPrinter);
    s.MarginLeft = ReadReal(f, General, QStringLiteral("MarginLeft"), d.MarginLeft, sep);
    s.MarginRight = ReadReal(f, General, QStringLiteral("MarginRight"), d.MarginRight, sep);
    s.MarginTop = ReadReal(f, General, QStringLiteral("MarginTop"), d.MarginTop, sep);
    s.MarginBottom = ReadReal(f, General, QStringLiteral("MarginBottom"), d.MarginBottom, sep);
    s.HeaderPrint = f.readBool(Header, QStringLiteral("Print"), d.HeaderPrint);
    s.HeaderText = f.readString(Header, QStringLiteral("Text"), d.HeaderText);
    s.HeaderMargin = ReadReal(f, Header, QStringLiteral("Margin"), d.HeaderMargin, sep);
    s.HeaderAlign = ReadIndex(f, Header, QStringLiteral("Align"), d.HeaderAlign);
    s.HeaderFont = ReadFont(f, Header, d.HeaderFont);
    s.FooterPrint = f.readBool(Footer, QStringLiteral("Print"), d.FooterPrint);
    s.FooterText = f.readString(Footer, QStringLiteral("Text"), d.FooterText);
    s.FooterMargin = ReadReal(f, Footer, QStringLiteral("Margin"), d.FooterMargin, sep);
    s.FooterAlign = ReadIndex(f, Footer, QStringLiteral("Align"), d.FooterAlign);
    s.FooterFont = ReadFont(f, Footer, d.FooterFont);
    s.PageNumPrint = ReadIndex(f, PageNum, QStringLiteral("Print"), d.PageNumPrint);
    s.PageNumText = f.readString(PageNum, QStringLiteral("Text"), d.PageNumText);
    s.PageNumAlign = ReadIndex(f, PageNum, QStringLiteral("Align"), d.PageNumAlign);
    s.PageNumFont = ReadFont(f, PageNum, d.PageNumFont);
    return s;
}

// The existing file is loaded and every one of its sections erased, so no key from an earlier save
// can survive into the new one. Margins are written with numbers::General rather than MarginText's
// fixed three decimals.
void SavePageSetup(const QString &path, const PageSetup &s, QChar sep)
{
    profile::File f = profile::File::Load(path);
    f.eraseSections(f.sectionNames());
    auto real = [sep](double v) { return numbers::General(v, sep); };
    f.writeInt(General, QStringLiteral("Units"), s.Units);
    f.writeBool(General, QStringLiteral("Margins"), s.MarginsByPrinter);
    // With printer margins none of the margin keys are written, which is why ReadPageSetup and
    // LoadMargins fall back to defaults for them.
    if (!s.MarginsByPrinter) {
        f.writeString(General, QStringLiteral("MarginLeft"), real(s.MarginLeft));
        f.writeString(General, QStringLiteral("MarginRight"), real(s.MarginRight));
        f.writeString(General, QStringLiteral("MarginTop"), real(s.MarginTop));
        f.writeString(General, QStringLiteral("MarginBottom"), real(s.MarginBottom));
    }
    // Header and footer share this key layout. The page-number section is written separately below
    // because it has no Margin key and its Print value is a position index, not a bool.
    auto part = [&](const QString &section, bool print, const QString &text, double margin,
                    int align, const FontDescriptor &font) {
        f.writeBool(section, QStringLiteral("Print"), print);
        f.writeString(section, QStringLiteral("Text"), text);
        if (!s.MarginsByPrinter) f.writeString(section, QStringLiteral("Margin"), real(margin));
        f.writeInt(section, QStringLiteral("Align"), align);
        f.writeString(section, QStringLiteral("Font"), font.ToText());
    };
    part(Header, s.HeaderPrint, s.HeaderText, s.HeaderMargin, s.HeaderAlign, s.HeaderFont);
    part(Footer, s.FooterPrint, s.FooterText, s.FooterMargin, s.FooterAlign, s.FooterFont);
    f.writeInt(PageNum, QStringLiteral("Print"), s.PageNumPrint);
    f.writeString(PageNum, QStringLiteral("Text"), s.PageNumText);
    f.writeInt(PageNum, QStringLiteral("Align"), s.PageNumAlign);
    f.writeString(PageNum, QStringLiteral("Font"), s.PageNumFont.ToText());
    f.save(path);
}

// The defaults here are fixed literals, not the options' current values: the header is printed
// centred with "%f %d %t", the footer is off and left-aligned, and the page number goes at the
// bottom, centred.
void LoadTextOptions(const QString &path, TTextOptions &o)
{
    o.PageNumText.clear();
    const profile::File f = profile::File::Load(path);
    // the fonts are read first: a malformed one stops the load with nothing changed
    const FontDescriptor headerFont = ReadFont(f, Header, o.HeaderFont);
    const FontDescriptor footerFont = ReadFont(f, Footer, o.FooterFont);
    const FontDescriptor pageNumFont = ReadFont(f, PageNum, o.PageNumFont);
    o.HeaderPrint = f.readBool(Header, QStringLiteral("Print"), true);
    o.Header = f.readString(Header, QStringLiteral("Text"), QStringLiteral("%f %d %t"));
    o.HeaderAlign = AlignmentOf(f.readInt(Header, QStringLiteral("Align"), 2), o.HeaderAlign);
    o.HeaderFont = headerFont;
    o.FooterPrint = f.readBool(Footer, QStringLiteral("Print"), false);
    o.Footer = f.readString(Footer, QStringLiteral("Text"));
    o.FooterAlign = AlignmentOf(f.readInt(Footer, QStringLiteral("Align"), 0), o.FooterAlign);
    o.FooterFont = footerFont;
    // Position 0 is the bottom, 1 the top and 2 nowhere. Any other stored value keeps the current
    // position.
    switch (f.readInt(PageNum, QStringLiteral("Print"), 0)) {
    case 0:
        o.PageNumPrint = ppBottom;
        break;
    case 1:
        o.PageNumPrint = ppTop;
        break;
    case 2:
        o.PageNumPrint = ppNone;
        break;
    default:
        break;
    }
    o.PageNumText = f.readString(PageNum, QStringLiteral("Text"));
    o.PageNumAlign = AlignmentOf(f.readInt(PageNum, QStringLiteral("Align"), 2), o.PageNumAlign);
    o.PageNumFont = pageNumFont;
}

// The units are set before any margin is read, because DefaultMargin works in m_units. That way
// the fallback margins come out in the units just loaded. The stored numbers themselves are taken
// as already being in those units; they are not converted.
void LoadMargins(const QString &path, TPrintPreview &engine, QChar sep)
{
    const profile::File f = profile::File::Load(path);
    switch (f.readInt(General, QStringLiteral("Units"), 0)) {
    case 0:
        engine.SetPageUnits(puCentimetres);
        break;
    case 1:
        engine.SetPageUnits(puInches);
        break;
    default:
        break;
    }
    TTextOptions &o = engine.TextOptions;
    // The kinds follow EdgeMargin's switch: 0 left, 1 top, 2 right, 3 bottom, 4 header, 5 footer.
    // Every result, stored or default, is rounded to three decimals.
    auto margin = [&](const QString &section, const char *key, int kind) {
        return RoundMargin(
            ReadReal(f, section, QLatin1String(key), engine.DefaultMargin(kind), sep));
    };
    o.MarginLeft = margin(General, "MarginLeft", 0);
    o.MarginRight = margin(General, "MarginRight", 2);
    o.MarginTop = margin(General, "MarginTop", 1);
    o.MarginBottom = margin(General, "MarginBottom", 3);
    o.HeaderMargin = margin(Header, "Margin", 4);
    o.FooterMargin = margin(Footer, "Margin", 5);
}

// Any Units value other than 1 selects centimetres. Unlike LoadMargins, the margins are copied
// without rounding.
void ApplyPageSetup(TPrintPreview &engine, const PageSetup &s)
{
    engine.SetPageUnits(s.Units == 1 ? puInches : puCentimetres);
    TTextOptions &o = engine.TextOptions;
    o.MarginLeft = s.MarginLeft;
    o.MarginRight = s.MarginRight;
    o.MarginTop = s.MarginTop;
    o.MarginBottom = s.MarginBottom;
    o.HeaderPrint = s.HeaderPrint;
    o.Header = s.HeaderText;
    o.HeaderMargin = s.HeaderMargin;
    o.HeaderAlign = AlignmentOf(s.HeaderAlign, o.HeaderAlign);
    o.HeaderFont = s.HeaderFont;
    o.FooterPrint = s.FooterPrint;
    o.Footer = s.FooterText;
    o.FooterMargin = s.FooterMargin;
    o.FooterAlign = AlignmentOf(s.FooterAlign, o.FooterAlign);
    o.FooterFont = s.FooterFont;
    // Here 1 is top and 2 is nowhere, and every other value means the bottom. LoadTextOptions
    // instead keeps the current position for an unknown value.
    o.PageNumPrint = s.PageNumPrint == 1 ? ppTop : s.PageNumPrint == 2 ? ppNone : ppBottom;
    o.PageNumText = s.PageNumText;
    o.PageNumAlign = AlignmentOf(s.PageNumAlign, o.PageNumAlign);
    o.PageNumFont = s.PageNumFont;
}
