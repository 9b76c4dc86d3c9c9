#include "shared/LaunchBrowser.h"
#include "support/Text.h"
#include "intake/StartUp.h"
#include "intake/ui/KEISIKI.h"
#include "intake/ui/Register.h"
#include "patentweb/Translation.h"
#include "platform/Cp932.h"
#include "platform/FileEncoding.h"
#include "platform/FileRead.h"
#include "shared/SettingsFile.h"
#include "shared/ui/ScriptControl.h"
#include "support/InputForms.h"
#include "support/TempDir.h"
#include "support/TestSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tovrin;
namespace settings = tovrin::shared::settings;

namespace {

using tovrin::test::S;

class OptionsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog = dir.mkdir(QStringLiteral("prog"));
        t.state().ProgramFolder = prog;
        t.state().ProductTitle = S("TovrinEx");
        t.clock.set(QDateTime(QDate(2004, 3, 15), QTime(9, 0)));
        intake::ui::registerOptionsWindow(t.windows);
        writeSettings({});
    }

    // The default settings file with some lines replaced or added.
    void writeSettings(const QStringList& changes)
    {
        QStringList lines = settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
        for (const QString& c : changes) {
            const QString key = c.left(c.indexOf(QLatin1Char('=')) + 1);
            bool replaced = false;
            for (QString& l : lines)
                if (l.startsWith(key)) {
                    l = c;
                    replaced = true;
                }
            if (!replaced) lines << c;
        }
        dir.writeLines(QStringLiteral("prog/QZsrk.INF"), lines);
    }

    // A batch-transfer folder of two document folders, as "ＯＫ" records it.
    void chooseBatchFolder(const char* docFile = "bij", const QString& name = QStringLiteral("batch"))
    {
        const QString batch = dir.mkdir(QStringLiteral("data/") + name);
        for (const char* doc : {"00000001", "00000002"}) {
            dir.write(QStringLiteral("data/%1/%2/%3").arg(name, S(doc), S(docFile)), "x");
            t.state().ItemFolders.set(1, t.state().ItemFolders.filledCount(1) + 1, batch + QLatin1Char('/') + S(doc));
        }
        t.state().InputFileName = batch + QLatin1Char('/');
        t.state().SourceFolder = batch;
        t.state().DataFolder = dir.file(QStringLiteral("data"));
        t.state().FolderTotal = 1;
    }

    void choosePage(const QStringList& lines)
    {
        t.state().InputFileName = dir.writeLines(QStringLiteral("data/page.htm"), lines);
        t.state().SourceFolder = t.state().DataFolder = dir.file(QStringLiteral("data"));
    }

    intake::ui::KEISIKI* open()
    {
        t.windows.show(QStringLiteral("KEISIKI"));
        return static_cast<intake::ui::KEISIKI*>(t.windows.form(QStringLiteral("KEISIKI")));
    }

    template <class W = QWidget> W* c(const char* name)
    {
        auto* w = t.windows.form(QStringLiteral("KEISIKI"))->findChild<W*>(S(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QRadioButton* opt(const char* name) { return c<QRadioButton>(name); }
    bool shown(const char* name) { return c(name)->isVisible(); }
    bool usable(const char* name) { return c(name)->isEnabled(); }
    void click(const char* name) { c<QAbstractButton>(name)->click(); }
    void mouse(const char* name, Qt::MouseButton button)
    {
        QWidget* w = c(name);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    QStringList settingsLines() { return test::readLines(platform::joinPath(prog, settings::kFileName)); }
    void grab(const char* name)
    {
        if (qEnvironmentVariableIsSet("TOVRIN_GRAB_DIR"))
            t.windows.form(QStringLiteral("KEISIKI"))
                ->grab()
                .save(qEnvironmentVariable("TOVRIN_GRAB_DIR") + QLatin1Char('/') + S(name));
    }

    // The enabled controls that a shown group laid over the others (the KWIC panel, the display
    // content, the drawing-size note) covers, each as "OVERLAY>CONTROL".
    QStringList coveredControls()
    {
        QWidget* window = t.windows.form(QStringLiteral("KEISIKI"));
        QStringList covered;
        for (const char* overlayName : {"Frame13", "Frame14", "Text17"}) {
            QWidget* overlay = c(overlayName);
            if (!overlay->isVisible()) continue;
            const QRect over(overlay->mapTo(window, QPoint(0, 0)), overlay->size());
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (!w->isVisible() || !w->isEnabled() || w == overlay || overlay->isAncestorOf(w) ||
                    w->isAncestorOf(overlay))
                    continue;
                if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) &&
                    !qobject_cast<QComboBox*>(w) && !qobject_cast<QLabel*>(w))
                    continue;
                if (w->objectName().isEmpty()) continue; // a part of a control
                // A caption counts as far as it reaches.
                QSize size = w->size();
                if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w))
                    size.setWidth(std::min(size.width(), w->sizeHint().width()));
                const QRect rect(w->mapTo(window, QPoint(0, 0)), size);
                if (rect.intersects(over)) covered << S(overlayName) + QLatin1Char('>') + w->objectName();
            }
        }
        return covered;
    }

    test::TempDir dir;
    test::TestSession t;
    QString prog;
};

} // namespace

