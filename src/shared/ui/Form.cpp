#include "shared/ui/Form.h"

#include "platform/FontMap.h"
#include "platform/Windows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <cmath>

namespace tovrin::shared::ui {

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
    if (!queryUnload(true)) return;
    m_session.io.windows.unload(m_name);
}

void Form::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // A button that has the focus stands in for the default button.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isEnabled()) {
            focused->click();
            return;
        }
        for (auto* b : findChildren<QPushButton*>()) {
            if (b->isDefault() && b->isVisible() && b->isEnabled() && b->window() == this) {
                b->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(e);
}

} // namespace tovrin::shared::ui
