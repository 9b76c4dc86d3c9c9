#include "shared/ServiceHosts.h"

#include <QUrl>
#include <QtGlobal>

namespace tovrin::shared {

namespace {
QString hostOr(const char* variable, const char* fallback)
{
    const QString v = qEnvironmentVariable(variable).trimmed();
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}
} // namespace

QString patentWebHost() { return hostOr("TOVRIN_PATENTWEB_HOST", "patentweb.example.com"); }
QString usptoFullTextHost() { return hostOr("TOVRIN_USPTO_HOST", "patft.uspto.gov"); }
QString usptoPublishedHost() { return hostOr("TOVRIN_USPTO_APP_HOST", "appft1.uspto.gov"); }
QString espacenetHost() { return hostOr("TOVRIN_ESPACENET_HOST", "v3.espacenet.com"); }
QString inquiryPageHost() { return hostOr("TOVRIN_IPDL_HOST", "www.ipdl.inpit.go.jp"); }

QString urlPart(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace tovrin::shared
