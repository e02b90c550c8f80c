#pragma once

// What the document model (TDocumentScript and the THTML* objects) needs of
// the view that shows a document: the engine page that holds it, which
// document is shown now and whether it is completely loaded. The page view
// is one; the document model knows nothing else of it.

#include <QtGlobal>

class QWebEnginePage;

class TShownPage
{
public:
    // The engine page the documents are shown in; it lives as long as the
    // view.
    virtual QWebEnginePage *enginePage() const = 0;
    // Counts the documents shown so far: another document, another number.
    virtual quint64 documentNumber() const = 0;
    // Whether the document shown now is completely loaded.
    virtual bool isDocumentComplete() const = 0;

protected:
    ~TShownPage() = default;
};
