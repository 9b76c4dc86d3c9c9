/*
 * Shows candidate question sentences for a concept search, built from the copied patent text held
 * in session state, next to that text and a block of advice lines. load() fills the three editors:
 * the source text for reading, the candidates for editing, and the advice. The copy button puts
 * the edited candidates on the clipboard. Both the close button and any other unloading of the
 * form end the program.
 */
#include "browsing/ui/Gainen.h"

#include "browsing/QuestionBuilder.h"
#include "platform/Clipboard.h"
#include "platform/FontMap.h"
#include "shared/ShownText.h"
#include "platform/ProgramEnd.h"
#include "platform/Windows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tovrin::browsing::ui {

namespace {
const QString kCaption = QStringLiteral("概念検索用の質問文作成");

// Builds a font of the given family at a fractional point size, so each control gets the
// substituted family at its own size.
QFont sized(const QString& family, double pt)
{
    QFont f(family);
    f.setPointSizeF(pt);
    return f;
}

// Ends every line with "\n", so a non-empty list ends in a newline and an empty list gives an
// empty string; for example {"a","b"} gives "a\nb\n".
QString withLineEnds(const QStringList& lines)
{
    QString out;
    for (const auto& l : lines) out += l + QStringLiteral("\n");
    return out;
}
} // namespace

Gainen::Gainen(Session& session) : Form(session, kName)
{
    setWindowTitle(kCaption);
    resize(shared::ui::twips(12588), shared::ui::twips(8376));
    placeTwips(make<QLabel>(QStringLiteral("Label1"), QStringLiteral("質問文の候補")), 828, 144, 1596, 264);
    m_text2 = make<QPlainTextEdit>(QStringLiteral("Text2"));
    m_text2->setFont(sized(platform::substituteFont(platform::fonts::kGothic), 10.8));
    placeTwips(m_text2, 72, 570, 4410, 3165);
    m_text3 = make<QPlainTextEdit>(QStringLiteral("Text3"));
    m_text3->setFont(sized(platform::substituteFont(platform::fonts::kPGothic), 11.4));
    m_text3->setStyleSheet(QStringLiteral("background:#ffc080"));
    placeTwips(m_text3, 90, 4230, 4455, 2595);
    auto* copy = make<QPushButton>(QStringLiteral("Command1"), QStringLiteral("コピー"));
    copy->setFont(sized(platform::substituteFont(platform::fonts::kGothic), 12));
    placeTwips(copy, 180, 7140, 1488, 588);
    auto* close = make<QPushButton>(QStringLiteral("Command2"), QStringLiteral("終了"));
    close->setFont(sized(platform::substituteFont(platform::fonts::kGothic), 10.8));
    placeTwips(close, 2580, 7170, 1128, 444);
    auto* label2 = make<QLabel>(QStringLiteral("Label2"), QStringLiteral("原文"));
    label2->setFont(sized(platform::substituteFont(platform::fonts::kGothic), 10.8));
    placeTwips(label2, 7230, 180, 1275, 300);
    m_text1 = make<QPlainTextEdit>(QStringLiteral("Text1"));
    m_text1->setFont(sized(platform::substituteFont(platform::fonts::kMincho), 11.4));
    placeTwips(m_text1, 4770, 600, 7605, 7725);
    connect(copy, &QPushButton::clicked, this, &Gainen::copyClicked);
    // With the start window hidden no other window remains, so "終了" ends the program.
    connect(close, &QPushButton::clicked, this,
            [this] { this->session().io.programEnd.end(QStringLiteral("question builder ended")); });
}

void Gainen::load()
{
    auto& s = session().state;
    session().io.windows.hide(QStringLiteral("FileSel"));
    // Candidates are built from the unaltered LineBuf text; only the shown copy below has its line
    // ends changed.
    const QuestionDraft draft = BuildQuestionCandidates(s.LineBuf);
    QString source = draft.source;
    // The editor works with "\n" line ends; copyClicked turns them back into "\r\n" when copying.
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_text1->setPlainText(shared::shownText(source)); // shown only: the candidates come from the whole text
    m_text2->setPlainText(withLineEnds(draft.candidates));
    m_text3->setPlainText(withLineEnds(QuestionAdvice()));
}

void Gainen::copyClicked()
{
    QString text = m_text2->toPlainText();
    // For example "a\nb\n" becomes "a\r\nb\r\n" before it goes to the clipboard.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    auto& clipboard = session().io.clipboard;
    clipboard.clear();
    clipboard.setText(text);
}

void Gainen::unloaded()
{
    // The ended() check keeps a program end already begun, such as by the close button, from being
    // requested a second time.
    if (!session().io.programEnd.ended()) session().io.programEnd.end(QStringLiteral("question builder closed"));
}

} // namespace tovrin::browsing::ui
