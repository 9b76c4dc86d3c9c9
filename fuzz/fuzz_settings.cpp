#include "FuzzCommon.h"
#include "FuzzSettings.h"
#include "shared/SettingsFile.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

using namespace tovrin;
using namespace tovrin::shared;

// A settings file from outside: reading, the one-line rewrite and the options rewrite. The
// rewrites must keep every line they do not own with its bytes, whatever set it is in.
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
    (void)values->value(QStringLiteral("ファミリー="));

    // The rewrite: every line that does not start with the key as it was, the key's value the new one.
    const QString key = QStringLiteral("HyperLink=");
    const auto before = platform::readLinesInSet(path);
    if (!before) std::abort();
    const auto result = settings::rewriteLine(folder, key, QStringLiteral("10101010"), true);
    if (result == settings::RewriteResult::NotRead || result == settings::RewriteResult::NotWritten) std::abort();
    if (!fuzz::keepsLines(*before, path, fuzz::linesWithout(*before, key))) std::abort();
    const auto after = settings::read(folder);
    if (!after || after->value(key) != QStringLiteral("10101010")) std::abort();

    // "設定": its 28 lines, then every line but the first that starts with no option key, as it was.
    const auto previous = platform::readLinesInSet(path);
    if (!previous) std::abort();
    settings::OptionLines o;
    o.header = QStringLiteral("A,B");
    if (!settings::writeOptions(folder, o)) std::abort();
    const QStringList keys = settings::optionKeys();
    fuzz::KeptLines kept;
    for (qsizetype i = 1; i < previous->lines.size(); ++i) {
        const QString& line = previous->lines[i];
        if (std::none_of(keys.begin(), keys.end(), [&](const QString& k) { return line.startsWith(k); }))
            kept.emplace_back(i, qsizetype(keys.size() + kept.size() + 1));
    }
    if (!fuzz::keepsLines(*previous, path, kept)) std::abort();
    const auto written = settings::read(folder);
    if (!written || written->text(QStringLiteral("ヘッダ=")) != QStringLiteral("A,B")) std::abort();
    return 0;
}
