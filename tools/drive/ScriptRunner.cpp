#include "ScriptRunner.h"

#include "app/AppSetup.h"
#include "platform/Cp932.h"
#include "platform/FileRead.h"
#include "shared/Paths.h"
#include "shared/ui/ScriptControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QAbstractScrollArea>
#include <QStringDecoder>
#include <QTreeWidget>

namespace tovrin::drive {

using shared::ui::ScriptControl;

ScriptRunner::ScriptRunner(const Options& options) : m_options(options)
{
    m_rt = std::make_unique<app::Runtime>();
    if (!options.logPath.isEmpty()) m_rt->log.open(options.logPath);
    auto dialogs = std::make_unique<platform::ScriptedDialogs>(&m_rt->log);
    m_dialogs = dialogs.get();
    m_rt->dialogs = std::move(dialogs);
    m_rt->clipboard = std::make_unique<platform::MemoryClipboard>();
    if (!options.pdfPath.isEmpty()) {
        m_rt->printer = app::makeRunPrinter(options.pdfPath);
    } else {
        m_rt->printer = std::make_unique<platform::Printer>(); // measures only
        const QString logPath = qEnvironmentVariable("TOVRIN_PRINT_LOG");
        if (!logPath.isEmpty()) m_rt->printer->setLogFile(logPath);
    }
    m_rt->http = std::make_unique<platform::QtHttp>(platform::parseHostMap(qEnvironmentVariable("TOVRIN_HOST_MAP")), &m_rt->log);
    m_rt->launcher = std::make_unique<platform::RecordingLauncher>(&m_rt->log);
    m_rt->clock = std::make_unique<platform::FixedClock>();
    m_rt->programEnd = std::make_unique<platform::RecordingProgramEnd>(&m_rt->log);
    m_rt->secrets = std::make_unique<platform::MemorySecretStore>();
    app::addDocumentServices(*m_rt);
    m_rt->finish();
    m_rt->registry.onShown = [this](const QString& name) { windowShown(name); };
    m_rt->events.onPump = [this] { runDeferred(); };
}

ScriptRunner::~ScriptRunner() = default;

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
    if (any) out << cur;
    return out;
}

bool ScriptRunner::fail(const QString& why)
{
    m_error = why;
    return false;
}

void ScriptRunner::ensurePrepared()
{
    if (m_prepared) return;
    m_prepared = true;
    const QString folder = shared::defaultProgramFolder();
    app::prepareProgramFolder(folder);
    if (m_rt->session->state.ProgramFolder.isEmpty()) m_rt->session->state.ProgramFolder = folder;
}

bool ScriptRunner::run(const QStringList& lines, const QString& scriptName)
{
    int lineNo = 0;
    bool ok = true;
    for (const auto& raw : lines) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList args = splitCommand(line);
        if (args.isEmpty()) continue;
        if (!execute(args)) {
            ok = false;
        } else {
            runDeferred();
            if (!m_deferredError.isEmpty()) ok = fail(m_deferredError);
        }
        if (!ok) {
        } else if (!m_dialogs->unanswered.isEmpty()) {
            ok = fail(QStringLiteral("unanswered prompt: ") + m_dialogs->unanswered.join(QStringLiteral("; ")));
        }
        if (!ok) {
            m_error = QStringLiteral("%1:%2: %3: %4").arg(scriptName).arg(lineNo).arg(line, m_error);
            break;
        }
    }
    if (ok && m_dialogs->pending() > 0)
        ok = fail(QStringLiteral("%1: %2 answer(s) left unused").arg(scriptName).arg(m_dialogs->pending()));
    if (ok) {
        QStringList unused;
        for (auto it = m_onShow.cbegin(); it != m_onShow.cend(); ++it)
            for (const auto& batch : it.value())
                if (!batch.isEmpty()) unused << QStringLiteral("on-show ") + it.key();
        for (const auto& w : m_onText) unused << QStringLiteral("on-text ") + w.ref + QLatin1Char(' ') + w.text;
        if (!unused.isEmpty())
            ok = fail(QStringLiteral("%1: never ran: %2").arg(scriptName, unused.join(QStringLiteral("; "))));
    }
    if (!m_options.statePath.isEmpty()) {
        QFile f(m_options.statePath);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QJsonDocument(shared::stateToJson(m_rt->session->state)).toJson());
    }
    if (m_rt->printer->inDocument()) m_rt->printer->endDoc();
    return ok;
}

