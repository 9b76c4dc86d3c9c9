/*
 * Writes fictional document folders of a batch transfer for tests, along with a small TIFF
 * drawing. DocFolderBuilder collects bij lines and named files through chained setters, and
 * writeTo puts them on disk. smallTiff codes its image bit by bit with BitWriter, then wraps the
 * strip with little-endian put16/put32 fields. writeBatch writes many builders under one folder,
 * and recordBatch enters the returned paths into SharedState as one chosen batch.
 */
#include "DocFolderBuilder.h"

#include "platform/FileRead.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tovrin::test {

DocFolderBuilder::DocFolderBuilder(QString name) : m_name(std::move(name)) {}

DocFolderBuilder& DocFolderBuilder::bijLine(const QString& line)
{
    m_bij << line;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::bijLines(const QStringList& lines)
{
    m_bij << lines;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::tag(const QString& tag, const QString& value)
{
    m_bij << QStringLiteral("【") + tag + QStringLiteral("】") + value;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::applicant(const QString& name, const QString& holderTag)
{
    m_bij << QStringLiteral("【") + holderTag + QStringLiteral("】") << QStringLiteral("【識別番号】０００００００００")
          << QStringLiteral("【氏名又は名称】") + name << QStringLiteral("【住所又は居所】架空県架空市一丁目１番地");
    return *this;
}

DocFolderBuilder& DocFolderBuilder::inventor(const QString& name, const QString& label)
{
    m_bij << QStringLiteral("【") + label + QStringLiteral("】")
          << QStringLiteral("【住所又は居所】架空県架空市二丁目２番地") << QStringLiteral("【氏名】") + name;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::ipc(const QStringList& lines)
{
    m_bij << QStringLiteral("【国際特許分類第７版】") << lines;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::title(const QString& title) { return tag(QStringLiteral("発明の名称"), title); }

DocFolderBuilder& DocFolderBuilder::noBij()
{
    m_writeBij = false;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::lineFeeds()
{
    m_lineFeeds = true;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::textTail(TextTail tail)
{
    m_tail = tail;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::claims(const QStringList& lines) { return textFile(QStringLiteral("CLJ"), lines); }
DocFolderBuilder& DocFolderBuilder::field(const QStringList& lines) { return textFile(QStringLiteral("field"), lines); }
DocFolderBuilder& DocFolderBuilder::abstract(const QStringList& lines)
{
    return textFile(QStringLiteral("abj"), lines);
}
DocFolderBuilder& DocFolderBuilder::means(const QStringList& lines) { return textFile(QStringLiteral("means"), lines); }

DocFolderBuilder& DocFolderBuilder::drawing(const QByteArray& bytes)
{
    return file(QStringLiteral("000002"), bytes.isEmpty() ? smallTiff() : bytes);
}

DocFolderBuilder& DocFolderBuilder::mark(const QString& firstLine)
{
    return textFile(QStringLiteral("check.txt"), {firstLine});
}

DocFolderBuilder& DocFolderBuilder::file(const QString& fileName, const QByteArray& bytes)
{
    // Files are kept by name, so a second call with the same name replaces the first. std::map
    // also makes writeTo write them in name order.
    m_files[fileName] = bytes;
    return *this;
}

DocFolderBuilder& DocFolderBuilder::textFile(const QString& fileName, const QStringList& lines)
{
    return file(fileName, platform::encodeLines(lines));
}

QString DocFolderBuilder::writeTo(const QString& parent) const
{
    const QString folder = platform::joinPath(parent, m_name);
    QDir().mkpath(folder);
    auto put = [&](const QString& name, QByteArray bytes) {
        // A drawing's bytes stay as they are; a text file (no NUL byte) takes the line ends asked.
        if (m_lineFeeds && !bytes.contains('\0')) bytes.replace("\r\n", "\n");
        // A name of exactly six digits counts as a drawing and gets no tail. Any other name does,
        // whatever its contents.
        const bool drawing =
            name.size() == 6 && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
        if (!drawing && m_tail == TextTail::EndOfFile) bytes.append('\x1A');
        // The tail goes on after the line-end change, so the padding is counted on the final size:
        // 700 bytes get 512 − 188 = 324 NULs, making 1024.
        if (!drawing && m_tail == TextTail::NulPadding) bytes.append(512 - bytes.size() % 512, '\0');
        QFile f(platform::joinPath(folder, name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    };
    // bij is written first, then the other files; noBij leaves it out.
    if (m_writeBij) put(QStringLiteral("bij"), platform::encodeLines(m_bij));
    for (const auto& [name, bytes] : m_files) put(name, bytes);
    return folder;
}

namespace {
// Bits written most significant first.
class BitWriter {
public:
    // m_used counts the bits already filled in the last byte. A new zero byte is started when it
    // is 0, so only the "1" bits need setting. put("101") on an empty writer gives 0xA0 with
    // m_used 3, and unused low bits of the final byte stay zero.
    void put(const char* bits)
    {
        for (const char* b = bits; *b; ++b) {
            if (m_used == 0) m_bytes.append(char(0));
            if (*b == '1') m_bytes[m_bytes.size() - 1] = char(m_bytes.at(m_bytes.size() - 1) | (0x80 >> m_used));
            m_used = (m_used + 1) % 8;
        }
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_used = 0;
};

// Low byte first, to match the "II" byte order of the header.
void put16(QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& b, quint32 v)
{
    put16(b, quint16(v & 0xFFFF));
    put16(b, quint16(v >> 16));
}
} // namespace

QByteArray DocFolderBuilder::smallTiff()
{
    // 64 x 48 pixels, white with a black box in the middle (columns 16-47, rows 12-35), coded as
    // CCITT group 4 in horizontal mode only, which every group 4 reader takes.
    constexpr int kWidth = 64, kHeight = 48;
    BitWriter bits;
    for (int row = 0; row < kHeight; ++row) {
        if (row >= 12 && row < 36) {
            bits.put("001");
            bits.put("101010");
            bits.put("000001101010"); // white 16, black 32
            bits.put("001");
            bits.put("101010");
            bits.put("0000110111"); // white 16, black 0
        } else {
            bits.put("001");
            bits.put("11011");
            bits.put("00110101");
            bits.put("0000110111"); // white 64, black 0
        }
    }
    bits.put("000000000001000000000001"); // end of facsimile block
    const QByteArray strip = bits.bytes();

    QByteArray out("II*\0", 4);
    // The 8-byte header ("II*\0" and this offset) is followed directly by the strip. So the strip
    // starts at 8, and the directory starts right after it, at 8 + strip size.
    const quint32 ifdOffset = 8 + quint32(strip.size());
    put32(out, ifdOffset);
    out.append(strip);
    struct Entry {
        quint16 tag, type;
        quint32 value;
    };
    // TIFF requires directory entries in ascending tag order. The strip offset of 8 here must
    // match the header layout above.
    const Entry entries[] = {
        {256, 3, kWidth},
        {257, 3, kHeight},
        {258, 3, 1},
        {259, 3, 4 /* group 4 */},
        {262, 3, 0 /* white is zero */},
        {273, 4, 8},
        {277, 3, 1},
        {278, 3, kHeight},
        {279, 4, quint32(strip.size())},
        {293, 4, 0},
    };
    put16(out, quint16(std::size(entries)));
    for (const auto& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, 1);
        // A type 3 (16-bit) value sits in the first half of its 4-byte field, padded with zero.
        // Type 4 fills the whole field.
        if (e.type == 3) {
            put16(out, quint16(e.value));
            put16(out, 0);
        } else put32(out, e.value);
    }
    // A next-directory offset of 0 ends the file after one image.
    put32(out, 0);
    return out;
}

QString fullWidthNumber(qint64 n, int width)
{
    QString s = QString::number(n);
    if (width > 0) s = s.rightJustified(width, QLatin1Char('0'));
    for (auto& c : s)
        if (c.isDigit()) c = QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

std::vector<DocFolderBuilder> publishedApplications(int n)
{
    std::vector<DocFolderBuilder> docs;
    for (int i = 1; i <= n; ++i) {
        const QString number = QString::number(i);
        // For i = 1, the folder is "AA20010001" and the publication number is "特開２００１－000001",
        // with ASCII digits in its padded part.
        docs.push_back(DocFolderBuilder(QStringLiteral("AA%1").arg(20010000 + i))
                           .tag(QStringLiteral("公開番号"),
                                QStringLiteral("特開２００１－") + number.rightJustified(6, QLatin1Char('0')))
                           .applicant(QStringLiteral("株式会社架空精機"))
                           .title(QStringLiteral("架空の装置") + number)
                           .abstract({QStringLiteral("【課題】架空の課題") + number + QStringLiteral("を解決する。")}));
    }
    return docs;
}

std::vector<QString> writeBatch(const QString& batchFolder, const std::vector<DocFolderBuilder>& docs)
{
    std::vector<QString> out;
    out.reserve(docs.size());
    for (const auto& d : docs) out.push_back(d.writeTo(batchFolder));
    return out;
}

void recordBatch(shared::SharedState& state, const QString& batchFolder, const std::vector<QString>& folders)
{
    // Folder 1 is cleared first, so that rows left from an earlier, longer batch do not stay
    // behind the new ones.
    state.ItemFolders.clearFolder(1);
    int i = 0;
    // Rows are numbered from 1, and ItemCount ends as the number of folders given.
    for (const auto& f : folders) state.ItemFolders.set(1, ++i, f);
    state.ItemCount = i;
    state.FolderTotal = 1;
    state.SourceFolder = batchFolder;
    // DataFolder is the parent of the batch folder.
    state.DataFolder = QFileInfo(batchFolder).path();
}

} // namespace tovrin::test
