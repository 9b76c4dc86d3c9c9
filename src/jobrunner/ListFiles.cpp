/*
 * Writes a job's document list to one output file, in the form the job's OutputMeaning chooses: a
 * text list, a rows list, an HTML list or table linking to one or two servers, or a Word document
 * made through the session's factory with each front drawing pasted in. ListFiles is used in
 * order. open writes the head, then document is called once per taken document, then close writes
 * the tail and commits or saves. discard, which the destructor also runs, drops both outputs and
 * the drawing work files. Text and HTML lines go through writeLine into m_file as Shift-JIS with
 * CRLF, while Word text goes to m_doc one paragraph a line. The free helpers give the output path,
 * the server notice and the fixed-width columns the list lines use.
 */
#include "jobrunner/ListFiles.h"

#include "jobrunner/FrontDrawing.h"
#include "jobrunner/JobRoutines.h"
#include "jobrunner/PrintedAbstracts.h"
#include "jobrunner/WorkFiles.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"
#include "platform/Dialogs.h"
#include "platform/FileRead.h"
#include "platform/Letters.h"
#include "platform/WordDocument.h"
#include "shared/EraDate.h"
#include "shared/NumberText.h"
#include "shared/HtmlEscape.h"

#include <QFile>
#include <QFileInfo>

