#pragma once

// The questions a document asks its host about menus, keys, drag and drop,
// its external object and the like: the interface IDocHostUIHandler with the
// records and values it passes. The program's answers are
// TDocHostUIHandler (IEDocHostUIHandler.h); other processes call them
// through DocHostUIHandlerStub.

#include "ComObj.h"

#include <cstdint>

inline constexpr TGUID IID_IDocHostUIHandler = TGUID::parse("{BD3F23C0-D43E-11CF-893B-00AA00BDCE1A}");

using DWORD = std::uint32_t;
using BOOL = std::int32_t;

struct TPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct TRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// A window message, as the page engine passes one for translation.
struct TMsg {
    void *hwnd = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint32_t time = 0;
    TPoint pt;
};

// What the host tells the document about itself.
struct TDocHostUIInfo {
    std::uint32_t cbSize = sizeof(TDocHostUIInfo);
    DWORD dwFlags = 0;
    DWORD dwDoubleClick = 0;
    char16_t *pchHostCss = nullptr;
    char16_t *pchHostNS = nullptr;
};

// The menu a document would show.
enum : DWORD {
    CONTEXT_MENU_DEFAULT = 0,
    CONTEXT_MENU_IMAGE = 1,
    CONTEXT_MENU_CONTROL = 2,
    CONTEXT_MENU_TABLE = 3,
    CONTEXT_MENU_TEXTSELECT = 4,
    CONTEXT_MENU_ANCHOR = 5,
    CONTEXT_MENU_UNKNOWN = 6,
};

// The interfaces the questions pass (command targets, frames, drop targets,
// data objects, the external object) are not defined by the program; they
// travel as IUnknown.
class IDocHostUIHandler : public IUnknown
{
public:
    static constexpr const TGUID &IID = IID_IDocHostUIHandler;

    virtual HRESULT ShowContextMenu(DWORD dwID, TPoint *ppt, IUnknown *pcmdtReserved, IUnknown *pdispReserved) = 0;
    virtual HRESULT GetHostInfo(TDocHostUIInfo *pInfo) = 0;
    virtual HRESULT ShowUI(DWORD dwID, IUnknown *pActiveObject, IUnknown *pCommandTarget, IUnknown *pFrame,
                           IUnknown *pDoc) = 0;
    virtual HRESULT HideUI() = 0;
    virtual HRESULT UpdateUI() = 0;
    virtual HRESULT EnableModeless(BOOL fEnable) = 0;
    virtual HRESULT OnDocWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT OnFrameWindowActivate(BOOL fActivate) = 0;
    virtual HRESULT ResizeBorder(const TRect *prcBorder, IUnknown *pUIWindow, BOOL fRameWindow) = 0;
    virtual HRESULT TranslateAccelerator(TMsg *lpMsg, const TGUID *pguidCmdGroup, DWORD nCmdID) = 0;
    virtual HRESULT GetOptionKeyPath(char16_t **pchKey, DWORD dw) = 0;
    virtual HRESULT GetDropTarget(IUnknown *pDropTarget, IUnknown **ppDropTarget) = 0;
    virtual HRESULT GetExternal(IUnknown **ppDispatch) = 0;
    virtual HRESULT TranslateUrl(DWORD dwTranslate, char16_t *pchURLIn, char16_t **ppchURLOut) = 0;
    virtual HRESULT FilterDataObject(IUnknown *pDO, IUnknown **ppDORet) = 0;

protected:
    ~IDocHostUIHandler() = default;
};
