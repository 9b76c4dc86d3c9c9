/*
 * Converts copied Japanese patent or utility-model numbers into the inquiry page's input form, and
 * builds the instruction page that shows the result's warnings. ConvertApplicationNumber looks for
 * the first designation from kDesignations in the copied text. It then cuts out the number, adds
 * an era letter to the year and zero-pads it. It collects warning records built from kWarnHead
 * along the way. InstructionPageBytes takes those warnings and the inquiry address from
 * InquiryPageUrl and lays out the page one CR LF record at a time.
 */
#include "browsing/ExamProgress.h"

#include "shared/DigitGroups.h"
#include "shared/NarrowText.h"
#include "shared/ServiceHosts.h"
#include "platform/Cp932.h"
#include "platform/FileReplace.h"

namespace tovrin::browsing {

using shared::inquiryPageHost;

namespace {

const QString kQ = QStringLiteral("\"");
const QString kCrLf = QStringLiteral("\r\n");

enum class Kind { None, Application, LaidOpen, Examined, Registration };

// One designation to search for: its text, the era letter it implies (empty when it names none),
// its kind, and its length.
struct Designation {
    const char16_t* word;
    const char* era;
    Kind kind;
    // Counts the designation's letters without its blank, because the number loop drops blanks.
    // For the spaced forms, 特許出願 平 gives 特許出願平, which is 5. So number.mid(length) starts at the
    // year.
    int length;
};

// Tried in this order; the first found decides.
const Designation kDesignations[] = {
    {u"特願昭", "S", Kind::Application, 3},
    {u"特願平", "H", Kind::Application, 3},
    {u"特願", "", Kind::Application, 2},
    {u"特許出願 平", "H", Kind::Application, 5},
    {u"特許出願 昭", "S", Kind::Application, 5},
    {u"特許出願", "", Kind::Application, 4},
    {u"実願昭", "S", Kind::Application, 3},
    {u"実願平", "H", Kind::Application, 3},
    {u"実願", "", Kind::Application, 2},
    {u"実用新案出願 平", "H", Kind::Application, 7},
    {u"実用新案出願 昭", "S", Kind::Application, 7},
    {u"実用新案出願", "", Kind::Application, 6},
    {u"特開昭", "S", Kind::LaidOpen, 3},
    {u"特開平", "H", Kind::LaidOpen, 3},
    {u"特開", "", Kind::LaidOpen, 2},
    {u"特許公開 平", "H", Kind::LaidOpen, 5},
    {u"特許公開 昭", "S", Kind::LaidOpen, 5},
    {u"特許公開", "", Kind::LaidOpen, 4},
    {u"実開昭", "S", Kind::LaidOpen, 3},
    {u"実開平", "H", Kind::LaidOpen, 3},
    {u"実開", "", Kind::LaidOpen, 2},
    {u"実用新案公開 平", "H", Kind::LaidOpen, 7},
    {u"実用新案公開 昭", "S", Kind::LaidOpen, 7},
    {u"実用新案公開", "", Kind::LaidOpen, 6},
    {u"特公昭", "S", Kind::Examined, 3},
    {u"特公平", "H", Kind::Examined, 3},
    {u"特公", "", Kind::Examined, 2},
    {u"特許公告 平", "H", Kind::Examined, 5},
    {u"特許公告 昭", "S", Kind::Examined, 5},
    {u"特許公告", "", Kind::Examined, 4},
    {u"実公昭", "S", Kind::Examined, 3},
    {u"実公平", "H", Kind::Examined, 3},
    {u"実公", "", Kind::Examined, 2},
    {u"実用新案公告 平", "H", Kind::Examined, 7},
    {u"実用新案公告 昭", "S", Kind::Examined, 7},
    {u"実用新案公告", "", Kind::Examined, 6},
    {u"特許第", "", Kind::Registration, 3},
    {u"特許", "", Kind::Registration, 2},
    {u"実用新案", "", Kind::Registration, 4},
};

// Each warning opens with this size-5 FONT tag and adds its own closing ">" and colour. It also
// closes a font tag that is left open before it.
const QString kWarnHead = QStringLiteral("<BR></font><FONT SIZE=") + kQ + QStringLiteral("5") + kQ;

QString warningA()
{
    return kWarnHead + QStringLiteral("><font color=999900><B>★ご注意・・・何もコピーされていないので，") +
           QStringLiteral("番号は手で入力してください。<BR>");
}
QString warningB()
{
    return kWarnHead + QStringLiteral("><font color=ff0000><B>★ご注意・・・") +
           QStringLiteral("コピーされた番号は出願番号ではありません。利用者においてＩＰＤＬの入力画面の") +
           QStringLiteral("「番号種別」を正しく変更して使ってください。<BR>");
}
QString warningC()
{
    return kWarnHead + QStringLiteral("><font color=ff0000><B>★ご注意・・・") +
           QStringLiteral("コピーされているデータは番号ではないようです。ご注意ください。<BR>");
}
QString warningD()
{
    return kWarnHead + QStringLiteral("><font color=ff0000><B>★ご注意・・・コピーされているデータにハイフンが") +
           QStringLiteral("ありません。番号貼り付けした後，形式を整えてください。<BR>");
}

} // namespace

InquiryNumber ConvertApplicationNumber(const QString& copied)
{
    InquiryNumber out;
    if (copied.isEmpty()) {
        out.warnings << warningA();
        return out;
    }
    // Matching and the digit and S/H tests below all run on this converted text, not on the copied
    // one.
    const QString text = shared::narrowUpper(copied);
    const Designation* found = nullptr;
    int position = -1;
    // The table order decides ties, so each longer form must come before any shorter one it
    // contains. 特許 comes after all the 特許… forms; otherwise it would catch 特許出願.
    for (const auto& d : kDesignations) {
        position = text.indexOf(QString::fromUtf16(d.word));
        if (position >= 0) {
            found = &d;
            break;
        }
    }
    // Laid-open, examined and registration numbers still get a result, but each carries warningB.
    if (found && found->kind != Kind::Application) out.warnings << warningB();
    if (found && found->kind == Kind::Registration) {
        // A registration number is taken as the text after the designation's length, counted from
        // the start of the text, with no hyphen handling.
        out.result = text.mid(found->length);
        return out;
    }
    if (!found) {
        // Text that already begins with S or H is taken as converted and passes through without
        // warningC.
        if (!text.startsWith(QLatin1Char('S')) && !text.startsWith(QLatin1Char('H'))) out.warnings << warningC();
        out.result = text;
        return out;
    }
    const int kw = found->length;
    // The number: the text from the designation on without its blanks, up to a character above
    // "9" or one that closes a number (a closing bracket, a mark no digit follows; a blank behind
    // it counts: "特願平3-12345. 5件" ends at the stop); the character right after the
    // designation is not looked at.
    QString number;
    for (int i = position; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ')) continue;
        // The designation's own letters are all above "9", so the stop test only starts once they
        // are in.
        if (number.size() > kw &&
            (c.unicode() > u'9' || shared::closesNumber(c, i + 1 < text.size() ? text.at(i + 1) : QChar())))
            break;
        number += c;
    }
    const int hyphen = number.indexOf(QLatin1Char('-'));
    // With no hyphen, the result keeps the designation too, e.g. 特願平312345 stays as collected.
    if (hyphen < 0) {
        out.warnings << warningD();
        out.result = number;
        return out;
    }
    QString year = number.mid(kw, hyphen - kw);
    int value = 0;
    // Reads the leading digits of the year and stops at the first non-digit. The 100000 cap keeps
    // the int from overflowing on a long run of digits.
    for (int i = 0; i < year.size() && year.at(i).unicode() >= u'0' && year.at(i).unicode() <= u'9' && value < 100000;
         ++i)
        value = value * 10 + (year.at(i).unicode() - u'0');
    QString era = QString::fromLatin1(found->era);
    // A bare designation gets H only for a year below 40: 特願3-12345 gives H03-12345, while
    // 特願62-1234 stays 62-1234.
    if (era.isEmpty() && value < 40) era = QStringLiteral("H");
    // 特願平3-12345 traces to year "3", padded to "03", giving H03-12345. Two-digit years are kept as
    // they are.
    if (year.size() == 1) year.prepend(QLatin1Char('0'));
    out.result = era + year + QStringLiteral("-") + number.mid(hyphen + 1);
    return out;
}

QString InquiryPageUrl()
{
    return QStringLiteral("http://") + inquiryPageHost() + QStringLiteral("/RS1/html/n_input.htm");
}

QByteArray InstructionPageBytes(const QString& url, const QStringList& warnings)
{
    const QString link = QStringLiteral("<A HREF=") + kQ + url + kQ + QStringLiteral(" target=") + kQ +
                         QStringLiteral("_blank") + kQ + QStringLiteral("><font color=0000ff>");
    QString page;
    // Every record ends with CR LF; extraLine adds a blank line after it.
    auto record = [&page](const QString& text, bool extraLine) {
        page += text + kCrLf;
        if (extraLine) page += kCrLf;
    };
    record(QStringLiteral("<HTML><HEAD>"), true);
    record(QStringLiteral("<STYLE>A{text-decoration : none;}</STYLE><BR>"), false);
    record(QStringLiteral("</HEAD>"), true);
    record(QStringLiteral("<BODY>"), true);
    record(QStringLiteral("<P align=") + kQ + QStringLiteral("center") + kQ + QStringLiteral(">") + link +
               QStringLiteral("<FONT SIZE=") + kQ + QStringLiteral("5") + kQ +
               QStringLiteral("><B>審査経過の照会サービス") + QStringLiteral("</B></FONT></A></P>"),
           true);
    record(QStringLiteral("<BR><BR>"), true);
    // The instructions sit inside the inquiry link, so clicking the text opens the page in a new
    // window.
    record(link +
               QStringLiteral("■基本操作法・・・コピーしてあった出願番号はＩＰＤＬ用入力形式に変換されています。<BR>") +
               QStringLiteral("ここをクリックし, ") +
               QStringLiteral("「経過情報(番号照会)」画面が表示されたら，番号入力欄に［Ctrl］+［V］") +
               QStringLiteral("で貼り付けて，［検索実行］をクリックしてください。<BR><BR>"),
           true);
    record(
        QStringLiteral(
            "　例　特願平３－１２３４５をコピーした場合， H03-012345 に変換されたデータが貼り付けられます。<BR><BR>"),
        true);
    record(QStringLiteral("まず[基本項目]が表示されますので， [出願情報]などをクリックすることで") +
               QStringLiteral("審査経過の詳細や登録後の状況などを表示できます。<BR><BR> "),
           true);
    record(QStringLiteral("■対象・・・ＩＰＤＬに収録されているデータ。") +
               QStringLiteral("平成10年4月以降何かアクションが起きているもののみ，見ることができます。<BR>"),
           true);
    // The blank record keeps the warnings apart from the instructions; they follow in the order
    // ConvertApplicationNumber added them.
    record(QString(), true);
    for (const auto& w : warnings) record(w, true);
    // Closes the anchor and font that the link and the warnings left open.
    record(QStringLiteral("</A></font><BR><BR>"), false);
    return platform::encodeForFile(platform::cp932::withCharacterReferences(page));
}

} // namespace tovrin::browsing
