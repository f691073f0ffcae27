/*
 * Reads the lock keys from the X server's keyboard indicators, through Xlib functions found at run
 * time. PlatformKeyboardLocks chooses the reader: the X11 one needs a Qt application running on
 * X11, its display and both functions; failing any of these, the caller gets one that answers
 * unknown. The X11 reader resolves the indicator names once, when built, and asks for the state
 * afresh at each IsOn call.
 */
#include "gui/app/keyboard_locks.h"

#include <array>
#include <dlfcn.h>

#include <QGuiApplication>

#if __has_include(<QtGui/qguiapplication_platform.h>)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace quorvel::gui {

namespace {

class UnknownLocks final : public KeyboardLocks {
public:
    std::optional<bool> IsOn(LockKey) const override { return std::nullopt; }
};

#if QT_CONFIG(xcb)

// The two Xlib calls needed, looked up at run time: Qt already has libX11 loaded when it runs on
// X11, and the build needs no X11 development files.
struct XlibIndicators {
    using InternAtomFn = unsigned long (*)(_XDisplay*, const char*, int);
    using GetNamedIndicatorFn = int (*)(_XDisplay*, unsigned long, int*, int*, void*, int*);

    InternAtomFn internAtom = nullptr;
    GetNamedIndicatorFn getNamedIndicator = nullptr;

    static const XlibIndicators* Get()
    {
        // Filled on the first call only, so a failed lookup is not tried again. The library is
        // never closed, which keeps the function pointers valid.
        static const XlibIndicators kloaded = [] {
            XlibIndicators calls;
            void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
            if (library == nullptr)
                return calls;
            calls.internAtom = reinterpret_cast<InternAtomFn>(dlsym(library, "XInternAtom"));
            calls.getNamedIndicator = reinterpret_cast<GetNamedIndicatorFn>(dlsym(library, "XkbGetNamedIndicator"));
            return calls;
        }();
        return kloaded.internAtom != nullptr && kloaded.getNamedIndicator != nullptr ? &kloaded : nullptr;
    }
};

class X11Locks final : public KeyboardLocks {
public:
    X11Locks(_XDisplay* display, const XlibIndicators& xlib) : m_display(display), m_xlib(xlib)
    {
        // The indicator names of the XKB keyboard descriptions; a keymap without one (most have no
        // Kana light) leaves that key unknown.
        static constexpr std::array kNames{"Kana", "Caps Lock", "Num Lock", "Scroll Lock"};
        for (std::size_t i = 0; i < kNames.size(); ++i)
            m_atoms[i] = m_xlib.internAtom(m_display, kNames[i], /*only_if_exists=*/1);
    }

    std::optional<bool> IsOn(LockKey key) const override
    {
        // LockKey's order must match kNames: Caps is 1 and finds "Caps Lock" there.
        const unsigned long atom = m_atoms[static_cast<std::size_t>(key)];
        // With only_if_exists set, a name the server does not know gives atom 0.
        if (atom == 0)
            return std::nullopt;
        int index = 0;
        int state = 0;
        int real = 0;
        // An atom may exist though the keymap has no such indicator; the call then returns 0 and
        // the key stays unknown.
        if (!m_xlib.getNamedIndicator(m_display, atom, &index, &state, nullptr, &real))
            return std::nullopt;
        return state != 0;
    }

private:
    // Borrowed from Qt, so not closed here; usable only while the application object lives.
    _XDisplay* m_display;
    const XlibIndicators& m_xlib;
    std::array<unsigned long, 4> m_atoms{};
};

#endif

} // namespace

std::unique_ptr<KeyboardLocks> PlatformKeyboardLocks()
{
#if QT_CONFIG(xcb)
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (_XDisplay* display = x11->display()) {
            if (const XlibIndicators* xlib = XlibIndicators::Get())
                return std::make_unique<X11Locks>(display, *xlib);
        }
    }
#endif
    return std::make_unique<UnknownLocks>();
}

} // namespace quorvel::gui
