/*
 * Runs the family-patent monitoring window. Four labelled boxes hold the ledger file, the previous
 * data file, the file for this run's data and the sender's name; load fills them from the settings
 * file. Each of the first three boxes has a "参照" button that opens one shared file-selection frame
 * just below it and remembers which box to fill. The frame's drive, folder and file lists keep
 * each other in step through signals. "O K" hands the four boxes to runFamilyMonitoring, which
 * reports through showProgress and hideProgress. m_running blocks a second run and keeps the
 * window open until the run has seen the program's end.
 */
#include "citation/ui/PwFam.h"

#include "platform/FontMap.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"
#include "shared/Paths.h"
#include "shared/SettingsFile.h"
#include "shared/ui/FileControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tovrin::citation::ui {

using shared::ui::makeChild;

namespace {

using platform::fonts::kGothic;
// Shown in Label8 when the window loads.
const QString kNotice = QStringLiteral(
    "ご注意・・・このシステムは，Micro Patent社のPatent Webの出力データを加工してファミリー特許の監視を行なうものです。"
    "Patent Webの検索法や出力データの形式が変わると正常に機能しなくなる恐れがあります。"
    "そのような場合には，ソフトの改善対策が必要です。");
const QString kBrowse = QStringLiteral("参照");
// The frame's left edge, and its tops under the three boxes it fills; its size holds its lists
// and keeps it inside the window below the lowest box.
constexpr double kFrameLeft = 30;
// Indexed by the row whose button opens the frame; the sender row has no button, so there are
// three tops.
constexpr double kFrameTops[3] = {28, 44, 60};
constexpr double kFrameWidth = 138, kFrameHeight = 88;
constexpr double kWindowWidth = 171, kWindowHeight = 150;
// Even at the lowest top the frame fits: 60 + 88 = 148 ≤ 150 mm, and 30 + 138 = 168 ≤ 171 mm.
static_assert(kFrameTops[2] + kFrameHeight <= kWindowHeight && kFrameLeft + kFrameWidth <= kWindowWidth);

} // namespace