namespace tovrin::jobrunner {

namespace {

// Q is the double quote put around HTML attribute values.
const QString Q = QStringLiteral("\"");

// Published numbers hold "-" or "/" from their fourth character on.
bool isPublished(const QString& number)
{
    // The search from index 3 skips the first three characters: "H01-123" is published by its '-',
    // while in "12-3" the '-' stands at index 2, so it is not.
    return number.indexOf(QLatin1Char('-'), 3) >= 0 || number.indexOf(QLatin1Char('/'), 3) >= 0;
}

} // namespace

QString ListOutputPath(const QString& outputFileName, const QString& dataFolder, ListKind list, ListPlacement placement)
{
    QString path;
    // InDataFolder keeps only the file name and puts it in the data folder. Otherwise a name
    // without '/' goes into the data folder and a path with one is used as given: "list.TXT"
    // becomes dataFolder/list.TXT, and "out/list.TXT" stays.
    if (placement == ListPlacement::InDataFolder)
        path = platform::joinPath(dataFolder, QFileInfo(outputFileName).fileName());
    else
        path =
            outputFileName.contains(QLatin1Char('/')) ? outputFileName : platform::joinPath(dataFolder, outputFileName);
    // A Word list replaces the first ".TXT" and everything after it with ".doc", so "a.TXT.bak"
    // becomes "a.doc". The match is case-sensitive, so "list.txt" keeps its name.
    if (list == ListKind::Word) {
        const qsizetype txt = path.indexOf(QStringLiteral(".TXT"));
        if (txt >= 0) path = path.left(txt) + QStringLiteral(".doc");
    }
    return path;
}

QString NamedOutputPath(const shared::SharedState& s)
{
    // No output name, no route, or a route that does no job all give an empty path.
    if (s.OutputFileName.isEmpty()) return {};
    const OutputRoute* route = FirstRouteFor(s);
    if (!route || !RouteDoesAJob(*route)) return {};
    const OutputMeaning& meaning = OutputMeaningOf(s);
    // Each input kind has its own rule. A kind not listed, or a case whose condition fails, also
    // falls to the empty path.
    switch (route->inputKind) {
    case shared::kBatchInput:
        if (route->output == RunnerOutputKind::List)
            return ListOutputPath(s.OutputFileName, s.DataFolder, meaning.list);
        break;
    case shared::kUsBatchInput:
        if (meaning.listFile()) return ListOutputPath(s.OutputFileName, s.DataFolder, meaning.list);
        break;
    // Web input puts the list in the data folder by its bare file name, and a Word list gets no
    // named path here.
    case shared::kMorvelWebInput:
        if (meaning.listFile() && meaning.list != ListKind::Word)
            return ListOutputPath(s.OutputFileName, s.DataFolder, meaning.list, ListPlacement::InDataFolder);
        break;
    case shared::kPatentWebInput:
        // Patent web input names a file only for the route window "PatWebF", and that file goes in
        // the source folder.
        if (route->window == QLatin1String("PatWebF")) return platform::joinPath(s.SourceFolder, s.OutputFileName);
        break;
    }
    return {};
}

QString ServerLinksNotice(const shared::SharedState& s)
{
    // ServerChoice 1 uses only the first server, 2 only the second, and any other value both. Each
    // server in use needs its address.
    const bool first = s.ServerChoice != 2, second = s.ServerChoice != 1;
    const bool firstMissing = first && s.ServerAddress.isEmpty(), secondMissing = second && s.ServerAddress2.isEmpty();
    // There is nothing to say when each server in use has an address.
    if (!firstMissing && !secondMissing) return {};
    // Links are left out only for the servers without an address: the other's stay in the file.
    if (firstMissing && second && !secondMissing)
        return kOneServerAddressMissing.arg(QStringLiteral("Iｻｰﾊﾞ"), QStringLiteral("Iサーバ"),
                                            QStringLiteral("Kサーバ"));
    // This is the mirror case: the second address is missing while the first server is in use and
    // has one. Both missing, or the only server in use missing, fall to kNoServerAddress.
    if (secondMissing && first && !firstMissing)
        return kOneServerAddressMissing.arg(QStringLiteral("Kｻｰﾊﾞ"), QStringLiteral("Kサーバ"),
                                            QStringLiteral("Iサーバ"));
    return kNoServerAddress;
}

// Only the last three digits are kept, zero-padded: 7 gives "007" and 1234 gives "234".
QString SequenceText(int takenCount) { return QStringLiteral("%1").arg(takenCount % 1000, 3, 10, QLatin1Char('0')); }

QString ApplicantColumn(const QString& applicants)
{
    // The column keeps at most 30 letters. Then ';' becomes a full-width semicolon and each double
    // blank a full-width blank, and padLetters fills it to 22 with full-width blanks.
    QString col = platform::leftLetters(applicants, 30);
    col.replace(QLatin1Char(';'), QStringLiteral("；"));
    col.replace(QStringLiteral("  "), QStringLiteral("　"));
    return platform::padLetters(col, 22, QChar(0x3000));
}

QString IpcColumn(const QString& ipcText)
{
    // Without a '/' no symbol has a group.
    const qsizetype slash = ipcText.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        // No symbol with a group: the text before the first symbol separator.
        QString head = ipcText;
        // The text is cut at the first ';' and then at the first full-width comma, so "A01B;C02"
        // gives "A01B".
        for (const QString& sep : {QStringLiteral(";"), QStringLiteral("，")}) {
            const qsizetype at = head.indexOf(sep);
            if (at >= 0) head = head.left(at);
        }
        return head.trimmed();
    }
    // With a group, the symbol runs from the start to the first blank after the slash and is cut
    // at any ';'. It is then padded with six blanks and trimmed back to the uncut length. Example:
    // "A01B 1/00;C02 3" gives symbol "A01B 1/00;C02" (13), cut "A01B 1/00" (9), and returns it
    // plus four blanks.
    const qsizetype blank = ipcText.indexOf(QLatin1Char(' '), slash);
    const QString symbol = blank >= 0 ? ipcText.left(blank) : ipcText;
    const qsizetype semi = symbol.indexOf(QLatin1Char(';'));
    const QString cut = semi >= 0 ? symbol.left(semi) : symbol;
    return (cut + QString(6, QLatin1Char(' '))).left(symbol.size());
}

QString DateColumn(const BibliographicRecord& r)
{
    // The issue date wins, and the publication date is used only when the issue date is empty.
    QString d = r.IssueDate.isEmpty() ? r.PublicationDate : r.IssueDate;
    // A date containing "発行" loses its first two characters, wherever that text stands.
    if (d.contains(QStringLiteral("発行"))) d = d.mid(2);
    // "令和3年…" → "R3.…", "平成元年…" → "H元.…"; "昭和63年…" keeps its name.
    return shared::shortDottedDate(d, shared::EraLetters::FromHeisei);
}

