#pragma once

// The document a page view shows, as a COM object: through ICustomDoc it
// takes the host UI handler it consults. The document holds a counted
// reference to the handler for as long as it is shown.

#include "ComObj.h"
#include "DocHostUIHandlerInterface.h"

inline constexpr TGUID IID_ICustomDoc = TGUID::parse("{3050F3F0-98B5-11CF-BB82-00AA00BDCE0B}");

class ICustomDoc : public IUnknown
{
public:
    static constexpr const TGUID &IID = IID_ICustomDoc;
    // Null makes the document use its own defaults again.
    virtual HRESULT SetUIHandler(IDocHostUIHandler *pUIHandler) = 0;

protected:
    ~ICustomDoc() = default;
};

class TCustomDoc : public TComObjectWith<ICustomDoc>
{
public:
    TCustomDoc();

    HRESULT SetUIHandler(IDocHostUIHandler *pUIHandler) override;

    // The handler consulted, or null.
    IDocHostUIHandler *UIHandler() const { return m_uiHandler.get(); }

private:
    TComPtr<IDocHostUIHandler> m_uiHandler;
};
