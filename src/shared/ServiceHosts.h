#pragma once
#include <QString>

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

} // namespace tovrin::shared