// The list kind, the Word and HTML flags and the table flag are fixed from the meaning here.
// m_meaning is kept for ExtractSections.
ListFiles::ListFiles(Session& session, const OutputMeaning& meaning, int documentCount)
    : m_session(session), m_meaning(meaning), m_documentCount(documentCount), m_list(meaning.list),
      m_word(m_list == ListKind::Word), m_html(m_list == ListKind::Html), m_table(meaning.titleTable())
{
}

// Destruction always runs discard, after a successful close too.
ListFiles::~ListFiles() { discard(); }

void ListFiles::writeLine(const QString& line)
{
    // A Word list without a document (open failed) writes nothing. Otherwise each line becomes its
    // own paragraph.
    if (m_word) {
        if (!m_doc) return;
        m_doc->typeText(line);
        m_doc->insertParagraph();
        return;
    }
    // Text writes are dropped without notice when the file is not open.
    if (!m_file.isOpen()) return;
    // A page or a text list: a letter Shift-JIS lacks goes in as a character reference.
    QByteArray bytes = platform::encodeForFile(platform::cp932::withCharacterReferences(line));
    // CRLF is appended after encoding, so every line ends in it.
    bytes += "\r\n";
    m_file.write(bytes);
}

QString ListFiles::logoffLinks() const
{
    const auto& s = m_session.state;
    QString links;
    // A server without an address gets no link: "http:///…" would lead nowhere.
    if (s.ServerChoice != 2 && !s.ServerAddress.isEmpty())
        links += QStringLiteral("<A HREF=") + Q + QStringLiteral("http://") + s.ServerAddress +
                 QStringLiteral("/pat_www/logoff") + Q + QStringLiteral(">Iサーバ</A> ");
    // The same rule as ServerLinksNotice applies: ServerChoice 1 skips the second server and 2 the
    // first.
    if (s.ServerChoice != 1 && !s.ServerAddress2.isEmpty())
        links += QStringLiteral("<A HREF=") + Q + QStringLiteral("http://") + s.ServerAddress2 +
                 QStringLiteral("/pat_www/logoff") + Q + QStringLiteral(">Kサーバ</a>");
    return links;
}

