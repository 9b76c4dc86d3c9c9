#include "MaskSecrets.h"

#include <QUrl>

#include <algorithm>

namespace tovrin::platform {

namespace {
constexpr int kMaskDepth = 8; // levels of percent-encoding looked through

QString percentDecoded(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// A parameter whose value is a secret: its name, decoded, ends in "password" or "ticket".
bool isSecretName(QString name)
{
    for (int depth = 0; depth < kMaskDepth && name.contains(QLatin1Char('%')); ++depth) {
        const QString decoded = percentDecoded(name);
        if (decoded == name) break;
        name = decoded;
    }
    return name.endsWith(QLatin1String("password"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String("ticket"), Qt::CaseInsensitive);
}

bool isParameterSign(QChar c)
{
    return c == QLatin1Char('&') || c == QLatin1Char('?') || c == QLatin1Char('=') || c == QLatin1Char('#') ||
           c == QLatin1Char(';');
}

QString masked(const QString& text, int depth)
{
    QString out = text;
    // A secret's whole value, up to the next "&" or the end: a ticket may hold a blank or any
    // other sign.
    for (qsizetype eq = out.indexOf(QLatin1Char('=')); eq >= 0; eq = out.indexOf(QLatin1Char('='), eq + 1)) {
        qsizetype name = eq;
        while (name > 0 && !isParameterSign(out[name - 1]) && out[name - 1] != QLatin1Char('/')) --name;
        if (name == eq || !isSecretName(out.sliced(name, eq - name))) continue;
        qsizetype end = eq + 1;
        while (end < out.size() && out[end] != QLatin1Char('&')) ++end;
        out.replace(eq + 1, end - eq - 1, QStringLiteral("***"));
        eq += 3;
    }
    if (depth >= kMaskDepth) return out;
    // A value that holds an address or parameters percent-encoded ("…%3Fpassword%3D…"): masked
    // as it reads decoded, at every depth, and written encoded again.
    for (qsizetype from = 0; from < out.size();) {
        qsizetype end = from;
        while (end < out.size() && !isParameterSign(out[end])) ++end;
        const QString run = out.sliced(from, end - from);
        if (run.contains(QLatin1Char('%'))) {
            const QString decoded = percentDecoded(run);
            const QString hidden = decoded == run ? decoded : masked(decoded, depth + 1);
            if (hidden != decoded) {
                const QString encoded = QString::fromLatin1(hidden.toUtf8().toPercentEncoding("*"));
                out.replace(from, end - from, encoded);
                end = from + encoded.size();
            }
        }
        from = end + 1;
    }
    return out;
}
// The user part of every address in `text` ("http://user:pass@host/…" gives "http://***@host/…").
QString maskedUserParts(QString text)
{
    for (qsizetype at = text.indexOf(QLatin1String("://")); at >= 0; at = text.indexOf(QLatin1String("://"), at + 3)) {
        const qsizetype from = at + 3;
        qsizetype end = from;
        qsizetype user = -1; // the last "@" before the host ends
        while (end < text.size()) {
            const QChar c = text[end];
            if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('\\') ||
                c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<') ||
                c == QLatin1Char('>'))
                break;
            if (c == QLatin1Char('@')) user = end;
            ++end;
        }
        if (user > from) text.replace(from, user - from, QStringLiteral("***"));
    }
    return text;
}

bool isValueEnd(QChar c)
{
    return c == QLatin1Char('&') || c == QLatin1Char('#') || c == QLatin1Char(';') || c == QLatin1Char('/') ||
           c == QLatin1Char('?') || c == QLatin1Char('@') || c == QLatin1Char(':') || c.isSpace() ||
           c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>');
}

// Every run of `text` between signs that end a value or a part of an address ("=", "&", "/",
// "?", "#", ":", "@", blanks…) that is one of `secrets`, as it stands or percent-encoded.
QString maskedKnown(QString text, const QStringList& secrets)
{
    if (secrets.isEmpty()) return text;
    QStringList forms;
    for (const QString& s : secrets) {
        if (s.isEmpty()) continue;
        forms << s;
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(s));
        if (encoded != s) forms << encoded;
    }
    if (forms.isEmpty()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isValueEnd(text[i]) && text[i] != QLatin1Char('=')) continue;
        const QStringView run = QStringView(text).sliced(from, i - from);
        const bool secret =
            !run.isEmpty() && std::any_of(forms.begin(), forms.end(), [&run](const QString& f) { return run == f; });
        out += secret ? QStringView(u"***") : run;
        if (i < text.size()) out += text[i];
        from = i + 1;
    }
    return out;
}
} // namespace

QString maskSecrets(const QString& url) { return maskedUserParts(masked(url, 0)); }

QString maskSecrets(const QString& text, const QStringList& known) { return maskedKnown(maskSecrets(text), known); }

} // namespace tovrin::platform
