#include "viewer/ServerPage.h"
#include "shared/Attachment.h"

#include "platform/FileRead.h"
#include "platform/Launcher.h"
#include "shared/EraDate.h"
#include "shared/NumberText.h"
#include "shared/WoNumber.h"

#include <QFileInfo>
#include <QUrl>

namespace tovrin::viewer {

namespace {

// The serial padded on the left with zeros and cut to its last six characters.
QString serialOfSix(const QString& serial) { return (QStringLiteral("0000000") + serial).right(6); }

// The server holds the 平成 numbers of 5 to 11 (2000 on, numbers carry western years).
QString heiseiYearDigits(int year)
{
    if (year >= 5 && year <= 11) return QString::number(shared::westernYear(shared::Era::Heisei, year)).right(2);
    return {};
}

bool startBrowser(Session& session, const QString& target) { return session.io.launcher.openWithDesktop(target); }

} // namespace

QString serverDocumentKey(const QString& t)
{
    if (t.startsWith(QStringLiteral("特許"))) return QStringLiteral("PP0") + t.mid(2);
    if (t.startsWith(QStringLiteral("実用新案"))) {
        const QChar c = t.size() > 4 ? t.at(4) : QChar();
        if (c == QLatin1Char('2')) return QStringLiteral("QQ0") + t.mid(4);
        if (c == QLatin1Char('3')) return QStringLiteral("VV0") + t.mid(4);
        return t;
    }
    // Before the western-year rule, since "WO2005/012345" also has a "2" as its third character.
    if (t.startsWith(QStringLiteral("WO")) || t.startsWith(QStringLiteral("ＷＯ"))) {
        const auto wo = shared::findWoNumber(t);
        return wo ? wo->documentKey() : t;
    }
    if (t.size() >= 3 && t.at(2) == QChar(u'平')) {
        static const QList<QPair<QString, QString>> kinds = {{QStringLiteral("特開"), QStringLiteral("AA")},
                                                             {QStringLiteral("実開"), QStringLiteral("UU")},
                                                             {QStringLiteral("特公"), QStringLiteral("BB")},
                                                             {QStringLiteral("実公"), QStringLiteral("YY")},
                                                             {QStringLiteral("特表"), QStringLiteral("TT")}};
        QString letters;
        for (const auto& k : kinds)
            if (t.startsWith(k.first)) letters = k.second;
        if (letters.isEmpty()) return t;
        const qsizetype dash = t.indexOf(QLatin1Char('-'));
        if (dash < 0) return letters; // the parts that cannot be made stay empty
        const auto year = shared::eraYearInNumber(t, 2);
        return letters + heiseiYearDigits(year && year->end <= dash ? year->eraYear : 0) + serialOfSix(t.mid(dash + 1));
    }
    if (t.size() >= 3 && t.at(2) == QLatin1Char('2')) {
        const qsizetype open = t.indexOf(QLatin1Char('('), 5);
        // Without a bracketed part the serial runs to the end of the text.
        const QString serial = open < 0 ? t.mid(7) : t.mid(7, open - 7);
        return QStringLiteral("AA") + t.mid(4, 2) + serialOfSix(serial);
    }
    return t;
}

QString serverPageAddress(const QString& serverAddress, const QString& key)
{
    return QStringLiteral("http://") + serverAddress + QStringLiteral("/pat_www/document?") + key +
           QStringLiteral("/sel.htm-*OFFLINE");
}

BrowserStart openServerPage(Session& session, const QString& numberText)
{
    auto& s = session.state;
    s.DocumentKey = serverDocumentKey(numberText);
    const QString address = serverPageAddress(s.ServerAddress.trimmed(), s.DocumentKey);
    const QUrl url(address);
    // Only a well-formed http address on the configured server is handed to a browser.
    if (s.ServerAddress.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty()) return BrowserStart::NoAddress;
    return startBrowser(session, address) ? BrowserStart::Started : BrowserStart::NoBrowser;
}

BrowserStart openHelpPage(Session& session)
{
    const QString page = platform::findFileNoCase(session.state.ProgramFolder, QStringLiteral("help.htm"));
    if (page.isEmpty() || !QFileInfo(page).isFile()) return BrowserStart::NoAddress;
    return startBrowser(session, page) ? BrowserStart::Started : BrowserStart::NoBrowser;
}

AttachmentView readAttachmentView(const shared::SharedState& s)
{
    AttachmentView view;
    view.heading = QStringLiteral("【添付内容の参照】　添付ファイル名称 = ") + s.AttachFileName +
                   QStringLiteral("　※｢添付参照｣を再度押せば消えます。\r\n\r\n");
    view.lines = shared::readAttachment(s.ProgramFolder, s.AttachFileName);
    return view;
}

} // namespace tovrin::viewer
