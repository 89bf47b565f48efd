// Profile files: any bytes parse; reading, writing, erasing and renaming stay consistent.
#include "common/profile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    profile::File f = profile::File::FromBytes(bytes);
    const QStringList names = f.sectionNames();
    for (qsizetype s = 0; s < names.size() && s < 20; ++s) {
        const QStringList keys = f.keys(names[s]);
        for (qsizetype k = 0; k < keys.size() && k < 20; ++k) {
            if (f.readString(names[s], keys[k]).size() > profile::MaxValue) __builtin_trap();
            (void)f.readInt(names[s], keys[k], 0);
            (void)f.readBool(names[s], keys[k], false);
        }
    }
    // Erasing many sections in one pass leaves what erasing them one by one leaves.
    if (names.size() <= 64) {
        profile::File one = f, all = f;
        for (const QString &name : names) one.eraseSection(name);
        all.eraseSections(names);
        if (one.toBytes() != all.toBytes()) __builtin_trap();
    }
    f.writeString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("value"));
    f.writeInt(QStringLiteral("Fuzz"), QStringLiteral("Number"), -12);
    if (!names.isEmpty()) f.renameSection(names.first(), QStringLiteral("Renamed"));
    profile::File again = profile::File::FromBytes(f.toBytes());
    // Written keys read back, whatever surrounded them.
    if (again.readString(QStringLiteral("fuzz"), QStringLiteral("key")) != QStringLiteral("value"))
        __builtin_trap();
    if (again.readInt(QStringLiteral("FUZZ"), QStringLiteral("number"), 0) != -12) __builtin_trap();
    again.eraseSection(QStringLiteral("Fuzz"));
    (void)again.toBytes();
    return 0;
}
