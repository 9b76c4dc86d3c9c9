#pragma once
#include "platform/Http.h"
#include "shared/Session.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include "patentweb/PatentWebRecord.h"

namespace tovrin::patentweb {

// The claims download of the options window ("データ読込"): fetches, for every US record of a
// saved Patent Web page, its claims (and on request its technical field) from the USPTO
// full-text search and writes the claims-merged page beside the input, under the input's name
// with "C" before ".htm"; `InputFileName` then names that page.

inline const QString kClaimsAlreadyThere =
    QStringLiteral("注意・・・すでにクレームがありますので，付けることはできません。");
inline const QString kRangeTitle = QStringLiteral("読込み範囲の指定");
inline const QString kRangePrompt = QStringLiteral("読込み範囲を指定してください。");
inline const QString kFetchingCaption = QStringLiteral("ﾃﾞｰﾀ取込み中");
inline const QString kBusyStatus = QStringLiteral("ﾕｰｻﾞ超過。");
// A claims page of many claims runs to a few MB. Of a larger reply the first 16 MB are read:
// claims that stand whole in them are taken, else the record ends with kTooLargeNote.
inline constexpr platform::HttpBounds kClaimsPageBounds{16 << 20, false, true};
inline const QString kTimeoutStatus = QStringLiteral("Timeout発生。再トライのため");
// A reply that came but not whole (cut short, reset, not decompressible).
inline const QString kCutStatus = QStringLiteral("応答が途中で切れました。再トライのため");
inline const QString kTooLargeNote = QStringLiteral("応答が大きすぎます");
inline const QString kWaitingCaption = QStringLiteral("待機中");
inline const QString kDoneCaption = QStringLiteral("読込完了,対象");
inline const QString kNothingToFetch = QStringLiteral("クレームを読み込むレコード（US特許）がありません。");
inline const QString kBusyReply = QStringLiteral("Maximum number of users");
inline const QString kNoClaimsReply = QStringLiteral("No part of the claimed");
inline const QColor kFetchColour{0x99, 0xFF, 0x99};
inline const QColor kWaitColour{0xBB, 0xFF, 0x99};

// The four ranges' option texts ("　1.代表クレームのみ" …), index 1 to 4; 0 and others empty.
QString rangeOptionText(int range);
// The range an answer of the range prompt names, 0 when it names none.
int rangeFromAnswer(const QString& answer);

// A US number without "US" as the servers take it: commas, blanks and the slash of
// "2024/0098765" gone.
QString claimsNumber(const QString& number);
// Whether a US number names a published application: eleven digits, the year and seven more.
// Every other number (up to eight digits, reissues, designs) names a patent.
bool isPublishedApplication(const QString& number);
// The request address for a US number without "US": a patent at the patent server, a
// published application at the published-application server. The number is percent-encoded.
QString claimsRequestUrl(const QString& number);

// Where the claims start in a reply (0-based, on the character before the claims, usually the
// colon), or -1.
int claimsStart(const QString& reply);

// The claims and field a reply gives for a range (1 to 4), made safe (ActiveContent.h).
struct ClaimsReply {
    bool found = false; // a claims start was found
    QString claims;
    QString fieldBlock; // range 3 only; CR LF, "<BR><B>Field: </B>", the field, "<BR>", CR LF
};
ClaimsReply readClaimsReply(const QString& reply, int range);

// The claims-merged page as written, from its lines with the claims in: each record piece made
// safe on its own (ActiveContent.h), the Shift_JIS charset line and the script policy (no script)
// after "<HEAD>", characters the code page lacks as references.
QString mergedPage(const QString& merged);
// The same of the lines joined by CR LF, split again.
QStringList mergedPageLines(const QStringList& merged);

// The claims-merged page's name: "C" before the first ".htm" of the file name, else "C.htm"
// appended.
QString claimsMergedName(const QString& input);

// What the download shows on its button.
class ClaimsDownloadView {
public:
    virtual ~ClaimsDownloadView() = default;
    // The button becomes the progress display (bold, disabled).
    virtual void showRunLook() = 0;
    virtual void showProgress(const QString& caption, const QColor& colour) = 0;
    // The final look; the button stays disabled with its last colour.
    virtual void showFinal(const QString& caption) = 0;
    virtual void beep() = 0;
};

class ClaimsDownload {
public:
    ClaimsDownload(Session& session, ClaimsDownloadView& view);
    // The whole click handler; returns when the page is written or the user gave up.
    void run();

    // The main pass over the input's lines: the page with the claims inserted, its lines joined
    // by CR LF. Requests are made as the lines are reached.
    QString mergeClaims(const LineSource& lines);
    // The same over lines in hand, the page's lines (an inserted claims block holds its own line
    // ends).
    QStringList mergeClaims(const QStringList& lines);

private:
    struct Record {
        bool pending = false;
        QString number;
        bool inRecord = false;
        bool abstractSeen = false;
        ClaimsReply reply;
    };
    bool askRange();
    ClaimsReply request(const QString& number);
    void countdown(const QString& status);
    void giveUp(const QString& why = {});
    void beepThrice(); // a record without claims
    QString fetchCaption(const QString& number) const;
    void toggleMark();
    bool ended() const;
    QString marker() const;
    QString finalCaption() const;

    Session& m_s;
    ClaimsDownloadView& m_view;
    int m_range = 0;
    int m_total = 0;  // N
    int m_failed = 0; // F
    int m_retry = 0;
    int m_k = 0;
    bool m_anyFound = false;
    bool m_anyAsked = false; // a US record's claims were asked for
    QString m_note;
    QString m_mark;
    qint64 m_lastSent = -1; // ms since the epoch; -1 before the first request
};

} // namespace tovrin::patentweb
