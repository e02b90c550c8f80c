#include "IEDocHostUIHandler.h"

#include "ComBus.h"
#include "ComServ.h"
#include "DocHostUIHandlerStub.h"

#include <memory>

TDocHostUIHandler::TDocHostUIHandler()
    : TComObjectWith(typeid(TDocHostUIHandler))
{
}

TDocHostUIHandler::TDocHostUIHandler(TComObjectFactory &factory, IUnknown *controller)
    : TComObjectWith(factory, controller)
{
}

HRESULT TDocHostUIHandler::ShowContextMenu(DWORD, TPoint *, IUnknown *, IUnknown *)
{
    // "Shown": the page engine shows no menu of its own.
    return S_OK;
}

HRESULT TDocHostUIHandler::GetHostInfo(TDocHostUIInfo *)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::ShowUI(DWORD, IUnknown *, IUnknown *, IUnknown *, IUnknown *)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::HideUI()
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::UpdateUI()
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::EnableModeless(BOOL)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::OnDocWindowActivate(BOOL)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::OnFrameWindowActivate(BOOL)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::ResizeBorder(const TRect *, IUnknown *, BOOL)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::TranslateAccelerator(TMsg *, const TGUID *, DWORD)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::GetOptionKeyPath(char16_t **, DWORD)
{
    return E_NOTIMPL;
}

// The three that hand out an interface clear it first, so the caller never
// takes whatever its variable held for an interface.

HRESULT TDocHostUIHandler::GetDropTarget(IUnknown *, IUnknown **ppDropTarget)
{
    if (ppDropTarget)
        *ppDropTarget = nullptr;
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::GetExternal(IUnknown **ppDispatch)
{
    if (ppDispatch)
        *ppDispatch = nullptr;
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::TranslateUrl(DWORD, char16_t *, char16_t **)
{
    return E_NOTIMPL;
}

HRESULT TDocHostUIHandler::FilterDataObject(IUnknown *, IUnknown **ppDORet)
{
    if (ppDORet)
        *ppDORet = nullptr;
    return E_NOTIMPL;
}

namespace {

// Created before the program's main body runs, so that start-up finds the
// class to register; other processes reach its objects through their stub.
const std::unique_ptr<TComObjectFactory> Factory = [] {
    ComBus::registerInterfaceStub(docHostUIHandlerStub());
    return std::unique_ptr<TComObjectFactory>(TComObjectFactory::Create<TDocHostUIHandler>(
        ComServer(), CLASS_DocHostUIHandler, QStringLiteral("DocHostUIHandler"),
        QStringLiteral("Implements DocHostUIHandler"), ciMultiInstance, tmSingle));
}();

} // namespace

TComObjectFactory &docHostUIHandlerFactory()
{
    return *Factory;
}
