#pragma once
#include <QJsonObject>
#include <QString>

namespace tovrin::shared::ui {

// Implemented by the program's own composite controls (drive, folder and file lists, picture
// boxes with click handling) so that scripted sessions can set, press and read them like the
// standard widgets.
class ScriptControl {
public:
    virtual ~ScriptControl() = default;
    // `set W.CONTROL VALUE`; false when the value does not fit the control.
    virtual bool scriptSet(const QString& value) = 0;
    // Extra fields for `dump` (text, items…); merged over the generic ones.
    virtual QJsonObject scriptDump() const { return {}; }
    // `click`, `dblclick`, `rclick`; false when the control has no such action.
    virtual bool scriptClick(const QString& /*kind*/) { return false; }
};

} // namespace tovrin::shared::ui
