#pragma once
#include "patentweb/PatentWebRecord.h"
#include "shared/Session.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tovrin::patentweb {

// The translation hand-off of the options window ("翻訳実施"): gathers every record's anchor
// name, title and text from a saved Patent Web page into the translation text, puts it on the
// clipboard and starts the outside translator, whose answer "設定" later saves as JPN.txt.

inline const QString kHandOffConfirm =
    QStringLiteral("翻訳を開始します。\n翻訳実施中はクリップボードを使う作業はしないでください。\n");
inline const QString kTranslatorMissing =
    QStringLiteral("★翻訳できません。翻訳ソフトPatTranserのありかを確認してください。");
inline const QString kDefaultTranslatorPath = QStringLiteral("c:\\program files\\nova\\PatEJ4\\bin\\patej4.exe");
inline const QString kTranslatorSwitch = QStringLiteral("/C");
inline const QString kProgressFrameCaption = QStringLiteral("翻訳対象部分の切出しなど");
inline const QString kPreparing = QStringLiteral("準備　");

// The translation blocks of one record text (lines joined, each after a blank). `k` counts the
// blocks made so far and is raised for each; `total` is the page's record count. Returns
// nothing when `stopped` says so before a block.
std::optional<QString> translationBlocks(QString record, int& k, int total, const std::function<bool()>& stopped = {});
// Comments, "<P>" (a line break), tags and the two blank entities cleaned out of a record's blocks.
QString cleanTranslationText(QString text);

// What the gathering shows: the progress text and the frame it stands in.
class HandOffView {
public:
    virtual ~HandOffView() = default;
    virtual void showProgress(const QString& text) = 0;
    virtual void hideProgress() = 0;
};

class TranslationHandOff {
public:
    TranslationHandOff(Session& session, HandOffView& view) : m_s(session), m_view(view) {}
    // The whole click handler (after its confirmation). Returns false when it was stopped.
    bool run();
    // "中止": the gathering stops at its next line or block.
    void stop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }
    // The translation text gathered from the page's lines (without the leading blank);
    // nullopt when stopped.
    std::optional<QString> gather(const QStringList& lines);
    // The same of lines handed one at a time, `total` the records the page marks.
    std::optional<QString> gather(const LineSource& lines, int total);

private:
    bool takeStop();
    Session& m_s;
    HandOffView& m_view;
    bool m_stop = false;
};

} // namespace tovrin::patentweb