// A group that the rules show over the others covers no control that can still be used, on
// every input and choice that shows one.
TEST_F(OptionsWindow, NoShownGroupCoversALiveControl)
{
    const struct {
        const char* name;
        int input; // 0 batch, 1 Patent Web page, 2 Morvel web page
        std::vector<const char*> clicks;
        const char* shownGroup;
    } cases[] = {
        {"batch 3 a page with KWIC", 0, {"Option1", "Option31"}, "Frame14"},
        {"batch 3 a page with KWIC, 3 each", 0, {"Option1", "Option40", "Option31"}, "Frame14"},
        {"batch one drawing a page", 0, {"Option3"}, "Frame13"},
        {"batch all claims", 0, {"Option4"}, "Frame13"},
        {"Patent Web one drawing a page", 1, {"Option3"}, "Frame13"},
        {"Morvel web 3 a page", 2, {"Option1"}, "Text17"},
        {"Morvel web all claims", 2, {"Option4"}, "Frame13"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        t.windows.unload(QStringLiteral("KEISIKI"));
        t.state() = shared::SharedState{};
        t.state().ProgramFolder = prog;
        t.state().ProductTitle = S("TovrinEx");
        if (k.input == 0) chooseBatchFolder();
        else if (k.input == 1) choosePage({S("<TITLE>PatSearch Patent Web</TITLE>")});
        else choosePage({S("<TITLE>特許検索ＷＷＷ</TITLE>")});
        open();
        for (const char* name : k.clicks) click(name);
        ASSERT_TRUE(shown(k.shownGroup));
        const QStringList covered = coveredControls();
        EXPECT_TRUE(covered.isEmpty()) << covered.join(S(" ")).toStdString();
        grab((std::string("keisiki-over-") + k.shownGroup + "-" + std::to_string(&k - cases) + ".png").c_str());
    }
}

TEST_F(OptionsWindow, BatchThreePerPageLargeDrawingsStoresCode14)
{
    chooseBatchFolder();
    open();
    grab("keisiki-batch.png");
    EXPECT_EQ(t.state().InputKind, 1);
    EXPECT_FALSE(t.windows.isVisible(QStringLiteral("FileSel")));
    EXPECT_EQ(t.windows.form(QStringLiteral("KEISIKI"))->windowTitle(), S("TovrinEx 形式の設定"));
    // The default file's "種類=3" selected "３件/頁" and ran its rule.
    EXPECT_TRUE(opt("Option1")->isChecked());
    EXPECT_TRUE(usable("Frame3"));
    EXPECT_TRUE(shown("Frame16"));
    EXPECT_EQ(c<QLineEdit>("Text8")->text(), S("SB040315.HTM"));
    EXPECT_EQ(c<QComboBox>("Combo2")->currentText(), S("番号（新しい順）"));

    click("Option1");
    click("Option9");
    click("Option24");
    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("14"));
    const QStringList lines = settingsLines();
    EXPECT_TRUE(lines.contains(S("3件=2")));
    EXPECT_TRUE(lines.contains(S("図面大小=2")));
    EXPECT_TRUE(lines.contains(S("出力順序= 2 ")));
    EXPECT_EQ(lines.value(0), S("[QZsrk.INF]"));
    EXPECT_EQ(t.windows.placeholderOpenings(), QStringList{S("QZAB2")});
    EXPECT_TRUE(t.dialogs.transcript.empty());
}

// "設定" on a settings file a user wrote anew in an editor: loaded as written, and written back
// in its own set (UTF-8 with or without its mark, UTF-16; Shift-JIS as ever), the lines it does not
// own as they read. The print name, header and sender a Unicode file holds with a letter Shift-JIS
// lacks are written back as they stand, unmentioned.
struct OptionsWindowOnEditedSettings : OptionsWindow, ::testing::WithParamInterface<size_t> {};
TEST_P(OptionsWindowOnEditedSettings, WritesTheFileBackInItsSet)
{
    using namespace test::forms;
    const WrittenTextForm& form = writtenTextForms().at(GetParam());
    SCOPED_TRACE(form.name);
    const QString name = form.set == WrittenSet::ShiftJis ? S("月岡") : S("𡈽井");
    const QString family =
        dir.file(S("帆布/台帳.csv,")) + dir.file(S("帆布/先月.htm,")) + dir.file(S("帆布/今月.htm,")) + name;
    const QString header = name + S("の出願動向");
    QStringList lines = settings::defaultLines(QString(), dir.file(QStringLiteral("data")));
    lines[0] = S("[QZsrk.INF]") + name + S("精機");
    for (QString& l : lines) {
        if (l.startsWith(S("ヘッダ="))) l = S("ヘッダ=") + header;
        if (l.startsWith(S("ファミリー="))) l = S("ファミリー=") + family;
    }
    lines << S("ホームページ=http://guide.example.org/");
    const QString path = dir.write(S("prog/QZsrk.INF"), writtenText(form, lines));
    t.state().ProductTitle = name + S("精機"); // as the start window read it
    chooseBatchFolder();
    open();
    EXPECT_EQ(c<QLineEdit>("Text4")->text(), header);
    EXPECT_EQ(t.state().FamilySetting, family);
    click("Command1");
    EXPECT_TRUE(t.dialogs.transcript.empty()) << t.dialogs.messages().join(u'\n').toStdString();
    const auto after = platform::readLinesInSet(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->lines.value(0), lines[0]);
    for (const QString& kept : {S("ヘッダ=") + header, S("ファミリー=") + family, S("Hyperlink=1001011"),
                                S("ホームページ=http://guide.example.org/")})
        EXPECT_TRUE(after->lines.contains(kept)) << kept.toStdString();
    EXPECT_TRUE(after->lines.contains(S("データフォルダ=") + t.state().SourceFolder));
    // The same set, its mark kept, every line ended by CR LF; Shift-JIS byte for byte as ever.
    EXPECT_EQ(test::readAll(path), writtenText({form.name, form.set, "\r\n"}, after->lines));
    if (form.set == WrittenSet::ShiftJis) EXPECT_EQ(test::readAll(path), platform::encodeLines(after->lines));
}
INSTANTIATE_TEST_SUITE_P(Forms, OptionsWindowOnEditedSettings,
                         ::testing::Range(size_t(0), test::forms::writtenTextForms().size()));

