#pragma once
#include "support/DocFolderBuilder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tovrin::test::forms {

// The forms each input of the start window takes in practice, in one place, and what each
// input holds, counted here from the builder: the road tables (tests/*/e2e/*_roads_test.cpp)
// run every form through the start window and check the road's output against the holding with
// the shared checks of support/RoadChecks.h. A new form is a row of its family's list below.

// What an input holds: its records in number order, each with the words only it holds.
struct Record {
    QString number;                      // as every output prints it, half-width ("2026-055501", "US 6000001")
    QString title;                       // words of this record alone
    std::map<QString, QString> sections; // section name ("field", "problem", "means", "claims", "abstract") → its words
    int drawings = 0;                    // drawings the input names for it
    int pages = 0;                       // its pages, where the input says
    int year = 0;                        // a registered patent's year of issue (0: its number's year)
};

struct Holding {
    std::vector<Record> records; // in number order
    QStringList letters;         // letters outside ASCII and the common kanji the output must keep
    int drawings() const;
    // Drawings the input names that give no picture ("2026060123/000002"): an output that prints
    // drawings names each with why, in place of printing it.
    QStringList drawingsPassedOver;
    // Drawings whose address leaves the page's own folders: counted in the end message, never read.
    int drawingsOutside = 0;
};

// ---- A batch's document folders ------------------------------------------------------------

enum class Bracket { FullWidth, HalfWidth, None }; // the bracketed part of the number line
enum class SectionForm { OneLine, HeadingNumbered, HeadingPlain };

// What the gazettes are: publications, registered patents with their publication history, or
// publications of today with every item of the number line filled (a line near the paper's edge).
enum class Gazette { Publication, Registered, FullNumberLine };

struct BatchForm {
    const char* name;
    Bracket bracket;
    SectionForm sections;
    bool lineFeeds = false; // LF line ends in every text file
    // Today's files and what older tools leave in a batch.
    bool numbersAlone = false;       // a paragraph number alone on its line, the text on the next
    TextTail tail = TextTail::None;  // what follows the text of every text file
    bool drawingsNotDecoded = false; // the front drawings: cut short, empty, text under the name
    Gazette gazette = Gazette::Publication;
    // The longest head: six class entries with their editions (a class line past the drawing
    // box's left edge) and upright front drawings taller than the box's middle.
    bool longestHead = false;
};
// The older form (full-width bracket, one-line sections), headings on their own line with a
// numbered or an unnumbered paragraph (publications since about 2000), no bracket, LF line ends;
// today's description (headings and paragraph numbers alone on their lines), text files ending
// in a DOS end-of-file byte or padded with NULs, drawings that do not decode; today's registered
// gazettes and publications with half-width brackets, 令和 dates and "(P…)" numbers on every item.
const std::vector<BatchForm>& batchForms();
// Today's registered gazettes with the longest head the batch printers and the viewer take: a
// number line of two lines, six class entries, tall upright drawings. A row of those printers'
// tables of its own: the class tables would count its six classes apart.
const BatchForm& longestHeadForm();

struct FormBatch {
    std::vector<DocFolderBuilder> docs; // in folder order, which is not number order
    Holding holding;
};
// Four publications, two of 2026 whose serials' last four digits order them the other way
// round, three with a front drawing; field, problem and solution, means, claims and the
// description `Dej` (the field, the background art "background" and the embodiment
// "description", which only the whole description shows) in `form`; one applicant, an inventor each (the
// two of 2026 share theirs) and one IPC (sections "applicant", "inventor", "ipc"), and its pages.
// A registered form's records are numbered by their patent numbers ("7155501") in folders
// "07155501" and hold no abstract, as a registered gazette has none; today's forms name each record's
// application date and claim count (sections "filed", "claimCount").
FormBatch formBatch(const BatchForm& form);

// ---- A batch's US document folders ---------------------------------------------------------

