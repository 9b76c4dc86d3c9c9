#include "intake/ClipboardIntake.h"

#include "intake/InputClassifier.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "platform/FileReplace.h"
#include "platform/PageText.h"
#include "shared/PatentWebPage.h"
#include "shared/NumberText.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace tovrin::intake {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QByteArray kShiftJis = QByteArrayLiteral("Shift_JIS");

// The page with every declaration of its head naming Shift_JIS, the set it is written in (a
// label of that set already stands).
QString declaredShiftJis(const QString& page)
{
    QByteArray bytes = page.toUtf8();
    const platform::PageHead head = platform::scanPageHead(bytes);
    if (head.labels.empty()) return page;
    for (auto l = head.labels.rbegin(); l != head.labels.rend(); ++l)
        if (platform::pageCharsetNamed(QByteArrayView(bytes).sliced(l->at, l->size)) != platform::PageCharset::Cp932)
            bytes.replace(l->at, l->size, kShiftJis);
    return QString::fromUtf8(bytes);
}

// 1-based position of the first occurrence, 0 when there is none.
int pos(const QString& text, const QString& what) { return int(text.indexOf(what)) + 1; }

bool morvelLayout(const QString& text)
{
    const int h = pos(text, QStringLiteral("頁"));
    int c = pos(text, QStringLiteral("クレーム"));
    if (std::abs(c - h) >= 10) c = pos(text, QStringLiteral("請求"));
    const int d = std::abs(c - h);
    return text.contains(QStringLiteral("＜")) || (d > 0 && d < 10);
}
} // namespace

ClipboardClass classifyClipboard(const QString& text)
{
    const bool citing = text.contains(QLatin1String("Patents Citing this One")) ||
                        text.contains(QLatin1String("Patents Citing This One"));
    // A record page's contents heading in any case: the server writes its "<B>" in upper case only.
    if (citing && !text.contains(QLatin1String("<B>Table of Contents"), Qt::CaseInsensitive))
        return ClipboardClass::PatentWebCiting;
    // The heading in any case: "<H2>" of the service's pages, "<h2>" of a page saved by today's browsers.
    if (text.contains(QLatin1String("<H2>Complete Family Report"), Qt::CaseInsensitive))
        return ClipboardClass::PatentWebFamily;
    if (shared::hasPatentWebSign(text)) return ClipboardClass::PatentWeb;
    if (text.contains(kMorvelWebTitle, Qt::CaseInsensitive) && text.contains(QStringLiteral("前の抄録")) &&
        morvelLayout(text))
        return ClipboardClass::Morvel;
    if (text.contains(QStringLiteral("詳細な説明")) && text.size() >= 31) return ClipboardClass::ConceptText;
    const int app = pos(text, QStringLiteral("特願"));
    if ((app >= 1 && app <= 20) || text.contains(QStringLiteral("実願"))) return ClipboardClass::ApplicationNumber;
    return ClipboardClass::Other;
}

QString clipboardClassCode(ClipboardClass c)
{
    switch (c) {
    case ClipboardClass::PatentWebCiting: return QStringLiteral("PWCIT");
    case ClipboardClass::PatentWebFamily: return QStringLiteral("PWFAM");
    case ClipboardClass::PatentWeb: return QStringLiteral("PW");
    case ClipboardClass::Morvel: return QStringLiteral("MW");
    default: return {};
    }
}

bool isWebPage(ClipboardClass c) { return !clipboardClassCode(c).isEmpty(); }

QString clipboardSizeText(int length)
{
    if (length > 1000) return shared::numberText(length / 1000) + QStringLiteral(" ＫByte");
    return shared::numberText(length) + QStringLiteral(" Byte");
}

QString clipboardPageMessage(ClipboardClass c, int length)
{
    QString m;
    if (c == ClipboardClass::PatentWeb) m = QStringLiteral("データ ＝ Patent Web") + kCrLf + kCrLf;
    if (c == ClipboardClass::Morvel) m = QStringLiteral("データ ＝ Ｍｏｒｖｅｌ") + kCrLf + kCrLf;
    m += QStringLiteral("データの長さ＝") + clipboardSizeText(length) + kCrLf + kCrLf;
    if (c == ClipboardClass::PatentWebFamily)
        return m + QStringLiteral("★ファミリー特許監視サービス★　（Patent Webデータ）");
    if (c == ClipboardClass::PatentWebCiting)
        m += QStringLiteral("■引用特許分析■　（Patent Webデータ）") + kCrLf + kCrLf;
    return m + QStringLiteral("加工前データを保存するファイル名称を決めてください。");
}

QString conceptTextMessage(int length)
{
    return QStringLiteral("★★概念検索用の質問文の作成★★") + kCrLf + kCrLf + QStringLiteral("データの長さ＝") +
           shared::numberText(length) + kCrLf + kCrLf;
}

QString proposedPageFile(const QString& dataFolder, ClipboardClass c, const QDate& today)
{
    return platform::joinPath(dataFolder, clipboardClassCode(c) + today.toString(QStringLiteral("yyMMdd")) +
                                              QStringLiteral(".htm"));
}

QString pageFileFromAnswer(const QString& answer, const QString& programFolder)
{
    if (QDir::isAbsolutePath(answer)) return answer;
    return platform::joinPath(programFolder, answer);
}

bool saveClipboardPage(const QString& path, const QString& text, QString* error)
{
    // Every line end of the text becomes CR LF; the text's last line end, if any, is kept
    // before the one added.
    QString t = text;
    if (t.startsWith(QChar(0xFEFF))) t.remove(0, 1);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), kCrLf);
    // Written as the readers will read it: in code page 932 under a declaration that says so, a
    // letter the code page lacks (an owner's "ö") as a character reference, which every reader
    // of the page decodes as the page's own.
    return platform::atomicWrite(
        path, platform::encodeForFile(platform::cp932::withCharacterReferences(declaredShiftJis(t) + kCrLf)), error);
}

} // namespace tovrin::intake
