#include "PatentWebTools.h"

#include "platform/FontMap.h"
#include "shared/ui/Form.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tovrin::intake::ui {

namespace {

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
    QFont f(platform::substituteFont(QStringLiteral("ＭＳ ゴシック")));
    f.setPointSizeF(13.8);
    Text18->setFont(f);
    shared::ui::Form::placeTwips(Text18, 1056, 552, 2340, 468);
    Command11 = new QPushButton(QStringLiteral("中止"), Frame18);
    Command11->setObjectName(QStringLiteral("Command11"));
    shared::ui::Form::placeTwips(Command11, 1560, 1296, 1356, 468);
    Frame18->hide();

    m_claims->setEnabled(true);
    m_handOff->setEnabled(true);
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
    patentweb::ClaimsDownload download(m_window.session(), *this);
    download.run();
}

void PatentWebTools::showRunLook()
{
    shared::ui::Form::placeTwips(m_claims, 20, 200, 3780, 500);
    setFontSize(m_claims, 9, true);
    m_claims->setEnabled(false);
}

void PatentWebTools::showProgress(const QString& caption, const QColor& colour)
{
    m_claims->setText(caption);
    setButtonColour(m_claims, colour);
}

void PatentWebTools::showFinal(const QString& caption)
{
    shared::ui::Form::placeTwips(m_claims, 100, 510, 3500, 280);
    setFontSize(m_claims, 9, m_claims->font().bold());
    m_claims->setText(caption);
    m_claims->setEnabled(false);
}

void PatentWebTools::beep() { QApplication::beep(); }

// ---- translation hand-off -------------------------------------------------------------------

void PatentWebTools::handOff()
{
    patentweb::TranslationHandOff handOff(m_window.session(), *this);
    m_running = &handOff;
    m_handOff->setEnabled(false);
    handOff.run();
    m_running = nullptr;
    m_handOff->setEnabled(true); // on every way out
}

void PatentWebTools::showProgress(const QString& text)
{
    if (Frame18->isHidden()) {
        shared::ui::Form::placeMm(Frame18, 52, 46, 72, 48);
        Frame18->raise();
        Frame18->show();
    }
    Text18->setText(text);
}

void PatentWebTools::hideProgress() { Frame18->hide(); }

} // namespace tovrin::intake::ui
