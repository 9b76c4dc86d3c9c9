#pragma once
#include <QString>

namespace tovrin::platform {
struct HttpResponse;
}

namespace tovrin::shared {

// Hosts of the outside services the tools link to or fetch from. Each can be replaced by an
// environment variable (tests reach the Patent Web host through the HTTP host map instead).
QString patentWebHost();      // TOVRIN_PATENTWEB_HOST
QString usptoFullTextHost();  // TOVRIN_USPTO_HOST
QString usptoPublishedHost(); // TOVRIN_USPTO_APP_HOST
QString espacenetHost();      // TOVRIN_ESPACENET_HOST
QString inquiryPageHost();    // TOVRIN_IPDL_HOST

// A key, number or serial as it goes into an address: every character but letters, digits and
// "-._~" percent-encoded, so "#", "&", "/", a blank or a quote cannot change what is requested.
QString urlPart(const QString& text);

// Why a request to a service gave no whole reply, as a message names it: "応答がありません（時間切れ）",
// "応答が途中で切れました", "応答が大きすぎます", "転送を拒否しました: ADDRESS", or the transfer's own
// error text (no connection). Empty for a whole reply.
QString httpFailureReason(const platform::HttpResponse& reply);

} // namespace tovrin::shared