bool ListFiles::open()
{
    auto& s = m_session.state;
    // The path uses the default placement, so a bare output name goes to the data folder.
    m_path = ListOutputPath(s.OutputFileName, s.DataFolder, m_list);
    if (m_word) {
        // The template is found in the program folder without regard to case. A missing factory, a
        // missing template or a failed open all give the same Word error, naming the path.
        const QString tmpl = platform::findFileNoCase(s.ProgramFolder, kWordTemplate);
        if (m_session.io.makeWordDocument) m_doc = m_session.io.makeWordDocument();
        if (!m_doc || tmpl.isEmpty() || !m_doc->open(tmpl, m_path)) {
            m_doc.reset();
            m_error = kWordCreateError + m_path;
            return false;
        }
    } else {
        // A failed open keeps the reason with the path in m_error, and no head is written.
        if (!m_file.open(m_path)) {
            m_error = kListCreateError + m_path;
            return false;
        }
        // The HTML head declares Shift_JIS, the encoding writeLine uses.
        if (m_html) {
            for (const QString& line :
                 {QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"),
                  QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">"),
                  QStringLiteral("<TITLE>特許リスト</TITLE>"), QStringLiteral("</HEAD>"),
                  QStringLiteral("<BODY BGCOLOR=\"#FFFFFFFF\" >"), QStringLiteral("<FONT SIZE=3>"),
                  QStringLiteral("<TT>")})
                writeLine(line);
        }
    }

    // The links of an HTML list need the address of each server they lead to: the user hears
    // once which are left out and which the file holds.
    if (m_html)
        if (const QString notice = ServerLinksNotice(s); !notice.isEmpty())
            m_session.io.dialogs.inform(notice, s.ProductTitle, platform::Icon::Exclamation);

    // The list header.
    const QString order = s.OutputOrderText + SelectionSuffix(s.PrintSelection);
    // The header holds the document count given to the constructor, not the number of documents
    // written later.
    QString header = kListTitle + QStringLiteral(" 　(") + shared::numberText(m_documentCount) +
                     QStringLiteral("件) ") + order + QLatin1Char(' ') + s.OutputFileName + QStringLiteral("  (") +
                     s.HeaderText + QStringLiteral(")  ");
    // HTML adds the title, version and logoff links, and those links list only servers that have
    // an address.
    if (m_html)
        header += s.ProductTitle + QLatin1Char(' ') + s.VersionText + QStringLiteral("【Morvelログオフ ") +
                  logoffLinks() + QStringLiteral("】");
    // A Word list gets no header line.
    if (!m_word) writeLine(header);
    if (m_html) writeLine(QStringLiteral("<BR>"));
    // The note about the second line goes only to rows and HTML lists without a table.
    if ((m_list == ListKind::Rows || m_html) && !m_table)
        writeLine(QStringLiteral("　注．２行目は，題名；分野（または要約，手段）が書かれています。"));
    if (m_html) {
        writeLine(QStringLiteral("<BR>"));
        writeLine(QStringLiteral(
            "　注．特許番号か，または「I」or「K」をクリックすると，それぞれのWebサーバに接続し抄録や明細書を見られます。<BR>"));
        writeLine(QStringLiteral(
            "　　　サーバ利用を終えるときは，データの上下にある サーバのログオフ I or K を押してください。<BR>"));
    }
    // This table head matches listDocument's rows in column order. TocOrder "2" swaps the page and
    // IPC columns, and a Titles table widens the title to 50% and ends with the date instead of
    // the field column.
    if (m_table) {
        const bool kind2 = m_meaning.table == ListTable::Titles;
        const bool ipcFirst = s.TocOrder == QLatin1String("2");
        const QString td = QStringLiteral("<td width=") + Q;
        const QString pageCol = td + QStringLiteral("3%") + Q + QStringLiteral(">頁");
        const QString ipcCol = td + QStringLiteral("10%") + Q + QStringLiteral(">ＩＰＣ");
        QString row = QStringLiteral("<tr>") + td + QStringLiteral("10%") + Q + QStringLiteral(">　番号");
        if (s.ServerChoice == 0)
            row += QStringLiteral("<th colspan=") + Q + QStringLiteral("2") + Q + QStringLiteral("><font size=") + Q +
                   QStringLiteral("2") + Q + QStringLiteral(">Svr</font></th>");
        row += td + (kind2 ? QStringLiteral("50%") : QStringLiteral("25%")) + Q + QStringLiteral(">　発明の名称");
        row += ipcFirst ? ipcCol : pageCol;
        row += td + (kind2 ? QStringLiteral("20%") : QStringLiteral("15%")) + Q + QStringLiteral(">　出願人");
        row += ipcFirst ? pageCol : ipcCol;
        row += kind2 ? td + QStringLiteral("15%") + Q + QStringLiteral(">発行日")
                     : td + QStringLiteral("35%") + Q + QStringLiteral(">　　分　野");
        row += QStringLiteral("</tr>");
        writeLine(QStringLiteral("<br>"));
        writeLine(QStringLiteral("<table border=1>"));
        writeLine(row);
    }
    return true;
}

QString ListFiles::documentLink(const QString& server, const QString& key, bool published, bool target) const
{
    (void)published;
    // The key is HTML-escaped with its quotes. `target` adds target="_blank", so the document
    // opens in a new window.
    return QStringLiteral("<A HREF=") + Q + QStringLiteral("http://") + server + QStringLiteral("/pat_www/document?") +
           shared::escapeHtmlWithQuotes(key) + QStringLiteral("/sel.htm-*OFFLINE") + Q +
           (target ? QStringLiteral(" target=") + Q + QStringLiteral("_blank") + Q : QString()) + QLatin1Char('>');
}

