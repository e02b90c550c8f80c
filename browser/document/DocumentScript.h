#pragma once

// The way into one document a page view shows: a script run in the page's
// own isolated world (the page's scripts, if it had any, see none of it),
// waited for while events are processed. Every object the program takes from
// a page (document, window, element, text range) goes through one.

#include "ShownPage.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWebEnginePage>

#include <chrono>

class TDocumentScript
{
public:
    // The document view shows now.
    explicit TDocumentScript(const TShownPage &view);

    // Runs script in the document and returns its value. Throws
    // std::runtime_error when the document is no longer the one shown (a
    // newer page was asked for or has replaced it), when the script fails or
    // answers null or undefined, or when no answer comes within the page
    // engine's time for it.
    QVariant run(const QString &script) const;

    // text as a JavaScript string literal, to hand a value to a script.
    static QString literal(const QString &text);

    static constexpr std::chrono::milliseconds AnswerTimeout{10000};

private:
    bool isShown() const;

    const TShownPage *m_view;
    // Gone with the view: a script that outlives the view reaches nothing.
    QPointer<QWebEnginePage> m_page;
    quint64 m_document = 0;
};
