#pragma once

// The page view's host UI handler: the questions a document asks its host
// about menus, keys, drag and drop, its external object and the like. The
// program answers all of them with "not implemented", which leaves the page
// engine's own behaviour in place, except one: asked to show a context menu,
// it says it has shown its own, and shows nothing.

#include "DocHostUIHandlerInterface.h"

inline constexpr TGUID CLASS_DocHostUIHandler = TGUID::parse("{3F2BBC05-40DF-11D2-9455-00104BC936FF}");

class TDocHostUIHandler : public TComObjectWith<IDocHostUIHandler>
{
public:
    // Created by the program for its own page view: not counted.
    TDocHostUIHandler();
    // Created by the class factory for a client.
    TDocHostUIHandler(TComObjectFactory &factory, IUnknown *controller);

    HRESULT ShowContextMenu(DWORD dwID, TPoint *ppt, IUnknown *pcmdtReserved, IUnknown *pdispReserved) override;
    HRESULT GetHostInfo(TDocHostUIInfo *pInfo) override;
    HRESULT ShowUI(DWORD dwID, IUnknown *pActiveObject, IUnknown *pCommandTarget, IUnknown *pFrame,
                   IUnknown *pDoc) override;
    HRESULT HideUI() override;
    HRESULT UpdateUI() override;
    HRESULT EnableModeless(BOOL fEnable) override;
    HRESULT OnDocWindowActivate(BOOL fActivate) override;
    HRESULT OnFrameWindowActivate(BOOL fActivate) override;
    HRESULT ResizeBorder(const TRect *prcBorder, IUnknown *pUIWindow, BOOL fRameWindow) override;
    HRESULT TranslateAccelerator(TMsg *lpMsg, const TGUID *pguidCmdGroup, DWORD nCmdID) override;
    HRESULT GetOptionKeyPath(char16_t **pchKey, DWORD dw) override;
    HRESULT GetDropTarget(IUnknown *pDropTarget, IUnknown **ppDropTarget) override;
    HRESULT GetExternal(IUnknown **ppDispatch) override;
    HRESULT TranslateUrl(DWORD dwTranslate, char16_t *pchURLIn, char16_t **ppchURLOut) override;
    HRESULT FilterDataObject(IUnknown *pDO, IUnknown **ppDORet) override;
};

// The class factory, created when the program starts: "DocHostUIHandler",
// any number of clients, all objects on the GUI thread.
TComObjectFactory &docHostUIHandlerFactory();
