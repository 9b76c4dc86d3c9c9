#pragma once
#include "patentweb/Translation.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <vector>

namespace tovrin::patentweb::htmlfile {

// The pieces of the Patent Web HTML file job (PatWebF): the outside full-text links, the record
// rendering, the contents section and the number-and-title table, the job's own reading of the
// translation file.

// --- Links -------------------------------------------------------------------------------------
// "http://" put in front and "=" appended when missing; empty stays empty.
QString NormaliseCgiServer(const QString& server);
// The number cut before its kind code: the first letter from the sixth character on.
QString TrimKindCode(const QString& number);
// TrimKindCode, then a JP number shorter than 10 characters filled with zeros to 10.
QString RecordNumber(const QString& anchorName);
// The outside hosts of the links, read once for a run of records.
struct LinkHosts {
    QString uspto;
    QString usptoPublished;
    QString espacenet;
    static LinkHosts current();
};
// The header's full-text link for a trimmed number (ends with a blank).
QString FullTextLink(const QString& number);
QString FullTextLink(const QString& number, const LinkHosts& hosts);
// The header's "[Full/Image]" element: a link to the CGI when one is set.
QString ImageLink(const QString& cgiServer, const QString& number);
// The table's full-text cell for a row's anchor name.
QString TableFullTextCell(const QString& anchorName, const LinkHosts& hosts);

// --- One record -----------------------------------------------------------------------------------
struct RecordContext {
    QString back;                  // the [Back] element
    QString next;                  // the [Next] element
    int count = 0;                 // records of the page
    bool translation = false;      // TranslationFlag
    TranslationIndex translations; // JPN.txt read with TranslationReading{htmlBreaks}
    QString cgiServer;             // normalised
    bool hasAnchor = true;         // the piece carried its own "<A NAME="
    LinkHosts hosts = LinkHosts::current();
};
// Renders one record text; `number` is the anchor name and comes back trimmed.
QString RenderRecord(QString text, QString& number, const RecordContext& context);
// The line breaks appended by the record's length.
QString TrailingBreaks(qsizetype length);

// --- The frame of a piece (piece 2 on) ---------------------------------------------------------------
struct FramedPiece {
    QString text;
    bool hasAnchor = false;
    QString anchorName;
};
FramedPiece FramePiece(QString piece);
// The records of one page in order: each piece framed and rendered with [Back]/[Next] links to
// its neighbours in the contents section's `targets`; `number` is the last anchor name met.
class RecordSequence {
public:
    void setTargets(QStringList targets) { m_targets = std::move(targets); }
    QString render(const QString& piece, RecordContext& context);
    const QString& number() const { return m_number; }

private:
    QString target(int i) const { return i >= 0 && i < m_targets.size() ? m_targets[i] : QString(); }
    QStringList m_targets;
    QString m_number;
    int m_k = 0;
};

// --- Piece 1 ---------------------------------------------------------------------------------------------
struct Contents {
    bool found = false;  // "Table of Contents" was there
    QString line;        // the section, one line
    QStringList targets; // index 0 empty, targets from 1
};
Contents ContentsSection(QString piece);
// The table head lines (with the header row) and the rows of the "<PRE>" list.
QStringList TableHeadLines();
QStringList TableRows(const QString& piece, const QString& cgiServer);
// What piece 1 writes into the processed file: with `table` the number-and-title rows closed by
// "</table>" and the last line; else the contents section, its targets given to `records`, or
// only the last line when the page has none. `recordsFollow`: the record pieces are to be written.
struct FirstPiece {
    QStringList lines;
    bool recordsFollow = false;
};
FirstPiece TakeFirstPiece(const QString& piece, bool table, const QString& cgiServer, RecordSequence& records);

// Cuts a saved page's lines into pieces: piece 1 before the first "<HR>", then one piece per
// record; line by line so that a whole page is never held.
class PieceCutter {
public:
    // Adds one line; returns the pieces completed by it.
    void addLine(const QString& line, std::vector<QString>& done);
    // The rest at the end of the page.
    QString finish();

private:
    QString cleanPiece(QString piece) const;
    QString m_work;
    qsizetype m_searched = 0;
    bool m_inCitations = false;
};

} // namespace tovrin::patentweb::htmlfile
