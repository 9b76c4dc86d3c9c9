/*
 * Exercises the Patent Web tools on the options window (KEISIKI), opened over a saved page of
 * three records. SetUp writes the default QZsrk.INF and the page into a temporary folder, then
 * registers and shows the window. The tests reach controls by object name, feed answers and
 * clipboard text through the TestSession, route USPTO host names to a LoopbackServer, and use
 * events.onPump to act while a long operation runs. captionsCutBy checks that the
 * translator-location panel overlaps no caption of the window only in part.
 */
#include "../../patentweb/SavedPages.h"
#include "support/Text.h"
#include "intake/ui/KEISIKI.h"
#include "intake/ui/Register.h"
#include "patentweb/ClaimsDownload.h"
#include "patentweb/TranslationHandOff.h"
#include "shared/SettingsFile.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include "shared/ui/ScriptControl.h"

#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

using tovrin::test::S;
// A Windows-style translator path; the location panel opens with it but must not display it.
const QString kDefault = QStringLiteral("c:\\program files\\nova\\PatEJ4\\bin\\patej4.exe");

// The options window on a saved Patent Web page.
class PatentWebTools : public ::testing::Test {
protected:
    // The settings file and the page must exist before the window is shown, because showing it
    // reads both.
    void SetUp() override
    {
        const QString prog = dir.mkdir(S("prog"));
        t.state().ProgramFolder = prog;
        t.state().ProductTitle = S("TovrinEx");
        dir.writeLines(S("prog/QZsrk.INF"), shared::settings::defaultLines(QString(), dir.file(S("data"))));
        t.state().InputFileName = dir.writeLines(S("data/PW030512.htm"), test::savedPage(test::threeRecords()));
        t.state().SourceFolder = t.state().DataFolder = dir.file(S("data"));
        intake::ui::registerOptionsWindow(t.windows);
        t.windows.show(S("KEISIKI"));
        w = t.windows.form(S("KEISIKI"));
    }
    // Looks up a control by object name; a missing name is reported but still returns null, so the
    // next use may crash.
    template <class W = QWidget> W* c(const char* name)
    {
        auto* x = w->findChild<W*>(S(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    // Saves an image only when TOVRIN_GRAB_DIR is set; otherwise it does nothing.
    void grab(const char* name)
    {
        if (qEnvironmentVariableIsSet("TOVRIN_GRAB_DIR"))
            w->grab().save(qEnvironmentVariable("TOVRIN_GRAB_DIR") + QLatin1Char('/') + S(name));
    }
    test::TempDir dir;
    test::TestSession t;
    QWidget* w = nullptr;
};

} // namespace

TEST_F(PatentWebTools, ClaimsDownloadButton)
{
    test::LoopbackServer server;
    // The reply holds one claims section between HR tags, padded with 100 characters.
    server.on("/netacgi/nph-Parser",
              {200, "<HTML><HR>What is claimed is:<BR>1. A motor.<HR>" + QByteArray(100, 'x') + "</HTML>"});
    t.http.hostMap().insert(S("patft.uspto.gov"), server.hostPort());
    t.http.hostMap().insert(S("appft1.uspto.gov"), server.hostPort());
    auto* button = c<QPushButton>("Command12");
    ASSERT_TRUE(button->isVisible());
    // The download button is enabled only once the one-a-page option opens the claims frame.
    c<QAbstractButton>("Option3")->click(); // "１件１図／頁" opens the claims frame
    ASSERT_TRUE(button->isEnabled());
    // Two answers are queued: "2" for the input prompt and Yes for the confirmation.
    t.dialogs.queue({S("text:2"), S("Yes")});
    button->click();
    // After the download, the button's caption reports three records done and the button stays
    // disabled.
    EXPECT_TRUE(button->text().startsWith(S("読込完了,対象3件")));
    EXPECT_FALSE(button->isEnabled());
    // The result goes to a new file with "C" added to the page name, and that file becomes the
    // input.
    EXPECT_EQ(t.state().InputFileName, dir.file(S("data/PW030512C.htm")));
    EXPECT_EQ(test::readLines(t.state().InputFileName).join(S("\n")).count(S("<B>Claim(s):</B>")), 3);
    grab("keisiki-claims-done.png");
}

TEST_F(PatentWebTools, HandOffButtonAndSavedTranslation)
{
    t.state().TranslatorPath = S("/opt/pattranser/patej4");
    auto* button = c<QPushButton>("Command9");
    ASSERT_TRUE(button->isVisible());
    t.dialogs.queue(S("OK"));
    // The progress frame is up while the records are gathered.
    QString seen;
    // The first pump that finds Frame18 visible records its label text, so the progress shown
    // mid-run can be checked after the click returns.
    t.events.onPump = [&] {
        if (seen.isEmpty() && c<QGroupBox>("Frame18")->isVisible()) {
            seen = c<QLabel>("Text18")->text();
            grab("keisiki-handoff-progress.png");
        }
    };
    button->click();
    // The hook is cleared so that later pumps do not run it.
    t.events.onPump = nullptr;
    EXPECT_TRUE(seen.startsWith(S("準備　"))) << seen.toStdString();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(c<QGroupBox>("Frame18")->isHidden());
    // The hand-off puts the record on the clipboard for the translator and marks one translation
    // as pending.
    EXPECT_TRUE(t.clipboard.text().contains(S("US5123456B1 , - 1/ 3-")));
    EXPECT_EQ(t.state().TranslationPending, 1);

    // The translator's answer is saved as JPN.txt by "設定".
    t.clipboard.setText(S("US5123456B1 TI：モータ AB：本装置。 ED："));
    // "設定" writes the translation from the clipboard to JPN.txt; Cancel answers the question that
    // follows.
    t.dialogs.queue({S("Cancel")});
    c<QPushButton>("Command1")->click();
    EXPECT_EQ(test::readLines(dir.file(S("data/JPN.txt"))), QStringList{S("US5123456B1 TI：モータ AB：本装置。 ED：")});
}

TEST_F(PatentWebTools, TranslatorLocationPanel)
{
    const QString folder = dir.mkdir(S("tools"));
    // Only patej4 is made executable; readme.txt stands for a file that is not a program.
    QFile program(dir.write(S("tools/patej4"), "#!/bin/sh\n"));
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    dir.write(S("tools/readme.txt"), "x");
    t.state().TranslatorPath = kDefault;

    c<QPushButton>("Command5")->click();
    auto* panel = c<QGroupBox>("Frame17");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->title(), S("PatTranserの場所の設定"));
    // The label stays empty because the stored path is the Windows default.
    EXPECT_EQ(c<QLabel>("Label6")->text(), QString()); // the Windows default is not shown

    auto* dir1 = dynamic_cast<shared::ui::ScriptControl*>(c("Dir1"));
    auto* file3 = dynamic_cast<shared::ui::ScriptControl*>(c("File3"));
    ASSERT_TRUE(dir1->scriptSet(folder));
    EXPECT_EQ(c<QLabel>("Label6")->text(), folder);
    // A file that is not a program: the message, and the panel stays.
    ASSERT_TRUE(file3->scriptSet(S("readme.txt")));
    // Choosing a file sets TranslatorPath at once, before "選択" is pressed.
    EXPECT_EQ(t.state().TranslatorPath, folder + S("/readme.txt"));
    t.dialogs.queue(S("OK"));
    c<QPushButton>("Command6")->click();
    EXPECT_EQ(t.dialogs.messages().last(), S("翻訳プログラムのファイル（拡張子はexe）を指定してください。"));
    EXPECT_TRUE(panel->isVisible());
    grab("keisiki-translator-location.png");
    // "キャンセル" restores the path the panel opened with.
    c<QPushButton>("Command7")->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(t.state().TranslatorPath, kDefault);

    // A program and "選択": chosen, the panel closes, and "設定" stores it.
    c<QPushButton>("Command5")->click();
    ASSERT_TRUE(file3->scriptSet(S("patej4")));
    c<QPushButton>("Command6")->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(t.state().TranslatorPath, folder + S("/patej4"));
    t.dialogs.queue(S("Cancel"));
    c<QPushButton>("Command1")->click();
    // "設定" stores the chosen program as the PatTranser line in QZsrk.INF.
    EXPECT_TRUE(test::readLines(dir.file(S("prog/QZsrk.INF"))).contains(S("PatTranser=") + folder + S("/patej4")));
}

TEST_F(PatentWebTools, CancelDuringTheCountdownEndsTheProgram)
{
    test::LoopbackServer server;
    // The server answers only with the busy page, so the download waits and counts down before
    // trying again.
    server.on("/netacgi/nph-Parser", {200, "<HTML>Maximum number of users exceeded</HTML>"});
    t.http.hostMap().insert(S("patft.uspto.gov"), server.hostPort());
    c<QAbstractButton>("Option3")->click();
    auto* button = c<QPushButton>("Command12");
    t.events.onPump = [&] {
        // Pressing Command2 while the countdown shows 15 seconds must end the program before a
        // second request is sent.
        if (button->text().contains(S("待機中 15秒"))) c<QPushButton>("Command2")->click();
    };
    t.dialogs.queue({S("text:1"), S("Yes")});
    button->click();
    t.events.onPump = nullptr;
    EXPECT_TRUE(t.programEnd.ended());
    // Only the first request reached the server, no "C" file was written, and the input stays the
    // saved page.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.file(S("data/PW030512C.htm"))));
    EXPECT_EQ(t.state().InputFileName, dir.file(S("data/PW030512.htm")));
}

namespace {
// The captions of the window (label texts, button and box captions, frame titles) that a panel
// over the window cuts: partly under the panel, partly not.
QStringList captionsCutBy(QWidget* window, const QRect& panel)
{
    // Lists each caption the panel rectangle overlaps in part, as "name:text x,y wxh"; an empty
    // list means none is cut.
    QStringList cut;
    for (auto* w : window->findChildren<QWidget*>()) {
        // Controls hidden within the window are skipped, as are the panel and its descendants on
        // the next lines.
        if (!w->isVisibleTo(window)) continue;
        bool insidePanel = w->objectName() == QStringLiteral("Frame17");
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            insidePanel = insidePanel || p->objectName() == QStringLiteral("Frame17");
        if (insidePanel) continue;
        const QFontMetrics fm(w->font());
        QString text;
        // 22 pixels are allowed for the indicator of a radio or check button; push buttons get
        // none.
        int lead = 0; // room before the text: the indicator of an option or check box
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            text = g->title();
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            text = l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            if (!qobject_cast<QPushButton*>(w)) lead = 22;
        }
        if (text.isEmpty()) continue;
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        // For a group box only its title rectangle, as the style lays it out, counts as the
        // caption.
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox option;
            option.initFrom(g);
            option.text = text;
            option.subControls = QStyle::SC_GroupBoxLabel;
            const QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
            r = QRect(r.topLeft() + title.topLeft(), title.size());
        } else if (!qobject_cast<QPushButton*>(w)) {
            // A label or radio or check button counts only as far as its first line of text
            // reaches, plus the indicator room; for example, an 80-pixel text in a 200-pixel radio
            // button counts 102 pixels.
            r.setWidth(std::min(r.width(), lead + fm.horizontalAdvance(text.section(QLatin1Char('\n'), 0, 0))));
        }
        // Being fully covered or fully clear is allowed; only a partial overlap is reported.
        if (panel.intersects(r) && !panel.contains(r))
            cut << w->objectName() + QLatin1Char(':') + text +
                       QStringLiteral(" %1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return cut;
}
} // namespace

// On Linux the panel shows no Windows default path: it asks for a choice instead. It stands
// where it cuts no caption of the window.
TEST_F(PatentWebTools, TranslatorLocationPanelOnLinux)
{
    // With the Windows default stored, the panel shows no path and asks for a choice in Label3.
    t.state().TranslatorPath = kDefault;
    c<QPushButton>("Command5")->click();
    auto* panel = c<QGroupBox>("Frame17");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(c<QLabel>("Label6")->text(), QString());
    EXPECT_EQ(c<QLabel>("Label3")->text(), S("ｿﾌﾄ場所で選んでください"));
    // The panel must lie wholly inside the window and cut no caption; on failure its geometry is
    // printed.
    EXPECT_TRUE(w->rect().contains(panel->geometry()));
    EXPECT_EQ(captionsCutBy(w, panel->geometry()).join(QLatin1Char('\n')).toStdString(), "")
        << panel->geometry().x() << "," << panel->geometry().y() << " " << panel->width() << "x" << panel->height();
    grab("keisiki-translator-linux.png");
    // "キャンセル" keeps the path it opened with.
    c<QPushButton>("Command7")->click();
    EXPECT_EQ(t.state().TranslatorPath, kDefault);

    // A Linux path is shown as it is.
    t.state().TranslatorPath = S("/opt/pattranser/patej4");
    // A Linux path is shown in Label6 as it stands, and Label3 is then cleared.
    c<QPushButton>("Command5")->click();
    EXPECT_EQ(c<QLabel>("Label6")->text(), S("/opt/pattranser/patej4"));
    EXPECT_EQ(c<QLabel>("Label3")->text(), QString());
}
