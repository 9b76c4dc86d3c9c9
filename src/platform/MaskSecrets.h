#pragma once
// What a log or a message may show of an address or a text that can hold a password or a ticket.
#include <QString>
#include <QStringList>

namespace tovrin::platform {

// The address as it may be logged or shown: the values of "password=" and "ticket=" (their names
// in any case, percent-encoded or not) are "***", each up to the next "&" or the address's end;
// a value that holds parameters percent-encoded, at any depth, is masked as it reads decoded.
// The user part of an address ("http://user:pass@host/") is "***" too.
QString maskSecrets(const QString& url);
// The same, and every one of the `known` secrets (a password, a ticket) that stands as a whole
// parameter value or a part of an address (a path step, a user part), as it is or
// percent-encoded, wherever it stands in `text`, under any parameter name.
QString maskSecrets(const QString& text, const QStringList& known);

} // namespace tovrin::platform
