/*
 * Runs a script of commands against the program's windows, with a runtime whose prompts,
 * clipboard, printer, launcher, clock, network hosts and program end are scripted or recorded.
 * Each line is split into words, checked against the command table (paths made absolute, nested
 * commands checked too) and then executed in order, and the first failure stops the run with the
 * script name, line number and text. Commands that must wait, on-show batches and on-text
 * watchers, are stored and run by runDeferred. runDeferred is reached after each command, from
 * every event pump and from a zero-delay timer after a window is shown. Errors pass through
 * m_error by way of fail, and deferred failures wait in m_deferredError until run picks them up.
 * At the end run checks for unused answers and watchers, writes the masked state file and ends any
 * open print document.
 */
#include "ScriptRunner.h"

#include "app/AppSetup.h"
#include "platform/BrowserView.h"
#include "platform/Cp932.h"
#include "patentweb/PatentWebLogin.h"
#include "platform/FileRead.h"
#include "platform/Http.h"
#include "platform/MaskSecrets.h"
#include "shared/Paths.h"
#include "shared/ui/FileControls.h"
#include "shared/ui/ScriptControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QAbstractScrollArea>
#include <QStringDecoder>
#include <QTreeWidget>

// The shortcut step of a key press, as the system and Qt's own test library deliver keys.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace tovrin::drive {

using shared::ui::ScriptControl;

namespace {
// Placeholder that parse replaces in every argument with the script's folder, or the start folder
// when none is given, before checkArgs makes paths absolute.
const QString kScriptDir = QStringLiteral("$SCRIPT_DIR");
// Printed to stderr once, the first time anything is printed while no PDF path is set.
const QString kNothingKept =
    QStringLiteral("tovrin-drive: nothing printed is kept (give --pdf FILE or set TOVRIN_PDF_OUTPUT)\n");

// Resolves path against folder and normalises it; an empty path stays empty, so an unset option
// stays unset. Example: folder "/work" and path "../out/a.pdf" give "/out/a.pdf"; an absolute path
// ignores folder.
QString absoluteIn(const QString& folder, const QString& path)
{
    return path.isEmpty() ? path : QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}
} // namespace

ScriptRunner::ScriptRunner(const Options& options) : m_options(options)
{
    // Every output is placed before the program starts: its start window makes the program
    // folder the current folder.
    if (m_options.startFolder.isEmpty()) m_options.startFolder = QDir::currentPath();
    // The environment variable is used only when no PDF path was given; either way the loop below
    // resolves it against the start folder.
    if (m_options.pdfPath.isEmpty()) m_options.pdfPath = qEnvironmentVariable("TOVRIN_PDF_OUTPUT");
    // Each of the three options is rewritten in place; empty ones stay empty.
    for (QString* path : {&m_options.logPath, &m_options.pdfPath, &m_options.statePath})
        *path = absoluteIn(m_options.startFolder, *path);
    m_rt = std::make_unique<app::Runtime>();
    // A log that cannot be opened does not stop construction: the message waits in m_outputError
    // and checkOutputs reports it when run starts.
    if (!m_options.logPath.isEmpty() && !m_rt->log.open(m_options.logPath))
        m_outputError = QStringLiteral("cannot write the log ") + m_options.logPath;
    // The runtime owns the dialogs; m_dialogs keeps a raw pointer to the same object so run can
    // read its unanswered prompts and pending answers for as long as m_rt lives.
    auto dialogs = std::make_unique<platform::ScriptedDialogs>(&m_rt->log);
    m_dialogs = dialogs.get();
    m_rt->dialogs = std::move(dialogs);
    m_rt->clipboard = std::make_unique<platform::MemoryClipboard>();
    if (!m_options.pdfPath.isEmpty()) {
        m_rt->printer = app::makeRunPrinter(m_options.pdfPath);
    } else {
        m_rt->printer = std::make_unique<platform::Printer>(); // measures only
        const QString logPath = qEnvironmentVariable("TOVRIN_PRINT_LOG");
        if (!logPath.isEmpty()) m_rt->printer->setLogFile(logPath);
        // The mutable flag lives in this one lambda, so the note is written on the first print
        // operation only and never again for this runner.
        m_rt->printer->setObserver([said = false](const platform::PrintOp&) mutable {
            if (!said) std::fputs(kNothingKept.toUtf8().constData(), stderr);
            said = true;
        });
    }
    // Seeded from TOVRIN_HOST_MAP; host commands add entries to the same map later.
    m_rt->http =
        std::make_unique<platform::QtHttp>(platform::parseHostMap(qEnvironmentVariable("TOVRIN_HOST_MAP")), &m_rt->log);
    m_rt->launcher = std::make_unique<platform::RecordingLauncher>(&m_rt->log);
    m_rt->clock = std::make_unique<platform::FixedClock>();
    m_rt->programEnd = std::make_unique<platform::RecordingProgramEnd>(&m_rt->log);
    m_rt->secrets = std::make_unique<platform::MemorySecretStore>();
    app::addDocumentServices(*m_rt);
    // Every service above is installed on the runtime before addDocumentServices and finish are
    // called.
    m_rt->finish();
    // With these hooks on-show batches and on-text watchers can also fire while a command is still
    // running, for example inside a wait or a modal dialog's event pump.
    m_rt->registry.onShown = [this](const QString& name) { windowShown(name); };
    m_rt->events.onPump = [this] { runDeferred(); };
}

ScriptRunner::~ScriptRunner() = default;

