#include "numbers.h"
#include "error.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace numbers {

namespace {

QString NonFinite(double v)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Where a number's text from `b` to `e` starts: "-0.000" and the like lose their sign (a
// machinist reads it as a fault).
const char *Unsigned0(const char *b, const char *e)
{
    if (b != e && *b == '-') {
        const char *p = b + 1;
        while (p != e && (*p < '1' || *p > '9')) ++p;
        if (p == e) ++b;
    }
    return b;
}

// The number's text at `d`, its point as `sep`. Returns where the text ends.
template <typename Ch> Ch *FinishTo(Ch *d, const char *b, const char *e, Ch sep)
{
    for (b = Unsigned0(b, e); b != e; ++b) *d++ = *b == '.' ? sep : Ch(*b);
    return d;
}

// The same as a string, with blanks before it up to `width`, written straight into the result:
// this runs for every number of a listing.
QString Finish(const char *b, const char *e, QChar sep, int width)
{
    b = Unsigned0(b, e);
    const qsizetype n = e - b;
    const qsizetype pad = width > n ? width - n : 0;
    QString out(pad + n, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < pad; ++i) *d++ = QLatin1Char(' ');
    FinishTo(reinterpret_cast<char16_t *>(d), b, e, sep.unicode());
    return out;
}

QString Finish(const std::string &s, QChar sep, int width)
{
    return Finish(s.data(), s.data() + s.size(), sep, width);
}

// The value rounded to 15 significant digits: the digits (15 of them) and the decimal exponent.
void Digits15(double v, std::string &digits, int &exponent)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    digits.clear();
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

constexpr quint64 kPow10[] = {1ull,      10ull,      100ull,      1000ull,      10000ull,
                              100000ull, 1000000ull, 10000000ull, 100000000ull, 1000000000ull};

// "00" to "99": numbers are written two digits at a time.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[size_t(2 * i)] = char('0' + i / 10);
        t[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return t;
}();

int DigitCount32(quint32 v)
{
    return v < 10000 ? 1 + (v >= 10) + (v >= 100) + (v >= 1000)
                     : 5 + (v >= 100000) + (v >= 1000000) + (v >= 10000000) + (v >= 100000000) +
                           (v >= 1000000000);
}

int DigitCount(quint64 v)
{
    int n = 1;
    for (; v >= 10000; v /= 10000) n += 4;
    return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// The last digits of `v` (below 2^32: the cheaper division) ending at `e`; returns where they
// begin.
template <typename Ch> inline Ch *PutDigits32(Ch *e, quint32 v)
{
    for (; v >= 100; v /= 100) {
        const quint32 r = v % 100 * 2;
        *--e = Ch(kDigitPairs[r + 1]);
        *--e = Ch(kDigitPairs[r]);
    }
    if (v >= 10) {
        *--e = Ch(kDigitPairs[v * 2 + 1]);
        *--e = Ch(kDigitPairs[v * 2]);
    } else {
        *--e = Ch('0' + int(v));
    }
    return e;
}

// `v` as exactly `count` digits ending at p + count, zeros in front.
template <typename Ch> void PutDigits(Ch *p, quint64 v, int count)
{
    Ch *e = p + count;
    for (; v > 0xFFFFFFFFu; v /= 100) {
        const size_t r = size_t(v % 100) * 2;
        *--e = Ch(kDigitPairs[r + 1]);
        *--e = Ch(kDigitPairs[r]);
    }
    e = PutDigits32(e, quint32(v));
    while (e > p) *--e = Ch('0');
}

// The common case of `value` with `decimals` places without the general conversion, which costs
// about ten times as much: the value scaled by 10^decimals (exact), rounded to an integer `n`.
// The scaling rounds once and monotonically, and every n + 0.5 is a double here, so the scaled
// value falls on the same side of a half as the exact product does, or on the half itself: that
// case (true ties among them, which go to even) and large values return false and the general
// conversion decides.
bool ScaledRound(double value, int decimals, quint64 &n)
{
    if (decimals > 9) return false;
    const double r = std::fabs(value) * double(kPow10[decimals]);
    if (!(r < 0x1p50)) return false;
    const double whole = std::floor(r);
    const double frac = r - whole;
    if (frac == 0.5) return false;
    n = quint64(whole) + (frac > 0.5 ? 1 : 0);
    return true;
}

// The whole part and the places of ScaledRound's `n` with `D` decimals: a division by a
// constant, which is a multiplication.
template <int D, typename Ch> Ch *PutPlaces(Ch *p, quint64 n, Ch sep)
{
    constexpr quint64 scale = kPow10[D];
    const quint64 whole = n / scale;
    if (whole <= 0xFFFFFFFFu) {
        // the usual coordinate: everything in 32-bit divisions, nothing called
        const quint32 w = quint32(whole);
        const int count = DigitCount32(w);
        p += count;
        PutDigits32(p, w);
    } else {
        const int count = DigitCount(whole);
        PutDigits(p, whole, count);
        p += count;
    }
    if constexpr (D > 0) {
        *p++ = sep;
        for (Ch *e = PutDigits32(p + D, quint32(n % scale)); e > p;) *--e = Ch('0');
        p += D;
    }
    return p;
}

// The text of ScaledRound's `n`: a minus unless it is zero ("-0.000" reads as a fault), the
// whole part, `sep` and the places.
template <typename Ch> Ch *PutScaled(Ch *p, bool negative, quint64 n, int decimals, Ch sep)
{
    if (negative && n != 0) *p++ = Ch('-');
    switch (decimals) {
    case 0:
        return PutPlaces<0>(p, n, sep);
    case 1:
        return PutPlaces<1>(p, n, sep);
    case 2:
        return PutPlaces<2>(p, n, sep);
    case 3:
        return PutPlaces<3>(p, n, sep);
    case 4:
        return PutPlaces<4>(p, n, sep);
    case 5:
        return PutPlaces<5>(p, n, sep);
    case 6:
        return PutPlaces<6>(p, n, sep);
    case 7:
        return PutPlaces<7>(p, n, sep);
    case 8:
        return PutPlaces<8>(p, n, sep);
    default:
        return PutPlaces<9>(p, n, sep);
    }
}

char *FastFixed(char *buf, double value, int decimals)
{
    quint64 n;
    if (!ScaledRound(value, decimals, n)) return nullptr;
    return PutScaled(buf, value < 0, n, decimals, '.');
}

// `value` with `decimals` places in `buf` (kFixedRoom long), correctly rounded as printf does.
char *FixedChars(char *buf, double value, int decimals)
{
    if (char *e = FastFixed(buf, value, decimals)) return e;
    // to_chars rounds correctly, as printf does, and is several times faster.
    return std::to_chars(buf, buf + kFixedRoom, value, std::chars_format::fixed, decimals).ptr;
}

} // namespace

QString Fixed(double value, int decimals, QChar sep, int width)
{
    if (!std::isfinite(value)) return NonFinite(value).rightJustified(width, QLatin1Char(' '));
    decimals = qBound(0, decimals, 40);
    char buf[kFixedRoom];
    return Finish(buf, FixedChars(buf, value, decimals), sep, width);
}

namespace {
// FixedTo's other cases, kept apart so that the usual one needs no room on the stack.
template <typename Ch>
[[gnu::noinline]] qsizetype OtherFixedTo(Ch *out, double value, int decimals, Ch sep)
{
    if (!std::isfinite(value)) {
        const QString text = NonFinite(value);
        for (qsizetype i = 0; i < text.size(); ++i) out[i] = Ch(text[i].unicode());
        return text.size();
    }
    decimals = qBound(0, decimals, 40);
    char buf[kFixedRoom];
    return FinishTo(out, buf, FixedChars(buf, value, decimals), sep) - out;
}

// Straight into the caller's text: this runs for every coordinate of a listing (a value that
// is not finite fails ScaledRound).
template <typename Ch> qsizetype FixedToAny(Ch *out, double value, int decimals, Ch sep)
{
    quint64 n;
    if (decimals >= 0 && ScaledRound(value, decimals, n))
        return PutScaled(out, value < 0, n, decimals, sep) - out;
    return OtherFixedTo(out, value, decimals, sep);
}
} // namespace

qsizetype FixedTo(QChar *out, double value, int decimals, QChar sep)
{
    return FixedToAny(reinterpret_cast<char16_t *>(out), value, decimals, sep.unicode());
}

qsizetype FixedTo(char *out, double value, int decimals, char sep)
{
    return FixedToAny(out, value, decimals, sep);
}

qsizetype IntegerTo(char16_t *out, long long v)
{
    // the usual case, hole and block numbers: the cheaper division
    if (v >= 0 && v <= 0xFFFFFFFF) {
        const int count = DigitCount32(quint32(v));
        PutDigits32(out + count, quint32(v));
        return count;
    }
    char16_t *p = out;
    if (v < 0) *p++ = u'-';
    const quint64 u = v < 0 ? 0ull - quint64(v) : quint64(v);
    const int count = DigitCount(u);
    PutDigits(p, u, count);
    return p + count - out;
}

QString Fixed15(double value, int decimals, QChar sep)
{
    if (!std::isfinite(value)) return NonFinite(value);
    decimals = qBound(0, decimals, 40);
    if (value == 0) return Fixed(0.0, decimals, sep);
    std::string digits;
    int e = 0;
    Digits15(value, digits, e);
    if (e + 1 + decimals <= 15) return Fixed(value, decimals, sep);
    std::string s = value < 0 ? "-" : "";
    if (e >= 0) {
        for (int i = 0; i <= e; ++i) s.push_back(i < 15 ? digits[size_t(i)] : '0');
        if (decimals > 0) {
            s.push_back('.');
            for (int i = e + 1; i < e + 1 + decimals; ++i)
                s.push_back(i < 15 ? digits[size_t(i)] : '0');
        }
    } else {
        s += "0.";
        std::string frac(size_t(-e - 1), '0');
        frac += digits;
        frac.resize(size_t(decimals), '0');
        s += frac;
    }
    return Finish(s, sep, 0);
}

QString General(double value, QChar sep)
{
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0) return QStringLiteral("0");
    std::string digits;
    int e = 0;
    Digits15(value, digits, e);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string s = value < 0 ? "-" : "";
    if (e < -5 || e >= 15) {
        s.push_back(digits[0]);
        if (digits.size() > 1) s += "." + digits.substr(1);
        s += "E" + std::to_string(e);
    } else if (e < 0) {
        s += "0." + std::string(size_t(-e - 1), '0') + digits;
    } else {
        for (int i = 0; i <= e; ++i)
            s.push_back(size_t(i) < digits.size() ? digits[size_t(i)] : '0');
        if (digits.size() > size_t(e + 1)) s += "." + digits.substr(size_t(e + 1));
    }
    return Finish(s, sep, 0);
}

