#pragma once
#include "jobrunner/Bibliography.h"
#include "jobrunner/PaperWidth.h"
#include "jobrunner/SectionExtractor.h"

#include <QString>

#include <functional>

namespace tovrin::platform {
class Printer;
}

namespace tovrin::jobrunner {

// The header lines every runner output shares (printed abstracts, Word and text lists).
// The number line: the registered number and issue date, or the examined number and date, then
// publication, application, examination request, claims and pages.
QString NumberLineText(const BibliographicRecord& r);
// Applicants and inventors, cut to 55 characters and "+".
QString ApplicantLineText(const BibliographicRecord& r);
// The IPC text, cut at a blank within 102 characters and "+".
QString IpcLineText(const BibliographicRecord& r);
// The title without its first carriage return.
QString TitleText(const BibliographicRecord& r);

// What a printed document needs besides its record.
struct PrintedDocument {
    BibliographicRecord record;
    int serial = 0; // documents kept so far, this one included
    int total = 0;  // documents in the job
    SectionLoader sections;
};

// The runner's printed pages (three blocks a page, or the compact lines) on the printer.
// The page head and foot come from the caller, which knows the job; a page is started at the
// first document after a page end, and ended when it is full or at finish().
class PrintedAbstracts {
public:
    struct Frame {
        // PageNo is already counted; returns how much lower the page's first document starts.
        std::function<double()> pageHeader;
        std::function<void()> pageFooter;
    };
    PrintedAbstracts(platform::Printer& printer, const OutputMeaning& meaning, int initialViewClaims,
                     QString bulletGlyph, Frame frame, int* pageNo);

    void document(const PrintedDocument& doc);
    // Ends the last page. The caller ends the print job.
    void finish();

    bool compact() const { return m_compact; }

private:
    void startPageIfNeeded();
    void endPage();
    void block(const PrintedDocument& doc);
    void compactDocument(const PrintedDocument& doc);
    PrintedLines numberLine(const BibliographicRecord& r, double y, double step);
    void text(double x, double y, const QString& s);

    platform::Printer& m_printer;
    OutputMeaning m_meaning;
    int m_initialViewClaims;
    QString m_bullet;
    Frame m_frame;
    int* m_pageNo;
    bool m_compact;
    bool m_pageOpen = false;
    bool m_anyPage = false;
    int m_blockSlot = 0;
    int m_compactLine = 0;
    double m_headBelow = 0; // the page head's second line
};

} // namespace tovrin::jobrunner
