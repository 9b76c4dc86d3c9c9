#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tovrin::patentweb {

// The one rule for HTML that comes from outside (saved pages, claims replies, translations) and
// is written into a file a browser opens: the processed file, the number-and-title table, the
// individual files, the claims-merged page and the page browser's joined page.
//
// The text is read in one pass by a tokenizer that follows the browser's (quoted attribute
// values, comments, "<!…>", "<?…>", unclosed tags), and only what an abstract page uses is kept:
// text formatting, paragraphs, lists, tables, fonts, images and anchors, with their layout
// attributes; "href", "src" and "background" only with an http: or https: address, a relative
// one or "#…" ("href" also with a mailto: address); a character set only when it names Shift_JIS
// (under any of its labels). Everything else is dropped: script and style elements with their
// content, form controls ("select", "option", "textarea", "button") and "noscript" with theirs,
// every other tag (frames, objects, forms, "<base>", "<link>"…), "on…" and every other attribute,
// "<meta http-equiv>" other than the content type, styles that could run code. A tag, comment or
// declaration left open at the end, and an element read as text up to its end tag ("title",
// "textarea", "xmp"…) that is never closed, are written as text, so that the result never changes
// how the text after it is read and cleaning it again changes nothing. Ordinary text and the kept
// tags are written as they stand.

// The text made safe; the same (shared) string when nothing had to change.
QString sanitizeHtml(const QString& html);
// True when sanitizeHtml() would change the text: the quick test before the removal.
bool holdsActiveContent(QStringView html);

// Where the content of the page's head begins (just after its "<head…>" start tag), read as
// sanitizeHtml() reads the text: a "<HEAD>" inside a comment, a declaration or a script is no
// head. -1 when the text has no head tag.
qsizetype headContentStart(QStringView html);

// Script and style elements removed, everything else left as it stands: for finding marks in a
// page before it is edited (the result of the edits is made safe by sanitizeHtml()).
QString removeScriptElements(const QString& html);

// The Content-Security-Policy meta tag of a page whose only script is the text of `scripts`
// (the contents of its script elements as the page holds them) and whose only event handler
// is `handler` (empty: none): both allowed by their SHA-256 hashes, nothing else; no plug-ins,
// no "<base>", no form posts. With no scripts and no handler the page may run no script.
QString contentSecurityPolicyMeta(const QStringList& scripts, const QString& handler = {});
// The contents of the script elements of a page's lines, as a browser reads them (line ends
// as LF), for contentSecurityPolicyMeta().
QStringList scriptTexts(const QStringList& lines);

} // namespace tovrin::patentweb
