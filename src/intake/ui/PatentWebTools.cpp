/*
 * Builds and runs the options window's Patent Web tools on three buttons the window supplies: the
 * claims download, the translation hand-off with its progress frame and stop button, and the panel
 * that chooses the translator program. Each download and each hand-off is a fresh object for one
 * click, and it drives the buttons' look through the view methods this class implements. The
 * hand-off in progress is kept in m_running so that the stop button can reach it. The location
 * panel writes session.state.TranslatorPath directly and remembers the value it had at opening, so
 * that cancelling can put it back.
 */
#include "PatentWebTools.h"

#include "platform/Dialogs.h"
#include "platform/FontMap.h"
#include "shared/ui/FileControls.h"
#include "shared/ui/Form.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tovrin::intake::ui {

namespace {

// Shown when "選択" is pressed on something that is not an executable file; the panel then stays
// open.
const QString kNotAProgram = QStringLiteral("翻訳プログラムのファイル（拡張子はexe）を指定してください。");
// Shown in Label3 in place of the path when the stored path is Windows-style.
const QString kChooseTranslator = QStringLiteral("ｿﾌﾄ場所で選んでください");
// Where the translator location panel stands in the options window, in millimetres: over the
// upper right-hand frames, beside "ｿﾌﾄ場所", covering their captions whole and cutting none.
constexpr double kLocationPanelLeft = 101, kLocationPanelTop = 2, kLocationPanelWidth = 136, kLocationPanelHeight = 82;

// A path written for Windows (the shipped default "c:\program files\…"): no program here.
bool isWindowsPath(const QString& path)
{
    // For example, "c:\program files\x" has a backslash, and "C:x" starts with a letter and a
    // colon, so both count; "/usr/bin/x" passes neither test.
    return path.contains(QLatin1Char('\\')) || (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter());
}

// Auto-fill makes the widget paint its background from the palette, so the Button colour shows.
void setButtonColour(QPushButton* b, const QColor& c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
    b->setAutoFillBackground(true);
}

void setFontSize(QWidget* w, double points, bool bold)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    w->setFont(f);
}

// The caption in the largest size up to `points` whose every line fits the button.
void fitCaption(QPushButton* b, double points)
{
    QFont f = b->font();
    const QStringList lines = b->text().split(QLatin1Char('\n'));
    // Tries sizes from `points` down to 6 in steps of 0.5. If nothing fits, the loop still leaves
    // f at 6 pt. For example, a 9 pt two-line caption that is too tall is tried again at 8.5, 8,
    // and so on.
    for (double pt = points; pt >= 6; pt -= 0.5) {
        f.setPointSizeF(pt);
        const QFontMetricsF m(f);
        // Keeps 2 pixels of vertical margin and 8 of horizontal, measured against the button's
        // current size, so the button must be placed before this runs.
        bool fits = m.height() * lines.size() <= b->height() - 2;
        for (const QString& l : lines) fits = fits && m.horizontalAdvance(l) <= b->width() - 8;
        if (fits) break;
    }
    b->setFont(f);
}

// The running button is disabled; its caption stays black on its colour, not greyed out.
void keepCaptionReadable(QPushButton* b)
{
    QPalette p = b->palette();
    // Only the disabled role changes, so the enabled look stays as it is.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
    b->setPalette(p);
}

} // namespace

