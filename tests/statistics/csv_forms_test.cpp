// The table forms LibreOffice writes, as the form builder writes them for the road tables: the
// download in the service's own form, converted by soffice with each form's export options,
// gives the builder's bytes.
#include "support/InputForms.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace tovrin;
using namespace tovrin::test::forms;

// Each form that does not quote every cell is converted from the same records in the service's own
// form, and LibreOffice's output must match csvDownload for that form byte for byte.
TEST(CsvForms, LibreOfficeSavesTheDownloadAsTheFormsHaveIt)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup installs libreoffice-calc-nogui)";
    test::TempDir dir;
    struct Conversion {
        const CsvForm* form;
        QString out;
        std::unique_ptr<QProcess> lo;
    };
    std::vector<Conversion> runs;
    for (const auto& form : csvForms()) {
        // Forms with Quotes::Every are not converted and so are not checked here.
        if (form.quotes == Quotes::Every) continue;
        // The index is taken before the push, so each conversion gets its own input, output and
        // profile folders: the first uses "in0/dl.csv", "out0" and "profile0".
        const int n = int(runs.size());
        // The service's own form of the same records, read with LibreOffice's Shift-JIS import.
        const CsvForm own{"own", Charset::ShiftJis, false, Quotes::Every, ',', false, false, form.dates};
        const QString in = dir.write(QStringLiteral("in%1/dl.csv").arg(n), csvDownload(own));
        // The UTF-16-with-mark form gets the charset token 65535; every other form gets 76.
        const QString charset = form.charset == Charset::Utf16Bom ? QStringLiteral("65535") : QStringLiteral("76");
        // The first token is the separator's character code (9 for a tab, 59 for ';', otherwise 44
        // for ','), and the last is "true" only for forms that quote text cells.
        const QString options =
            QStringLiteral("csv:Text - txt - csv (StarCalc):%1,34,%2,1,,0,%3")
                .arg(form.separator == '\t'  ? 9
                     : form.separator == ';' ? 59
                                             : 44)
                .arg(charset, form.quotes == Quotes::TextCells ? QStringLiteral("true") : QStringLiteral("false"));
        // Every soffice process is started before any is awaited, so the conversions run side by
        // side, each with its own UserInstallation profile folder.
        Conversion c{&form, dir.mkdir(QStringLiteral("out%1").arg(n)), std::make_unique<QProcess>()};
        c.lo->start(QStringLiteral("soffice"),
                    {QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("/profile%1").arg(n),
                     QStringLiteral("--headless"), QStringLiteral("--infilter=Text - txt - csv (StarCalc):44,34,64,1"),
                     QStringLiteral("--convert-to"), options, QStringLiteral("--outdir"), c.out, in});
        runs.push_back(std::move(c));
    }
    ASSERT_FALSE(runs.empty());
    for (auto& c : runs) {
        SCOPED_TRACE(c.form->name);
        // Each process may take up to 300000 ms; one that does not finish in that time stops the
        // test.
        ASSERT_TRUE(c.lo->waitForFinished(300000)) << "soffice did not finish";
        QFile converted(c.out + QStringLiteral("/dl.csv"));
        // When the converted file is missing, soffice's standard error is shown.
        ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << c.lo->readAllStandardError().toStdString();
        const QByteArray bytes = converted.readAll();
        // On a mismatch the bytes are printed in hex, so the differing bytes can be located.
        EXPECT_EQ(bytes, csvDownload(*c.form)) << bytes.toHex(' ').toStdString();
    }
}