struct UsForm {
    const char* name;
    bool eightDigits;       // one number of eight digits (every patent since 2018)
    bool lineFeeds = false; // LF line ends
    bool crowded = false;   // the eight-digit patent of today: a claim with a one-word chemical name longer
                            // than a column, class codes written on one line, 60 inventors
    bool application =
        false; // a fourth record: a published application, named by its publication number, no issue date
};
const std::vector<UsForm>& usForms();
// Three US patents in folder order not number order, two issued in one year, two with a front
// drawing, each with its abstract and claims; a published application after them where the form
// has one.
FormBatch usBatch(const UsForm& form);

// ---- Saved pages -----------------------------------------------------------------------------

enum class Charset {
    ShiftJis,
    Utf8,
    Utf8Bom,
    EucJp,
    Utf16Bom,
    Latin1,      // declared "iso-8859-1" as a Western server writes it (bytes of windows-1252, as browsers read it)
    Windows1252, // declared "windows-1252" as Chromium and Firefox write it into a page they save
    // UTF-8 bytes under a declaration of another set left as it was (headless Chromium's
    // --dump-dom, a page's source pasted into an editor and saved)
    Utf8UnderLatin1,
    Utf8UnderWindows1252,
    Utf8UnderEucJp,
};
// Whether the page's bytes are Unicode (UTF-8 or UTF-16), which hold every letter.
bool unicodeBytes(Charset charset);
enum class Saved {
    Server,     // as the server writes it: upper-case tags, CP932, CR LF
    HtmlOnly,   // a browser's "HTML only": lower case, quoted, LF
    Complete,   // a browser's "complete": HTML only, its drawings in "NAME_files" beside it
    FromDom,    // written back from the DOM (headless Chromium's dump): lower case, the meta first
    SingleFile, // a browser's "single file" (.mhtml): a MIME message, the page quoted-printable, its pictures base64
};

struct PageForm {
    const char* name;
    Saved saved;
    Charset charset;
    bool foot = false;              // the page's copyright foot after the last record
    bool noscript = false;          // a <noscript> block holding upper-case tags in the head
    bool lateDeclaration = false;   // the charset's meta after 11 KB of head script
    const char* fileName = nullptr; // the page's file name ("R&D.htm"), "page.htm" without one
    bool baseHref = false; // a <base href> of the server ("http://morvel.test/pat_www/"), addresses relative to it
    // Saved complete, a picture's address holds "%00" after the name of a link of the page's
    // folder that leads out of it (`linksOut`): "page_files/x%00.gif" is "page_files/x" to the system.
    bool controlAddress = false;
    // The longest lines the printers take from a page: the first record's applicants three (its
    // classes seven), its owners five (about 230 letters).
    bool longestLines = false;
};

// Encodes a page's text in `charset`, with a meta of its own when the charset is not Shift-JIS
// (none is added when `meta` is false) and CR LF or LF as `saved` writes it.
QByteArray encodePage(const QString& html, Charset charset, Saved saved);

// The page `html` (its bytes) as a browser's single-file save holds it, saved from `location`,
// with `pictures` (address → bytes) as parts of their own: CR LF line ends, "=3D" and the
// letters beyond ASCII quoted-printable, the pictures base64.
QByteArray singleFileSave(const QString& location, const QByteArray& html,
                          const std::map<QString, QByteArray>& pictures);

// A Morvel result page: three records (two of 2026), one letter outside Shift-JIS in Unicode
// forms (UTF-8 and EUC-JP pages only hold it), drawings addressed as `saved` writes them;
// applicants with "&" as the service writes it ("&#0038;"), "&lt;", "&gt;" and "&eacute;", and a
// third line whose "&#0038;lt;" prints "&lt;".
struct MorvelPage {
    QString fileName;                     // the page's name in its folder
    QByteArray bytes;                     // the page
    QString text;                         // the page as text, as a copy of it onto the clipboard holds it
    std::map<QString, QByteArray> beside; // the drawings beside the page ("page_files/KeyImg_L.gif")
    std::map<QString, QByteArray> served; // what the server holds of each record: empty bytes for a drawing
    QStringList linksOut;                 // links beside the page to a picture outside its folders ("page_files/x")
    Holding holding;
};
const std::vector<PageForm>& morvelForms();
MorvelPage morvelPage(const PageForm& form);

