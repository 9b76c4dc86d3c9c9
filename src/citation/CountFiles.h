#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace tovrin::citation {

inline const QString kCountHeadInputOrder = QStringLiteral("被引用回数データ（入力順） 　　 ");
inline const QString kCountHeadByCount = QStringLiteral("被引用回数データ（回数ソート済み） 　　 ");
inline const QString kCountColumns = QStringLiteral("USP No.,被引用回数");

// A count row: the target with "US", ",", the count with its sign place ("US5123456, 12").
QString CountRow(const QString& target, const QString& countText);
// The count of a row: the number after its first ","; 0 for an empty row.
int RowCount(const QString& row);
// Largest count first, by the exchange procedure of the count table (equal counts are never
// exchanged, so the order of equal rows is not kept: 1,2,1,2 for A,B,C,D gives B,D,C,A).
void SortCountRows(std::vector<QString>& rows);
// The lines of one count file.
QStringList CountFileLines(const QString& head, const QDate& date, const std::vector<QString>& rows);

// Writes both count files atomically (rows in input order, then sorted); `rows` is left
// sorted. False, with the reason, when either could not be written.
bool WriteCountFiles(const QString& inputOrderPath, const QString& byCountPath, std::vector<QString>& rows,
                     const QDate& date, QString* error);

} // namespace tovrin::citation
