#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tovrin::browsing {

inline const QString kInstructionPage = QStringLiteral("wk.htm");

// A copied application number in the inquiry page's number form, with the warnings the
// instruction page shows for it.
struct InquiryNumber {
    QString result;       // what goes to the clipboard
    QStringList warnings; // warning records, in the order they arose
};
InquiryNumber ConvertApplicationNumber(const QString& copiedText);

// Address of the patent office's examination-progress inquiry page.
QString InquiryPageUrl();

// The instruction page: its records with the warnings, encoded for the file (CP932, CR LF).
QByteArray InstructionPageBytes(const QString& url, const QStringList& warnings);

} // namespace tovrin::browsing