// "設定" on a settings file whose lines are not all in one set: the window shows the value of each
// line, in whichever set it was written (a UTF-8 file without a mark holding a Shift-JIS line, a
// server a shell appended in UTF-8 to a Shift-JIS file); the lines it carries through or keeps (a
// translator path and a memo pasted from Shift-JIS, a line in the NEC-selected codes, a UTF-8 line a
// shell appended) keep their bytes, and every value reads as before.
struct OptionsWindowOnMixedSettings : OptionsWindow, ::testing::WithParamInterface<size_t> {};
TEST_P(OptionsWindowOnMixedSettings, KeepsTheBytesOfLinesItDoesNotChange)
{
    using namespace test::forms;
    const MixedTextForm& form = mixedTextForms().at(GetParam());
    SCOPED_TRACE(form.name);
    // The default file's other options after the form's lines, in its set.
    QByteArray file = mixedText(form);
    const QStringList held = mixedTextLines(form);
    for (const QString& line : settings::defaultLines(QString(), dir.file(QStringLiteral("data"))).mid(1)) {
        const QString key = line.left(line.indexOf(u'=') + 1);
        if (std::none_of(held.begin(), held.end(), [&](const QString& h) { return h.startsWith(key); }))
            file += (form.set == WrittenSet::ShiftJis ? platform::cp932::encode(line) : line.toUtf8()) + "\r\n";
    }
    const QString path = dir.write(S("prog/QZsrk.INF"), file);
    const settings::Values values(held);
    t.state().ProductTitle = values.printName(); // as the start window read it
    chooseBatchFolder();
    open();
    EXPECT_EQ(c<QLineEdit>("Text4")->text(), values.text(S("ヘッダ=")));
    EXPECT_EQ(c<QLineEdit>("Text13")->text(), values.text(S("サーバアドレス１=")));
    EXPECT_EQ(t.state().TranslatorPath, values.text(S("PatTranser=")));
    EXPECT_EQ(t.state().FamilySetting, values.text(S("ファミリー=")));
    grab((std::string("keisiki-mixed-settings-") + std::to_string(GetParam()) + ".png").c_str());
    click("Command1");
    EXPECT_TRUE(t.dialogs.transcript.empty()) << t.dialogs.messages().join(u'\n').toStdString();
    const auto read = settings::read(prog);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->printName(), values.printName());
    // "設定" stores the batch's folder as the data folder; every other value as the file held it.
    EXPECT_EQ(read->text(S("データフォルダ=")), t.state().SourceFolder);
    for (const QString& line : held.mid(1)) {
        const QString key = line.left(line.indexOf(u'=') + 1);
        if (key != S("データフォルダ=")) EXPECT_EQ(read->value(key), values.value(key)) << key.toStdString();
    }
    const QByteArray after = test::readAll(path);
    for (const QString& kept :
         {S("PatTranser=C:\\翻訳\\bin\\patej4.exe"), S("除霜メモ=冷媒管の件"), S("担当=髙橋"), S("メモ=断熱材の件")})
        EXPECT_TRUE(after.contains("\r\n" + mixedLineBytes(form, kept) + "\r\n")) << kept.toStdString();
    EXPECT_EQ(after.startsWith("\xEF\xBB\xBF"), form.set == WrittenSet::Utf8Marked);
}
INSTANTIATE_TEST_SUITE_P(Forms, OptionsWindowOnMixedSettings, ::testing::ValuesIn([] {
                             std::vector<size_t> mixed; // the controls are the core test's
                             for (size_t i = 0; i < test::forms::mixedTextForms().size(); ++i)
                                 if (test::forms::mixedTextForms()[i].mixed) mixed.push_back(i);
                             return mixed;
                         }()));

TEST_F(OptionsWindow, AFolderNameWithALineEndWritesNoSettingsLine)
{
    const QString name = S("A\rインターネット=prog");
    chooseBatchFolder("bij", name);
    const QStringList before = settingsLines();
    open();
    t.dialogs.queue(QStringLiteral("OK"));
    click("Command1");
    // Said why, and the file holds the lines it held: the old data folder, no browser line added.
    ASSERT_EQ(t.dialogs.messages().size(), 1);
    EXPECT_EQ(t.dialogs.messages().value(0), settings::refusal(t.state().SourceFolder));
    EXPECT_TRUE(
        t.dialogs.messages().value(0).startsWith(S("このフォルダ名は設定に保存できません（改行を含みます）: ")));
    const QStringList after = settingsLines();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.filter(S("インターネット=")), QStringList{S("インターネット=")});
    EXPECT_EQ(after.value(2), before.value(2));
    EXPECT_FALSE(test::readAll(platform::joinPath(prog, settings::kFileName)).contains("=prog"));
    // The run goes on with the folder in memory.
    EXPECT_TRUE(t.state().SourceFolder.endsWith(name));
    EXPECT_EQ(t.windows.placeholderOpenings(), QStringList{S("QZAB2")});

    // The next start reads no browser, so pages open with the desktop's opener.
    const intake::StartSettings next = intake::readStartSettings(after);
    EXPECT_TRUE(next.browserPath.isEmpty());
    const QString page = dir.write(QStringLiteral("data/page.htm"), "<html>");
    ASSERT_TRUE(shared::launchBrowser(t.launcher, next.browserPath, page));
    ASSERT_EQ(t.launcher.launches.size(), 1u);
    EXPECT_EQ(t.launcher.launches[0].program, QStringLiteral("xdg-open"));
}

