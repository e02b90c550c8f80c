#pragma once

// Text documents, fonts and resources want an application object; a harness
// makes one, headless, before its first input and keeps it to the end.

#include <QGuiApplication>

inline void startOffscreenApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}
