#include "PageEngine.h"

#include "PageFonts.h"
#include "ResSchemeHandler.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

void preparePageEngine()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fputs("velmora: running as root, so the page engine's sandbox is switched off\n", stderr);
    }
    // The engine's switches are the program's own, whatever the environment
    // holds: a variable set in the session bus's activation environment
    // reaches a bus-started Velmora, and a debugging port would let any
    // local user drive its pages. The pages load nothing from the network,
    // so Chromium is kept from trying.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", PageEngineSwitches);
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    // On Linux the page engine builds no accessibility tree for its pages
    // unless this is set, so a screen reader found the page view empty. Set,
    // it still builds one only while Qt's accessibility is active (an
    // assistive technology on the desktop asked for it, at start or later):
    // without one, reading costs no more than before.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ResSchemeHandler::registerScheme();
    preferPageFonts();
}