PwFam::PwFam(Session& s) : Form(s, kFamilyWindow)
{
    setWindowTitle(kFamilyWindow);
    setFixedSize(shared::ui::mmToPx(kWindowWidth), shared::ui::mmToPx(kWindowHeight));
    setFont(shared::ui::windowFont(kGothic, 10.8));

    auto* label1 = make<QLabel>(QStringLiteral("Label1"), QStringLiteral("ファミリー特許監視／ファイル選択"));
    label1->setFont(shared::ui::windowFont(kGothic, 18, true));
    label1->setStyleSheet(QStringLiteral("color: white; background: #0000ff;"));
    label1->setAlignment(Qt::AlignCenter);
    placeMm(label1, 33, 2, 115, 7);

    // One row per box, all measured in millimetres; a null button leaves the row without "参照".
    struct Row {
        const char* label;
        QString caption;
        double labelTop, labelWidth, labelHeight, boxLeft, boxTop, boxWidth;
        const char* button;
        double buttonTop;
    };
    const Row rows[4] = {
        {"Label2", QStringLiteral("監視台帳ファイル"), 12, 44, 6, 11, 18, 139, "Command3", 19},
        {"Label3", QStringLiteral("前回のファミリー特許データのファイル"), 29, 77, 5, 12, 36, 138, "Command4", 35},
        {"Label4", QStringLiteral("今回のデータを保存するファイル"), 46, 75, 5, 12, 52, 138, "Command5", 52},
        {"Label7", QStringLiteral("報告書の発信元名称"), 63, 60, 6, 12, 70, 138, nullptr, 0},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        auto* label = make<QLabel>(QLatin1String(r.label), r.caption);
        placeMm(label, 6, r.labelTop, r.labelWidth, r.labelHeight);
        // Only the ledger row's label is set in bold on grey.
        if (i == 0) {
            label->setFont(shared::ui::windowFont(kGothic, 11.4, true));
            label->setStyleSheet(QStringLiteral("background: #c0c0c0;"));
        }
        m_text[i] = make<QLineEdit>(QStringLiteral("Text%1").arg(i + 1));
        placeMm(m_text[i], r.boxLeft, r.boxTop, r.boxWidth, 7);
        if (r.button) {
            auto* button = make<QPushButton>(QLatin1String(r.button), kBrowse);
            placeMm(button, 152, r.buttonTop, 13, 7);
            // Captured per row, so each button fills its own box and opens the frame under it:
            // Command4, for example, fills Text2 with the frame top at 44 mm.
            QLineEdit* target = m_text[i];
            const double top = kFrameTops[i];
            connect(button, &QPushButton::clicked, this, [this, target, top] { browse(target, top); });
        }
    }

    m_command1 = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("Ｏ Ｋ"));
    placeMm(m_command1, 68, 82, 34, 9);
    // Runs synchronously; the window stays responsive only through whatever events the run lets
    // through.
    connect(m_command1, &QPushButton::clicked, this, [this] { run(); });
    auto* command2 = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("キャンセル"));
    placeMm(command2, 116, 82, 33, 9);
    connect(command2, &QPushButton::clicked, this, [this] { endProgram(); });

    m_label8 = make<QLabel>(QStringLiteral("Label8"));
    m_label8->setWordWrap(true);
    m_label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeMm(m_label8, 29, 97, 104, 24);

    // The file-selection frame of the "参照" buttons.
    m_frame1 = make<QGroupBox>(QStringLiteral("Frame1"), QStringLiteral("ファイル設定"));
    shared::ui::fillBackground(m_frame1, QColor(0xE0, 0xE0, 0xE0));
    placeMm(m_frame1, kFrameLeft, kFrameTops[0], kFrameWidth, kFrameHeight);
    m_frame1->hide();
    placeMm(makeChild<QLabel>(m_frame1, QStringLiteral("Label6"), QStringLiteral("フォルダ")), 8, 11, 30, 6);
    m_dir1 = makeChild<shared::ui::FolderList>(m_frame1, QStringLiteral("Dir1"));
    placeMm(m_dir1, 3, 18, 51, 56);
    m_dir1->setBackground(Qt::white);
    placeMm(makeChild<QLabel>(m_frame1, QStringLiteral("Label5"), QStringLiteral("ファイル")), 58, 12, 30, 6);
    m_file1 = makeChild<shared::ui::FileList>(m_frame1, QStringLiteral("File1"));
    placeMm(m_file1, 56, 18, 42, 43);
    auto* command6 = makeChild<QPushButton>(m_frame1, QStringLiteral("Command6"), QStringLiteral("Ｏ Ｋ"));
    placeMm(command6, 110, 32, 24, 10);
    auto* command7 = makeChild<QPushButton>(m_frame1, QStringLiteral("Command7"), QStringLiteral("キャンセル"));
    placeMm(command7, 110, 50, 23, 10);
    m_drive1 = makeChild<shared::ui::DriveList>(m_frame1, QStringLiteral("Drive1"));
    placeMm(m_drive1, 3, 77, 45, 6);

    connect(m_drive1, &shared::ui::DriveList::driveChosen, this, [this](const QString& root) {
        // The file list follows only when changeDrive reports that the folder moved to the new
        // drive.
        if (shared::ui::changeDrive(this->session().io.dialogs, *m_drive1, *m_dir1, root))
            m_file1->setPath(m_dir1->path());
    });
    connect(m_dir1, &shared::ui::FolderList::pathChanged, this, [this](const QString& path) {
        m_drive1->setDriveOf(path);
        m_file1->setPath(path);
    });
    // A single click fills the box and leaves the frame open; a double click or OK fills it and
    // closes the frame.
    connect(m_file1, &shared::ui::FileList::fileClicked, this, [this] { fillTarget(); });
    connect(m_file1, &shared::ui::FileList::fileDoubleClicked, this, [this] {
        fillTarget();
        m_frame1->hide();
    });
    connect(command6, &QPushButton::clicked, this, [this] {
        fillTarget();
        m_frame1->hide();
    });
    // Cancel only hides the frame; a name filled in by an earlier click stays in the box.
    connect(command7, &QPushButton::clicked, m_frame1, &QWidget::hide);

    // The progress frame of the run.
    m_frame2 = make<QGroupBox>(QStringLiteral("Frame2"), QStringLiteral("ファミリー特許監視処理"));
    shared::ui::fillBackground(m_frame2, QColor(0xFF, 0xFF, 0xC0));
    placeMm(m_frame2, 30, 30, 69, 50);
    m_frame2->hide();
    m_text5 = makeChild<QLineEdit>(m_frame2, QStringLiteral("Text5"));
    m_text5->setReadOnly(true);
    m_text5->setFont(shared::ui::windowFont(kGothic, 15.6, true));
    placeMm(m_text5, 4, 22, 61, 11);
}

