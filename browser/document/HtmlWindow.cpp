#include "HtmlWindow.h"

THTMLWindow::THTMLWindow(const TDocumentScript &script)
    : m_script(script)
{
}

void THTMLWindow::scrollTo(int x, int y) const
{
    // "instant": a style sheet's smooth scrolling would leave the view on its
    // way when the call returns.
    m_script.run(QStringLiteral("window.scrollTo({left: %1, top: %2, behavior: 'instant'}), true").arg(x).arg(y));
}