// Splits at blanks and tabs outside double quotes; the quotes are dropped, and a pair of quotes
// alone gives an empty argument because it sets any. Example: set F.T "a b" "" gives set, F.T, a b
// and an empty word; ab"c d" gives the single word abc d. An unclosed quote runs to the end of the
// line.
QStringList ScriptRunner::splitCommand(const QString& line)
{
    QStringList out;
    QString cur;
    bool inQuote = false, any = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            any = true;
        } else if (!inQuote && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (any) out << cur;
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    // Keeps the last word, which no blank follows.
    if (any) out << cur;
    return out;
}

// Records the reason in m_error and returns false, so a command can end with return fail(...);
// callers that return a pointer ignore the result and keep only the message.
bool ScriptRunner::fail(const QString& why)
{
    m_error = why;
    return false;
}

// Prepares the default program folder only once, until program-folder clears m_prepared.
// ProgramFolder in the state is filled only when still empty, so a value from a program-folder or
// state command wins.
void ScriptRunner::ensurePrepared()
{
    if (m_prepared) return;
    m_prepared = true;
    const QString folder = shared::defaultProgramFolder();
    app::prepareProgramFolder(folder);
    if (m_rt->session->state.ProgramFolder.isEmpty()) m_rt->session->state.ProgramFolder = folder;
}

// Linear search of the command table; null for a name it does not hold.
const ScriptRunner::Command* ScriptRunner::find(const QString& name)
{
    for (const auto& c : commands())
        if (c.name() == name) return &c;
    return nullptr;
}

// Checks a command's name and argument count and makes its paths absolute; the error, or empty.
QString ScriptRunner::checkArgs(QStringList& args, const Options& options)
{
    // args[0] always exists here: parse passes only non-empty lists, and each nested call keeps at
    // least one word because minArgs is at least nested.
    const Command* c = find(args[0]);
    if (!c) return QStringLiteral("unknown command: ") + args[0];
    // n counts the words after the command name; a maxArgs of -1 means no upper limit. Example:
    // "drop F.L a b" gives n = 3 against minArgs 2 and maxArgs -1, so it passes.
    const int n = int(args.size()) - 1;
    if (n < c->minArgs || (c->maxArgs >= 0 && n > c->maxArgs)) return QStringLiteral("usage: ") + c->usage;
    const QString start = options.startFolder.isEmpty() ? QDir::currentPath() : options.startFolder;
    // firstPath 0 means the command takes no paths; lastPath -1 means through the last argument,
    // and min clips a range to the words actually given. Example: grab has firstPath = lastPath =
    // 2, so only its FILE.png is resolved.
    if (c->firstPath > 0) {
        const int last = c->lastPath < 0 ? n : std::min(c->lastPath, n);
        for (int i = c->firstPath; i <= last; ++i) args[i] = absoluteIn(start, args[i]);
    }
    // "on-show WINDOW next" starts a batch; it holds no command.
    const bool batchMark = c->run == &ScriptRunner::cmdOnShow && n == 2 && args[2] == QLatin1String("next");
    // nested is the index at which an embedded command starts. It is checked recursively, so its
    // name is validated and its paths resolved at parse time, and args is rebuilt with the checked
    // words. Example: "on-show Main click Main.OK" gives inner = click, Main.OK.
    if (c->nested > 0 && !batchMark) {
        QStringList inner = args.mid(c->nested);
        const QString error = checkArgs(inner, options);
        if (!error.isEmpty()) return error;
        args = args.mid(0, c->nested) + inner;
    }
    return {};
}

ScriptRunner::Script ScriptRunner::parse(const QStringList& lines, const QString& scriptName, const Options& options)
{
    Script script;
    const QString start = options.startFolder.isEmpty() ? QDir::currentPath() : options.startFolder;
    // $SCRIPT_DIR falls back to the start folder when no script folder is given.
    const QString scriptDir = options.scriptFolder.isEmpty() ? start : options.scriptFolder;
    int lineNo = 0;
    for (const auto& raw : lines) {
        ++lineNo;
        const QString text = raw.trimmed();
        // Blank and comment lines are skipped, but lineNo still counts them, so errors name the
        // line as it stands in the file.
        if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) continue;
        QStringList args = splitCommand(text);
        if (args.isEmpty()) continue;
        // Replaced before checkArgs, so $SCRIPT_DIR/x is already absolute and absoluteIn keeps it
        // as it is.
        for (auto& arg : args) arg.replace(kScriptDir, scriptDir);
        QString error = checkArgs(args, options);
        // The screen size is settled at parse time so the caller can read script.screen before any
        // command runs. It must be positive, and any later screen line must repeat the same size.
        // Example: "screen 1024 768" twice passes, a following "screen 800 600" fails, and a
        // non-number converts to 0 and gives the usage error.
        if (error.isEmpty() && args[0] == QLatin1String("screen")) {
            const QSize size(args[1].toInt(), args[2].toInt());
            if (size.width() <= 0 || size.height() <= 0) error = QStringLiteral("usage: ") + find(args[0])->usage;
            else if (script.screen.isValid() && script.screen != size) error = QStringLiteral("one screen size a run");
            else script.screen = size;
        }
        // The first bad line ends parsing and clears the lines, so nothing from a half-checked
        // script can run; the message reads name:line: text: error.
        if (!error.isEmpty()) {
            script.error = QStringLiteral("%1:%2: %3: %4").arg(scriptName).arg(lineNo).arg(text, error);
            script.lines.clear();
            return script;
        }
        script.lines.append({lineNo, text, args});
    }
    return script;
}

// Reports a log that failed to open, then checks that the state file can be written before any
// command runs: its folder must exist and be writable, and an existing file must be writable.
bool ScriptRunner::checkOutputs()
{
    if (!m_outputError.isEmpty()) return fail(m_outputError);
    if (!m_options.statePath.isEmpty()) {
        const QFileInfo file(m_options.statePath), folder(file.absolutePath());
        if (!folder.isDir() || !folder.isWritable() || (file.exists() && !file.isWritable()))
            return fail(QStringLiteral("cannot write the state file ") + m_options.statePath);
    }
    return true;
}