// Saved Patent Web pages of three records, two of 2026, each with its clip, class and abstract,
// Western names ("æ", "ø", "é", "ü", a typographic apostrophe; a letter the page's set lacks as
// its reference), "&" written "&#0038;" as the service writes it ("&amp;" once a browser saved
// it), an owner "&#0038;lt;Nordic&#0038;gt;" that prints "&lt;Nordic&gt;": the result list
// ("Record 1 of 3", which the printers read) and the full-record page with its contents (PatWebF).
struct PatentWebSaved {
    QString fileName; // the result page's name in its folder
    QByteArray resultPage;
    QString resultText; // the result page as text, as a copy of it onto the clipboard holds it
    QByteArray fullRecordPage;
    std::map<QString, QByteArray> served; // the clips' addresses at the clip service (no login asked)
    std::map<QString, QByteArray> beside; // a page saved complete: its clips and a page icon ("page_files/pdf.gif")
    std::map<QString, QByteArray> claims; // the patent server's full-text page of each number ("6000001")
    QStringList linksOut;                 // links beside the page to a picture outside its folders
    Holding holding;
};
const std::vector<PageForm>& patentWebForms();
PatentWebSaved patentWebPage(const PageForm& form);

// A processed Patent Web file (PatWebF's output, PatWeb3K's and the split's input): three records
// with a drawing for the first, an abstract each, a title with a letter Shift-JIS lacks as its
// reference; as PatWebF writes it, as the page browser's join leaves it (a record marked not
// needed, a memo), with the translation's blocks; and the page browser's join of the split's
// pages of the last (the second marked, a memo): as the split wrote them, as a browser saved them
// again (Chromium's complete save; the first with its clip saved beside it), and a mix of the two
// (the first saved again without its clip, the second untouched).
enum class JoinedPages { None, AsSplit, SavedAgain, Mixed };
struct ProcessedForm {
    const char* name;
    bool joined = false;
    bool translated = false;
    JoinedPages pages = JoinedPages::None;
};
const std::vector<ProcessedForm>& processedForms();
struct ProcessedInput {
    QByteArray bytes; // empty for a join of pages: the join makes the file of `pages`
    // The pages the join takes in, in list order: files of the test data (tests/data/browsing/resaved/joined/).
    QStringList pages;
    std::map<QString, QByteArray> served; // the clips' addresses at the clip service
    Holding holding;
};
ProcessedInput processedFile(const ProcessedForm& form);

// A page of the split (an individual file) as a user's tools may leave it, the page browser's
// input: as the split writes it, saved again by an editor in another set (its declaration
// changed with it; LF line ends in UTF-8), or its declaration changed and its Shift-JIS bytes
// kept (edited outside the program).
struct IndividualForm {
    const char* name;
    const char* charset; // the set it is saved in and declares: "Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP", "UTF-16"
    bool sameBytes = false; // only the declaration says `charset`
};
const std::vector<IndividualForm>& individualForms();
QByteArray individualPage(const QByteArray& splitPage, const IndividualForm& form);

// The search system's HTML page of each document ("sel.htm" in its folder, the keyword
// analysis's input): four documents, each with a word of its own and a word they all share.
const std::vector<PageForm>& selPageForms();
struct SelPages {
    std::map<QString, QByteArray> files; // "2026055501/sel.htm" → the page
    Holding holding;                     // a record's number: its own word
    QString shared;                      // the word every page holds
};
SelPages selPages(const PageForm& form);

// ---- Citing pages ----------------------------------------------------------------------------