PatentWebTools::PatentWebTools(shared::ui::Form& window, QPushButton* claimsButton, QPushButton* handOffButton,
                               QPushButton* locationButton)
    : QObject(&window), m_window(window), m_claims(claimsButton), m_handOff(handOffButton), m_location(locationButton)
{
    // The hand-off's progress frame, over the other controls while it is shown.
    Frame18 = new QGroupBox(patentweb::kProgressFrameCaption, &window);
    Frame18->setObjectName(QStringLiteral("Frame18"));
    Frame18->setAutoFillBackground(true);
    Text18 = new QLabel(Frame18);
    Text18->setObjectName(QStringLiteral("Text18"));
    Text18->setAlignment(Qt::AlignCenter);
    Text18->setFrameShape(QFrame::Panel);
    Text18->setFrameShadow(QFrame::Sunken);
    QFont f(platform::substituteFont(platform::fonts::kGothic));
    f.setPointSizeF(13.8);
    Text18->setFont(f);
    // Placed in twips relative to Frame18, not to the window.
    shared::ui::Form::placeTwips(Text18, 1056, 552, 2340, 468);
    Command11 = new QPushButton(QStringLiteral("中止"), Frame18);
    Command11->setObjectName(QStringLiteral("Command11"));
    shared::ui::Form::placeTwips(Command11, 1560, 1296, 1356, 468);
    // Stays hidden until the first showProgress(text) of a hand-off.
    Frame18->hide();

    // The translator location panel; its lists start at the folder current at the window's load.
    Frame17 = new QGroupBox(QStringLiteral("PatTranserの場所の設定"), &window);
    Frame17->setObjectName(QStringLiteral("Frame17"));
    Frame17->setAutoFillBackground(true);
    Label3 = new QLabel(Frame17);
    Label3->setObjectName(QStringLiteral("Label3"));
    shared::ui::Form::placeTwips(Label3, 390, 300, 5360, 350);
    Label6 = new QLabel(Frame17);
    Label6->setObjectName(QStringLiteral("Label6"));
    shared::ui::Form::placeTwips(Label6, 240, 790, 6320, 350);
    File3 = new shared::ui::FileList(Frame17);
    File3->setObjectName(QStringLiteral("File3"));
    QFont listFont(platform::substituteFont(platform::fonts::kMincho));
    listFont.setPointSizeF(11.4);
    File3->setFont(listFont);
    shared::ui::Form::placeTwips(File3, 300, 1350, 2505, 1896);
    Dir1 = new shared::ui::FolderList(Frame17);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    shared::ui::Form::placeTwips(Dir1, 2970, 1368, 2505, 2130);
    Drive1 = new shared::ui::DriveList(Frame17);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    shared::ui::Form::placeTwips(Drive1, 3000, 3780, 2388, 390);
    Command6 = new QPushButton(QStringLiteral("選択"), Frame17);
    Command6->setObjectName(QStringLiteral("Command6"));
    shared::ui::Form::placeTwips(Command6, 5640, 1440, 1188, 588);
    Command7 = new QPushButton(QStringLiteral("キャンセル"), Frame17);
    Command7->setObjectName(QStringLiteral("Command7"));
    shared::ui::Form::placeTwips(Command7, 5640, 2352, 1180, 530);
    Frame17->hide();
    // Only when changeDrive reports success does the file list follow the folder; on failure the
    // lists stay as they were.
    connect(Drive1, &shared::ui::DriveList::driveChosen, this, [this](const QString& root) {
        if (shared::ui::changeDrive(m_window.session().io.dialogs, *Drive1, *Dir1, root)) File3->setPath(Dir1->path());
    });
    // Label6 then shows the folder itself. Pressing "選択" at that point copies a folder path, which
    // fails the file test in chooseTranslator.
    connect(Dir1, &shared::ui::FolderList::pathChanged, this, [this](const QString& path) {
        File3->setPath(path);
        Label6->setText(path);
    });
    connect(File3, &shared::ui::FileList::fileClicked, this, [this](const QString& name) {
        Label6->setText(Dir1->path() + QLatin1Char('/') + name);
        // A click stores the path in the session at once, before "選択" is pressed; cancelLocation
        // restores the value from the time of opening.
        m_window.session().state.TranslatorPath = Label6->text();
    });
    connect(Command6, &QPushButton::clicked, this, [this] { chooseTranslator(); });
    connect(Command7, &QPushButton::clicked, this, [this] { cancelLocation(); });
    connect(m_location, &QPushButton::clicked, this, [this] { openLocationPanel(); });

    m_claims->setEnabled(true);
    m_handOff->setEnabled(true);
    m_location->setEnabled(true);
    connect(m_claims, &QPushButton::clicked, this, [this] { downloadClaims(); });
    connect(m_handOff, &QPushButton::clicked, this, [this] { handOff(); });
    connect(Command11, &QPushButton::clicked, this, [this] {
        Frame18->hide();
        if (m_running) m_running->stop();
    });
}

// ---- claims download ------------------------------------------------------------------------

void PatentWebTools::downloadClaims()
{
    // A new download object lives only for this call; during run it calls back into showRunLook,
    // showProgress, showFinal and beep.
    patentweb::ClaimsDownload download(m_window.session(), *this);
    download.run();
}