bool ScriptRunner::run(const QStringList& lines, const QString& scriptName)
{
    // Parse errors already carry the script name and line, so they are passed on unchanged.
    const Script script = parse(lines, scriptName, m_options);
    if (!script.error.isEmpty()) return fail(script.error);
    return run(script, scriptName);
}

bool ScriptRunner::run(const Script& script, const QString& scriptName)
{
    if (!checkOutputs()) return false;
    bool ok = true;
    for (const auto& line : script.lines) {
        // After a command succeeds, any deferred commands that became due are run now, and a
        // failure among them is charged to this line.
        if (!execute(line.args)) {
            ok = false;
        } else {
            runDeferred();
            if (!m_deferredError.isEmpty()) ok = fail(m_deferredError);
        }
        // The empty branch keeps the first error. Otherwise printer failures and unanswered
        // prompts are checked after every line, so they are blamed on the line that caused them.
        if (!ok) {
        } else if (m_rt->printer->failed()) {
            ok = fail(QStringLiteral("the printed output could not be written: ") + m_rt->printer->errorText());
        } else if (!m_dialogs->unanswered.isEmpty()) {
            ok = fail(QStringLiteral("unanswered prompt: ") + m_dialogs->unanswered.join(QStringLiteral("; ")));
        }
        if (!ok) {
            // fail has set m_error to the bare reason; here it gains the script name, line number
            // and text.
            m_error = QStringLiteral("%1:%2: %3: %4").arg(scriptName).arg(line.number).arg(line.text, m_error);
            break;
        }
    }
    // Answers queued with answer but never taken by a prompt fail an otherwise good run.
    if (ok && m_dialogs->pending() > 0)
        ok = fail(QStringLiteral("%1: %2 answer(s) left unused").arg(scriptName).arg(m_dialogs->pending()));
    if (ok) {
        QStringList unused;
        // Only batches still holding commands are reported; empty batches left by on-show WINDOW
        // next do not count, while every watcher still in m_onText does.
        for (auto it = m_onShow.cbegin(); it != m_onShow.cend(); ++it)
            for (const auto& batch : it.value())
                if (!batch.isEmpty()) unused << QStringLiteral("on-show ") + it.key();
        for (const auto& w : m_onText) unused << QStringLiteral("on-text ") + w.ref + QLatin1Char(' ') + w.text;
        if (!unused.isEmpty())
            ok = fail(QStringLiteral("%1: never ran: %2").arg(scriptName, unused.join(QStringLiteral("; "))));
    }
    // The state is written even after a failure, but a write error replaces ok only when nothing
    // failed earlier, so the first error stays the one reported.
    if (!m_options.statePath.isEmpty()) {
        QFile f(m_options.statePath);
        // Written without secrets: the login reply's ticket and any password or ticket in an address.
        QJsonObject json = shared::stateToJson(m_rt->session->state);
        // Each string member is masked, and PatWebReply is then replaced by its masked form.
        for (auto it = json.begin(); it != json.end(); ++it)
            if (it.value().isString()) it.value() = platform::maskSecrets(it.value().toString());
        json.insert(QStringLiteral("PatWebReply"), patentweb::MaskedLoginReply(m_rt->session->state.PatWebReply));
        const QByteArray state = QJsonDocument(json).toJson();
        // The write counts only when the file opens, takes every byte and flushes.
        if ((!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(state) != state.size() || !f.flush()) && ok)
            ok = fail(QStringLiteral("cannot write the state file ") + m_options.statePath);
    }
    // A print document still open at the end is ended here; a failure to end it is reported only
    // if the run was otherwise good.
    if (m_rt->printer->inDocument() && !m_rt->printer->endDoc() && ok)
        ok = fail(QStringLiteral("the printed output could not be written: ") + m_rt->printer->errorText());
    return ok;
}

QWidget* ScriptRunner::control(const QString& ref)
{
    // Splits at the first dot: "Main.txtName" gives window Main and control txtName. dot <= 0
    // rejects both a missing dot and a leading one.
    const auto dot = ref.indexOf(QLatin1Char('.'));
    if (dot <= 0) {
        fail(QStringLiteral("control must be WINDOW.CONTROL: ") + ref);
        return nullptr;
    }
    const QString windowName = ref.left(dot);
    const QString controlName = ref.mid(dot + 1);
    auto* form = m_rt->registry.form(windowName);
    if (!form) {
        fail(QStringLiteral("window not open: ") + windowName);
        return nullptr;
    }
    // findChild searches all descendants by object name, so the control need not be a direct child
    // of the window.
    auto* w = form->findChild<QWidget*>(controlName);
    if (!w) fail(QStringLiteral("unknown control: ") + ref);
    return w;
}

