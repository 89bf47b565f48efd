#include "lockkeys.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <dlfcn.h>

namespace {

// The few Xlib and Xkb calls needed, looked up at run time so the program does not link Xlib.
struct XkbIndicators {
    using Display = void;
    using InternAtom = unsigned long (*)(Display *, const char *, int);
    using GetNamedIndicator = int (*)(Display *, unsigned long, int *, int *, void *, int *);
    using GetIndicatorState = int (*)(Display *, unsigned int, unsigned int *);

    Display *display = nullptr;
    GetIndicatorState getState = nullptr;
    int caps = -1, num = -1, scroll = -1; // indicator indices

    XkbIndicators()
    {
#if QT_CONFIG(xcb)
        auto *x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->display()) return;
        void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib) lib = dlopen("libX11.so.6", RTLD_LAZY);
        if (!lib) return;
        auto intern = reinterpret_cast<InternAtom>(dlsym(lib, "XInternAtom"));
        auto named = reinterpret_cast<GetNamedIndicator>(dlsym(lib, "XkbGetNamedIndicator"));
        getState = reinterpret_cast<GetIndicatorState>(dlsym(lib, "XkbGetIndicatorState"));
        if (!intern || !named || !getState) {
            getState = nullptr;
            return;
        }
        display = x11->display();
        auto index = [&](const char *name) {
            const unsigned long atom = intern(display, name, 1);
            int ndx = -1;
            if (atom == 0 || !named(display, atom, &ndx, nullptr, nullptr, nullptr)) return -1;
            return ndx;
        };
        caps = index("Caps Lock");
        num = index("Num Lock");
        scroll = index("Scroll Lock");
#endif
    }

    bool read(LockKeys &keys) const
    {
        if (!getState) return false;
        unsigned int state = 0;
        constexpr unsigned int XkbUseCoreKbd = 0x0100;
        if (getState(display, XkbUseCoreKbd, &state) != 0) return false;
        auto on = [state](int ndx) { return ndx >= 0 && ndx < 32 && (state & (1u << ndx)); };
        keys.caps = on(caps);
        keys.num = on(num);
        keys.scroll = on(scroll);
        return true;
    }
};

// LED files of the keyboards: the first of each kind found.
struct LedFiles {
    QString caps, num, scroll;

    LedFiles()
    {
        const QDir leds(QStringLiteral("/sys/class/leds"));
        const QStringList names = leds.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            const QString path = leds.filePath(name) + QStringLiteral("/brightness");
            if (caps.isEmpty() && name.endsWith(QLatin1String("::capslock"))) caps = path;
            if (num.isEmpty() && name.endsWith(QLatin1String("::numlock"))) num = path;
            if (scroll.isEmpty() && name.endsWith(QLatin1String("::scrolllock"))) scroll = path;
        }
    }

    static bool On(const QString &path)
    {
        if (path.isEmpty()) return false;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray text = f.read(16).trimmed();
        return !text.isEmpty() && text != "0";
    }
};

} // namespace

LockKeys ReadLockKeys()
{
    static const XkbIndicators xkb;
    LockKeys keys;
    if (xkb.read(keys)) return keys;
    static const LedFiles leds;
    keys.caps = LedFiles::On(leds.caps);
    keys.num = LedFiles::On(leds.num);
    keys.scroll = LedFiles::On(leds.scroll);
    return keys;
}
