#include "CustomDoc.h"

TCustomDoc::TCustomDoc()
    : TComObjectWith(typeid(TCustomDoc))
{
}

HRESULT TCustomDoc::SetUIHandler(IDocHostUIHandler *pUIHandler)
{
    m_uiHandler = pUIHandler;
    return S_OK;
}
