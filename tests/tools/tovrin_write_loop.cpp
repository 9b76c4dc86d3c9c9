// Child process of the kill-during-write tests: rewrites one file again and again with
// alternating contents until it is killed.
//   tovrin_write_loop settings FOLDER   the options file, then a one-line rewrite, in turn
//   tovrin_write_loop file PATH         an atomic replace of PATH with "A…" / "B…" contents
#include "platform/FileUtil.h"
#include "shared/SettingsFile.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

using namespace tovrin;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (unsigned i = 0;; ++i) {
        if (mode == QLatin1String("settings")) {
            shared::settings::OptionLines o;
            o.header = (i % 2) ? QStringLiteral("見出しB") : QStringLiteral("見出しA");
            shared::settings::writeOptions(target, o);
            shared::settings::rewriteLine(target, QStringLiteral("HyperLink="), (i % 2) ? QStringLiteral("11111111") : QStringLiteral("00000000"),
                                          QStringLiteral("wk.inf"), true);
        } else {
            const QByteArray body((i % 2) ? 200000 : 100000, (i % 2) ? 'B' : 'A');
            platform::atomicWrite(target, body);
        }
    }
}
