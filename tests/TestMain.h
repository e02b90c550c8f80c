#pragma once

// How a test program starts: what must come before the application object
// (the environment Qt reads when it starts, the page engine's settings),
// the application of the kind the tested windows need, its title, and what a
// test program does when it runs as a child process of its own tests. The
// header links nothing itself: a test that prepares the page engine passes
// preparePageEngine, so a test without the page view does not link it.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

// Every field has an initialiser, so that a start names only what it sets
// (designated initialisers) without a warning for the rest.
struct TestStart {
    struct Variable {
        const char *name;
        const char *value;
    };

    // Set first, before Qt or the page engine reads the environment.
    std::vector<Variable> environment{};
    // Called before the application object exists (preparePageEngine).
    void (*beforeApplication)() = nullptr;
    // The application's title, for an application that has one (TApplication):
    // the caption its error report and message boxes show.
    QString title{};
    // Given the application's arguments, the exit code of a run that is not a
    // test run (a child process the tests start), or nothing to run the tests.
    std::function<std::optional<int>(const QStringList &arguments)> runInstead{};
};

template <class Application, class Test>
int runTests(int argc, char *argv[], const TestStart &start = {})
{
    for (const TestStart::Variable &variable : start.environment)
        qputenv(variable.name, variable.value);
    if (start.beforeApplication)
        start.beforeApplication();
    Application application(argc, argv);
    if constexpr (requires { Application::setTitle(start.title); }) {
        if (!start.title.isEmpty())
            Application::setTitle(start.title);
    } else if (!start.title.isEmpty()) {
        qFatal("This application has no title to set");
    }
    if (start.runInstead) {
        if (const std::optional<int> exitCode = start.runInstead(QCoreApplication::arguments()))
            return *exitCode;
    }
    Test test;
    return QTest::qExec(&test, argc, argv);
}