QString ListFiles::numberCell(const QString& listNumber) const
{
    const auto& s = m_session.state;
    // The key comes from the list number. An invalid key leaves the number as plain escaped text.
    const DocumentKeyParts key = MakeDocumentKey(listNumber);
    const QString number = shared::escapeHtmlKeepingQuotes(listNumber);
    const bool published = isPublished(listNumber);
    // With one server chosen there is a single link: an unpublished number gets a leading blank,
    // and only a published one opens in a new window.
    if (s.ServerChoice != 0) {
        // The chosen server: the second one when only the second is used.
        const QString server = s.ServerChoice == 2 ? s.ServerAddress2 : s.ServerAddress;
        if (!key.isValid() || server.isEmpty()) return number;
        return (published ? QString() : QStringLiteral(" ")) + documentLink(server, key.key(), published, published) +
               number + QStringLiteral("</A>");
    }
    const QString cell = QStringLiteral(" <td width=") + Q + QStringLiteral("1%") + Q + QLatin1Char('>');
    if (!key.isValid()) return number + cell + cell;
    auto link = [&](const QString& server, const QString& label) {
        return server.isEmpty() ? QString()
                                : QStringLiteral("<font size=2>") + documentLink(server, key.key(), published, true) +
                                      label + QStringLiteral("</font></A>");
    };
    return number + cell + link(s.ServerAddress, QStringLiteral("I")) + cell +
           link(s.ServerAddress2, QStringLiteral("K"));
}

void ListFiles::writeSections(const SectionResult& sections)
{
    // Only line outputs are written, and other section outputs do not reach lists.
    for (const auto& o : sections.outputs)
        if (o.kind == SectionOutput::Kind::Line) writeLine(o.text);
}

void ListFiles::document(const ListDocument& doc)
{
    // The count rises before writing, so the first document sees 1 and gets no page break.
    ++m_documentsWritten;
    // Word and text lists write each document in full, while rows and HTML lists write one list
    // line or table row.
    if (m_word || m_list == ListKind::Text) wordOrTextDocument(doc);
    else listDocument(doc);
}

void ListFiles::wordOrTextDocument(const ListDocument& doc)
{
    const auto& r = doc.record;
    // Each Word document starts a new page; the last is followed by none.
    if (m_word && m_documentsWritten > 1 && m_doc) m_doc->insertPageBreak();
    if (!m_word) {
        writeLine(QString());
        writeLine(QString());
        writeLine(QStringLiteral("-") + shared::printedNumber(doc.serial) + QStringLiteral("-     -Morvel-"));
    }
    writeLine(NumberLineText(r));
    writeLine(ApplicantLineText(r));
    writeLine(IpcLineText(r));
    writeLine(TitleText(r));

    SectionInput in;
    in.meaning = m_meaning;
    in.title = r.Title;
    in.patentNumber = r.PatentNumber;
    // An empty BulletGlyph falls back to "●".
    in.bulletGlyph = m_session.state.BulletGlyph.isEmpty() ? QStringLiteral("●") : m_session.state.BulletGlyph;
    writeSections(ExtractSections(in, doc.sections));

    // Only Word documents get the front drawing. Converting it uses the program folder's work
    // files, which close and discard remove.
    if (m_word && m_doc) {
        QString passedOver;
        const QImage drawing = LoadFrontDrawing(m_session, doc.folder, &passedOver);
        if (!drawing.isNull()) m_doc->pastePicture(drawing);
        // A passed-over drawing is added once to the caller's unread list, when one is given.
        if (!passedOver.isEmpty() && doc.unread && !doc.unread->contains(passedOver)) *doc.unread << passedOver;
    }
}