TEST_F(OptionsWindow, PatentWebPageShowsItsControls)
{
    choosePage({S("<HTML>"), S("<TITLE>MicroPatent Record</TITLE>")});
    writeSettings({S("翻訳= 0 "), S("添付ファイル=S回覧.txt"), S("Patent WebCGIサーバ=morvel.example/cgi")});
    ASSERT_FALSE(QFileInfo::exists(platform::joinPath(prog, S("qzsjava.htm"))));
    open();
    grab("keisiki-patentweb.png");
    EXPECT_EQ(t.state().InputKind, 3);
    EXPECT_EQ(t.state().ProcessedInputFlag, 0);
    EXPECT_TRUE(shown("CheckBox2"));
    EXPECT_FALSE(c<QCheckBox>("CheckBox2")->isChecked()); // "翻訳= 0 "
    EXPECT_FALSE(shown("Combo2"));
    EXPECT_FALSE(shown("Frame16"));
    EXPECT_FALSE(shown("Frame12"));
    EXPECT_EQ(c<QPushButton>("Command4")->text(), S("PatentWeb"));
    EXPECT_EQ(c<QRadioButton>("Option3")->text(), S("１件１図／頁"));
    for (const char* b : {"Command9", "Command5", "Command12"}) EXPECT_TRUE(shown(b)) << b;
    EXPECT_TRUE(usable("Command9"));
    EXPECT_FALSE(usable("Command12")) << "its frame opens with the one-a-page print or file creation";
    EXPECT_EQ(c<QCheckBox>("Check2")->text(), S("MPｻｰﾊﾞ"));
    EXPECT_EQ(c<QLineEdit>("Text6")->text(), S("S添付なし.txt"));
    EXPECT_EQ(t.state().AttachFileName, S("S回覧.txt"));
    EXPECT_EQ(t.state().PatentWebCgiServer, QString()); // a Morvel address is no Patent Web CGI
    // The clip-loading page is seeded from the program's own copy, never fetched.
    const auto page = platform::readTextFile(platform::joinPath(prog, S("qzsjava.htm")));
    ASSERT_TRUE(page.has_value());
    // Its only script is the program's own clip loader, which loads nothing from elsewhere.
    EXPECT_TRUE(page->contains(S("function runGetClips()")));
    EXPECT_FALSE(page->contains(S("<script src"), Qt::CaseInsensitive));

    // "ﾌｧｲﾙ作成" on Patent Web input.
    click("Option5");
    EXPECT_EQ(opt("Option21")->text(), S("抄録･代表図"));
    EXPECT_FALSE(c<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(c<QCheckBox>("Check2")->isChecked());
    EXPECT_FALSE(usable("Check1"));
    EXPECT_FALSE(usable("Check2"));
    EXPECT_EQ(c<QLineEdit>("Text13")->text(), S("　　　イメージ出力用CGIサーバ"));
    EXPECT_TRUE(shown("Check4"));
}

TEST_F(OptionsWindow, ProcessedPatentWebFileCarriesTheMarker)
{
    choosePage({S("<HTML><HEAD>"), S("<!Tovrin>"), S("</HEAD>"), S("<!--<font>MicroPatent</font>-->")});
    open();
    grab("keisiki-processed.png");
    EXPECT_EQ(t.state().InputKind, 3);
    EXPECT_EQ(t.state().ProcessedInputFlag, 1);
    EXPECT_EQ(c<QPushButton>("Command4")->text(), S("PatentWeb／Next付きﾌｧｲﾙ"));
    EXPECT_EQ(opt("Option5")->text(), S("個別ﾌｧｲﾙ作成"));
    EXPECT_FALSE(usable("Option2"));
    EXPECT_FALSE(usable("Option3"));
    click("Option5");
    EXPECT_FALSE(shown("Check4"));
    EXPECT_FALSE(usable("Option21"));
    EXPECT_FALSE(usable("Option37"));
    click("Option21");
    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("8"));
    EXPECT_EQ(t.state().OutputFileName, QString());
    EXPECT_TRUE(t.dialogs.transcript.empty()); // no file-name question
}

TEST_F(OptionsWindow, MorvelWebPage)
{
    choosePage({S("<TITLE>特許検索ＷＷＷ</TITLE>"), S("<!Tovrin>")});
    open();
    grab("keisiki-morvelweb.png");
    EXPECT_EQ(t.state().InputKind, 4);
    EXPECT_EQ(t.state().ProcessedInputFlag, 1);
    EXPECT_EQ(c<QPushButton>("Command4")->text(), S("Morvel/Web"));
    EXPECT_FALSE(usable("Option5"));
    EXPECT_FALSE(shown("CheckBox2"));
    EXPECT_FALSE(shown("Command9"));
    // "３件/頁" on Morvel web pages shows the drawing-size note.
    click("Option1");
    EXPECT_TRUE(shown("Text17"));
    EXPECT_TRUE(c<QPlainTextEdit>("Text17")->toPlainText().startsWith(S("●小図面･･･やや不鮮明，処理速い。")));
    EXPECT_FALSE(usable("Frame9"));
}

TEST_F(OptionsWindow, TitleListAsksForTheFileNameAndEndsOnAnEmptyAnswer)
{
    chooseBatchFolder();
    open();
    click("Option5");
    click("Option37");
    t.dialogs.queue(S("text:"));
    click("Command1");
    ASSERT_EQ(t.dialogs.transcript.size(), 1u);
    const auto& p = t.dialogs.transcript[0];
    EXPECT_EQ(p.kind, S("input"));
    EXPECT_EQ(p.title, S("保存ファイル名称の確認"));
    EXPECT_EQ(p.text, S("必要なら変更して，［ＯＫ］を押してください。"));
    EXPECT_EQ(t.state().OutputFileName, S("SB040315.HTM")); // the proposal
    EXPECT_EQ(t.state().ListFileKind, 2);
    EXPECT_EQ(t.state().OutputModeCode, S("8"));
    EXPECT_TRUE(t.programEnd.ended());
    EXPECT_TRUE(settingsLines().contains(S("リストファイル=5")));
    EXPECT_TRUE(t.windows.placeholderOpenings().isEmpty());
}

TEST_F(OptionsWindow, ConfirmedFileNameGoesToTheRunner)
{
    chooseBatchFolder();
    open();
    click("Option5");
    click("Option18");
    EXPECT_TRUE(shown("Text12")); // Word box beside the Word option while creating a file
    c<QWidget>("Text12");
    t.dialogs.queue(S("text:mylist.doc"));
    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("5"));
    EXPECT_EQ(t.state().OutputFileName, S("mylist.doc"));
    EXPECT_EQ(t.windows.placeholderOpenings(), QStringList{S("QZAB2")});
}

