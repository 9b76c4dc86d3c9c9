#pragma once
#include "platform/Http.h"
#include "searchweb/ParsePatentNumber.h"
#include "shared/Session.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tovrin::searchweb {

inline const QString kAbWindow = QStringLiteral("QzpWebAb");
inline const QString kAbSettingsKey = QStringLiteral("QzpWebAb=");
inline const QString kAbFailPrefix = QStringLiteral("失敗・・・");
inline const QString kAbNotUsable = QStringLiteral("失敗・・・抄録ファイルを作成できるデータではありません");
inline const QString kAbDoneMessage = QStringLiteral("\n　*** 抄録ファイル作成完了 ***　\n\n");
inline const QString kAbDocumentTitle = QStringLiteral("特許検索ＷＷＷ(公報表示)");
inline const QString kAbLoginTitle = QStringLiteral("特許検索ＷＷＷ（ログイン）");
inline const QString kAbNotLoggedIn =
    QStringLiteral("サーバに未接続です。\n\n"
                   "●下記[ＯＫ]をクリックすると，ID，パスワード入力画面が表示されるので，\n\n"
                   "　［了解］をクリックして接続してください。\n\n"
                   "　（接続後の画面を［×］で消すと処理の進行状況が分かります。必須ではありません。）");
// Pause before a fetch is tried again, times the number of tries so far.
inline constexpr int kAbRetryPauseMs = 2000;
// A record page is some tens of KB; a larger reply fails like a lost one.
inline constexpr platform::HttpBounds kAbPageBounds{4 << 20};
// The block of a number whose page was not fetched.
inline const QString kAbNotFetchedNote = QStringLiteral("　（公報を取得できませんでした）");

// The values the window takes from the settings file when it loads: a key counts at the start
// of a line, its value is the rest of the line; a later line wins.
struct AbSettings {
    QString serverAddress, serverAddress2, flags, cgiServer;
};
AbSettings ReadAbSettings(const QStringList& lines);
// The same one line at a time.
void TakeAbSetting(AbSettings& settings, const QString& line);

// The Morvel document key of a number, and whether the server holds it.
struct DocumentKeyChoice {
    QString code; // "AA", "PP", "OO", …; empty when no test matched
    QString key;
    bool covered = false;
    QString serial6;
    QString error; // a year that cannot be turned into a western year
};
DocumentKeyChoice ChooseDocumentKey(const QString& designation, const PatentNumberParts& parts);

// A document page of the server rewritten for the abstract file (anchors, links, paragraph
// numbers, life status, absolute links, counter).
struct PageRewrite {
    int index = 0, count = 0;
    QString serverRoot; // fetch address without its final "/"
    QString logoffLink;
    QString status;                                // the number's status note; empty for none
    std::function<double(const QString&)> widthMm; // printed width of a line
};
QString RewriteDocumentPage(QString page, const PageRewrite& rw);

struct AbRunInput {
    QString numberText;
    QString outputPath;
    bool firstServer = false, secondServer = false; // Option5, Option6
    bool includeStatus = true;                      // Check1
    bool openAfter = true;                          // Check2
};

// The run of QzpWebAb: the SA file of document pages and outside links; ends the program.
class AbstractsFromNumbers {
public:
    AbstractsFromNumbers(Session& session, std::function<void(const QString&)> progress)
        : m_s(session), m_progress(std::move(progress))
    {
    }
    void run(const AbRunInput& in);

private:
    enum class Fetch { Document, Skipped, Stopped };
    Fetch fetchPage(const QString& url, const QString& number, QString& page);
    void stop(const QString& message);
    bool writeFile();

    Session& m_s;
    std::function<void(const QString&)> m_progress;
    QString m_path;
    QString m_content;
    QString m_fetchAddress;
    bool m_loginShown = false;
};

// The end message of a run: the numbers whose pages were not fetched (and those not reached when
// the run was stopped); the plain completion message when there are none.
QString AbEndMessage(const QStringList& notFetched, const QStringList& notReached, bool written);

} // namespace tovrin::searchweb