void ListFiles::listDocument(const ListDocument& doc)
{
    const auto& s = m_session.state;
    const auto& r = doc.record;
    const QString listNumber = MakeListNumber(r);
    // In HTML the number becomes the linked cell numberCell escapes. The other texts go through
    // `text`, which escapes only for HTML.
    const QString numberText = m_html ? numberCell(listNumber) : listNumber;
    const QString applicants = ApplicantColumn(r.Applicants);
    const QString ipc = IpcColumn(r.IpcText);
    auto text = [&](const QString& t) { return m_html ? shared::escapeHtmlKeepingQuotes(t) : t; };

    if (!m_table) {
        // Example: a taken count of 7 gives "007 ", then the applicant column, '*', the number, a
        // blank and the IPC column.
        const QString listLine = SequenceText(doc.takenCount) + QLatin1Char(' ') + text(applicants) + QLatin1Char('*') +
                                 numberText + QLatin1Char(' ') + text(ipc);
        if (m_html) {
            writeLine(QStringLiteral("<BR>"));
            writeLine(listLine + QStringLiteral("<BR>"));
        } else {
            writeLine(QString());
            writeLine(listLine);
        }
    }

    SectionInput in;
    in.meaning = m_meaning;
    in.title = r.Title;
    in.patentNumber = r.PatentNumber;
    in.bulletGlyph = s.BulletGlyph.isEmpty() ? QStringLiteral("●") : s.BulletGlyph;
    const SectionResult sections = ExtractSections(in, doc.sections);
    writeSections(sections);

    // The row follows the head open wrote, with the same column order set by TocOrder and the
    // table kind.
    if (m_table) {
        const bool kind2 = m_meaning.table == ListTable::Titles;
        const bool ipcFirst = s.TocOrder == QLatin1String("2");
        const QString td = QStringLiteral("<td width=") + Q;
        // The full-width padding from ApplicantColumn is stripped for the table cell.
        QString applicantCell = applicants;
        while (applicantCell.endsWith(QChar(0x3000))) applicantCell.chop(1);
        QString row = QStringLiteral("<tr>") + td + QStringLiteral("12%") + Q + QLatin1Char('>') + numberText + td +
                      (kind2 ? QStringLiteral("50%") : QStringLiteral("25%")) + Q + QLatin1Char('>') + text(r.Title) +
                      td;
        if (ipcFirst) row += QStringLiteral("10%") + Q + QLatin1Char('>') + text(ipc) + td;
        else row += QStringLiteral("3%") + Q + QLatin1Char('>') + text(r.PageCount) + td;
        row += (kind2 ? QStringLiteral("20%") : QStringLiteral("15%")) + Q + QLatin1Char('>') + text(applicantCell);
        if (ipcFirst) row += td + QStringLiteral("3%") + Q + QLatin1Char('>') + text(r.PageCount);
        else row += td + QStringLiteral("10%") + Q + QLatin1Char('>') + text(ipc);
        // A Titles table ends with the short dated column, and any other table with the summary
        // from ExtractSections.
        if (kind2) row += td + QStringLiteral("15%") + Q + QLatin1Char('>') + text(DateColumn(r));
        else row += td + QStringLiteral("35%") + Q + QLatin1Char('>') + text(sections.summaryText);
        row += QStringLiteral("</tr>");
        writeLine(row);
    }
}

bool ListFiles::close()
{
    const auto& s = m_session.state;
    // Text and rows lists end with a blank line and the end-of-data line. HTML closes any table,
    // then writes the end line with logoff links and closes the document. Word gets no tail.
    if (m_list == ListKind::Text || m_list == ListKind::Rows) {
        writeLine(QString());
        writeLine(kEndOfData + s.ProductTitle);
    } else if (m_html) {
        if (m_table) writeLine(QStringLiteral("</table>"));
        writeLine(QStringLiteral("<BR><BR>　") + kEndOfData + s.ProductTitle + QLatin1Char(' ') + s.VersionText +
                  QStringLiteral("　【Morvelログオフ ") + logoffLinks() + QStringLiteral("】"));
        writeLine(QStringLiteral("</BODY></HTML>"));
    }
    if (m_word) {
        // Drawing work files are removed before saving, whether or not the save works.
        RemoveDrawingWorkFiles(s.ProgramFolder);
        if (!m_doc) return false;
        // The document is released whatever saveAndClose returns, and a failure sets the write
        // error with the path.
        const bool ok = m_doc->saveAndClose();
        m_doc.reset();
        if (!ok) m_error = kListWriteError + m_path;
        return ok;
    }
    // A file that is not open gives false without touching m_error.
    if (!m_file.isOpen()) return false;
    const bool ok = m_file.commit();
    // A failed commit sets the write error with the path.
    if (!ok) m_error = kListWriteError + m_path;
    return ok;
}

void ListFiles::discard()
{
    // Both outputs are told to drop their work. After close the Word document is already reset, so
    // only the file is.
    m_file.discard();
    if (m_doc) {
        m_doc->discard();
        m_doc.reset();
    }
    // Word lists also remove the drawing work files a list that was never closed may have left.
    if (m_word) RemoveDrawingWorkFiles(m_session.state.ProgramFolder);
}

} // namespace tovrin::jobrunner
