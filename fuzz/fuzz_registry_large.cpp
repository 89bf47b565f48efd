// The settings file at the largest size the program reads: the input, repeated up to that size,
// parses and loads without a crash, and within memory the sanitizer's limit allows.
#include "common/error.h"
#include "settings/registry.h"
#include "settings/settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) return 0;
    const QByteArray piece(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray bytes;
    bytes.reserve(registry::File::MaxFileSize);
    while (bytes.size() + piece.size() <= registry::File::MaxFileSize) bytes += piece;
    registry::File reg;
    reg.parse(bytes);
    SettingsRecord s;
    try {
        LoadSettings(s, reg, QRect(0, 0, 700, 500));
    } catch (const Error &) {
    }
    (void)reg.serialize();
    return 0;
}