// ScriptControl is tried first, so a custom widget handles its own values before the plain Qt
// types below. A false return means the kind is not handled or the value does not fit, and cmdSet
// turns that into an error.
bool ScriptRunner::setControl(QWidget* w, const QString& value)
{
    if (auto* sc = dynamic_cast<ScriptControl*>(w)) return sc->scriptSet(value);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(value);
        return true;
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->setPlainText(value);
        return true;
    }
    if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->setPlainText(value);
        return true;
    }
    if (auto* b = qobject_cast<QRadioButton*>(w)) {
        // Any value other than 1 unchecks directly, without a click.
        if (value == QLatin1String("1")) b->click(); // a selected option runs its click rules
        else b->setChecked(false);
        return true;
    }
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
        // Clicks only when the state differs, so "set X.chk 1" on a checked box runs nothing;
        // every value other than 1 means unchecked.
        const bool want = value == QLatin1String("1");
        if (b->isChecked() != want) b->click();
        return true;
    }
    // "#N" picks index N when it is in range, otherwise the first item whose text is exactly value
    // is taken, and -1 means no match. Example: items A, B, C: "#1" gives 1, "C" gives 2, "#5" and
    // "#x" give -1.
    auto index = [&](int count, const std::function<QString(int)>& textAt) -> int {
        if (value.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const int i = value.mid(1).toInt(&ok);
            return ok && i >= 0 && i < count ? i : -1;
        }
        for (int i = 0; i < count; ++i)
            if (textAt(i) == value) return i;
        return -1;
    };
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = index(c->count(), [c](int k) { return c->itemText(k); });
        // An editable combo takes unmatched text as its edit text; a fixed one rejects it.
        if (i < 0) {
            if (!c->isEditable()) return false;
            c->setEditText(value);
            return true;
        }
        c->setCurrentIndex(i);
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        const int i = index(l->count(), [l](int k) { return l->item(k)->text(); });
        if (i < 0) return false;
        l->setCurrentRow(i);
        return true;
    }
    return false;
}

// A disabled control refuses, as it would refuse the user. A ScriptControl may handle the kind
// itself; when scriptClick returns false the generic paths below run.
bool ScriptRunner::clickControl(QWidget* w, const QString& kind)
{
    if (!w->isEnabled()) return fail(QStringLiteral("control is disabled"));
    if (auto* sc = dynamic_cast<ScriptControl*>(w); sc && sc->scriptClick(kind)) return true;
    if (kind == QLatin1String("click")) {
        // click() on a button emits its pressed, released and clicked signals without a mouse
        // event.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->click();
            return true;
        }
    }
    if (kind == QLatin1String("dblclick")) {
        // A double click on a list or tree with a current item emits the item signal directly,
        // column 0 for a tree; without a current item it falls through to mouse events.
        if (auto* l = qobject_cast<QListWidget*>(w); l && l->currentItem()) {
            emit l->itemDoubleClicked(l->currentItem());
            return true;
        }
        if (auto* t = qobject_cast<QTreeWidget*>(w); t && t->currentItem()) {
            emit t->itemDoubleClicked(t->currentItem(), 0);
            return true;
        }
    }
    // All other cases, including click on a non-button and every rclick, get synthesized mouse
    // events at the control's centre, with global coordinates derived from it.
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(pos);
    const Qt::MouseButton button = kind == QLatin1String("rclick") ? Qt::RightButton : Qt::LeftButton;
    if (kind == QLatin1String("dblclick")) {
        // A double click sends its double-click event and then a full press and release.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
    }
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
    // The release carries NoButton as the held buttons because the button is up by then.
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    return true;
}

QJsonObject ScriptRunner::dumpControl(const QString& ref, QWidget* w)
{
    // Fields every control gets; the background is the palette colour of its background role as a
    // #rrggbb name.
    QJsonObject o{{QStringLiteral("control"), ref},
                  {QStringLiteral("enabled"), w->isEnabled()},
                  {QStringLiteral("visible"), w->isVisible()},
                  {QStringLiteral("background"), w->palette().color(w->backgroundRole()).name()}};
    // The else-if chain stops at the first type that matches, so a widget gets the fields of one
    // kind only.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        o.insert(QStringLiteral("caption"), b->text());
        if (b->isCheckable()) o.insert(QStringLiteral("checked"), b->isChecked());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        o.insert(QStringLiteral("caption"), l->text());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        o.insert(QStringLiteral("text"), e->text());
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        o.insert(QStringLiteral("text"), e->toPlainText());
    } else if (auto* e = qobject_cast<QTextEdit*>(w)) {
        o.insert(QStringLiteral("text"), e->toPlainText());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QJsonArray items;
        for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
        o.insert(QStringLiteral("text"), c->currentText());
        o.insert(QStringLiteral("items"), items);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        QJsonArray items;
        for (int i = 0; i < l->count(); ++i) items.append(l->item(i)->text());
        o.insert(QStringLiteral("text"), l->currentItem() ? l->currentItem()->text() : QString());
        o.insert(QStringLiteral("items"), items);
    } else if (auto* f = qobject_cast<shared::ui::Form*>(w)) {
        o.insert(QStringLiteral("caption"), f->windowTitle());
    }
    // ScriptControl extras go in last and overwrite any key of the same name.
    if (auto* sc = dynamic_cast<ScriptControl*>(w)) {
        const auto extra = sc->scriptDump();
        for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
    }
    return o;
}

