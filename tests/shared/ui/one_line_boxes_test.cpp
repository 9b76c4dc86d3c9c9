// Every window of the program, opened by name: each one-line box in it holds a line whole (Qt's
// own bound cuts a line at 32,767 letters, so a setting or a page put into the box and read back
// would come back cut).
#include "app/AppSetup.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <limits>

using namespace tovrin;

TEST(OneLineBoxes, EveryWindowsBoxesHoldALineWhole)
{
    QStringList names;
    {
        test::TestSession ts;
        app::registerAllWindows(ts.windows);
        names = ts.windows.names();
    }
    ASSERT_GT(names.size(), 20);
    const QString line(40000, QLatin1Char('x'));
    int boxes = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        test::TestSession ts;
        test::TempDir dir;
        app::registerAllWindows(ts.windows);
        auto& s = ts.state();
        s.ProgramFolder = dir.mkdir(QStringLiteral("prog"));
        s.DataFolder = dir.mkdir(QStringLiteral("data"));
        s.SourceFolder = dir.mkdir(QStringLiteral("source"));
        ts.windows.load(name);
        // A window whose load event found nothing to work on has unloaded itself (the viewer, the
        // jobs); it is deleted only when the events are next handled, and its boxes are there.
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<shared::ui::Form*>(w); form && form->formName() == name) windows << form;
        ASSERT_FALSE(windows.isEmpty());
        for (QWidget* window : windows) {
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                // The editors inside Qt's own combo and spin boxes are Qt's.
                if (qobject_cast<QComboBox*>(box->parent()) || qobject_cast<QAbstractSpinBox*>(box->parent())) continue;
                EXPECT_EQ(box->maxLength(), std::numeric_limits<int>::max()) << box->objectName().toStdString();
                box->setText(line);
                EXPECT_EQ(box->text().size(), line.size()) << box->objectName().toStdString();
                ++boxes;
            }
        }
        // The windows it unloaded go before their session does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(boxes, 40);
}
