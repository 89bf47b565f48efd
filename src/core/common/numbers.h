#pragma once
#include <QString>
#include <cstdint>

// The program's few number patterns, with the decimal separator as a parameter and no
// thousands separators. A value that rounds to zero is never written with a minus sign.
namespace numbers {

// "%W.Nf": fixed notation, `decimals` places, right-aligned in at least `width` characters.
QString Fixed(double value, int decimals, QChar sep, int width = 1);
// The text of Fixed(value, decimals, sep) written at `out`, which has room for kFixedRoom
// characters; returns its length. For numbers made in bulk, without a string for each.
inline constexpr int kFixedRoom = 400;
qsizetype FixedTo(QChar *out, double value, int decimals, QChar sep);
// The same in 8-bit characters, for a separator within ASCII.
qsizetype FixedTo(char *out, double value, int decimals, char sep);
// The digits of `v`, a minus first when it is negative, written at `out` (room for 20
// characters); returns how many.
qsizetype IntegerTo(char16_t *out, long long v);

// Fixed notation limited to 15 significant digits (digits past them are zeros): the form the
// input fields are rewritten to.
QString Fixed15(double value, int decimals, QChar sep);

// General format: the shortest text with up to 15 significant digits; exponent form
// ("1,5E-6", "1E20") below 0.00001 and from 1E15 up.
QString General(double value, QChar sep);

// "%-Ws": text left-aligned, padded with blanks to `width`.
QString PadRight(const QString &text, int width);

// Readers: blanks around, a sign, digits with one separator, an exponent. Throw Error with
// "'%s' is not a valid floating point value" / "'%s' is not a valid integer value".
double ToReal(const QString &text, QChar sep);
bool TryReal(const QString &text, QChar sep, double &out);
// The same, the message led by the field's name: "Průměr kružnice: '-' is not a valid ...".
double ToReal(const QString &text, QChar sep, const QString &field);
// The same with the field's name made only for the message (a name may cost a lookup).
template <typename Name> double ToRealNamedBy(const QString &text, QChar sep, Name &&name)
{
    double v;
    return TryReal(text, sep, v) ? v : ToReal(text, sep, QString(name()));
}

// The one reading of a number's text behind the readers above, telling why a text is none:
// every number that reaches a CNC program or a job document is read this way.
enum class Reading { Number, Empty, SignAlone, PointAlone, TooLarge, NotANumber };
Reading Read(const QString &text, QChar sep, double &out);
// "is a sign without digits", ...; empty for Reading::Number.
QString ReadingFault(Reading r);
int32_t ToInt(const QString &text);
// The same, the message led by the field's name: "Počet otvorů: 'x' is not a valid ...".
int32_t ToInt(const QString &text, const QString &field);
bool TryInt(const QString &text, int32_t &out);

// Rounds half to the even neighbour; NaN gives 0, values beyond the type its largest or least.
long long RoundEven(double value);

// Windows MulDiv: a*b/c rounded half away from zero; c == 0 gives -1.
int MulDiv(int a, int b, int c);

QString RealError(const QString &text);
QString IntError(const QString &text);

} // namespace numbers
