#include "FuzzCommon.h"
#include "shared/SettingsFile.h"

#include <QFile>

#include <cstdlib>

using namespace tovrin;
using namespace tovrin::shared;

// A settings file from outside: reading, the options rewrite that keeps foreign lines, and the
// one-line rewrite. The rewrites must keep every line they do not own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::app();
    const QString folder = fuzz::scratch();
    const QString path = folder + QStringLiteral("/QZsrk.INF");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(fuzz::bytes(data, size));
    }
    const auto values = settings::read(folder);
    if (!values) std::abort();
    (void)values->printName();
    (void)values->number(QStringLiteral("サーバ="));
    (void)settings::readLineValue(folder, QStringLiteral("ファミリー="));

    const QStringList before = values->lines();
    const auto result = settings::rewriteLine(folder, QStringLiteral("HyperLink="), QStringLiteral("10101010"), true);
    if (result == settings::RewriteResult::NotRead || result == settings::RewriteResult::NotWritten) std::abort();
    const auto after = settings::read(folder);
    if (!after) std::abort();
    qsizetype kept = 0;
    for (const auto& l : before)
        if (!l.contains(QStringLiteral("HyperLink="))) ++kept;
    qsizetype keptAfter = 0;
    for (const auto& l : after->lines())
        if (!l.contains(QStringLiteral("HyperLink="))) ++keptAfter;
    if (kept != keptAfter) std::abort();

    settings::OptionLines o;
    o.header = QStringLiteral("A,B");
    if (!settings::writeOptions(folder, o)) std::abort();
    const auto written = settings::read(folder);
    if (!written || written->text(QStringLiteral("ヘッダ=")) != QStringLiteral("A,B")) std::abort();
    return 0;
}