const QList<ScriptRunner::Command>& ScriptRunner::commands()
{
    using S = ScriptRunner;
    // Built once on first use. The fields are, in order: minArgs, maxArgs (-1 none), firstPath,
    // lastPath (-1 to the end, 0 and 0 for no paths), nested start of an embedded command (0
    // none), usage, meaning and the handler. Help lists commands in this order.
    static const QList<Command> table = {
        {1, 1, 1, 1, 0, QStringLiteral("program-folder DIR"),
         QStringLiteral("the program folder, as TOVRIN_PROGRAM_FOLDER"), &S::cmdProgramFolder},
        {1, 1, 1, 1, 0, QStringLiteral("data-root DIR"),
         QStringLiteral("the folder that holds Database_Data, as TOVRIN_DATA_ROOT"), &S::cmdDataRoot},
        {1, 2, 0, 0, 0, QStringLiteral("today YYYY-MM-DD [HH:MM:SS]"),
         QStringLiteral("the fixed clock (09:00:00 without a time)"), &S::cmdToday},
        {0, -1, 0, 0, 0, QStringLiteral("clipboard TEXT"), QStringLiteral("the clipboard's text"), &S::cmdClipboard},
        {1, 1, 1, 1, 0, QStringLiteral("clipboard-file FILE"),
         QStringLiteral("the clipboard's text from a file (UTF-8, else Shift-JIS)"), &S::cmdClipboardFile},
        {2, 2, 0, 0, 0, QStringLiteral("host NAME 127.0.0.1:PORT"), QStringLiteral("an entry of the host map"),
         &S::cmdHost},
        {0, -1, 0, 0, 0, QStringLiteral("fail-start [PROGRAM]"),
         QStringLiteral("the next start of an outside program fails, as a missing program's would; with PROGRAM, its "
                        "every start"),
         &S::cmdFailStart},
        {1, -1, 0, 0, 0, QStringLiteral("answer VALUE"),
         QStringLiteral("queue the answer to the next message or input box: Yes, No, OK, Cancel, Retry, Ignore, Abort, "
                        "or text:… for an input box or file chooser"),
         &S::cmdAnswer},
        {2, -1, 0, 0, 0, QStringLiteral("state MEMBER VALUE"),
         QStringLiteral("set a shared-state member (array entries as ItemFolders(1,3))"), &S::cmdState},
        {2, 2, 0, 0, 0, QStringLiteral("screen WIDTH HEIGHT"),
         QStringLiteral("the offscreen screen's size in pixels for the whole run (800 × 800 without it)"),
         &S::cmdScreen},
        {1, 1, 0, 0, 0, QStringLiteral("open WINDOW"),
         QStringLiteral("open a window by its name as the program would (its load runs)"), &S::cmdOpen},
        {1, 1, 0, 0, 0, QStringLiteral("close WINDOW"),
         QStringLiteral("press the window's close box (its own close question is answered like any prompt)"),
         &S::cmdClose},
        {1, 1, 0, 0, 0, QStringLiteral("click W.CONTROL"), QStringLiteral("press a control"), &S::cmdClick},
        {1, 1, 0, 0, 0, QStringLiteral("rclick W.CONTROL"), QStringLiteral("a right click on a control"), &S::cmdClick},
        {1, 1, 0, 0, 0, QStringLiteral("dblclick W.CONTROL"), QStringLiteral("a double click on a control"),
         &S::cmdClick},
        {1, -1, 0, 0, 0, QStringLiteral("set W.CONTROL VALUE"),
         QStringLiteral("text box text, check box or option button 1/0, list or combo entry by text or #index, drive "
                        "or folder list a path, file list a file name"),
         &S::cmdSet},
        {1, 1, 0, 0, 0, QStringLiteral("dump W.CONTROL"),
         QStringLiteral("write the control's state to the log (text, caption, checked, enabled, visible, background, "
                        "items: what applies to its kind); dump WINDOW writes the window's"),
         &S::cmdDump},
        {2, 2, 0, 0, 0, QStringLiteral("key W.CONTROL KEY"),
         QStringLiteral("a key press (Return, Escape, Tab, Delete, Backspace, Up, Down, Left, Right, PageUp, PageDown, "
                        "F1…, a character) to the control, which first takes the focus as with Tab; key WINDOW KEY "
                        "sends it to the window itself, where the focus is (Escape presses its cancel button, Return "
                        "its focused or default button)"),
         &S::cmdKey},
        {2, -1, 2, -1, 0, QStringLiteral("drop W.CONTROL FILE…"),
         QStringLiteral("drop files or folders on the control, as from a file manager"), &S::cmdDrop},
        {2, 2, 0, 0, 0, QStringLiteral("follow W.CONTROL TEXT"),
         QStringLiteral("click the link whose text is TEXT in the control's web pane, waiting up to 5 s for it"),
         &S::cmdFollow},
        {2, 2, 2, 2, 0, QStringLiteral("grab WINDOW FILE.png"), QStringLiteral("a picture of the window as drawn"),
         &S::cmdGrab},
        {1, 1, 0, 0, 0, QStringLiteral("wait MS"), QStringLiteral("let events run"), &S::cmdWait},
        {0, 0, 0, 0, 0, QStringLiteral("expect-end"), QStringLiteral("the session must have ended the program by now"),
         &S::cmdExpectEnd},
        {2, -1, 0, 0, 2, QStringLiteral("on-show WINDOW COMMAND…"),
         QStringLiteral("run COMMAND when WINDOW is next shown; several lines for one window form one batch, "
                        "on-show WINDOW next starts the batch for the showing after it"),
         &S::cmdOnShow},
        {3, -1, 0, 0, 3, QStringLiteral("on-text W.CONTROL TEXT COMMAND…"),
         QStringLiteral("run COMMAND at the first event pump at which the control's text or caption contains TEXT; a "
                        "watcher that never ran fails the script"),
         &S::cmdOnText},
        {5, 5, 0, 0, 0, QStringLiteral("drag W.CONTROL X1 Y1 X2 Y2"),
         QStringLiteral("a left-button drag from (X1, Y1) to (X2, Y2) in the control's pixels (zoom rectangles, pan)"),
         &S::cmdDrag},
    };
    return table;
}