PwFam::~PwFam() = default;

void PwFam::load()
{
    auto& s = session().state;
    // Closes the other windows that may have led here, so only this one stays open.
    session().io.windows.hide(QStringLiteral("QZAB2"));
    session().io.windows.hide(QStringLiteral("FileSel"));
    m_label8->setText(kNotice);
    // A settings file that cannot be read leaves the setting as it was.
    if (const auto values = shared::settings::read(s.ProgramFolder)) {
        // The stored setting is replaced only when the file holds a family setting; otherwise the
        // one already in the session is split.
        if (const auto value = familySettingFrom(values->lines())) s.FamilySetting = *value;
    }
    const FamilyFields f = splitFamilySetting(s.FamilySetting);
    m_text[0]->setText(f.ledgerFile);
    m_text[1]->setText(f.previousDataFile);
    m_text[2]->setText(f.currentDataFile);
    m_text[3]->setText(f.senderName);
    // Lowered so that the file-selection frame, when opened over it, hides it rather than being
    // hidden by it.
    m_text[3]->lower(); // the file-selection frame covers it
    // The frame's lists start on the program folder, the current folder after start-up.
    if (m_dir1->setPath(s.ProgramFolder)) {
        m_drive1->setDriveOf(m_dir1->path());
        m_file1->setPath(m_dir1->path());
    }
}

void PwFam::browse(QLineEdit* target, double frameTop)
{
    const QString text = target->text();
    // The folder is the text up to its last '/': "a/b/c.txt" gives "a/b" and "/c.txt" gives "/". A
    // text without a slash leaves the lists unchanged.
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    // A folder that does not exist leaves the lists where they were.
    if (slash >= 0 && m_dir1->setPath(slash == 0 ? QStringLiteral("/") : text.left(slash))) {
        m_drive1->setDriveOf(m_dir1->path());
        m_file1->setPath(m_dir1->path());
    }
    placeMm(m_frame1, kFrameLeft, frameTop, kFrameWidth, kFrameHeight);
    m_frame1->raise();
    m_frame1->show();
    // Set only once the frame is shown; before any browse, fillTarget does nothing.
    m_browseTarget = target;
}

void PwFam::fillTarget()
{
    if (!m_browseTarget) return;
    // An empty name is joined when no file is current.
    const QString name = m_file1->currentItem() ? m_file1->currentItem()->text() : QString();
    m_browseTarget->setText(shared::folderJoin(m_dir1->path(), name));
}

void PwFam::run()
{
    if (m_running) return;
    m_running = true;
    session().io.windows.hide(QStringLiteral("QZAB2"));
    // Same field order as load's split: ledger, previous data, current data, sender.
    const FamilyFields f{m_text[0]->text(), m_text[1]->text(), m_text[2]->text(), m_text[3]->text()};
    const FamilyRunEnd end = runFamilyMonitoring(session(), *this, f);
    m_running = false;
    // Only a finished run ends the program; any other end leaves the window open for another try.
    if (end == FamilyRunEnd::Finished) endProgram();
}

void PwFam::showProgress(const QString& text)
{
    // Re-placed and raised on each call so it stays above the other controls.
    placeMm(m_frame2, 30, 30, 69, 50);
    m_frame2->raise();
    m_frame2->show();
    m_text5->setText(text);
}

void PwFam::hideProgress() { m_frame2->hide(); }

void PwFam::beep() { QApplication::beep(); }

// Asks the program to end in any case, but keeps the window while runFamilyMonitoring is still on
// the stack.
bool PwFam::queryUnload(bool byUser)
{
    (void)byUser;
    endProgram();
    // During a run the window stays until the run has seen the end.
    return !m_running;
}

void PwFam::unloaded() { endProgram(); }

void PwFam::endProgram()
{
    auto& end = session().io.programEnd;
    // Ends the program only once, naming this window as the reason.
    if (!end.ended()) end.end(kFamilyWindow);
}

} // namespace tovrin::citation::ui
