#pragma once
#include "app/AppServices.h"
#include "platform/ScriptedDialogs.h"

#include <QString>
#include <QHash>
#include <QObject>
#include <QList>
#include <QSize>
#include <QStringList>

namespace tovrin::drive {

// Runs a scripted session: the real windows and core with scripted dialogs, a memory
// clipboard, a recording launcher and a fixed clock.
class ScriptRunner {
public:
    struct Options {
        QString logPath;
        QString pdfPath; // else TOVRIN_PDF_OUTPUT, else nothing printed is kept
        QString statePath;
        QString startFolder;  // relative paths are taken from here; the current folder when empty
        QString scriptFolder; // what $SCRIPT_DIR stands for; the start folder when empty
    };

    // One command of the script language: the table that `--help`, the usage errors and the
    // README's list come from.
    struct Command {
        int minArgs = 0;
        int maxArgs = 0;   // -1: any number
        int firstPath = 0; // the arguments firstPath…lastPath (1-based) are paths; 0: none
        int lastPath = 0;  // -1: to the end
        int nested = 0;    // the argument where a command of its own starts (on-show, on-text)
        QString usage;     // the name, then the arguments
        QString meaning;
        bool (ScriptRunner::*run)(const QStringList& args) = nullptr;
        QString name() const { return usage.section(QLatin1Char(' '), 0, 0); }
    };
    static const QList<Command>& commands();
    // The usage of tovrin-drive and the command table, as `--help` prints them.
    static QString helpText();

    // A script read and checked before the program starts: every command known and given the
    // arguments it takes, $SCRIPT_DIR replaced, every path made absolute.
    struct Line {
        int number = 0;
        QString text;
        QStringList args;
    };
    struct Script {
        QList<Line> lines;
        QSize screen; // of a `screen` line; empty without one
        QString error;
    };
    static Script parse(const QStringList& lines, const QString& scriptName, const Options& options);

    explicit ScriptRunner(const Options& options);
    ~ScriptRunner();

    // Runs the script's lines; false on the first failing line (see error()).
    bool run(const QStringList& lines, const QString& scriptName = {});
    bool run(const Script& script, const QString& scriptName = {});
    QString error() const { return m_error; }
    app::Runtime& runtime() { return *m_rt; }

    // Splits a command line at blanks; "…" quotes.
    static QStringList splitCommand(const QString& line);

private:
    static const Command* find(const QString& name);
    static QString checkArgs(QStringList& args, const Options& options);
    QString startFolder() const;
    bool checkOutputs();
    bool execute(const QStringList& args);
    bool fail(const QString& why);
    QWidget* control(const QString& ref);
    QWidget* windowOrControl(const QString& ref);
    bool setControl(QWidget* w, const QString& value);
    bool clickControl(QWidget* w, const QString& kind);
    QJsonObject dumpControl(const QString& ref, QWidget* w);
    void ensurePrepared();
    bool drag(QWidget* w, const QStringList& coords);
    // Deferred commands: `on-show` batches per window, `on-text` watchers.
    void windowShown(const QString& name);
    void runDeferred();
    bool runDeferredCommand(const QStringList& args);
    QString controlText(const QString& ref, QWidget* w);

    // The commands, one handler each (args[0] is the command's name).
    bool cmdProgramFolder(const QStringList& a);
    bool cmdDataRoot(const QStringList& a);
    bool cmdToday(const QStringList& a);
    bool cmdClipboard(const QStringList& a);
    bool cmdClipboardFile(const QStringList& a);
    bool cmdHost(const QStringList& a);
    bool cmdFailStart(const QStringList& a);
    bool cmdAnswer(const QStringList& a);
    bool cmdState(const QStringList& a);
    bool cmdScreen(const QStringList& a);
    bool cmdOpen(const QStringList& a);
    bool cmdClose(const QStringList& a);
    bool cmdClick(const QStringList& a);
    bool cmdSet(const QStringList& a);
    bool cmdDump(const QStringList& a);
    bool cmdKey(const QStringList& a);
    bool cmdDrop(const QStringList& a);
    bool cmdFollow(const QStringList& a);
    bool cmdGrab(const QStringList& a);
    bool cmdWait(const QStringList& a);
    bool cmdExpectEnd(const QStringList& a);
    bool cmdOnShow(const QStringList& a);
    bool cmdOnText(const QStringList& a);
    bool cmdDrag(const QStringList& a);

    struct TextWatch {
        QString ref;
        QString text;
        QStringList command;
    };

    Options m_options;
    std::unique_ptr<app::Runtime> m_rt;
    platform::ScriptedDialogs* m_dialogs = nullptr;
    bool m_prepared = false;
    QString m_error;
    QString m_outputError;                              // an output that could not be opened before the run
    QHash<QString, QList<QList<QStringList>>> m_onShow; // window → batches for its next showings
    QList<QStringList> m_shownPending;                  // commands of windows shown, not yet run
    QList<TextWatch> m_onText;
    QString m_deferredError;
    bool m_inDeferred = false;
    QObject m_context; // receiver of the zero timers that run deferred commands
};

} // namespace tovrin::drive
