#pragma once
#include "jobrunner/UsBibliography.h"
#include "jobrunner/UsListRows.h"
#include "jobrunner/UsTextLayout.h"
#include "platform/Printer.h"
#include "shared/Session.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tovrin::platform {
class WordDocument;
}

namespace tovrin::jobrunner {

// What the US job shows on its window.
class UsJobView {
public:
    virtual ~UsJobView() = default;
    virtual void clearSurface() = 0;
    // A line on the window's own surface.
    virtual void writeLine(const QString& text) = 0;
    // The progress box: cleared, an empty line, then the text.
    virtual void showProgress(const QString& text) = 0;
    virtual void setFrameVisible(bool visible) = 0;
    // Shows the "終了確認" button.
    virtual void showEndButton() = 0;
    virtual void beep() {}
};

inline const QString kUsJobWindow = QStringLiteral("QZUS2");
inline const QString kUsEndMessage = QStringLiteral("終了 (QZUS2)");

// The US job over folder 1 of the document table: summary, confirmation, one entry per document
// in table order (OutputOrder 1) or reversed, printed (the compact list, or three a page) or
// written (a Word, text or HTML list), end message, end of program.
class UsJob {
public:
    UsJob(Session& session, UsJobView& view);
    ~UsJob();
    // Runs the whole job; the program has ended when it returns.
    void run();

    // Outcome, for tests.
    int skippedCount() const { return m_missingBib; }
    QString listPath() const { return m_listPath; }
    QString wordPath() const { return m_wordPath; }

private:
    enum class Kind { Compact, Form, Word, TextList, RowList, HtmlList };
    bool printed() const { return m_kind == Kind::Compact || m_kind == Kind::Form; }
    bool listFile() const { return m_kind == Kind::TextList || m_kind == Kind::RowList || m_kind == Kind::HtmlList; }
    bool rows() const { return m_kind == Kind::RowList || m_kind == Kind::HtmlList; }

    int countUnneeded() const;
    bool foldersValid() const;
    void showSummary(int unneeded);
    bool confirm();
    void setUpOutput();
    void startPage();
    // False when the program was ended meanwhile ("中止", the close box).
    bool document();
    void entryHead(const UsRecord& r);
    void entryRest(UsRecord& r, const QString& folder);
    void frontDrawing(const QString& folder);
    void endPage();
    void closeOutput();
    void finish(bool ran);
    void aborted();
    void writeOut(const QString& line);
    void printAt(double x, double y, const QString& text, bool lineEnd = true);
    void fitClasses(QString& us, QString& ipc);
    // The printable width right of the entries' line start, mm.
    double room() const;
    // The top of the entry's band; the page's first starts below a head of two lines.
    double bandTop() const;
    // Texts printed one after another on a line from x = 17 at `y`, each in its font and, where
    // `at` lies right of the text before, from `at`; where the paper ends the line goes on at
    // `nextX`, `step` lower. It takes at most `maxLines` lines, the last cut with `mark` when text
    // is left. Returns the lines it added.
    struct Run {
        QString text;
        platform::PrintFont font;
        double at = 0;
    };
    int printRuns(const std::vector<Run>& runs, double y, double step, double nextX, int maxLines, const QString& mark);
    // The patent number and the application data on the entry's second line; the lines added.
    int printNumberLine(const UsRecord& r, double y, int maxLines);

    Session& m_s;
    UsJobView& m_view;
    Kind m_kind = Kind::Form;
    ListKind m_list = ListKind::None;
    int m_docOrdinal = 0;
    int m_entryOnPage = 0;
    int m_lineOnPage = 0;
    double m_headBelow = 0; // the page head's second line
    double m_numberIndent = 0;
    QString m_issueDateText;
    int m_missingBib = 0;
    QStringList m_unread; // document files passed over as missing (no regular file, too large)
    UsListFrame m_frame;

    QString m_listPath;
    QStringList m_listLines;
    bool m_listOpen = false;

    QString m_wordPath;
    std::unique_ptr<platform::WordDocument> m_word;
    QString m_wordProblem;
    QString m_printerProblem; // the printer that could not be opened
};

} // namespace tovrin::jobrunner