TEST_F(OptionsWindow, ClickRules)
{
    chooseBatchFolder();
    open();
    // "６件/頁" after "分野,要約,手段" selects "分野,要約,ｸﾚｰﾑ".
    click("Option1");
    click("Option8");
    click("Option22");
    EXPECT_TRUE(opt("Option9")->isChecked());
    EXPECT_FALSE(usable("Option8"));
    EXPECT_FALSE(usable("Frame5"));

    // "KWIC" with "３件/頁": width 80, help text, contents and first-printed off; "全ｸﾚｰﾑ" undoes it.
    click("Option1");
    click("Option31");
    EXPECT_EQ(c<QLineEdit>("Text5")->text(), S("80"));
    EXPECT_EQ(t.state().KwicWidth, 80);
    EXPECT_TRUE(shown("Frame14"));
    EXPECT_TRUE(
        c<QPlainTextEdit>("Text10")->toPlainText().startsWith(S("１．KWICとは，Key Word In Contextの略語です。")));
    EXPECT_FALSE(usable("Frame3"));
    EXPECT_FALSE(usable("Option12"));
    grab("keisiki-kwic.png");
    click("Option14");
    EXPECT_FALSE(shown("Frame14"));
    EXPECT_TRUE(usable("Frame3"));
    EXPECT_TRUE(usable("Option12"));

    // Display content only counts with "全ｸﾚｰﾑ･図".
    click("Option3");
    EXPECT_TRUE(shown("Frame13"));
    EXPECT_EQ(c("Frame13")->geometry(),
              QRect(shared::ui::mmToPx(101), shared::ui::mmToPx(35), shared::ui::mmToPx(68), shared::ui::mmToPx(22)));
    // Its captions are whole.
    for (const char* name : {"Option6", "Option29"})
        EXPECT_LE(opt(name)->sizeHint().width(), opt(name)->width()) << name;
    c<QCheckBox>("CheckBox1")->setChecked(false);
    click("Option29");
    EXPECT_FALSE(c<QCheckBox>("CheckBox1")->isChecked());
    click("Option4");
    click("Option29");
    EXPECT_TRUE(c<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(t.state().UseStructFile, 1);
    EXPECT_TRUE(usable("Frame6"));
    EXPECT_FALSE(usable("Frame8"));

    // "統計分析" turns every group off.
    click("Option7");
    for (const char* g : {"Frame3", "Frame4", "Frame5", "Frame6", "Frame7", "Frame8", "Frame9", "Frame10"})
        EXPECT_FALSE(usable(g)) << g;

    // List kinds: the chosen name box is white, the others grey.
    click("Option5");
    click("Option19");
    EXPECT_EQ(c("Text9")->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(c("Text8")->palette().color(QPalette::Base), QColor(192, 192, 192));
    click("Option38");
    EXPECT_TRUE(shown("Frame15"));
    EXPECT_TRUE(usable("Check1"));
}

// After a job whose options disabled the drawings group, the settings hold "複数図面=" and
// "図面数=" empty: "全ｸﾚｰﾑ･図" then shows and stores "転送済み全図", so its print has drawings, and
// the display content shown over the contents leaves the drawings group in view.
TEST_F(OptionsWindow, EmptyStoredDrawingsChoiceFallsBackToAllDrawings)
{
    writeSettings({S("種類=3"), S("複数図面="), S("図面数=")});
    chooseBatchFolder();
    open();
    EXPECT_TRUE(opt("Option16")->isChecked());
    EXPECT_EQ(c<QLineEdit>("Text3")->text(), S("2"));
    click("Option4");
    grab("keisiki-all-claims.png");
    ASSERT_TRUE(usable("Frame6") && shown("Frame13"));
    EXPECT_GE(c("Frame6")->geometry().top(), c("Frame13")->geometry().bottom());
    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("42"));
    EXPECT_EQ(t.state().FigureLimit, 99);
    const QStringList lines = settingsLines();
    EXPECT_TRUE(lines.contains(S("複数図面=1")));
    EXPECT_TRUE(lines.contains(S("図面数=2")));
}

TEST_F(OptionsWindow, HelpBoxesOnTheRightButtonOnly)
{
    chooseBatchFolder();
    open();
    mouse("Option4", Qt::LeftButton);
    mouse("Text4", Qt::LeftButton);
    EXPECT_TRUE(t.dialogs.transcript.empty());
    t.dialogs.queue({S("OK"), S("OK")});
    mouse("Option4", Qt::RightButton);
    mouse("Text4", Qt::RightButton);
    ASSERT_EQ(t.dialogs.transcript.size(), 2u);
    EXPECT_EQ(t.dialogs.transcript[0].title, S("全クレーム・図の説明"));
    EXPECT_TRUE(t.dialogs.transcript[0].text.startsWith(S("パソコンに取り込んでいるデータが対象になります。\n")));
    EXPECT_EQ(t.dialogs.transcript[1].title, S("ヘッダの説明"));
    EXPECT_FALSE(opt("Option4")->isChecked());
}

TEST_F(OptionsWindow, SavedOptionsRunTheirClickRules)
{
    chooseBatchFolder();
    writeSettings({S("種類=5"), S("Struct= 0"), S("表示・プリント= 2 "), S("出力順序= 12 "), S("プリント法= 3 "),
                   S("ヘッダ=特許課,第二"), S("ファミリー=台帳.xls,前月.csv,今月.csv,山田"), S("HyperLink=10101010")});
    open();
    EXPECT_TRUE(opt("Option4")->isChecked());
    EXPECT_TRUE(opt("Option29")->isChecked());
    // "全ｸﾚｰﾑ･図" then the stored display content: the drawings group is on and Struct is checked.
    EXPECT_TRUE(usable("Frame6"));
    EXPECT_TRUE(c<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(t.state().UseStructFile, 1);
    EXPECT_TRUE(shown("Frame13"));
    EXPECT_EQ(t.state().OutputOrder, 12);
    EXPECT_EQ(c<QComboBox>("Combo2")->currentText(), S("番号（新しい順）"));
    EXPECT_EQ(c<QComboBox>("Combo3")->currentText(), S("ﾌﾟﾘﾝﾀ；B5,片面"));
    EXPECT_EQ(c<QLineEdit>("Text4")->text(), S("特許課,第二"));

    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("42"));
    const QStringList lines = settingsLines();
    ASSERT_GE(lines.size(), 30);
    EXPECT_EQ(lines[25], S("ファミリー=台帳.xls,前月.csv,今月.csv,山田"));
    EXPECT_EQ(lines[27], S("M3="));
    EXPECT_EQ(lines.mid(28), (QStringList{S("Hyperlink=1001011"), S("HyperLink=10101010")}));
    EXPECT_EQ(lines[20], S("出力順序= 2 ")); // the list's entry wins over the stored 12
    EXPECT_EQ(lines[11], S("Struct= 1"));
}

TEST_F(OptionsWindow, SavedFileCreationShowsTheWordBox)
{
    chooseBatchFolder();
    writeSettings({S("種類=6"), S("リストファイル=1")});
    open();
    EXPECT_TRUE(opt("Option5")->isChecked());
    EXPECT_TRUE(opt("Option18")->isChecked());
    EXPECT_TRUE(shown("Text12"));
    EXPECT_TRUE(shown("Check4"));
    EXPECT_TRUE(usable("Frame8"));
    c<QWidget>("Text12");
    auto* word = c<QLineEdit>("Text12");
    EXPECT_EQ(word->text(), S(" 形式 = Word97"));
    // A click on the box fixes the Word format.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), word->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), word->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(word, &press);
    QApplication::sendEvent(word, &release);
    EXPECT_EQ(t.state().WordFormat, 97);
    EXPECT_EQ(word->text(), S("形式 = Word97"));
}

TEST_F(OptionsWindow, UsBatchFolderIsKindTwoWithTheBatchGroups)
{
    chooseBatchFolder("usbij");
    open();
    grab("keisiki-us.png");
    EXPECT_EQ(t.state().InputKind, 2);
    EXPECT_TRUE(usable("Option22"));
    EXPECT_TRUE(usable("Frame3"));
    click("Option1");
    click("Option8");
    click("Option23");
    t.dialogs.queue(S("OK"));
    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("12"));
}

