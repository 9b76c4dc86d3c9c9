/*
 * Wires the fakes into one Services bundle, builds the session on it and aborts pending HTTP
 * requests at program end; printedTexts keeps only the printer's text operations.
 */
#include "TestSession.h"

#include "platform/RtfWordDocument.h"

namespace tovrin::test {

TestSession::TestSession(platform::Clock* otherClock)
{
    // The fakes are declared before services and session, so they are built first and destroyed
    // last, outliving the references the bundle holds.
    services = std::make_unique<Services>(Services{
        dialogs, clipboard, printer, http, launcher, otherClock ? *otherClock : clock, events, programEnd, windows, log,
        [] { return std::make_unique<platform::RtfWordDocument>(); }, &drawingConverter, &gifWriter, &secrets});
    session = std::make_unique<Session>(*services);
#if TOVRIN_TEST_WIDGETS
    windows.setSession(session.get());
#endif
    // As in the program: a request under way ends with the program.
    programEnd.addCloser([this] { http.abortAll(); });
}

TestSession::~TestSession() = default;

QStringList TestSession::printedTexts() const
{
    QStringList out;
    for (const auto& op : printer.ops())
        if (op.kind == platform::PrintOp::Kind::Text) out << op.text;
    return out;
}

} // namespace tovrin::test