// A page the user copies from the service (the clipboard holds it).
struct CopiedForm {
    const char* name;
    Saved saved;                         // the service's page as copied, or as a browser writes it
    bool references;                     // letters as the service writes them ("M&#0252;ller")
    Charset charset = Charset::ShiftJis; // the set the page declares in its head (a meta when not Shift-JIS) and a
                                         // browser saves it in; a copy holds text, so the set shows only as the meta
};
const std::vector<CopiedForm>& citingForms();
// A copied citing page of US5123456: four citing patents, two of 2026 by one owner; a record's
// number is the citing patent's, its title its owner's first word.
struct CitingPage {
    QString text; // as the clipboard holds it
    Holding holding;
};
CitingPage citingPage(const CopiedForm& form);

// ---- Family report pages ---------------------------------------------------------------------

// A copied "Complete Family Report" of this month and last month's page (the same form): the
// monitored family EP0512345, its title with a letter Shift-JIS lacks (written as a reference),
// gains two members of 2026; a second family is not monitored. A record is a member of the
// monitored family.
struct FamilyPages {
    QString thisMonth; // as the clipboard holds it
    QString lastMonth;
    QByteArray lastMonthFile; // last month's page as the form saves it (the set's bytes, its mark, its line ends)
    QString ledger;           // the monitoring ledger's line of the family
    Holding holding;
    int newMembers = 0; // members this month holds that last month's page does not
};
const std::vector<CopiedForm>& familyForms();
FamilyPages familyPages(const CopiedForm& form);

// ---- Table downloads -------------------------------------------------------------------------

// How the fields of a table's rows are quoted.
enum class Quotes {
    Every,     // the download's own form: every field, an empty one as ""
    TextCells, // LibreOffice saving with "quote all text cells": text quoted, empty and number cells bare
    AsNeeded,  // a spreadsheet's default: only a field with a separator, a quote or a line end
};
// How the download writes its dates.
// "令和8年3月5日", "20260305", "R8.3.5", "R8/3/5" (a spreadsheet's Japanese calendar), "令和8(2026)年3月5日"
enum class DateForm { Era, Compact, EraLetter, EraLetterSlashes, EraWithWesternYear };

struct CsvForm {
    const char* name;
    Charset charset;
    bool lineFeeds;
    Quotes quotes = Quotes::Every;
    char separator = ',';
    bool blankFirstLine = false; // an empty line before the header
    bool multiLineCell = false;  // an applicant's name broken over two lines inside its quotes
    DateForm dates = DateForm::Era;
};
// The download as the service writes it, in every set a spreadsheet or an editor saves it, as
// LibreOffice saves it back (every text cell quoted, quotes only where needed, "Unicode text":
// UTF-16 with tabs, semicolons), with a blank first line, a multi-line cell, compact and
// era-letter dates (dotted and slashed), era dates with their western year in brackets.
const std::vector<CsvForm>& csvForms();
// A table's lines as `form` saves them (its set, its mark, its line ends, a blank first line): a
// download, or a list the program wrote and a user saved again.
QByteArray tableBytes(const QStringList& lines, const CsvForm& form);
// Rows of cells written as `form` quotes and separates them, then as tableBytes.
QByteArray csvBytes(const QList<QStringList>& rows, const CsvForm& form);
// A Morvel CSV download of four dated records, two of 2026 by one applicant; the header line
// as the download writes it; an applicant's name with a letter beyond JIS X 0208.
QByteArray csvDownload(const CsvForm& form);
// Its records: the number (without its kind) and, as the title, the applicant's name without
// its company form.
Holding csvHolding();
// The family monitoring ledger as `form` saves it: a header row, the two patents `patents` (the
// ledger number, the patent, its title and note as typed) and empty rows between and after.
struct LedgerPatent {
    QString number, patent, title, note;
};
QByteArray ledgerBytes(const std::vector<LedgerPatent>& patents, const CsvForm& form);

// ---- Number lists pasted from the clipboard -------------------------------------------------

