// What a Velmora started for clients takes from its environment: display
// platforms a desktop uses and the offscreen one the tests run on, never a
// platform that listens or draws elsewhere, nor a variable that loads code
// from elsewhere. Each variable alone, then a whole environment as environ
// holds it. tst_comserver starts the real program through the bus with such
// an environment.

#include "BusStartEnvironment.h"

#include <QTest>

#include <unistd.h>

class TestBusStartEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void variablesTaken_data();
    void variablesTaken();
    void refusedNamesOfAnEnvironment();
};

void TestBusStartEnvironment::variablesTaken_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("taken");

    const auto row = [](const char *tag, const char *name, const char *value, bool taken) {
        QTest::newRow(tag) << QByteArray(name) << QByteArray(value) << taken;
    };
    // The desktops' displays.
    row("X11", "QT_QPA_PLATFORM", "xcb", true);
    row("Wayland", "QT_QPA_PLATFORM", "wayland", true);
    row("Wayland with EGL", "QT_QPA_PLATFORM", "wayland-egl", true);
    row("Wayland, else X11", "QT_QPA_PLATFORM", "wayland;xcb", true);
    row("X11 with a plain switch", "QT_QPA_PLATFORM", "xcb:nograb", true);
    row("an empty entry passed over", "QT_QPA_PLATFORM", "wayland;;xcb;", true);
    row("no platform named", "QT_QPA_PLATFORM", "", true);
    // The tests' headless platform, which draws and listens nowhere.
    row("offscreen", "QT_QPA_PLATFORM", "offscreen", true);
    row("offscreen reading a file", "QT_QPA_PLATFORM", "offscreen:configfile=/tmp/screens.json", false);
    // Platforms that serve the window over the network, or draw on the
    // machine's own screen and read its input devices, or nowhere.
    row("VNC", "QT_QPA_PLATFORM", "vnc", false);
    row("VNC on a port", "QT_QPA_PLATFORM", "vnc:port=5977", false);
    row("VNC in capitals", "QT_QPA_PLATFORM", "VNC:port=5977", false);
    row("VNC when X11 fails", "QT_QPA_PLATFORM", "xcb;vnc:port=5977", false);
    row("VNC when offscreen fails", "QT_QPA_PLATFORM", "offscreen;vnc", false);
    row("EGL full screen", "QT_QPA_PLATFORM", "eglfs", false);
    row("Linux frame buffer", "QT_QPA_PLATFORM", "linuxfb:fb=/dev/fb0", false);
    row("minimal", "QT_QPA_PLATFORM", "minimal", false);
    row("minimal EGL", "QT_QPA_PLATFORM", "minimalegl", false);
    row("Vulkan display", "QT_QPA_PLATFORM", "vkkhrdisplay", false);
    // Options with values or paths, even for a desktop's platform.
    row("X11 with a value", "QT_QPA_PLATFORM", "xcb:display=far.example:0", false);
    row("X11 with a path", "QT_QPA_PLATFORM", "xcb:../../tmp/x", false);
    row("X11 with a space", "QT_QPA_PLATFORM", "xcb nograb", false);
    // A theme by its name, among the installed plug-ins; not by a path.
    row("theme by name", "QT_QPA_PLATFORMTHEME", "gtk3", true);
    row("portal theme by name", "QT_QPA_PLATFORMTHEME", "xdgdesktopportal", true);
    row("theme by path", "QT_QPA_PLATFORMTHEME", "/tmp/libtheme.so", false);
    row("theme by relative path", "QT_QPA_PLATFORMTHEME", "../../tmp/theme", false);
    // Variables that load code from elsewhere, whatever their value.
    for (const char *name : {"QT_PLUGIN_PATH",
                             "QT_QPA_PLATFORM_PLUGIN_PATH",
                             "QT_QPA_GENERIC_PLUGINS",
                             "QT_LOAD_TESTABILITY",
                             "QT_VULKAN_LIB",
                             "QML_IMPORT_PATH",
                             "QML2_IMPORT_PATH",
                             "QTWEBENGINEPROCESS_PATH",
                             "QTWEBENGINE_RESOURCES_PATH",
                             "QTWEBENGINE_LOCALES_PATH",
                             "QTWEBENGINE_DICTIONARIES_PATH",
                             "GTK_MODULES",
                             "GTK3_MODULES",
                             "GTK_PATH",
                             "GIO_EXTRA_MODULES",
                             "LD_PRELOAD",
                             "LD_LIBRARY_PATH",
                             "LD_AUDIT",
                             "GCONV_PATH",
                             "LIBGL_DRIVERS_PATH",
                             "__EGL_VENDOR_LIBRARY_DIRS",
                             "VK_LAYER_PATH"})
        row(name, name, "/tmp/elsewhere", false);
    // Root's start switches it off itself: the engine refuses root otherwise.
    row("the page engine's sandbox switched off", "QTWEBENGINE_DISABLE_SANDBOX", "1", geteuid() == 0);
    row("touch over UDP", "QT_QPA_GENERIC_PLUGINS", "tuiotouch:udp=3333", false);
    row("testing library", "QT_LOAD_TESTABILITY", "1", false);
    // What a desktop's session gives, taken as it is.
    row("X11 display", "DISPLAY", ":0", true);
    row("Wayland display", "WAYLAND_DISPLAY", "wayland-0", true);
    row("input method", "QT_IM_MODULE", "ibus", true);
    row("scale", "QT_SCALE_FACTOR", "2", true);
    row("data folder", "XDG_DATA_HOME", "/home/reader/.local/share", true);
    row("language", "LANG", "ar_EG.UTF-8", true);
    // Only the names themselves: a longer name is another variable.
    row("a name that starts like one", "LD_PRELOAD_NOTE", "/tmp/x", true);
}

void TestBusStartEnvironment::variablesTaken()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(bool, taken);
    QCOMPARE(busStartTakes(name.toStdString(), value.toStdString()), taken);
}

void TestBusStartEnvironment::refusedNamesOfAnEnvironment()
{
    // A name given twice counts once, refused when either value is; an
    // entry without '=' is no variable; the order is the environment's.
    const char *const environment[] = {
        "HOME=/root",
        "QT_QPA_PLATFORM=xcb",
        "LD_PRELOAD=/tmp/a.so",
        "QT_QPA_PLATFORM=vnc:port=5977",
        "QT_QPA_PLATFORM_PLUGIN_PATH",
        "DISPLAY=:0",
        "QT_PLUGIN_PATH=/tmp/plugins",
        "LD_PRELOAD=/tmp/b.so",
        nullptr,
    };
    QCOMPARE(refusedAtBusStart(environment),
             (std::vector<std::string>{"LD_PRELOAD", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH"}));
    const char *const desktop[] = {"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0", nullptr};
    QCOMPARE(refusedAtBusStart(desktop), std::vector<std::string>());
}

QTEST_APPLESS_MAIN(TestBusStartEnvironment)

#include "tst_busstartenvironment.moc"