QWidget* ScriptRunner::control(const QString& ref)
{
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
    auto* w = form->findChild<QWidget*>(controlName);
    if (!w) fail(QStringLiteral("unknown control: ") + ref);
    return w;
}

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
        if (value == QLatin1String("1")) b->click(); // a selected option runs its click rules
        else b->setChecked(false);
        return true;
    }
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
        const bool want = value == QLatin1String("1");
        if (b->isChecked() != want) b->click();
        return true;
    }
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

bool ScriptRunner::clickControl(QWidget* w, const QString& kind)
{
    if (!w->isEnabled()) return fail(QStringLiteral("control is disabled"));
    if (auto* sc = dynamic_cast<ScriptControl*>(w); sc && sc->scriptClick(kind)) return true;
    if (kind == QLatin1String("click")) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            b->click();
            return true;
        }
    }
    if (kind == QLatin1String("dblclick")) {
        if (auto* l = qobject_cast<QListWidget*>(w); l && l->currentItem()) {
            emit l->itemDoubleClicked(l->currentItem());
            return true;
        }
        if (auto* t = qobject_cast<QTreeWidget*>(w); t && t->currentItem()) {
            emit t->itemDoubleClicked(t->currentItem(), 0);
            return true;
        }
    }
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(pos);
    const Qt::MouseButton button = kind == QLatin1String("rclick") ? Qt::RightButton : Qt::LeftButton;
    if (kind == QLatin1String("dblclick")) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
    }
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    return true;
}

QJsonObject ScriptRunner::dumpControl(const QString& ref, QWidget* w)
{
    QJsonObject o{{QStringLiteral("control"), ref},
                  {QStringLiteral("enabled"), w->isEnabled()},
                  {QStringLiteral("visible"), w->isVisible()},
                  {QStringLiteral("background"), w->palette().color(w->backgroundRole()).name()}};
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
    if (auto* sc = dynamic_cast<ScriptControl*>(w)) {
        const auto extra = sc->scriptDump();
        for (auto it = extra.begin(); it != extra.end(); ++it) o.insert(it.key(), it.value());
    }
    return o;
}