QString ScriptRunner::helpText()
{
    QString text = QStringLiteral(
        "usage: tovrin-drive SCRIPT [--log FILE] [--pdf FILE] [--state FILE]\n"
        "       tovrin-drive --help\n"
        "Runs a scripted session: the program's windows offscreen with scripted answers to every prompt, a memory\n"
        "clipboard, a recording launcher and a fixed clock.\n"
        "  --log FILE    one JSON object a line: prompts, windows, launches, requests, the program's end\n"
        "  --pdf FILE    what is printed (else $TOVRIN_PDF_OUTPUT; without either nothing printed is kept)\n"
        "  --state FILE  the shared state as JSON at the end\n"
        "Relative paths are taken from the folder tovrin-drive starts in; $SCRIPT_DIR stands for the script's "
        "folder.\n"
        "SCRIPT holds one command a line (# starts a comment, arguments split at blanks, \"…\" quotes):\n");
    // Usages are padded to the longest usage plus two, so every meaning starts in the same column.
    int width = 0;
    for (const auto& c : commands()) width = std::max(width, int(c.usage.size()));
    for (const auto& c : commands())
        text += QStringLiteral("  ") + c.usage.leftJustified(width + 2) + c.meaning + QLatin1Char('\n');
    return text;
}

bool ScriptRunner::execute(const QStringList& a)
{
    // Script lines keep only their words, so the handler is looked up again and called through its
    // member pointer.
    const Command* c = find(a[0]);
    if (!c) return fail(QStringLiteral("unknown command: ") + a[0]);
    return (this->*(c->run))(a);
}

QWidget* ScriptRunner::windowOrControl(const QString& ref)
{
    // A dot means WINDOW.CONTROL; a name without one is a window.
    if (ref.contains(QLatin1Char('.'))) return control(ref);
    auto* form = m_rt->registry.form(ref);
    if (!form) fail(QStringLiteral("window not open: ") + ref);
    return form;
}

bool ScriptRunner::cmdProgramFolder(const QStringList& a)
{
    // Sets the variable for code that reads it and the state member too, and clears m_prepared so
    // the next open prepares this folder.
    qputenv("TOVRIN_PROGRAM_FOLDER", a[1].toUtf8());
    m_rt->session->state.ProgramFolder = a[1];
    m_prepared = false;
    return true;
}

bool ScriptRunner::cmdDataRoot(const QStringList& a)
{
    qputenv("TOVRIN_DATA_ROOT", a[1].toUtf8());
    return true;
}

bool ScriptRunner::cmdToday(const QStringList& a)
{
    const QDate d = QDate::fromString(a[1], Qt::ISODate);
    // The time must be exactly HH:mm:ss; without one the clock reads 09:00:00. Example: "25:00:00"
    // is invalid and fails the command.
    const QTime t = a.size() > 2 ? QTime::fromString(a[2], QStringLiteral("HH:mm:ss")) : QTime(9, 0, 0);
    if (!d.isValid() || !t.isValid()) return fail(QStringLiteral("bad date or time"));
    // The cast holds because the constructor installed a FixedClock.
    static_cast<platform::FixedClock&>(*m_rt->clock).set(QDateTime(d, t));
    return true;
}

bool ScriptRunner::cmdClipboard(const QStringList& a)
{
    // Words are joined by single blanks, so runs of blanks collapse unless quoted; with no words
    // the clipboard is emptied.
    m_rt->clipboard->setText(a.mid(1).join(QLatin1Char(' ')));
    return true;
}

bool ScriptRunner::cmdClipboardFile(const QStringList& a)
{
    const auto bytes = platform::readFileBytes(a[1]);
    if (!bytes) return fail(QStringLiteral("cannot read ") + a[1]);
    // Stateless UTF-8 decoding; any invalid byte sequence makes the whole file decode as CP932
    // instead.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) text = platform::cp932::decode(*bytes);
    m_rt->clipboard->setText(text);
    return true;
}

bool ScriptRunner::cmdHost(const QStringList& a)
{
    // Host names are stored lowercased.
    m_rt->http->hostMap().insert(a[1].toLower(), a[2]);
    return true;
}

bool ScriptRunner::cmdFailStart(const QStringList& a)
{
    // The cast holds because the constructor installed a RecordingLauncher. With a program, its
    // joined words go to failingPrograms; without one, each call adds one more failing start.
    auto& launcher = static_cast<platform::RecordingLauncher&>(*m_rt->launcher);
    if (a.size() > 1) launcher.failingPrograms << a.mid(1).join(QLatin1Char(' '));
    else ++launcher.failNextStarts;
    return true;
}

bool ScriptRunner::cmdAnswer(const QStringList& a)
{
    // Answers are queued in script order; run reports leftovers and prompts that found no answer.
    m_dialogs->queue(a.mid(1).join(QLatin1Char(' ')));
    return true;
}

bool ScriptRunner::cmdState(const QStringList& a)
{
    // Everything after the member name, joined by blanks, is the value.
    if (!shared::setStateMember(m_rt->session->state, a[1], a.mid(2).join(QLatin1Char(' '))))
        return fail(QStringLiteral("unknown state member: ") + a[1]);
    return true;
}

bool ScriptRunner::cmdScreen(const QStringList& a)
{
    // tovrin-drive sizes the offscreen screen from the script before the program starts; here
    // the size is only confirmed.
    const QSize want(a[1].toInt(), a[2].toInt());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the size is invalid, so it never matches and the command fails.
    const QSize have = screen ? screen->geometry().size() : QSize();
    if (have != want)
        return fail(QStringLiteral("the screen is %1 × %2: tovrin-drive sizes only the offscreen screen (under Xvfb: "
                                   "xvfb-run -s \"-screen 0 %3x%4x24\")")
                        .arg(have.width())
                        .arg(have.height())
                        .arg(want.width())
                        .arg(want.height()));
    return true;
}

bool ScriptRunner::cmdOpen(const QStringList& a)
{
    // The program folder is prepared before the first window opens.
    ensurePrepared();
    m_rt->registry.show(a[1]);
    return true;
}

bool ScriptRunner::cmdClose(const QStringList& a)
{
    // The window's close box: its query-unload event decides.
    auto* form = m_rt->registry.form(a[1]);
    if (!form) return fail(QStringLiteral("window not open: ") + a[1]);
    // close() sends the close event, so the window may refuse to close.
    form->close();
    return true;
}