void PatentWebTools::showRunLook()
{
    // The button is moved, set bold at 9 pt and disabled, with its caption kept black, for the
    // whole run.
    shared::ui::Form::placeTwips(m_claims, 20, 200, 3780, 500);
    setFontSize(m_claims, 9, true);
    keepCaptionReadable(m_claims);
    m_claims->setEnabled(false);
}

void PatentWebTools::showProgress(const QString& caption, const QColor& colour)
{
    m_claims->setText(caption);
    setButtonColour(m_claims, colour);
    // The fit is redone after each caption change, because captions differ in length.
    fitCaption(m_claims, 9);
}

void PatentWebTools::showFinal(const QString& caption)
{
    // The final look uses a smaller box than the run look; boldness carries over from the run.
    shared::ui::Form::placeTwips(m_claims, 100, 510, 3500, 280);
    setFontSize(m_claims, 9, m_claims->font().bold());
    m_claims->setText(caption);
    keepCaptionReadable(m_claims);
    fitCaption(m_claims, 9);
    m_claims->setEnabled(false);
}

void PatentWebTools::beep() { QApplication::beep(); }

// ---- translation hand-off -------------------------------------------------------------------

void PatentWebTools::handOff()
{
    patentweb::TranslationHandOff handOff(m_window.session(), *this);
    // m_running points at this stack object only until run returns, then is reset to nullptr;
    // Command11's handler checks it for null.
    m_running = &handOff;
    // A disabled button cannot start a second hand-off while this one runs.
    m_handOff->setEnabled(false);
    handOff.run();
    m_running = nullptr;
    m_handOff->setEnabled(true); // on every way out
}

void PatentWebTools::showProgress(const QString& text)
{
    // The frame is placed and raised only when it is hidden; later calls in the same hand-off only
    // change the text.
    if (Frame18->isHidden()) {
        shared::ui::Form::placeMm(Frame18, 52, 46, 72, 48);
        Frame18->raise();
        Frame18->show();
    }
    Text18->setText(text);
}

void PatentWebTools::hideProgress() { Frame18->hide(); }

// ---- translator location --------------------------------------------------------------------

void PatentWebTools::openLocationPanel()
{
    auto& s = m_window.session().state;
    // Dir1 has no path only before the first opening, so later openings keep the folder the user
    // left.
    if (Dir1->path().isEmpty()) {
        const QString start = s.ProgramFolder.isEmpty() ? QDir::currentPath() : s.ProgramFolder;
        Drive1->setDriveOf(start);
        Dir1->setPath(start);
        File3->setPath(Dir1->path());
    }
    // Remembered so that cancelLocation can undo any file clicks made while the panel is open.
    m_pathAtOpening = s.TranslatorPath;
    // The Windows default names no program on this system: the panel asks for a choice instead.
    const bool windowsPath = isWindowsPath(s.TranslatorPath);
    Label3->setText(windowsPath ? kChooseTranslator : QString());
    Label6->setText(windowsPath ? QString() : s.TranslatorPath);
    // The panel's fixed millimetre position, defined at the top of this file.
    shared::ui::Form::placeMm(Frame17, kLocationPanelLeft, kLocationPanelTop, kLocationPanelWidth,
                              kLocationPanelHeight);
    Frame17->raise();
    Frame17->show();
}

void PatentWebTools::chooseTranslator()
{
    auto& session = m_window.session();
    // Label6 is copied whatever it holds: a clicked file, a folder or an empty string.
    session.state.TranslatorPath = Label6->text();
    // An executable file stands for the ".exe" the chooser asks for.
    const QFileInfo program(session.state.TranslatorPath);
    // Only an existing executable file closes the panel. Otherwise the message is shown and the
    // rejected path stays in the session until another choice is made or the panel is cancelled.
    if (program.isFile() && program.isExecutable()) {
        Frame17->hide();
        return;
    }
    session.io.dialogs.inform(kNotAProgram, session.state.ProductTitle);
}

void PatentWebTools::cancelLocation()
{
    // Restores the path from opening, undoing file clicks and rejected choices alike.
    m_window.session().state.TranslatorPath = m_pathAtOpening;
    Frame17->hide();
}

} // namespace tovrin::intake::ui