bool ScriptRunner::execute(const QStringList& a)
{
    const QString& cmd = a[0];
    auto need = [&](int n) {
        if (a.size() - 1 < n) return fail(QStringLiteral("%1 needs %2 argument(s)").arg(cmd).arg(n));
        return true;
    };
    auto& state = m_rt->session->state;
    if (cmd == QLatin1String("program-folder")) {
        if (!need(1)) return false;
        const QString dir = QDir(a[1]).absolutePath();
        qputenv("TOVRIN_PROGRAM_FOLDER", dir.toUtf8());
        state.ProgramFolder = dir;
        m_prepared = false;
        return true;
    }
    if (cmd == QLatin1String("data-root")) {
        if (!need(1)) return false;
        qputenv("TOVRIN_DATA_ROOT", QDir(a[1]).absolutePath().toUtf8());
        return true;
    }
    if (cmd == QLatin1String("today")) {
        if (!need(1)) return false;
        const QDate d = QDate::fromString(a[1], Qt::ISODate);
        const QTime t = a.size() > 2 ? QTime::fromString(a[2], QStringLiteral("HH:mm:ss")) : QTime(9, 0, 0);
        if (!d.isValid() || !t.isValid()) return fail(QStringLiteral("bad date or time"));
        static_cast<platform::FixedClock&>(*m_rt->clock).set(QDateTime(d, t));
        return true;
    }
    if (cmd == QLatin1String("clipboard")) {
        m_rt->clipboard->setText(a.mid(1).join(QLatin1Char(' ')));
        return true;
    }
    if (cmd == QLatin1String("clipboard-file")) {
        if (!need(1)) return false;
        const auto bytes = platform::readFileBytes(a[1]);
        if (!bytes) return fail(QStringLiteral("cannot read ") + a[1]);
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(*bytes);
        if (decoder.hasError()) text = platform::cp932::decode(*bytes);
        m_rt->clipboard->setText(text);
        return true;
    }
    if (cmd == QLatin1String("host")) {
        if (!need(2)) return false;
        m_rt->http->hostMap().insert(a[1].toLower(), a[2]);
        return true;
    }
    if (cmd == QLatin1String("fail-start")) {
        // The next start of an outside program fails (of PROGRAM, when one is named: its every start).
        auto& launcher = static_cast<platform::RecordingLauncher&>(*m_rt->launcher);
        if (a.size() > 1) launcher.failingPrograms << a.mid(1).join(QLatin1Char(' '));
        else ++launcher.failNextStarts;
        return true;
    }
    if (cmd == QLatin1String("answer")) {
        if (!need(1)) return false;
        m_dialogs->queue(a.mid(1).join(QLatin1Char(' ')));
        return true;
    }
    if (cmd == QLatin1String("state")) {
        if (!need(2)) return false;
        if (!shared::setStateMember(state, a[1], a.mid(2).join(QLatin1Char(' '))))
            return fail(QStringLiteral("unknown state member: ") + a[1]);
        return true;
    }
    if (cmd == QLatin1String("open")) {
        if (!need(1)) return false;
        ensurePrepared();
        m_rt->registry.show(a[1]);
        return true;
    }
    if (cmd == QLatin1String("close")) {
        // The window's close box: its query-unload event decides.
        if (!need(1)) return false;
        auto* form = m_rt->registry.form(a[1]);
        if (!form) return fail(QStringLiteral("window not open: ") + a[1]);
        form->close();
        return true;
    }
    if (cmd == QLatin1String("click") || cmd == QLatin1String("rclick") || cmd == QLatin1String("dblclick")) {
        if (!need(1)) return false;
        QWidget* w = control(a[1]);
        return w && clickControl(w, cmd);
    }
    if (cmd == QLatin1String("set")) {
        if (!need(1)) return false;
        QWidget* w = control(a[1]);
        if (!w) return false;
        if (!setControl(w, a.mid(2).join(QLatin1Char(' '))))
            return fail(QStringLiteral("value does not fit the control"));
        return true;
    }
    if (cmd == QLatin1String("dump")) {
        if (!need(1)) return false;
        QWidget* w = nullptr;
        if (!a[1].contains(QLatin1Char('.'))) {
            w = m_rt->registry.form(a[1]);
            if (!w) return fail(QStringLiteral("window not open: ") + a[1]);
        } else {
            w = control(a[1]);
        }
        if (!w) return false;
        m_rt->log.write(dumpControl(a[1], w));
        return true;
    }
    if (cmd == QLatin1String("key")) {
        if (!need(2)) return false;
        QWidget* w = control(a[1]);
        if (!w) return false;
        static const QHash<QString, int> keys = {{QStringLiteral("Return"), Qt::Key_Return},
                                                 {QStringLiteral("Enter"), Qt::Key_Enter},
                                                 {QStringLiteral("Escape"), Qt::Key_Escape},
                                                 {QStringLiteral("Tab"), Qt::Key_Tab},
                                                 {QStringLiteral("Delete"), Qt::Key_Delete},
                                                 {QStringLiteral("Backspace"), Qt::Key_Backspace},
                                                 {QStringLiteral("Up"), Qt::Key_Up},
                                                 {QStringLiteral("Down"), Qt::Key_Down},
                                                 {QStringLiteral("Left"), Qt::Key_Left},
                                                 {QStringLiteral("Right"), Qt::Key_Right},
                                                 {QStringLiteral("PageUp"), Qt::Key_PageUp},
                                                 {QStringLiteral("PageDown"), Qt::Key_PageDown}};
        int key = keys.value(a[2], 0);
        QString text;
        if (!key && a[2].size() >= 2 && a[2][0] == QLatin1Char('F')) key = Qt::Key_F1 + a[2].mid(1).toInt() - 1;
        if (!key && a[2].size() == 1) {
            text = a[2];
            key = a[2][0].toUpper().unicode();
        }
        if (!key) return fail(QStringLiteral("unknown key: ") + a[2]);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) text = QStringLiteral("\r");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        return true;
    }
    if (cmd == QLatin1String("grab")) {
        if (!need(2)) return false;
        auto* form = m_rt->registry.form(a[1]);
        if (!form) return fail(QStringLiteral("window not open: ") + a[1]);
        if (!form->grab().save(a[2])) return fail(QStringLiteral("cannot write ") + a[2]);
        return true;
    }
    if (cmd == QLatin1String("wait")) {
        if (!need(1)) return false;
        m_rt->events.wait(a[1].toInt());
        return true;
    }
    if (cmd == QLatin1String("expect-end")) {
        if (!m_rt->programEnd->ended()) return fail(QStringLiteral("the program has not ended"));
        return true;
    }
    if (cmd == QLatin1String("on-show")) {
        if (!need(2)) return false;
        auto& batches = m_onShow[a[1]];
        if (a[2] == QLatin1String("next") && a.size() == 3) {
            if (batches.isEmpty()) batches.append(QList<QStringList>());
            batches.append(QList<QStringList>());
            return true;
        }
        if (batches.isEmpty()) batches.append(QList<QStringList>());
        batches.last().append(a.mid(2));
        return true;
    }
    if (cmd == QLatin1String("on-text")) {
        if (!need(3)) return false;
        if (!a[1].contains(QLatin1Char('.'))) return fail(QStringLiteral("control must be WINDOW.CONTROL: ") + a[1]);
        m_onText.append({a[1], a[2], a.mid(3)});
        return true;
    }
    if (cmd == QLatin1String("drag")) {
        if (!need(5)) return false;
        QWidget* w = control(a[1]);
        return w && drag(w, a.mid(2, 4));
    }
    return fail(QStringLiteral("unknown command: ") + cmd);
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
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return true;
}