bool ScriptRunner::cmdClick(const QStringList& a)
{
    // Shared by click, rclick and dblclick; a[0] passes the kind on.
    QWidget* w = control(a[1]);
    return w && clickControl(w, a[0]);
}

bool ScriptRunner::cmdSet(const QStringList& a)
{
    QWidget* w = control(a[1]);
    if (!w) return false;
    QString value = a.mid(2).join(QLatin1Char(' '));
    // A folder or drive list takes a path: a relative one is a path of the script.
    if (qobject_cast<shared::ui::FolderList*>(w) || qobject_cast<shared::ui::DriveList*>(w))
        value = absoluteIn(m_options.startFolder, value);
    if (!setControl(w, value)) return fail(QStringLiteral("value does not fit the control"));
    return true;
}

bool ScriptRunner::cmdDump(const QStringList& a)
{
    // The reference as written goes into the dump's control field.
    QWidget* w = windowOrControl(a[1]);
    if (!w) return false;
    m_rt->log.write(dumpControl(a[1], w));
    return true;
}

bool ScriptRunner::cmdKey(const QStringList& a)
{
    QWidget* w = windowOrControl(a[1]);
    if (!w) return false;
    static const QHash<QString, int> keys = {
        {QStringLiteral("Return"), Qt::Key_Return}, {QStringLiteral("Enter"), Qt::Key_Enter},
        {QStringLiteral("Escape"), Qt::Key_Escape}, {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("Delete"), Qt::Key_Delete}, {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("PageUp"), Qt::Key_PageUp}, {QStringLiteral("PageDown"), Qt::Key_PageDown}};
    // Lookup order: the named keys, then F plus a number, then a single character. Example: "F5"
    // gives Key_F1 + 4, which is Key_F5; "a" gives text a and key code 'A'; "F" alone is the
    // character F.
    int key = keys.value(a[2], 0);
    QString text;
    if (!key && a[2].size() >= 2 && a[2][0] == QLatin1Char('F')) key = Qt::Key_F1 + a[2].mid(1).toInt() - 1;
    if (!key && a[2].size() == 1) {
        text = a[2];
        key = a[2][0].toUpper().unicode();
    }
    if (!key) return fail(QStringLiteral("unknown key: ") + a[2]);
    // Return and Enter carry a carriage return as their text.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
    // As the system delivers a key: to the active window, its shortcuts (a cancel key) first.
    QApplication::setActiveWindow(w->window());
    if (!w->isWindow()) {
        // A named control first takes the focus, as the user would give it with Tab.
        if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            return fail(QStringLiteral("control cannot take the focus: ") + a[1]);
        w->setFocus(Qt::TabFocusReason);
        // The key then goes to whatever holds the focus after setFocus, such as a focus proxy.
        if (QWidget* focused = w->window()->focusWidget()) w = focused;
    }
    // When the shortcut step takes the key, no press or release is sent.
    if (qt_sendShortcutOverrideEvent(w, 0, key, Qt::NoModifier, text, false, 1)) return true;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    return true;
}

