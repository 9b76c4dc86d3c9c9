/*
 * Passes each Clipboard operation straight to the running application's system clipboard, so text
 * and images are read, set or cleared there and this object keeps no state of its own.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tovrin::platform {

QString QtClipboard::text() const { return QGuiApplication::clipboard()->text(); }
void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
QImage QtClipboard::image() const { return QGuiApplication::clipboard()->image(); }
void QtClipboard::setImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }
void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }

} // namespace tovrin::platform