struct NumberListForm {
    const char* name;
    QString separator;               // between the numbers: "\r\n", "\n", "、", "，", U+00A0, U+2028, "\t"
    Bracket bracket = Bracket::None; // each publication followed by its bracketed form ("(P2026-055501A)")
    char16_t range = 0; // the second and third numbers joined by this mark ("〜" U+301C as Linux types it, "～" U+FF5E)
    bool fullWidth = false; // the numbers in full-width digits ("特開２０２６－０５５５０１")
    // Rows of two cells, as a spreadsheet or a word-processor table copies them: the separator
    // parts the cells, this ends each row ("\r\n", a lone "\r"); empty: no rows.
    QString rowEnd = {};
    // The first two numbers in one cell on two lines, quoted as a spreadsheet copies such a cell
    // ("\"特開2026-060123\n特開2025-033301\"").
    bool quotedCell = false;
    // The numbers cited in a sentence, as a translated publication writes them ("従来、特開
    // 2026-060123号公報および…に記載の装置が知られている。"): the separator joins them.
    bool sentence = false;
};
const std::vector<NumberListForm>& numberListForms();
// A user's note ("髙橋メモ：") and a list of three publications, two of 2026, not in number
// order, and an eight-digit US patent (left out without `us`); `publications` holds the three
// (a record's title: the words the server's page of it holds), `all` every number of the list (a
// US record's number "10123458").
struct NumberList {
    QString text; // as the clipboard holds it
    Holding publications;
    Holding all;
    // The search server's page of each publication by its serial ("055501"): its number and title.
    std::map<QString, QByteArray> pages;
};
NumberList numberList(const NumberListForm& form, bool us = true);

// ---- Texts a user writes in an editor: the attachment note, the user help, the settings file --

enum class WrittenSet { Utf8, Utf8Marked, ShiftJis, Utf16LeMarked };
struct WrittenTextForm {
    const char* name;
    WrittenSet set;
    const char* lineEnd;
};
// A Linux editor's new file (UTF-8, LF, no mark), Windows Notepad's ("Shift-JIS, CR LF"; UTF-8
// with its mark; UTF-16 LE with its mark), an old Mac editor's lone CR.
const std::vector<WrittenTextForm>& writtenTextForms();
// The lines as the form writes them, each ended by its line end.
QByteArray writtenText(const WrittenTextForm& form, const QStringList& lines);

// A settings file whose lines are not all in one set, as users' tools leave one: UTF-8 with its
// mark holding two lines pasted from the old Shift-JIS file (the translator's path among them);
// Shift-JIS holding a line in the NEC-selected IBM codes, to which a shell appended a UTF-8 line
// with LF (`echo 'メモ=断熱材の件' >> QZsrk.INF`); Shift-JIS as the program writes it, to which a
// shell appended a later first server (`appended`, in UTF-8 with LF); UTF-8 without a mark and with
// LF, as a Linux editor saves it, holding one line pasted from Shift-JIS (the translator's path); as
// controls, the same lines wholly in Shift-JIS and wholly in UTF-8 with its mark, CR LF.
struct MixedTextForm {
    const char* name;
    WrittenSet set;                 // the set the file shows: ShiftJis, Utf8 or Utf8Marked
    bool mixed;                     // false: a control
    const char* appended = nullptr; // a line a UTF-8 shell appended after the others
};
const std::vector<MixedTextForm>& mixedTextForms();
// The lines of the form's file as their writers meant them: print name, data folder, header, first
// server, translator, family line, two memos, a person in charge, the hyperlink builder's and the
// abstracts window's choices; then the appended line, if any.
QStringList mixedTextLines(const MixedTextForm& form);
QByteArray mixedText(const MixedTextForm& form);
// The bytes the form's file holds one of those lines in, its line end left out.
QByteArray mixedLineBytes(const MixedTextForm& form, const QString& line);
// What a writer that keeps every line it does not change leaves of the form's file, given the
// lines as they should now stand: a line of the file with the bytes the file holds it in, any
// other in the set the file shows; every line ended by CR LF, the mark kept.
QByteArray mixedTextWrittenBack(const MixedTextForm& form, const QStringList& lines);

// The form's name for a row's message.
QString formName(const char* name);

} // namespace tovrin::test::forms