void ScriptRunner::windowShown(const QString& name)
{
    auto it = m_onShow.find(name);
    if (it == m_onShow.end() || it->isEmpty()) return;
    const auto batch = it->takeFirst();
    if (it->isEmpty()) m_onShow.erase(it);
    m_shownPending.append(batch);
    // Also run when the window waits in a loop of its own rather than the job's event pump.
    QTimer::singleShot(0, &m_context, [this] { runDeferred(); });
}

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
    const QString saved = m_error;
    const bool ok = execute(args);
    if (!ok && m_deferredError.isEmpty())
        m_deferredError = QStringLiteral("deferred \"%1\": %2").arg(args.join(QLatin1Char(' ')), m_error);
    if (ok) m_error = saved;
    return ok;
}

void ScriptRunner::runDeferred()
{
    if (m_inDeferred) return;
    m_inDeferred = true;
    while (!m_shownPending.isEmpty()) runDeferredCommand(m_shownPending.takeFirst());
    for (int i = 0; i < m_onText.size();) {
        const TextWatch& watch = m_onText[i];
        const auto dot = watch.ref.indexOf(QLatin1Char('.'));
        auto* form = m_rt->registry.form(watch.ref.left(dot));
        QWidget* w = form ? form->findChild<QWidget*>(watch.ref.mid(dot + 1)) : nullptr;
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
