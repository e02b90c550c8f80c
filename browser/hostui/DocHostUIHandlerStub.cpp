#include "DocHostUIHandlerStub.h"

#include "DocHostUIHandlerInterface.h"

namespace {

IDocHostUIHandler *handler(void *intf)
{
    return static_cast<IDocHostUIHandler *>(intf);
}

// A text the handler handed out: it is the caller's to free.
QString takeText(HRESULT result, char16_t *text)
{
    if (!text)
        return {};
    const QString taken = Succeeded(result) ? QString::fromUtf16(text) : QString();
    delete[] text;
    return taken;
}

// An interface the handler handed out: it cannot cross the bus.
void dropInterface(IUnknown *handedOut)
{
    if (handedOut)
        handedOut->Release();
}

TStubMethod method(const char *name, const char *in, const char *out,
                   std::function<QVariantList(IDocHostUIHandler *, const QVariantList &)> call)
{
    return {
        QLatin1StringView(name), QLatin1StringView(in), QLatin1StringView(out),
        [call = std::move(call)](void *intf, const QVariantList &arguments) { return call(handler(intf), arguments); }};
}

} // namespace

TInterfaceStub docHostUIHandlerStub()
{
    TInterfaceStub stub{IID_IDocHostUIHandler, QStringLiteral("Velmora.Com.IDocHostUIHandler"), {}};
    stub.methods = {
        method("ShowContextMenu", "uii", "i",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   TPoint point{a.at(1).toInt(), a.at(2).toInt()};
                   return QVariantList{h->ShowContextMenu(a.at(0).toUInt(), &point, nullptr, nullptr)};
               }),
        method("GetHostInfo", "", "iuu",
               [](IDocHostUIHandler *h, const QVariantList &) {
                   TDocHostUIInfo info;
                   const HRESULT result = h->GetHostInfo(&info);
                   takeText(E_FAIL, info.pchHostCss);
                   takeText(E_FAIL, info.pchHostNS);
                   return QVariantList{result, info.dwFlags, info.dwDoubleClick};
               }),
        method("ShowUI", "u", "i",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   return QVariantList{h->ShowUI(a.at(0).toUInt(), nullptr, nullptr, nullptr, nullptr)};
               }),
        method("HideUI", "", "i", [](IDocHostUIHandler *h, const QVariantList &) { return QVariantList{h->HideUI()}; }),
        method("UpdateUI", "", "i",
               [](IDocHostUIHandler *h, const QVariantList &) { return QVariantList{h->UpdateUI()}; }),
        method("EnableModeless", "b", "i",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   return QVariantList{h->EnableModeless(a.at(0).toBool())};
               }),
        method("OnDocWindowActivate", "b", "i",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   return QVariantList{h->OnDocWindowActivate(a.at(0).toBool())};
               }),
        method("OnFrameWindowActivate", "b", "i",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   return QVariantList{h->OnFrameWindowActivate(a.at(0).toBool())};
               }),
        method("ResizeBorder", "iiiib", "i",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   const TRect border{a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()};
                   return QVariantList{h->ResizeBorder(&border, nullptr, a.at(4).toBool())};
               }),
        // The message by its number and parameters; the command group by its
        // GUID, or none when empty or malformed.
        method("TranslateAccelerator", "utxsu", "i",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   TMsg message;
                   message.message = a.at(0).toUInt();
                   message.wParam = std::uintptr_t(a.at(1).toULongLong());
                   message.lParam = std::intptr_t(a.at(2).toLongLong());
                   const std::optional<TGUID> group = TGUID::fromString(a.at(3).toString());
                   return QVariantList{h->TranslateAccelerator(&message, group ? &*group : nullptr, a.at(4).toUInt())};
               }),
        method("GetOptionKeyPath", "u", "is",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   char16_t *key = nullptr;
                   const HRESULT result = h->GetOptionKeyPath(&key, a.at(0).toUInt());
                   return QVariantList{result, takeText(result, key)};
               }),
        method("GetDropTarget", "", "i",
               [](IDocHostUIHandler *h, const QVariantList &) {
                   IUnknown *replacement = nullptr;
                   const HRESULT result = h->GetDropTarget(nullptr, &replacement);
                   dropInterface(replacement);
                   return QVariantList{result};
               }),
        method("GetExternal", "", "i",
               [](IDocHostUIHandler *h, const QVariantList &) {
                   IUnknown *external = nullptr;
                   const HRESULT result = h->GetExternal(&external);
                   dropInterface(external);
                   return QVariantList{result};
               }),
        method("TranslateUrl", "us", "is",
               [](IDocHostUIHandler *h, const QVariantList &a) {
                   std::u16string in = a.at(1).toString().toStdU16String();
                   char16_t *out = nullptr;
                   const HRESULT result = h->TranslateUrl(a.at(0).toUInt(), in.data(), &out);
                   return QVariantList{result, takeText(result, out)};
               }),
        method("FilterDataObject", "", "i",
               [](IDocHostUIHandler *h, const QVariantList &) {
                   IUnknown *replacement = nullptr;
                   const HRESULT result = h->FilterDataObject(nullptr, &replacement);
                   dropInterface(replacement);
                   return QVariantList{result};
               }),
    };
    return stub;
}
