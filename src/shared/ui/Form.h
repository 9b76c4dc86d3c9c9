#pragma once
#include "shared/Session.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

class QLineEdit;

namespace tovrin::shared::ui {

// Pixels from twips (15 twips = 1 pixel) and from millimetres (96 dpi).
constexpr int twips(int tw) { return tw / 15; }
int mmToPx(double mm);

// A window font by its Windows name (platform::fonts), mapped to the installed font.
QFont windowFont(const QString& name, double pt, bool bold = false);
// Fills a control's background (a frame, a label) with a colour.
void fillBackground(QWidget* w, const QColor& c);
// Gives a one-line text box an Enter of its own (an address box that opens its address): the
// action runs, and the window's Enter rule leaves that key alone, so one Enter does one thing.
void onEnter(QLineEdit* box, std::function<void()> action);

// A one-line box holds a line of any length (Qt's default cuts a line at 32,767 letters): what it
// is given from a settings file or a page is read back whole.
void holdWholeLine(QLineEdit* box);

// A control created on `parent` (a window or a frame in it) with its object name. A label shows
// its text as plain text: what it shows may come from outside (a server's words, a page, a file
// name), and none of it is markup to the label; a one-line box holds its line whole.
template <class W, class... Args> W* makeChild(QWidget* parent, const QString& objectName, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(objectName);
    if constexpr (std::is_base_of_v<QLabel, W>) w->setTextFormat(Qt::PlainText);
    if constexpr (std::is_base_of_v<QLineEdit, W>) holdWholeLine(w);
    return w;
}

// Base of every window: a named top-level widget with the load, query-unload and unload
// events of the program's windows. Controls are children whose object names are the control
// names ("Command1", "Option3"), so that scripts, tests and code name the same thing.
class Form : public QWidget {
    Q_OBJECT
public:
    Form(Session& session, const QString& name, QWidget* parent = nullptr);
    const QString& formName() const { return m_name; }
    Session& session() { return m_session; }

    // The load event: runs once when the window is created, before it is first shown.
    virtual void load() {}
    // Asked before the window is unloaded (by code or by the user closing it); false keeps it.
    virtual bool queryUnload(bool byUser)
    {
        (void)byUser;
        return true;
    }
    // The unload event: the window is about to be destroyed.
    virtual void unloaded() {}

    // Places a control in twips, as the windows are laid out.
    static void placeTwips(QWidget* w, int left, int top, int width, int height);
    static void placeMm(QWidget* w, double left, double top, double width, double height);

protected:
    void closeEvent(QCloseEvent* e) override;
    // The window's Enter rule, for Enter that no control took (a multi-line box that is being
    // edited keeps its own): a focused push button is pressed; a box given its own Enter
    // (onEnter) has done its action already; otherwise enterPressed().
    void keyPressEvent(QKeyEvent* e) override;
    // Enter with no push button focused: presses the window's default button (a shown, enabled
    // push button made default). A window whose Enter means more overrides it.
    virtual void enterPressed();
    // A child control created with its object name.
    template <class W, class... Args> W* make(const QString& objectName, Args&&... args)
    {
        return makeChild<W>(this, objectName, std::forward<Args>(args)...);
    }

private:
    Session& m_session;
    QString m_name;
};

} // namespace tovrin::shared::ui
