#pragma once
// What a browser leaves of a saved page that every page reader must know: the single-file form
// no reader takes, the text of an attribute value, and the files a picture address names in the
// page's own folders.
#include <QByteArrayView>
#include <QString>

namespace tovrin::shared {

// Whether the bytes begin a single-file save (.mhtml, .mht): a MIME message, its head's
// Content-Type "multipart/related", the page and its pictures as parts of it.
bool isSingleFileSave(QByteArrayView head);
// The same for the start of a file; false when it cannot be read.
bool isSingleFileSaveFile(const QString& path);
// Said of a single-file save chosen as input: what it is and what to do.
QString singleFileSaveMessage(const QString& path);

// The text of an attribute's value as a browser reads it: its character references decoded
// ("R&amp;D_files/…" is "R&D_files/…"). Every reader of a picture address takes it from here.
QString attributeText(const QString& value);

// A picture address as a browser takes it from its attribute: no tab or line end in it, no blank
// or control character around it, "\" before the query or fragment read as "/".
QString browserAddress(const QString& value);

// Where a relative or "file:" address of a saved page leads: a file of the page's own folder or
// of a "…_files" folder in it (links resolved), or outside them.
struct PageFileAddress {
    enum Kind { InPage, OutsidePage } kind = OutsidePage;
    QString path; // the file (InPage)
};
// `address` built as a browser builds it (browserAddress) and read against `pageFile`.
PageFileAddress pageFileAddress(const QString& address, const QString& pageFile);
// Whether a relative address would be read against the page (no scheme, no leading "/").
bool isPageRelative(const QString& address);

} // namespace tovrin::shared
