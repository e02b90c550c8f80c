#include "BusStartEnvironment.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <unistd.h>

namespace {

// Variables that make the program, or the page engine's helper process that
// inherits the environment, load a library or plug-in from a path or a name
// outside the installed ones, or run another program; whatever their value.
constexpr auto CodeFromElsewhere = std::to_array<std::string_view>({
    // Qt's plug-ins and libraries: other folders to load plug-ins from,
    // input plug-ins loaded besides the platform (tuiotouch listens for
    // touches on a UDP port), the testing library Qt loads by name, the
    // Vulkan library, QML modules.
    "QT_PLUGIN_PATH",
    "QT_QPA_PLATFORM_PLUGIN_PATH",
    "QT_QPA_GENERIC_PLUGINS",
    "QT_LOAD_TESTABILITY",
    "QT_VULKAN_LIB",
    "QML_IMPORT_PATH",
    "QML2_IMPORT_PATH",
    // The page engine: the helper program it runs, and the folders of its
    // resources, translations and spelling dictionaries.
    "QTWEBENGINEPROCESS_PATH",
    "QTWEBENGINE_RESOURCES_PATH",
    "QTWEBENGINE_LOCALES_PATH",
    "QTWEBENGINE_DICTIONARIES_PATH",
    // GTK and GIO modules, which a GTK platform theme loads.
    "GTK_MODULES",
    "GTK3_MODULES",
    "GTK_PATH",
    "GIO_EXTRA_MODULES",
    // The dynamic loader and the C library. The loader has read these for
    // this process already; left out, they at least stop at the helper.
    "LD_PRELOAD",
    "LD_LIBRARY_PATH",
    "LD_AUDIT",
    "GCONV_PATH",
    // Graphics drivers and their loaders (OpenGL, EGL, GBM, Vulkan), which
    // the page engine's drawing loads.
    "LIBGL_DRIVERS_PATH",
    "GBM_BACKENDS_PATH",
    "GBM_DRIVERS_PATH",
    "__EGL_VENDOR_LIBRARY_DIRS",
    "__EGL_VENDOR_LIBRARY_FILENAMES",
    "__GLX_VENDOR_LIBRARY_NAME",
    "VK_ICD_FILENAMES",
    "VK_LAYER_PATH",
    "VK_ADD_LAYER_PATH",
});

bool isPlainWord(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// text cut at each separator; empty pieces are kept.
std::vector<std::string_view> piecesOf(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t end = text.find(separator);
        pieces.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + 1);
    }
}

// One entry of the platform list: a desktop's own display (X11 or Wayland)
// with plain switches after ':' and no values (no ports, no paths, no other
// display's address), or the offscreen platform, bare. The offscreen
// platform draws nowhere and listens nowhere; the project's tests start
// Velmora through the bus with it, headless under dbus-run-session. With an
// option it would read a configuration file, so it is taken only bare.
bool isDesktopPlatform(std::string_view entry)
{
    if (entry.empty() || entry == "offscreen")
        return true; // Qt passes over an empty entry
    const std::vector<std::string_view> parts = piecesOf(entry, ':');
    const std::string_view name = parts.front();
    if (name != "xcb" && name != "wayland" && name != "wayland-egl")
        return false;
    return std::all_of(parts.begin() + 1, parts.end(),
                       [](std::string_view option) { return option.empty() || isPlainWord(option); });
}

} // namespace

bool busStartTakes(std::string_view name, std::string_view value)
{
    // Qt tries the platforms of a ';'-separated list in turn, the next one
    // when one fails: a listening platform after the desktop's would serve
    // the window wherever the desktop's display is missing.
    if (name == "QT_QPA_PLATFORM") {
        const std::vector<std::string_view> entries = piecesOf(value, ';');
        return std::all_of(entries.begin(), entries.end(), isDesktopPlatform);
    }
    // A theme is looked up by its name among the installed plug-ins, which
    // is how desktops choose theirs ("gtk3", "xdgdesktopportal"); with the
    // plug-in folders above left out, a name reaches no other file. Anything
    // that is not a plain name (a path, options) is left out rather than
    // guessed at.
    if (name == "QT_QPA_PLATFORMTHEME")
        return value.empty() || isPlainWord(value);
    // The page engine's sandbox keeps a page that goes wrong from the
    // reader's files. Only root's start has it off, as it must
    // (PageEngine.h); anyone else's keeps it on.
    if (name == "QTWEBENGINE_DISABLE_SANDBOX")
        return geteuid() == 0;
    return std::find(CodeFromElsewhere.begin(), CodeFromElsewhere.end(), name) == CodeFromElsewhere.end();
}

std::vector<std::string> refusedAtBusStart(const char *const *environment)
{
    std::vector<std::string> refused;
    for (const char *const *entry = environment; entry && *entry; ++entry) {
        const std::string_view variable(*entry);
        const std::size_t equals = variable.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = variable.substr(0, equals);
        if (!busStartTakes(name, variable.substr(equals + 1))
            && std::find(refused.begin(), refused.end(), name) == refused.end())
            refused.emplace_back(name);
    }
    return refused;
}

void leaveOutWhatBusStartRefuses(std::FILE *errors)
{
    // The names are copied first: unsetting changes environ under the loop.
    // unsetenv removes every entry of a name, a repeated one too.
    for (const std::string &name : refusedAtBusStart(environ)) {
        ::unsetenv(name.c_str());
        // The value is not repeated: it may be long, or meant to mislead.
        std::fprintf(errors, "velmora: started for clients, so %s is not taken from the environment\n", name.c_str());
    }
}
