/*
 * Supplies layout and font helpers, Enter handling for one-line boxes, and the Form base window. A
 * user's close never destroys the widget directly: it runs queryUnload, then asks the session's
 * window registry to unload the window by name. An unmodified Enter reaches keyPressEvent, which
 * chooses one action. A focused push button is clicked. A box marked by onEnter, through a dynamic
 * property, is left to its own action. Anything else goes to enterPressed, which clicks the
 * window's default button.
 */
#include "shared/ui/Form.h"

#include "platform/FontMap.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

namespace tovrin::shared::ui {

// Uses 96 pixels per 25.4 mm, rounded to the nearest pixel: 10 mm gives 37.8, which becomes 38 px.
int mmToPx(double mm) { return int(std::lround(mm * 96.0 / 25.4)); }

QFont windowFont(const QString& name, double pt, bool bold)
{
    QFont f(platform::substituteFont(name));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

void fillBackground(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

namespace {
// Marks a text box whose Enter has an action of its own.
constexpr char kOwnEnter[] = "tovrinOwnEnter";
} // namespace

void holdWholeLine(QLineEdit* box) { box->setMaxLength(std::numeric_limits<int>::max()); }

void onEnter(QLineEdit* box, std::function<void()> action)
{
    // keyPressEvent reads this property to skip the window's Enter rule, so the box's own
    // returnPressed action is the only one that runs.
    box->setProperty(kOwnEnter, true);
    QObject::connect(box, &QLineEdit::returnPressed, box, std::move(action));
}

Form::Form(Session& session, const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_name(name)
{
    setObjectName(name);
}

void Form::placeTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void Form::placeMm(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(mmToPx(left), mmToPx(top), mmToPx(width), mmToPx(height));
}

void Form::closeEvent(QCloseEvent* e)
{
    // A user's close goes through the query-unload event, then the registry unloads the window.
    e->ignore();
    // The event has already been ignored, so Qt does not close the widget itself, and a refusal
    // from queryUnload leaves the window as it is.
    if (!queryUnload(true)) return;
    m_session.io.windows.unload(m_name);
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // Only Return or keypad Enter with no modifier is handled here; Shift+Enter and similar keys
    // go to QWidget's own handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        QWidget* focused = focusWidget();
        if (auto* button = qobject_cast<QPushButton*>(focused)) {
            // A disabled button cannot hold the focus on the system's windows: nothing happens.
            if (button->isEnabled() && button->isVisible()) button->click();
            // Returns even for a hidden or disabled button, so a focused button never lets Enter
            // fall through to the default button.
            return;
        }
        if (focused && focused->property(kOwnEnter).toBool()) return;
        enterPressed();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form::enterPressed()
{
    for (auto* b : findChildren<QPushButton*>()) {
        // The window() test skips buttons that belong to child top-level windows; the first match
        // in findChildren order is the one clicked.
        if (b->isDefault() && b->isVisible() && b->isEnabled() && b->window() == this) {
            b->click();
            return;
        }
    }
}

} // namespace tovrin::shared::ui
