#pragma once
#include "app/AppServices.h"
#include "platform/ScriptedDialogs.h"

#include <QString>
#include <QHash>
#include <QObject>
#include <QList>
#include <QStringList>

namespace tovrin::drive {

// Runs a scripted session: the real windows and core with scripted dialogs, a memory
// clipboard, a recording launcher and a fixed clock.
class ScriptRunner {
public:
    struct Options {
        QString logPath;
        QString pdfPath;
        QString statePath;
    };
    explicit ScriptRunner(const Options& options);
    ~ScriptRunner();

    // Runs the script's lines; false on the first failing line (see error()).
    bool run(const QStringList& lines, const QString& scriptName = {});
    QString error() const { return m_error; }
    app::Runtime& runtime() { return *m_rt; }

    // Splits a command line at blanks; "…" quotes.
    static QStringList splitCommand(const QString& line);

private:
    bool execute(const QStringList& args);
    bool fail(const QString& why);
    QWidget* control(const QString& ref);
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
    QHash<QString, QList<QList<QStringList>>> m_onShow; // window → batches for its next showings
    QList<QStringList> m_shownPending;                // commands of windows shown, not yet run
    QList<TextWatch> m_onText;
    QString m_deferredError;
    bool m_inDeferred = false;
    QObject m_context; // receiver of the zero timers that run deferred commands
};

} // namespace tovrin::drive
