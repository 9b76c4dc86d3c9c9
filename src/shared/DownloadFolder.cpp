/*
 * Keeps a ledger of the drawing files this program copied out, so later runs touch only those.
 * load() reads the tab-separated ledger lazily, on the first isKept() or keep(). Every change sets
 * m_changed, and the destructor's save() then rewrites the whole ledger once. workFile() gives
 * paths in a temporary folder that lives as long as the object, and keep() copies from there
 * beside the user's files. isKept() compares the size, then the SHA-256 digest, before a file
 * counts as one the program kept.
 */
#include "shared/DownloadFolder.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tovrin::shared {

namespace {
QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    // A file that cannot be opened or read gives an empty digest.
    if (!h.addData(&f)) return {};
    return h.result().toHex();
}
QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }
} // namespace

DownloadFolder::DownloadFolder(QString programFolder)
    : m_ledger(programFolder.isEmpty() ? QString() : platform::joinPath(programFolder, kKeptDrawingsLedger))
{
}

DownloadFolder::~DownloadFolder()
{
    if (m_changed) save();
}

QString DownloadFolder::workFile(const QString& name)
{
    if (!m_work) {
        m_work = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tovrin-drawings-XXXXXX"));
        // A temporary folder that cannot be made is dropped, so the next call tries again; this
        // call returns an empty path.
        if (!m_work->isValid()) {
            m_work.reset();
            return {};
        }
    }
    return platform::joinPath(m_work->path(), name);
}

void DownloadFolder::load() const
{
    if (m_loaded) return;
    // The flag is set before reading, so a missing or unreadable ledger is not retried and the
    // entries stay empty.
    m_loaded = true;
    m_entries.clear();
    if (m_ledger.isEmpty()) return;
    QFile f(m_ledger);
    if (!f.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split('\t');
        // A ledger line holds size, digest and absolute path. A line without exactly three parts
        // is skipped, and a later line for the same path replaces an earlier one.
        if (parts.size() != 3) continue;
        m_entries.insert(QString::fromUtf8(parts[2]), Entry{parts[0].toLongLong(), parts[1]});
    }
}

void DownloadFolder::save() const
{
    if (m_ledger.isEmpty()) return;
    QByteArray out;
    for (auto e = m_entries.cbegin(); e != m_entries.cend(); ++e)
        out += QByteArray::number(e->size) + '\t' + e->digest + '\t' + e.key().toUtf8() + '\n';
    platform::atomicWrite(m_ledger, out, nullptr, platform::LinkRule::Follow);
}

bool DownloadFolder::isKept(const QString& path) const
{
    load();
    const QString p = absolute(path);
    const auto e = m_entries.constFind(p);
    // The cheap size check comes first, so a file is hashed only when its size matches.
    if (e == m_entries.cend() || QFileInfo(p).size() != e->size) return false;
    return digestOf(p) == e->digest;
}

void DownloadFolder::removeKept(const QString& path)
{
    // isKept() loads the ledger and refuses an edited file, so only an unchanged kept file is
    // deleted.
    if (!isKept(path)) return;
    const QString p = absolute(path);
    QFile::remove(p);
    m_entries.remove(p);
    m_changed = true;
}

DownloadFolder::Kept DownloadFolder::keep(const QString& workFile, const QString& wanted)
{
    load();
    const QFileInfo w(absolute(wanted));
    const QString base = w.completeBaseName();
    const QString suffix = w.suffix().isEmpty() ? QString() : QLatin1Char('.') + w.suffix();
    Kept kept;
    if (!QDir().mkpath(w.path())) return kept;
    // The wanted name is tried first, then NAME-2.ext up to NAME-999.ext. For example, photo.png
    // held by a user's file leads to photo-2.png. When every name is taken, the returned path
    // stays empty.
    for (int n = 1; n < 1000; ++n) {
        const QString target =
            n == 1 ? w.filePath() : platform::joinPath(w.path(), base + QStringLiteral("-%1").arg(n) + suffix);
        // A file of this program's, unchanged since it was kept, may be replaced; any other stays.
        if (QFileInfo::exists(target) && !isKept(target)) continue;
        QFile in(workFile);
        if (!in.open(QIODevice::ReadOnly)) return kept;
        const QByteArray bytes = in.readAll();
        if (!platform::atomicWrite(target, bytes)) return kept;
        // The entry is made from the very bytes written, so its size and digest match the file as
        // kept.
        m_entries.insert(target,
                         Entry{bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()});
        m_changed = true;
        kept.path = target;
        kept.renamed = n > 1;
        return kept;
    }
    return kept;
}

} // namespace tovrin::shared
