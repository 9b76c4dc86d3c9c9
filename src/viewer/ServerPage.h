#pragma once
#include "shared/Session.h"

#include <QString>
#include <QStringList>

namespace tovrin::viewer {

// The server's document key made from a document's number text: "特許2512345" → "PP02512345",
// "特開平11-1234" → "AA99001234", "特開2000-123(P2000-123A)" → "AA00000123", "WO98/12345" →
// "OO98012345", "WO2005/012345" → "OO05012345". A text that fits no rule stays as it is.
QString serverDocumentKey(const QString& numberText);

// "http://" + server + "/pat_www/document?" + key + "/sel.htm-*OFFLINE".
QString serverPageAddress(const QString& serverAddress, const QString& key);

enum class BrowserStart { Started, NoAddress, NoBrowser };

// Opens the page of a document in a web browser; the key is written into DocumentKey.
BrowserStart openServerPage(Session& session, const QString& numberText);

// Opens the program folder's "help.htm" in a web browser.
BrowserStart openHelpPage(Session& session);

// What the attachment box shows: the heading line and the lines of the attachment file;
// nullopt when the file cannot be read.
struct AttachmentView {
    QString heading;
    std::optional<QStringList> lines;
};
AttachmentView readAttachmentView(const shared::SharedState& state);

} // namespace tovrin::viewer
