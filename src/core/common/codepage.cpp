#include "codepage.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codepage {

namespace {

// Unicode of the bytes 0x80 to 0xFF; the five unassigned bytes map to themselves.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

const std::array<unsigned char, 0x10000> &EncodeTable()
{
    static const auto table = [] {
        std::array<unsigned char, 0x10000> t{};
        for (int c = 0; c < 0x80; ++c) t[size_t(c)] = static_cast<unsigned char>(c);
        for (int b = 0; b < 128; ++b) t[kHigh[size_t(b)]] = static_cast<unsigned char>(0x80 + b);
        return t;
    }();
    return table;
}

} // namespace

QByteArray ToCp1250(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(ToCp1250(QStringView(text), out.data()));
    return out;
}

qsizetype ToCp1250(QStringView text, char *p)
{
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    const std::array<unsigned char, 0x10000> *t = nullptr;
    qsizetype k = 0;
    // Block by block: ASCII, the bulk of any program, stands for itself, and a block of it
    // goes in one pass without branches, which the compiler vectorises. Only a block with other
    // characters (a name in the header) goes character by character.
    constexpr qsizetype kBlock = 64;
    for (qsizetype i = 0; i < n;) {
#if defined(__SSE2__)
        // Sixteen at a time, packed to bytes in one step, whatever the compiler's options.
        const __m128i one = _mm_set1_epi16(1), last = _mm_set1_epi16(0x7e);
        for (; i + 16 <= n; i += 16, k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)),
                          b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 8));
            // 1 to 0x7F: c - 1 at most 0x7E, unsigned
            const __m128i over = _mm_or_si128(_mm_subs_epu16(_mm_sub_epi16(a, one), last),
                                              _mm_subs_epu16(_mm_sub_epi16(b, one), last));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) != 0xFFFF) break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(p + k), _mm_packus_epi16(a, b));
        }
        if (i >= n) break;
#endif
        const qsizetype end = std::min(n, i + kBlock);
        unsigned other = 0;
        for (qsizetype j = i; j < end; ++j) {
            other |= unsigned(s[j] - 1u >= 0x7fu);
            p[k + (j - i)] = char(s[j]);
        }
        if (!other) {
            k += end - i;
            i = end;
            continue;
        }
        if (!t) t = &EncodeTable();
        for (; i < end; ++i) {
            const char16_t c = s[i];
            // a pair may end past the block: its second half is taken here too
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) ++i;
            unsigned char b = (c == 0 || (*t)[c] != 0) ? (*t)[c] : '?';
            if (QChar::isSurrogate(c)) b = '?';
            p[k++] = char(b);
        }
    }
    return k;
}

QString FromCp1250(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *p = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        auto b = static_cast<unsigned char>(data[i]);
        p[i] = QChar(b < 0x80 ? char16_t(b) : kHigh[size_t(b - 0x80)]);
    }
    return out;
}

QString FromCp1250(const QByteArray &bytes)
{
    return FromCp1250(bytes.constData(), bytes.size());
}

QString DecodeTextFile(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    return FromCp1250(bytes);
}

} // namespace codepage
