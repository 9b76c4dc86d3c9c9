#pragma once
#include "shared/SharedState.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tovrin::test {

// Writes a fictional document folder of a batch transfer: `bij` with 【…】 tag lines, the
// section files `CLJ`, `field`, `abj`, `means`, an optional front drawing `000002` and an
// optional mark file `check.txt`, all text in CP932 with CR LF. The folder's name should end
// in the eight-digit document number ("AA98123456").
//
//   DocFolderBuilder(QStringLiteral("AA98123456"))
//       .tag(QStringLiteral("公開番号"), QStringLiteral("特開平１０－１２３４５６"))
//       .applicant(QStringLiteral("株式会社甲製作所"))
//       .title(QStringLiteral("紙送り装置"))
//       .abstract({QStringLiteral("【課題】…")})
//       .drawing()
//       .mark(QStringLiteral("1"))
//       .writeTo(batchFolder);
// What follows the text of every text file of a folder (its drawings "000002"… excepted), as
// older copying tools leave it: a DOS end-of-file byte, NUL bytes up to a block of 512.
enum class TextTail { None, EndOfFile, NulPadding };

class DocFolderBuilder {
public:
    explicit DocFolderBuilder(QString name);

    const QString& name() const { return m_name; }

    // A bij line as given (any text; "" gives an empty line, which ends the sort pass's reading).
    DocFolderBuilder& bijLine(const QString& line);
    DocFolderBuilder& bijLines(const QStringList& lines);
    // "【" + tag + "】" + value.
    DocFolderBuilder& tag(const QString& tag, const QString& value);
    // Holder block: "【出願人】" (or the given holder tag), "【識別番号】…", "【氏名又は名称】" + name,
    // "【住所又は居所】…".
    DocFolderBuilder& applicant(const QString& name, const QString& holderTag = QStringLiteral("出願人"));
    // Inventor block: "【発明者】", "【住所又は居所】…", "【氏名】" + name.
    DocFolderBuilder& inventor(const QString& name, const QString& label = QStringLiteral("発明者"));
    // "【国際特許分類第７版】" followed by the IPC lines (given as they stand, e.g. "B41J  2/01").
    DocFolderBuilder& ipc(const QStringList& lines);
    DocFolderBuilder& title(const QString& title);
    // Writes no bij file at all.
    DocFolderBuilder& noBij();
    // Every text file of the folder with LF line ends (a batch copied by Linux tools).
    DocFolderBuilder& lineFeeds();
    DocFolderBuilder& textTail(TextTail tail);

    DocFolderBuilder& claims(const QStringList& lines);   // CLJ
    DocFolderBuilder& field(const QStringList& lines);    // field
    DocFolderBuilder& abstract(const QStringList& lines); // abj
    DocFolderBuilder& means(const QStringList& lines);    // means
    // Front drawing 000002; empty bytes give a small fictional black-and-white TIFF.
    DocFolderBuilder& drawing(const QByteArray& bytes = {});
    // check.txt with this one line ("1" not needed, "0" needed).
    DocFolderBuilder& mark(const QString& firstLine);
    // Any other file of the folder, as raw bytes or CP932 lines.
    DocFolderBuilder& file(const QString& fileName, const QByteArray& bytes);
    DocFolderBuilder& textFile(const QString& fileName, const QStringList& lines);

    QStringList bij() const { return m_bij; }
    // Writes the folder under `parent` (made when missing); returns its full path.
    QString writeTo(const QString& parent) const;

    // A small fictional drawing (64 x 48, a black box on white) as a CCITT group 4 TIFF.
    static QByteArray smallTiff();

private:
    QString m_name;
    QStringList m_bij;
    bool m_writeBij = true;
    bool m_lineFeeds = false;
    TextTail m_tail = TextTail::None;
    std::map<QString, QByteArray> m_files;
};

// The number in full-width digits ("１２"), with leading zeros up to `width`.
QString fullWidthNumber(qint64 n, int width = 0);

// n fictional published applications "AA2001000i": 特開２００１－00000i, 株式会社架空精機, the
// title 架空の装置i and the abstract 【課題】架空の課題iを解決する。
std::vector<DocFolderBuilder> publishedApplications(int n);

// Writes every builder under `batchFolder`; returns the folder paths in the given order.
std::vector<QString> writeBatch(const QString& batchFolder, const std::vector<DocFolderBuilder>& docs);

// Records the folders in the document table as the start window does for one chosen batch
// folder: ItemFolders(1, 1..n), ItemCount n, FolderTotal 1, and SourceFolder/DataFolder.
void recordBatch(shared::SharedState& state, const QString& batchFolder, const std::vector<QString>& folders);

} // namespace tovrin::test
