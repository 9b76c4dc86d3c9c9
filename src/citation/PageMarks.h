#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

namespace tovrin::citation {

// The blank the service's pages put between a number, its date and its title.
inline const QString kNbsp = QStringLiteral("&nbsp;");

// The marks the citation and family readers look for on the service's pages. The service writes
// its tags partly in upper case and its attribute values without quotes ("<B>", "border=0></a>");
// a page saved by today's browsers has every tag in lower case and every value quoted ("<b>",
// border="0"></a>).
// - Heading and section marks ("<B>", "<CENTER>", "<DD>"…) are read in the case the page writes
//   them: exactly where the page holds its old form, so such a page reads mark for mark as it
//   always did ("<B>" and "<b>" stay apart there), in any case otherwise.
// - Image-link marks (the link before a number) are read in any case, with the value quoted or
//   not, always.

// Case-sensitive where `text` holds `oldForm` exactly, else case-blind.
Qt::CaseSensitivity MarkCase(QStringView text, QStringView oldForm);
Qt::CaseSensitivity MarkCase(const QStringList& lines, QStringView oldForm);

// The first `mark` in `text` at or after `from`, or -1; case-blind unless told otherwise (ASCII
// letters only).
qsizetype FindMark(QStringView text, QStringView mark, qsizetype from = 0,
                   Qt::CaseSensitivity cs = Qt::CaseInsensitive);

struct LinkAttribute {
    QStringView name;
    QStringView value;
};

// The end of an image link whose last attributes are `attributes`, in this order with blanks
// between, before "></a>": "border=0></a>", BORDER=0></A>, border="0"></a>, border='0' /></a>.
// The position just after "</a>", or -1.
qsizetype AfterImageLink(QStringView text, qsizetype from, std::initializer_list<LinkAttribute> attributes);

// The end of an image link whose last attribute value ends in "0" ("0></a>" in any case, the
// value quoted or not). The position just after "</a>", or -1.
qsizetype AfterZeroLink(QStringView text, qsizetype from);

} // namespace tovrin::citation