QString PadRight(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

QString RealError(const QString &text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString IntError(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

Reading Read(const QString &text, QChar sep, double &out)
{
    qsizetype i = 0, n = text.size();
    while (n > 0 && text[n - 1].unicode() <= ' ') --n;
    while (i < n && text[i].unicode() <= ' ') ++i;
    if (i == n) return Reading::Empty;
    std::string s;
    auto isDigit = [&](qsizetype k) {
        return k < n && text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9');
    };
    if (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))
        s.push_back(char(text[i++].unicode()));
    const bool signed_ = !s.empty();
    int mantissa = 0;
    bool point = false;
    while (isDigit(i)) {
        s.push_back(char(text[i++].unicode()));
        ++mantissa;
    }
    if (i < n && text[i] == sep) {
        s.push_back('.');
        point = true;
        ++i;
        while (isDigit(i)) {
            s.push_back(char(text[i++].unicode()));
            ++mantissa;
        }
    }
    if (mantissa == 0) {
        // "-", "+", "." and "-." alone: what a half-typed field holds.
        if (i == n)
            return point ? Reading::PointAlone : signed_ ? Reading::SignAlone : Reading::NotANumber;
        return Reading::NotANumber;
    }
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        s.push_back('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            s.push_back(char(text[i++].unicode()));
        int exp = 0;
        while (isDigit(i)) {
            s.push_back(char(text[i++].unicode()));
            ++exp;
        }
        if (exp == 0) return Reading::NotANumber;
    }
    if (i != n) return Reading::NotANumber;
    const char *b = s.data(), *e = s.data() + s.size();
    if (*b == '+') ++b;
    double v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is not a number we can hold.
        const double probe = std::strtod(std::string(b, e).c_str(), nullptr);
        if (std::isinf(probe)) return Reading::TooLarge;
        v = probe;
    } else if (r.ec != std::errc() || r.ptr != e) {
        return Reading::NotANumber;
    }
    out = v;
    return Reading::Number;
}

QString ReadingFault(Reading r)
{
    switch (r) {
    case Reading::Number:
        return {};
    case Reading::Empty:
        return QStringLiteral("is empty");
    case Reading::SignAlone:
        return QStringLiteral("is a sign without digits");
    case Reading::PointAlone:
        return QStringLiteral("is a decimal point without digits");
    case Reading::TooLarge:
        return QStringLiteral("is too large for any number");
    case Reading::NotANumber:
        break;
    }
    return QStringLiteral("is not a number");
}

bool TryReal(const QString &text, QChar sep, double &out)
{
    return Read(text, sep, out) == Reading::Number;
}

double ToReal(const QString &text, QChar sep)
{
    double v = 0;
    if (!TryReal(text, sep, v)) throw Error(RealError(text));
    return v;
}

double ToReal(const QString &text, QChar sep, const QString &field)
{
    double v = 0;
    if (!TryReal(text, sep, v)) throw Error(field + QStringLiteral(": ") + RealError(text));
    return v;
}

bool TryInt(const QString &text, int32_t &out)
{
    QString t = text.trimmed();
    bool neg = false;
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        neg = t[i++] == QLatin1Char('-');
    int base = 10;
    if (i < t.size() && t[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == QLatin1Char('0') &&
               (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        int d = -1;
        char16_t c = t[i].unicode();
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0) return false;
        v = v * base + d;
        if (v > 0xFFFFFFFFLL) return false;
    }
    if (base == 16) {
        // Hexadecimal spells the 32-bit pattern, as in "$FFFFFFFF" for -1.
        // Negated in unsigned arithmetic: "-$80000000" gives the pattern itself, without overflow.
        const uint32_t bits = neg ? 0u - uint32_t(v) : uint32_t(v);
        out = int32_t(bits);
        return true;
    }
    if (neg) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

int32_t ToInt(const QString &text)
{
    int32_t v = 0;
    if (!TryInt(text, v)) throw Error(IntError(text));
    return v;
}

int32_t ToInt(const QString &text, const QString &field)
{
    int32_t v = 0;
    if (!TryInt(text, v)) throw Error(field + QStringLiteral(": ") + IntError(text));
    return v;
}

long long RoundEven(double value)
{
    // Beyond the range of the result (an infinite size, say) the conversion would be undefined.
    if (std::isnan(value)) return 0;
    if (value >= 0x1p63) return std::numeric_limits<long long>::max();
    if (value < -0x1p63) return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::nearbyint(value));
}

int MulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long q = p / c, r = p % c;
    if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c)))
        q += ((p < 0) != (c < 0)) ? -1 : 1;
    return int(q);
}

} // namespace numbers
