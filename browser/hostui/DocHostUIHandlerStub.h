#pragma once

// IDocHostUIHandler as another process calls it over the session bus, under
// the bus interface "Velmora.Com.IDocHostUIHandler". Every method returns
// the handler's HRESULT first; GetHostInfo adds the record's flags and
// double-click action, GetOptionKeyPath and TranslateUrl the text handed
// out (empty unless the call succeeded). Interfaces are passed as null, and
// one handed out is let go of at once.

#include "ComBus.h"

TInterfaceStub docHostUIHandlerStub();