bool ScriptRunner::cmdDrop(const QStringList& a)
{
    QWidget* w = control(a[1]);
    if (!w) return false;
    if (!w->isVisible()) return fail(QStringLiteral("control is not shown"));
    // The drop goes to the control or the nearest window part under it that takes drops.
    QPoint pos(w->width() / 2, w->height() / 2);
    while (w && !(w->acceptDrops() && w->isEnabled()) && !w->isWindow()) {
        pos = w->mapToParent(pos);
        w = w->parentWidget();
    }
    if (!w || !w->acceptDrops() || !w->isEnabled()) return fail(QStringLiteral("control takes no drop"));
    QList<QUrl> urls;
    for (const auto& file : a.mid(2)) {
        // Every file must exist before anything is sent; each becomes a local-file URL.
        if (!QFileInfo::exists(file)) return fail(QStringLiteral("no such file: ") + file);
        urls << QUrl::fromLocalFile(file);
    }
    QMimeData mime;
    mime.setUrls(urls);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    // A refused enter ends the drop; otherwise the move and the drop follow at the same point,
    // with copy, move and link all offered.
    if (!enter.isAccepted()) return fail(QStringLiteral("control refuses the drop"));
    QDragMoveEvent move(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(pos), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return true;
}

bool ScriptRunner::cmdFollow(const QStringList& a)
{
    QWidget* w = control(a[1]);
    if (!w) return false;
    // A pane may make its browser when it first shows a page, and the page may still be
    // loading: look again until the link is there.
    QPointer<QWidget> pane(w);
    // Looked up afresh on every try because the browser may appear late; the QPointer returns null
    // if the pane is deleted during a wait.
    auto browser = [&pane]() -> platform::BrowserView* {
        if (!pane) return nullptr;
        if (auto* view = dynamic_cast<platform::BrowserView*>(pane.data())) return view;
        for (QWidget* child : pane->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<platform::BrowserView*>(child)) return view;
        return nullptr;
    };
    QElapsedTimer clock;
    clock.start();
    constexpr int kFollowWaitMs = 5000;
    bool anyPane = false;
    // One 5 s limit covers every try. The inner loop pumps events in 20 ms steps so the callback
    // can run, and a miss waits 100 ms before asking again. Example: a link that appears after 1.2
    // s makes the early tries report 0 and a later one report 1.
    while (clock.elapsed() < kFollowWaitMs) {
        if (auto* view = browser()) {
            anyPane = true;
            int found = -1; // -1 while the pane looks
            view->followLink(a[2], [&found](bool ok) { found = ok ? 1 : 0; });
            while (found < 0 && clock.elapsed() < kFollowWaitMs) m_rt->events.wait(20);
            if (found == 1) return true;
        }
        m_rt->events.wait(100);
    }
    if (!anyPane) return fail(QStringLiteral("control has no web pane"));
    return fail(QStringLiteral("no link \"%1\" in %2").arg(a[2], a[1]));
}

bool ScriptRunner::cmdGrab(const QStringList& a)
{
    auto* form = m_rt->registry.form(a[1]);
    if (!form) return fail(QStringLiteral("window not open: ") + a[1]);
    // The pixmap's save picks the image format from the file's extension.
    if (!form->grab().save(a[2])) return fail(QStringLiteral("cannot write ") + a[2]);
    return true;
}

bool ScriptRunner::cmdWait(const QStringList& a)
{
    // A non-number converts to 0.
    m_rt->events.wait(a[1].toInt());
    return true;
}

bool ScriptRunner::cmdExpectEnd(const QStringList&)
{
    if (!m_rt->programEnd->ended()) return fail(QStringLiteral("the program has not ended"));
    return true;
}

bool ScriptRunner::cmdOnShow(const QStringList& a)
{
    // m_onShow maps a window name to a queue of batches, and each showing of that window takes the
    // first batch.
    auto& batches = m_onShow[a[1]];
    // "next" opens a new batch for the following showing, adding an empty first batch when none
    // exists. Example: "on-show Dlg next", then "on-show Dlg click Dlg.OK" gives [], [click
    // Dlg.OK]: the first showing runs nothing and the second clicks.
    if (a[2] == QLatin1String("next") && a.size() == 3) {
        if (batches.isEmpty()) batches.append(QList<QStringList>());
        batches.append(QList<QStringList>());
        return true;
    }
    if (batches.isEmpty()) batches.append(QList<QStringList>());
    batches.last().append(a.mid(2));
    return true;
}

bool ScriptRunner::cmdOnText(const QStringList& a)
{
    if (!a[1].contains(QLatin1Char('.'))) return fail(QStringLiteral("control must be WINDOW.CONTROL: ") + a[1]);
    // Stores the reference, the text to look for and the command to run once the control's text
    // contains it.
    m_onText.append({a[1], a[2], a.mid(3)});
    return true;
}

bool ScriptRunner::cmdDrag(const QStringList& a)
{
    QWidget* w = control(a[1]);
    // The four coordinate words; drag checks that they are numbers.
    return w && drag(w, a.mid(2, 4));
}

bool ScriptRunner::drag(QWidget* w, const QStringList& coords)
{
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = coords[i].toInt(&ok);
        if (!ok) return fail(QStringLiteral("drag needs four whole numbers"));
    }
    if (!w->isEnabled()) return fail(QStringLiteral("control is disabled"));
    // A scroll area takes its mouse events on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    const QPointF from(v[0], v[1]), to(v[2], v[3]);
    auto send = [w](QEvent::Type type, const QPointF& pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    constexpr int steps = 5;
    // Five moves in equal steps with the left button held. Example: 0,0 to 100,50 moves to
    // (20,10), (40,20), (60,30), (80,40) and (100,50).
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return true;
}

void ScriptRunner::windowShown(const QString& name)
{
    auto it = m_onShow.find(name);
    if (it == m_onShow.end() || it->isEmpty()) return;
    // A window's entry is dropped once its last batch is taken, so later showings run nothing.
    const auto batch = it->takeFirst();
    if (it->isEmpty()) m_onShow.erase(it);
    m_shownPending.append(batch);
    // Also run when the window waits in a loop of its own rather than the job's event pump.
    QTimer::singleShot(0, &m_context, [this] { runDeferred(); });
}

// Text and caption are joined by a newline when both are present, so an on-text watcher can match
// either.
QString ScriptRunner::controlText(const QString& ref, QWidget* w)
{
    const QJsonObject o = dumpControl(ref, w);
    QString text = o.value(QStringLiteral("text")).toString();
    const QString caption = o.value(QStringLiteral("caption")).toString();
    if (!caption.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + caption;
    return text;
}

bool ScriptRunner::runDeferredCommand(const QStringList& args)
{
    // A deferred command that succeeds leaves m_error as it was for the current line. Only the
    // first deferred failure is kept, and run reports it after the line.
    const QString saved = m_error;
    const bool ok = execute(args);
    if (!ok && m_deferredError.isEmpty())
        m_deferredError = QStringLiteral("deferred \"%1\": %2").arg(args.join(QLatin1Char(' ')), m_error);
    if (ok) m_error = saved;
    return ok;
}

void ScriptRunner::runDeferred()
{
    // The guard stops nested calls: a deferred command can pump events, and each pump calls back
    // here.
    if (m_inDeferred) return;
    m_inDeferred = true;
    while (!m_shownPending.isEmpty()) runDeferredCommand(m_shownPending.takeFirst());
    for (int i = 0; i < m_onText.size();) {
        const TextWatch& watch = m_onText[i];
        const auto dot = watch.ref.indexOf(QLatin1Char('.'));
        auto* form = m_rt->registry.form(watch.ref.left(dot));
        QWidget* w = form ? form->findChild<QWidget*>(watch.ref.mid(dot + 1)) : nullptr;
        // Watchers whose window or control is missing, or whose text is not there yet, stay for a
        // later pump.
        if (!w || !controlText(watch.ref, w).contains(watch.text)) {
            ++i;
            continue;
        }
        const QStringList command = watch.command;
        m_onText.removeAt(i);
        runDeferredCommand(command);
        i = 0; // the command may have changed what the other watchers see
    }
    m_inDeferred = false;
}

} // namespace tovrin::drive