TEST_F(OptionsWindow, FolderOfIndividualFiles)
{
    const QString folder = dir.mkdir(QStringLiteral("data/kob"));
    t.state().InputFiles[0] = dir.writeLines(QStringLiteral("data/kob/a.htm"), {S("<!個別ファイル，JP2004-000001>")});
    t.state().InputFiles[1] = folder;
    t.state().FileCount = 1;
    t.state().SourceFolder = folder;
    open();
    grab("keisiki-individual.png");
    EXPECT_EQ(t.state().KobFileInput, 1);
    EXPECT_EQ(t.state().InputKind, 1);
    EXPECT_EQ(c<QPushButton>("Command4")->text(), S("HTML形式のKOB(個別)ファイル"));
    EXPECT_EQ(opt("Option5")->text(), S("ファイル表示"));
    EXPECT_FALSE(usable("Option1"));
    EXPECT_FALSE(shown("Frame12"));
    click("Option5");
    EXPECT_FALSE(usable("Frame8")); // a plain folder of files: the rule changes nothing
    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("8"));
    EXPECT_EQ(t.state().ListFileKind, 3);
    EXPECT_TRUE(t.dialogs.transcript.empty());
}

// A stored kind that the window greys for the input gives way to the first kind it offers.
TEST_F(OptionsWindow, GreyedStoredKindGivesWayToTheFirstOffered)
{
    const struct {
        const char* kind;
        const char* stored;
        const char* selected;
        const char* code;
    } cases[] = {
        {"5", "Option4", "Option1", "14"}, {"8", "Option7", "Option1", "14"}, {"2", "Option2", "Option2", "2"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        t.windows.unload(QStringLiteral("KEISIKI"));
        choosePage({S("<HTML>"), S("<TITLE>MicroPatent Record</TITLE>")});
        writeSettings({S("種類=") + S(k.kind)});
        open();
        EXPECT_EQ(opt(k.stored)->isChecked(), std::string(k.stored) == k.selected);
        EXPECT_TRUE(opt(k.selected)->isChecked());
        click("Command1");
        EXPECT_EQ(t.state().OutputModeCode, S(k.code));
    }
}

// A CSV download chosen beside a batch keeps the batch input kind, and the window offers and
// selects the applicant statistics alone, whatever kind was stored; a text list, or a table
// without the download's columns, keeps the window as for batch data.
TEST_F(OptionsWindow, ACsvDownloadOffersTheStatisticsAlone)
{
    const QStringList kinds{S("Option1"), S("Option2"), S("Option22"), S("Option3"), S("Option4"), S("Option5")};
    const struct {
        const char* name;
        QStringList lines;
        bool download;
    } cases[] = {
        {"the download",
         {S("\"公報番号\",\"発明の名称\",\"公開日\",\"出願人\""), S("\"特開2026-1\",\"x\",\"令和8年3月5日\",\"架空\"")},
         true},
        {"semicolons, a blank line first", {QString(), S("公報番号;公開日;特許権者または出願人")}, true},
        {"no applicant column", {S("公報番号,公開日,発明の名称"), S("1,2,3")}, false},
        {"the names in one field of a line", {S("1.特開2026-1 公開日 令和8年 出願人 架空"), S("2.特開2026-2")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* stored : {"3", "6"}) {
            SCOPED_TRACE(stored);
            t.windows.unload(QStringLiteral("KEISIKI"));
            t.state() = shared::SharedState();
            t.state().ProgramFolder = prog;
            t.state().ProductTitle = S("TovrinEx");
            chooseBatchFolder();
            t.state().InputFileName = dir.writeLines(QStringLiteral("data/dl.csv"), c.lines);
            writeSettings({S("種類=") + S(stored)});
            open();
            EXPECT_EQ(t.state().InputKind, 1);
            for (const QString& k : kinds) EXPECT_EQ(usable(k.toLatin1().constData()), !c.download) << k.toStdString();
            EXPECT_TRUE(usable("Option7"));
            EXPECT_EQ(opt("Option7")->isChecked(), c.download);
            if (!c.download) continue;
            click("Command1");
            EXPECT_EQ(t.state().OutputModeCode, S("51"));
            EXPECT_TRUE(t.dialogs.transcript.empty());
        }
    }
}

// A click that greys a group's choice runs the kind's rules as the load does: the choice gives
// way to the first its group offers, and "設定" takes the job.
TEST_F(OptionsWindow, AClickThatGreysAChoiceLetsItGiveWay)
{
    // A batch text list, then a batch print, stored; a Patent Web page; "ﾌｧｲﾙ作成" clicked.
    writeSettings({S("種類=3"), S("リストファイル=2")});
    choosePage({S("<HTML>"), S("<TITLE>MicroPatent Record</TITLE>")});
    open();
    EXPECT_TRUE(opt("Option1")->isChecked());
    click("Option5");
    EXPECT_FALSE(opt("Option19")->isChecked());
    EXPECT_TRUE(opt("Option21")->isChecked());
    EXPECT_EQ(c<QLineEdit>("Text8")->palette().color(QPalette::Base), QColor(255, 255, 255));
    t.dialogs.queue(S("text:SB040315.HTM"));
    click("Command1");
    EXPECT_EQ(t.state().OutputModeCode, S("8"));
    for (const auto& p : t.dialogs.transcript)
        EXPECT_FALSE(p.text.contains(S("処理できません"))) << p.text.toStdString();
}

TEST_F(OptionsWindow, AttachmentChooserAndPreview)
{
    chooseBatchFolder();
    dir.writeLines(QStringLiteral("prog/S添付なし.txt"), {S("回覧：特許課"), S("１．山田")});
    dir.writeLines(QStringLiteral("prog/s回覧.TXT"), {S("x")});
    dir.writeLines(QStringLiteral("prog/other.txt"), {S("x")});
    open();
    click("Option3"); // enables the attachment group
    auto* box = dynamic_cast<shared::ui::ScriptControl*>(c("Text6"));
    ASSERT_NE(box, nullptr);
    box->scriptClick(S("click"));
    EXPECT_TRUE(shown("File1"));
    auto* list = dynamic_cast<shared::ui::ScriptControl*>(c("File1"));
    auto items = list->scriptDump().value(S("items")).toVariant().toStringList();
    items.sort();
    EXPECT_EQ(items, (QStringList{S("S添付なし.txt"), S("s回覧.TXT")})); // any case, no other files
    ASSERT_TRUE(list->scriptSet(S("S添付なし.txt")));
    list->scriptClick(S("click"));
    EXPECT_FALSE(shown("File1"));
    EXPECT_EQ(c<QLineEdit>("Text6")->text(), S("S添付なし.txt"));

    box->scriptClick(S("dblclick"));
    EXPECT_FALSE(shown("File1"));
    EXPECT_TRUE(shown("Text15"));
    EXPECT_EQ(c<QPlainTextEdit>("Text15")->toPlainText(), S("\n回覧：特許課\n１．山田"));
    EXPECT_EQ(t.state().AttachPreviewShown, 1);
    grab("keisiki-preview.png");
    box->scriptClick(S("dblclick"));
    EXPECT_FALSE(shown("Text15"));
    EXPECT_EQ(t.state().AttachPreviewShown, 0);

    // A note as each editor writes it: previewed as written, its empty line kept.
    c<QLineEdit>("Text6")->setText(S("申し送り.txt"));
    for (const auto& form : test::forms::writtenTextForms()) {
        SCOPED_TRACE(form.name);
        dir.write(QStringLiteral("prog/申し送り.txt"),
                  test::forms::writtenText(form, {S("ロボット掃除機 競合調査（第３四半期）"), QString(), S("月岡")}));
        box->scriptClick(S("dblclick"));
        EXPECT_EQ(c<QPlainTextEdit>("Text15")->toPlainText(), S("\nロボット掃除機 競合調査（第３四半期）\n\n月岡"));
        box->scriptClick(S("dblclick"));
    }

    // A file that cannot be opened: no preview, and the state says so.
    c<QLineEdit>("Text6")->setText(S("s無い.txt"));
    box->scriptClick(S("dblclick"));
    EXPECT_FALSE(shown("Text15"));
    EXPECT_EQ(t.state().AttachPreviewShown, 0);
}

TEST_F(OptionsWindow, TranslationFromTheClipboard)
{
    // The untranslated texts still on the clipboard (no "TI："): JPN.txt stays byte for byte.
    choosePage({S("<TITLE>PatSearch</TITLE>")});
    open();
    const QString jpn = dir.file(QStringLiteral("data/JPN.txt"));
    const QByteArray before = QByteArray("US1 B1\r\nTI\x81\x46\x91\x4f\r\n");
    dir.write(QStringLiteral("data/JPN.txt"), before);
    t.state().TranslationPending = 1;
    t.clipboard.setText(S(" US5123456B1 , - 1/ 1-\n, :TI: Brake unit\n\\|  AB: \\|A brake.\r\n\\| ED: \\|\r\n"));
    t.dialogs.queue(S("OK"));
    click("Option3");
    click("Command1");
    QFile f(jpn);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(t.dialogs.messages(), QStringList{S("翻訳結果がクリップボードにありません。JPN.txtは変更しません。")});
    EXPECT_EQ(t.state().TranslationPending, 1);
    EXPECT_EQ(t.state().OutputModeCode, S("41"));
}

TEST_F(OptionsWindow, TranslationWrittenWhenTheClipboardHoldsIt)
{
    choosePage({S("<TITLE>PatSearch</TITLE>")});
    open();
    t.state().TranslationPending = 1;
    t.clipboard.setText(S("訳文一\nTI：訳文二"));
    click("Option2");
    click("Command1");
    EXPECT_EQ(test::readLines(dir.file(QStringLiteral("data/JPN.txt"))), (QStringList{S("訳文一"), S("TI：訳文二")}));
    EXPECT_EQ(t.state().OutputModeCode, S("2"));
}

// A translation holding letters Shift-JIS lacks is kept whole, in UTF-8 with its mark, and the
// printers' reader reads it so.
TEST_F(OptionsWindow, TranslationKeepsLettersShiftJisLacks)
{
    choosePage({S("<TITLE>PatSearch</TITLE>")});
    open();
    t.state().TranslationPending = 1;
    t.clipboard.setText(S("US5123456B1 TI：Kälteanlage 𠮷野 AB：Straße。 ED："));
    click("Option2");
    click("Command1");
    EXPECT_TRUE(test::readAll(dir.file(QStringLiteral("data/JPN.txt"))).startsWith("\xEF\xBB\xBF"));
    const QString read = patentweb::ReadTranslation(dir.file(QStringLiteral("data")));
    EXPECT_TRUE(read.contains(S("Kälteanlage 𠮷野"))) << read.toStdString();
    EXPECT_TRUE(read.contains(S("Straße"))) << read.toStdString();
}

TEST_F(OptionsWindow, TranslationThatCannotBeWrittenIsNamed)
{
    // A folder where JPN.txt should be: the write fails, the user is told which file, and the
    // options are stored as ever.
    choosePage({S("<TITLE>PatSearch</TITLE>")});
    open();
    const QString jpn = dir.file(QStringLiteral("data/JPN.txt"));
    ASSERT_TRUE(QDir().mkpath(jpn));
    t.state().TranslationPending = 1;
    t.clipboard.setText(S("訳文一\nTI：訳文二"));
    t.dialogs.queue(S("OK"));
    click("Option2");
    click("Command1");
    ASSERT_EQ(t.dialogs.messages().size(), 1);
    const QStringList message = t.dialogs.messages().front().split(QLatin1Char('\n'));
    ASSERT_GE(message.size(), 2);
    EXPECT_EQ(message[0], S("翻訳結果を書き込めませんでした。JPN.txtは変更しません。"));
    EXPECT_EQ(message[1], jpn);
    EXPECT_TRUE(QFileInfo(jpn).isDir());
    EXPECT_EQ(t.state().OutputModeCode, S("2"));
}

TEST_F(OptionsWindow, CancelEndsWithoutStoring)
{
    chooseBatchFolder();
    const QStringList before = settingsLines();
    open();
    click("Option2");
    click("Command2");
    EXPECT_TRUE(t.programEnd.ended());
    EXPECT_EQ(settingsLines(), before);
    EXPECT_TRUE(t.windows.placeholderOpenings().isEmpty());
}

TEST_F(OptionsWindow, LongCaptionsAreShownWhole)
{
    // The table-of-contents column orders of the HTML title list.
    chooseBatchFolder();
    open();
    click("Option5");
    click("Option38");
    ASSERT_TRUE(shown("Frame15"));
    for (const char* name : {"Option30", "Option35"}) {
        SCOPED_TRACE(name);
        QRadioButton* b = opt(name);
        EXPECT_LE(b->sizeHint().width(), b->width());
        EXPECT_LE(b->geometry().right(), c("Frame15")->contentsRect().right());
    }
    EXPECT_LE(c("Frame15")->geometry().right(), c("Frame8")->contentsRect().right());

    // The Patent Web CGI caption in the first server box.
    t.windows.unload(QStringLiteral("KEISIKI"));
    choosePage({S("<TITLE>Patent Web</TITLE>")});
    open();
    click("Option5");
    auto* text13 = c<QLineEdit>("Text13");
    ASSERT_EQ(text13->text(), S("　　　イメージ出力用CGIサーバ"));
    EXPECT_LT(text13->fontMetrics().horizontalAdvance(text13->text()) + 4, text13->width());
    EXPECT_LE(text13->geometry().right(), c("Check2")->geometry().left());
}

// The attachment list by keyboard: each arrow key chooses the file it selects, as a click does,
// the list staying open; Enter then stores the file chosen.
TEST_F(OptionsWindow, AttachmentChosenByTheKeys)
{
    chooseBatchFolder();
    for (const char* name : {"prog/S添付なし.txt", "prog/s回覧.TXT", "prog/s配布.txt"})
        dir.writeLines(QString::fromUtf8(name), {S("x")});
    open();
    click("Option3"); // enables the attachment group
    dynamic_cast<shared::ui::ScriptControl*>(c("Text6"))->scriptClick(S("click"));
    auto* list = c<QListWidget>("File1");
    ASSERT_TRUE(shown("File1"));
    auto key = [](QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    list->setFocus();
    for (int i = 0; i < 3; ++i) {
        key(list, Qt::Key_Down);
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(c<QLineEdit>("Text6")->text(), list->currentItem()->text());
        EXPECT_TRUE(shown("File1"));
    }
    EXPECT_EQ(c<QLineEdit>("Text6")->text(), S("s配布.txt")); // the last of the list
    grab("keisiki-attach-keys.png");
    key(list, Qt::Key_Return);
    EXPECT_EQ(t.state().AttachFileName, S("s配布.txt"));
}
