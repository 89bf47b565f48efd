#include "strcoll.h"
#include "common/codepage.h"

#include <algorithm>

namespace {

// Upper case one character at a time, so that positions stay where they were.
QString UpperSameLength(const QString &text)
{
    QString out = text;
    for (QChar &c : out) c = c.toUpper();
    return out;
}

bool IsDelimiter(QChar c, const TStringCollection::Delimiters &set)
{
    const QByteArray b = codepage::ToCp1250(QString(c));
    return !b.isEmpty() && set.test(static_cast<unsigned char>(b[0]));
}

} // namespace

QString TStringCollection::ReplaceAll(const QString &find, const QString &replacement,
                                      const QString &source) const
{
    const qsizetype m = find.size(), n = source.size();
    if (m == 0 || m > n) return source;
    const QChar *text = source.constData(), *what = find.constData();
    const QChar first = what[0];
    // The first character is looked for alone; placeholders open with a bracket, which lines
    // hold seldom.
    const QStringView view(source);
    auto next = [&](qsizetype from) {
        for (qsizetype i = view.indexOf(first, from); i >= 0 && i <= n - m;
             i = view.indexOf(first, i + 1)) {
            qsizetype k = 1;
            while (k < m && text[i + k] == what[k]) ++k;
            if (k == m) return i;
        }
        return qsizetype(-1);
    };
    qsizetype at = next(0);
    if (at < 0) return source;
    QString out;
    out.reserve(n + replacement.size() - m);
    qsizetype from = 0;
    do {
        out.append(QStringView(text + from, at - from));
        out.append(replacement);
        from = at + m;
        at = next(from);
    } while (at >= 0);
    out.append(QStringView(text + from, n - from));
    return out;
}

QString TStringCollection::ReplaceAll(const QString &find, const QString &replacement,
                                      const QString &source, bool caseSensitive, bool wholeWord,
                                      const Delimiters &delimiters) const
{
    if (caseSensitive && (!wholeWord || delimiters.none()))
        return ReplaceAll(find, replacement, source);
    if (find.isEmpty()) return source;
    QString result = source;
    const QString pattern = caseSensitive ? find : UpperSameLength(find);
    qsizetype p = 0;
    for (;;) {
        const qsizetype at = (caseSensitive ? result : UpperSameLength(result)).indexOf(pattern, p);
        if (at < 0) return result;
        if (wholeWord && delimiters.any()) {
            const qsizetype after = at + find.size();
            const bool before = at == 0 || IsDelimiter(result[at - 1], delimiters);
            const bool behind = after >= result.size() || IsDelimiter(result[after], delimiters);
            if (!before || !behind) {
                p = at + 1;
                continue;
            }
        }
        result.replace(at, find.size(), replacement);
        p = at + replacement.size();
    }
}

int TStringCollection::Find(const QString &find, const QString &text, bool ignoreCase,
                            int start) const
{
    if (find.isEmpty()) return 0;
    const qsizetype from = start <= 1 ? 0 : start - 1;
    if (from >= text.size()) return 0;
    const qsizetype at = ignoreCase ? UpperSameLength(text).indexOf(UpperSameLength(find), from)
                                    : text.indexOf(find, from);
    return at < 0 ? 0 : int(at + 1);
}

TStringCollection &StringCollection()
{
    static TStringCollection instance;
    return instance;
}
