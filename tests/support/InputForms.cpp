#include "support/InputForms.h"

#include "platform/Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace tovrin::test::forms {

int Holding::drawings() const
{
    int n = 0;
    for (const auto& r : records) n += r.drawings;
    return n;
}

QString formName(const char* name) { return QString::fromUtf8(name); }

// ---- A batch's document folders ------------------------------------------------------------

const std::vector<BatchForm>& batchForms()
{
    static const std::vector<BatchForm> forms{
        {"full-width bracket, one-line sections", Bracket::FullWidth, SectionForm::OneLine},
        {"no bracket, heading and numbered paragraph", Bracket::None, SectionForm::HeadingNumbered},
        {"full-width bracket, heading and unnumbered paragraph", Bracket::FullWidth, SectionForm::HeadingPlain},
        {"no bracket, one-line sections, LF line ends", Bracket::None, SectionForm::OneLine, true},
    };
    return forms;
}

namespace {
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A heading and its text in the section form: one line, or the heading on its own line and the
// text as a paragraph numbered `paragraph` or not.
QStringList section(SectionForm form, const QString& heading, const QString& text, int paragraph)
{
    switch (form) {
    case SectionForm::OneLine: return {heading + text};
    case SectionForm::HeadingNumbered:
        return {heading, S("【") + fullWidthNumber(paragraph, 4) + S("】") + text};
    case SectionForm::HeadingPlain: return {heading, text};
    }
    return {};
}
} // namespace

FormBatch formBatch(const BatchForm& form)
{
    struct Doc {
        int year, serial;
        const char* title;
        const char* letter; // the document's own word
        bool drawing;
    };
    // Folder order; in number order 2024-000777, 2025-033301, 2026-055501, 2026-060123.
    static const Doc docs[] = {
        {2026, 60123, "架空の給紙装置", "甲", true},
        {2025, 33301, "架空の髙速印刷機①", "乙", true},
        {2026, 55501, "架空の検出回路", "丙", true},
        {2024, 777, "架空の搬送ベルト", "丁", false},
    };
    FormBatch out;
    std::vector<std::pair<QString, Record>> records;
    for (const Doc& d : docs) {
        const QString serial = QString::number(d.serial).rightJustified(6, QLatin1Char('0'));
        const QString number = QString::number(d.year) + QLatin1Char('-') + serial;
        QString line = S("特開") + fullWidthNumber(d.year) + S("－") + fullWidthNumber(d.serial, 6);
        if (form.bracket == Bracket::FullWidth)
            line += S("（Ｐ") + fullWidthNumber(d.year) + S("－") + fullWidthNumber(d.serial, 6) + S("Ａ）");
        else if (form.bracket == Bracket::HalfWidth)
            line += S("(P") + number + S("A)");
        const QString w = S(d.letter);
        Record r;
        r.number = number;
        r.title = S(d.title);
        r.sections = {{S("field"), S("分野") + w + S("の装置")},
                      {S("problem"), S("課題") + w + S("を解く")},
                      {S("solution"), S("解決") + w + S("を図る")},
                      {S("means"), S("手段") + w + S("を用いる")},
                      {S("claims"), S("請求") + w + S("の装置")}};
        r.drawings = d.drawing ? 1 : 0;
        DocFolderBuilder b(QString::number(d.year) + serial);
        b.tag(S("公開番号"), line)
            .tag(S("公開日"), S("令和８年３月５日(2026.3.5)"))
            .applicant(S("株式会社架空精機"))
            .ipc({S("B65H  5/06")})
            .title(r.title)
            .abstract({S("【要約】"), S("【課題】") + r.sections[S("problem")] + S("。"),
                       S("【解決手段】") + r.sections[S("solution")] + S("。")})
            .field(section(form.sections, S("【技術分野】"), S("本発明は") + r.sections[S("field")] + S("に関する。"), 1))
            .means(section(form.sections, S("【課題を解決するための手段】"), r.sections[S("means")] + S("。"), 5))
            // A claim is numbered by its heading: one line, or the heading on its own line.
            .claims(form.sections == SectionForm::OneLine
                        ? QStringList{S("【特許請求の範囲】"), S("【請求項１】") + r.sections[S("claims")] + S("。")}
                        : QStringList{S("【特許請求の範囲】"), S("【請求項１】"), r.sections[S("claims")] + S("。")});
        if (d.drawing) b.drawing();
        if (form.lineFeeds) b.lineFeeds();
        out.docs.push_back(b);
        records.emplace_back(number, r);
    }
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, r] : records) out.holding.records.push_back(r);
    out.holding.letters = {S("髙"), S("①")};
    return out;
}

} // namespace tovrin::test::forms
