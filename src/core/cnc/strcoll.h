#pragma once
#include <QString>
#include <bitset>

// Replace-all and find for the placeholder substitution of the CNC generator. Stateless; one
// shared instance serves the whole program.
class TStringCollection {
public:
    // Byte values of Windows-1250 that count as word delimiters in the whole-word mode.
    using Delimiters = std::bitset<256>;

    // Every occurrence of `find` in `source`, left to right, case-sensitive. The search goes on
    // behind each inserted replacement, so a replacement holding `find` is not replaced again.
    QString ReplaceAll(const QString &find, const QString &replacement,
                       const QString &source) const;

    // The same with options. In the whole-word mode with a non-empty delimiter set a match counts
    // only when the characters around it (where there are any) are delimiters.
    QString ReplaceAll(const QString &find, const QString &replacement, const QString &source,
                       bool caseSensitive, bool wholeWord, const Delimiters &delimiters) const;

    // 1-based position of the first match at or after `start` (0 or 1: from the beginning),
    // or 0 when there is none.
    int Find(const QString &find, const QString &text, bool ignoreCase, int start) const;
};

TStringCollection &StringCollection();
