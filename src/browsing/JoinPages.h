#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::browsing {

struct JoinOptions {
    bool excludeUnneeded = true; // 除く
    bool keepMemos = true;       // 付ける
    bool newestFirst = true;     // 新しい順
};

struct JoinResult {
    bool written = false;
    int count = 0;            // pages joined
    QStringList skippedPages; // pages that could not be read
    // Pages whose "不要" mark or memo block cannot be read whole, each with why: nothing written.
    QStringList damagedPages;
    QString error;
};

// The joined file's text: header, the clip-loading script page, a table of contents and the
// pages one after another, in the layout of a processed Patent Web file. `pages` is the page
// list in list order; `script` the lines of "qzsjava.htm" (empty when there is none).
QByteArray JoinedFileBytes(const std::vector<QStringList>& pages, const QStringList& script, const QString& headerText,
                           const JoinOptions& options, int* count = nullptr);

// Reads the pages and "qzsjava.htm" in the program folder and writes the joined file atomically.
// An individual file whose "不要" mark or memo block cannot be read whole stops the join before
// it writes (`damagedPages`).
JoinResult JoinPages(const std::vector<QString>& pages, const QString& joinFile, const QString& programFolder,
                     const QString& headerText, const JoinOptions& options);

} // namespace tovrin::browsing
