#include "History.h"

#include "Changes.h"
#include "RecordedTables.h"
#include "core/NumberText.h"
#include "store/Connection.h"
#include "store/LedgerHistory.h"
#include "store/LedgerSummary.h"
#include "store/QuotedName.h"
#include "store/RenamedRows.h"
#include "store/WriteCache.h"
#include "store/BoundValue.h"

#include <QStringList>

#include <algorithm>
#include <span>
#include <vector>

namespace data {
namespace {

enum class Direction { Back, Forward };

// The rows a step wrote, one per table and rowid, as the step found them
// (its first image before) and left them (its last image after): a row the
// step wrote twice (deleted, then its rowid taken by an insert) is one
// change. 期有/期1.. is what the row must be now, 的有/的1.. what it
// becomes: the step's after and before for an undo, the other way round
// for a redo. A temp table of the connection, filled for one undo or redo.
const QString kReplay = QStringLiteral("履歴_再生");

QString prefixed(const QString& prefix, const char16_t* side, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << prefix + QString::fromUtf16(side) + QString::number(i);
    return names.join(QLatin1Char(','));
}

struct StepRow {
    qlonglong number = 0;
    QString name;
};

// The next step to replay; `tablesSeen` when the history's tables were
// found on this connection before (they are then looked up no more).
std::optional<StepRow> nextStep(store::Connection& db, const LedgerFile& file, Direction direction,
                                bool tablesSeen = false)
{
    if (!tablesSeen && !store::historyInFile(db, file.ledger()))
        return std::nullopt;
    // The newest step done, or the oldest one undone.
    const QString sql = QStringLiteral("SELECT 番号,名前 FROM ") + store::historyTable(file.ledger()) +
                        (direction == Direction::Back ? QStringLiteral(" WHERE 取消=0 ORDER BY 番号 DESC LIMIT 1 ;")
                                                      : QStringLiteral(" WHERE 取消<>0 ORDER BY 番号 LIMIT 1 ;"));
    store::Query q = db.select(sql);
    if (q.atEnd())
        return std::nullopt;
    return StepRow{q.value(0).toLongLong(), q.value(1).toString()};
}

std::optional<QString> nextStepName(const LedgerFile& file, Direction direction)
{
    store::Connection db(file.fileName);
    const auto step = nextStep(db, file, direction);
    if (!step)
        return std::nullopt;
    return step->name;
}

void fillReplay(store::Connection& db, const LedgerFile& file, qlonglong step, Direction direction)
{
    const int n = store::kHistoryImageColumns;
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + kReplay +
            QStringLiteral(" ( 表 TEXT,行 INTEGER,期有 INTEGER,") + store::historyImageColumns(u"期", n) +
            QStringLiteral(",的有 INTEGER,") + store::historyImageColumns(u"的", n) +
            QStringLiteral(",PRIMARY KEY (表,行) ) ;"));
    db.exec(QStringLiteral("DELETE FROM temp.") + kReplay + QStringLiteral(" ;"));
    // The step's rows in the order of the replay (the newest first for an
    // undo): the first one of a table and rowid gives what the row must
    // be now, each later one what it becomes, so the last one is left.
    // One pass in the rows' order, without grouping them first.
    const bool back = direction == Direction::Back;
    const QString after = QStringLiteral("後有,") + store::historyImageColumns(u"後", n);
    const QString before = QStringLiteral("前有,") + store::historyImageColumns(u"前", n);
    const QString expected = back ? after : before;
    const QString target = back ? before : after;
    QStringList becomes{QStringLiteral("的有=excluded.的有")};
    for (int i = 1; i <= n; ++i)
        becomes << QStringLiteral("的%1=excluded.的%1").arg(i);
    db.exec(QStringLiteral("INSERT INTO temp.") + kReplay + QStringLiteral(" SELECT 表,行,") + expected + QLatin1Char(',') +
                target + QStringLiteral(" FROM ") + store::historyRowsTable(file.ledger()) +
                QStringLiteral(" WHERE 番号=? AND 行 IS NOT NULL ORDER BY 連番") + (back ? QStringLiteral(" DESC") : QString()) +
                QStringLiteral(" ON CONFLICT (表,行) DO UPDATE SET ") + becomes.join(QLatin1Char(',')) + QStringLiteral(" ;"),
            {step});
}

QStringList replayedTables(store::Connection& db)
{
    QStringList tables;
    for (store::Query q = db.select(QStringLiteral("SELECT DISTINCT 表 FROM temp.") + kReplay + QStringLiteral(" ;"));
         !q.atEnd(); q.next())
        tables << q.value(0).toString();
    return tables;
}

// What names a row in a message: an entry by its date, description and
// amount, a master's row by its name, the one row of 設定 as the scheme.
QString rowTitle(const LedgerFile& file, const QString& table, const QStringList& columns, const QVariantList& image)
{
    auto value = [&](const char16_t* column) {
        const auto i = columns.indexOf(QString::fromUtf16(column));
        return i >= 0 && i < image.size() ? image[i] : QVariant();
    };
    const Changed changed = ChangedByTable(file, table);
    if (changed.entries)
        return value(u"日付").toString() + QLatin1Char(' ') + value(u"適用").toString() + QLatin1Char(' ') +
               ledger::PlainDecimal(value(u"金額").toDouble());
    if (changed.colourScheme)
        return QStringLiteral("配色");
    return table + QLatin1Char(' ') + (image.isEmpty() ? QString() : image[0].toString());
}

// Whether two values are the same as the engine holds them: of the same
// type, texts and blobs byte by byte.
bool same(const store::RowValue& x, const store::RowValue& y)
{
    using Type = store::RowValue::Type;
    const Type type = x.type();
    if (type != y.type())
        return false;
    switch (type) {
    case Type::Null: return true;
    case Type::Integer: return x.variant().toLongLong() == y.variant().toLongLong();
    case Type::Real: return x.real() == y.real();
    case Type::Text: return x.bytes() == y.bytes();
    case Type::Blob: return x.variant().toByteArray() == y.variant().toByteArray();
    }
    return false;
}

// What one pass over a table's rows of the replay finds.
struct TableCheck {
    // The first row that is no longer as the replay expects it: present
    // where it must be absent, absent or different where it must be as
    // the step left it.
    std::optional<QString> changedRow;
    // The columns some row that stays takes another value in.
    std::vector<bool> changedColumns;
    // The rows the replay removes, changes and adds: a statement with no
    // row to write is not run at all, since preparing one on the ledger
    // compiles the kept sums' triggers into it.
    int removed = 0;
    int kept = 0;
    int added = 0;
    int rows() const { return removed + kept + added; }
};

// The replay's rows of `table` beside the table's rows of the same rowid,
// compared in one pass.
TableCheck checkRows(store::Connection& db, const LedgerFile& file, const QString& table, const QStringList& columns)
{
    const int n = static_cast<int>(columns.size());
    TableCheck check;
    check.changedColumns.assign(static_cast<size_t>(n), false);
    QStringList present;
    for (const QString& column : columns)
        present << QStringLiteral("x.") + store::quotedName(column);
    // Per row: 期有, 期1..n, 的有, 的1..n, whether the row is there, its values.
    const int expected = 1, target = n + 2, there = 2 * n + 2, now = 2 * n + 3;
    db.forEachRow(QStringLiteral("d.期有,") + prefixed(QStringLiteral("d."), u"期", n) + QStringLiteral(",d.的有,") +
                      prefixed(QStringLiteral("d."), u"的", n) + QStringLiteral(",x.rowid IS NOT NULL,") +
                      present.join(QLatin1Char(',')),
                  QStringLiteral("FROM temp.") + kReplay + QStringLiteral(" d LEFT JOIN main.") + store::quotedName(table) +
                      QStringLiteral(" x ON x.rowid=d.行 WHERE d.表=?"),
                  {table}, [&](std::span<const store::RowValue> v) {
                      const bool mustBeThere = v[0].real() != 0;
                      const bool becomes = v[static_cast<size_t>(target - 1)].real() != 0;
                      bool asLeft = v[static_cast<size_t>(there)].real() != 0;
                      if (asLeft == mustBeThere && mustBeThere)
                          for (int i = 0; i < n && asLeft; ++i)
                              asLeft = same(v[static_cast<size_t>(expected + i)], v[static_cast<size_t>(now + i)]);
                      else
                          asLeft = asLeft == mustBeThere;
                      if (!asLeft && !check.changedRow) {
                          QVariantList image;
                          const int from = mustBeThere ? expected : target;
                          for (int i = 0; i < n; ++i)
                              image << v[static_cast<size_t>(from + i)].variant();
                          check.changedRow = rowTitle(file, table, columns, image);
                      }
                      if (mustBeThere && becomes)
                          ++check.kept;
                      else if (mustBeThere)
                          ++check.removed;
                      else if (becomes)
                          ++check.added;
                      if (mustBeThere && becomes)
                          for (int i = 0; i < n; ++i)
                              if (!check.changedColumns[static_cast<size_t>(i)] &&
                                  !same(v[static_cast<size_t>(expected + i)], v[static_cast<size_t>(target + i)]))
                                  check.changedColumns[static_cast<size_t>(i)] = true;
                  });
    return check;
}

// The unique indexes of `table` whose keys are all columns, each as the
// conditions that find a row of the table with the same key as the
// replay's row `d` becomes: compared in the index's own collation, so that
// two names the index holds for one are found as one. A NULL equals
// nothing, as in the index. A partial index is taken as if it held every
// row, which can refuse a replay the engine would have let through, never
// the other way round.
QStringList uniqueKeyMatches(store::Connection& db, const QString& table, const QStringList& columns)
{
    QStringList indexes;
    for (store::Query q = db.select(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE \"unique\" ;"), {table});
         !q.atEnd(); q.next())
        indexes << q.value(0).toString();
    QStringList matches;
    for (const QString& index : indexes) {
        QStringList terms;
        bool onColumns = true;
        for (store::Query k = db.select(
                 QStringLiteral("SELECT name,coll FROM pragma_index_xinfo(?) WHERE key ORDER BY seqno ;"), {index});
             !k.atEnd(); k.next()) {
            const auto i = columns.indexOf(k.value(0).toString());
            if (k.value(0).isNull() || i < 0) {
                onColumns = false;
                break;
            }
            terms << QStringLiteral("x.") + store::quotedName(columns[i]) + QStringLiteral("=d.的") +
                         QString::number(i + 1) + QStringLiteral(" COLLATE ") + store::quotedName(k.value(1).toString());
        }
        if (onColumns && !terms.isEmpty())
            matches << terms.join(QStringLiteral(" AND "));
    }
    return matches;
}

// The first row of `table` outside the replay whose key in a unique index
// a row the replay writes would take too (another copy of the program or
// another tool registered the name again since): the replay would break
// the index, and is refused before anything is written. The rows of the
// replay itself leave or take their keys together, as in the file the
// step found or left.
std::optional<QString> rowWithSameKey(store::Connection& db, const LedgerFile& file, const QString& table,
                                      const QStringList& columns)
{
    const QStringList matches = uniqueKeyMatches(db, table, columns);
    QStringList values;
    for (const QString& column : columns)
        values << QStringLiteral("x.") + store::quotedName(column);
    for (const QString& match : matches) {
        store::Query q = db.select(QStringLiteral("SELECT ") + values.join(QLatin1Char(',')) + QStringLiteral(" FROM temp.") +
                                       kReplay + QStringLiteral(" d JOIN main.") + store::quotedName(table) +
                                       QStringLiteral(" x ON ") + match +
                                       QStringLiteral(" WHERE d.表=? AND d.的有 AND x.rowid NOT IN (SELECT 行 FROM temp.") +
                                       kReplay + QStringLiteral(" WHERE 表=?) LIMIT 1 ;"),
                                   {table, table});
        if (q.atEnd())
            continue;
        QVariantList image;
        for (int i = 0; i < columns.size(); ++i)
            image << q.value(i);
        return rowTitle(file, table, columns, image);
    }
    return std::nullopt;
}

// Makes the rows of `table` what the replay says they become. Only the
// columns some row takes another value in are set: an index whose columns
// are not set is left alone, so a step that changed one column of many
// entries is taken back through that column's indexes alone.
void applyRows(store::Connection& db, const QString& table, const QStringList& columns, const TableCheck& check)
{
    const QString target = QStringLiteral("main.") + store::quotedName(table);
    const int n = static_cast<int>(columns.size());
    QStringList quoted;
    QStringList assignments;
    for (int i = 0; i < n; ++i) {
        quoted << store::quotedName(columns[i]);
        if (check.changedColumns[static_cast<size_t>(i)])
            assignments << quoted.back() + QStringLiteral("=d.的") + QString::number(i + 1);
    }
    if (check.removed > 0)
        db.exec(QStringLiteral("DELETE FROM ") + target + QStringLiteral(" WHERE rowid IN (SELECT 行 FROM temp.") +
                    kReplay + QStringLiteral(" WHERE 表=? AND 期有 AND NOT 的有) ;"),
                {table});
    if (check.kept > 0 && !assignments.isEmpty())
        db.exec(QStringLiteral("UPDATE ") + target + QStringLiteral(" AS x SET ") + assignments.join(QLatin1Char(',')) +
                    QStringLiteral(" FROM temp.") + kReplay +
                    QStringLiteral(" d WHERE d.表=? AND d.行=x.rowid AND d.期有 AND d.的有 ;"),
                {table});
    if (check.added > 0)
        db.exec(QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (rowid,") + quoted.join(QLatin1Char(',')) +
                    QStringLiteral(") SELECT 行,") + store::historyImageColumns(u"的", n) + QStringLiteral(" FROM temp.") +
                    kReplay +
                    QStringLiteral(" WHERE 表=? AND NOT 期有 AND 的有 ORDER BY 行 ;"),
                {table});
}

// The entries of the replay as they are (side 期) or become (的), with the
// ledger's column names, for the kept sums.
QString replayedEntries(const QStringList& columns, const char16_t* side)
{
    QStringList named;
    for (int i = 0; i < columns.size(); ++i)
        named << QString::fromUtf16(side) + QString::number(i + 1) + QStringLiteral(" AS ") + store::quotedName(columns[i]);
    return QStringLiteral("FROM (SELECT ") + named.join(QLatin1Char(',')) + QStringLiteral(" FROM temp.") + kReplay +
           QStringLiteral(" WHERE 表=? AND ") + QString::fromUtf16(side) + QStringLiteral("有)");
}


// A rename's record of the step (LedgerHistory.h): the ledger rows it
// moved, the name they held and the name they took.
struct RenameRecord {
    QString table;
    store::RenamedRows rows;
    QString from;
    QString to;
};

std::vector<RenameRecord> renameRecords(store::Connection& db, const LedgerFile& file, qlonglong step, Direction direction)
{
    std::vector<RenameRecord> records;
    for (store::Query q = db.select(QStringLiteral("SELECT 表,前1,前2,後2,前3,前4,前5 FROM ") +
                                        store::historyRowsTable(file.ledger()) +
                                        QStringLiteral(" WHERE 番号=? AND 行 IS NULL ORDER BY 連番") +
                                        (direction == Direction::Back ? QStringLiteral(" DESC ;") : QStringLiteral(" ;")),
                                    {step});
         !q.atEnd(); q.next()) {
        RenameRecord r;
        r.table = q.value(0).toString();
        r.rows.column = q.value(1).toString();
        r.from = q.value(2).toString();
        r.to = q.value(3).toString();
        r.rows.named = store::rowidsOfList(q.value(4).toString());
        r.rows.unnamed = store::rowidsOfList(q.value(5).toString());
        r.rows.digests = store::digestsOfBytes(q.value(6).toByteArray());
        records.push_back(std::move(r));
    }
    return records;
}

// The first row of a rename's record that is no longer as the replay
// expects it: gone, holding another name in the column than the one the
// step left (an undo) or found (a redo), or changed in another column.
std::optional<QString> changedRenamedRow(store::Connection& db, const LedgerFile& file, const RenameRecord& r,
                                         Direction direction)
{
    const QStringList columns = store::tableColumns(db, r.table);
    const auto at = columns.indexOf(r.rows.column);
    if (at < 0 || r.rows.digests.size() != r.rows.named.size() + r.rows.unnamed.size())
        return r.table;
    QStringList read{QStringLiteral("rowid")};
    for (const QString& name : columns)
        read << store::quotedName(name);
    const bool back = direction == Direction::Back;
    size_t digest = 0;
    std::optional<QString> changed;
    const auto check = [&](const std::vector<qlonglong>& rowids, const std::optional<QString>& expected) {
        const QByteArray name = expected ? store::boundBytes(*expected) : QByteArray();
        // The engine hands the rows over in an order of its own: each is
        // found in the list (in rowid order) by its rowid.
        size_t seen = 0;
        if (!rowids.empty())
            db.forEachRow(read.join(QLatin1Char(',')),
                          QStringLiteral("FROM main.") + store::quotedName(r.table) +
                              QStringLiteral(" WHERE rowid IN (SELECT value FROM json_each(?))"),
                          {store::rowidList(rowids)}, [&](std::span<const store::RowValue> v) {
                              if (changed)
                                  return;
                              const auto found =
                                  std::lower_bound(rowids.begin(), rowids.end(), v[0].variant().toLongLong());
                              const size_t k = static_cast<size_t>(found - rowids.begin());
                              const std::span<const store::RowValue> row = v.subspan(1);
                              const store::RowValue& value = row[static_cast<size_t>(at)];
                              const bool asExpected =
                                  (expected ? value.type() == store::RowValue::Type::Text &&
                                                  value.bytes() == std::string_view(name.constData(),
                                                                                    static_cast<size_t>(name.size()))
                                            : value.type() == store::RowValue::Type::Null) &&
                                  store::rowDigest(row, static_cast<size_t>(at)) == r.rows.digests[digest + k];
                              if (!asExpected) {
                                  QVariantList image;
                                  for (const store::RowValue& x : row)
                                      image << x.variant();
                                  changed = rowTitle(file, r.table, columns, image);
                                  return;
                              }
                              ++seen;
                          });
        // A row that is gone is named by the column and the name it held.
        if (!changed && seen < rowids.size())
            changed = r.rows.column + QLatin1Char(' ') + expected.value_or(QString());
        digest += rowids.size();
    };
    check(r.rows.named, back ? r.to : r.from);
    if (!changed)
        check(r.rows.unnamed, back ? std::optional<QString>(r.to) : std::nullopt);
    return changed;
}

// Up to this many entries of a step, the kept sums' triggers follow each
// entry the replay writes (a fraction of a millisecond each); beyond it the
// sums are moved in one step.
constexpr int kEntriesByTrigger = 200;

QString refusal(Direction direction)
{
    return direction == Direction::Back ? QStringLiteral("元に戻せません: ") : QStringLiteral("やり直せません: ");
}

StepOutcome replay(const LedgerFile& file, Direction direction)
{
    // The screens follow once the file is closed again, as after the
    // action itself.
    ChangeHold hold;
    Changed changed;
    {
        store::Connection db(file.fileName);
        // An undo of a rename writes as many pages as the rename did.
        const store::LargeWriteCache cache(db);
        // Nothing to do is found without taking the write lock.
        if (!nextStep(db, file, direction))
            return {};
        store::Transaction transaction(db);
        // Looked up again under the lock: another copy of the program may
        // have taken the step meanwhile. (Had another program taken the
        // tables away in between, the look-up fails, and nothing is
        // written.)
        const auto step = nextStep(db, file, direction, true);
        if (!step)
            return {};
        fillReplay(db, file, step->number, direction);
        const QStringList tables = replayedTables(db);
        QList<QStringList> columns;
        std::vector<TableCheck> checks;
        for (const QString& table : tables) {
            columns << store::tableColumns(db, table);
            checks.push_back(checkRows(db, file, table, columns.back()));
            if (checks.back().changedRow)
                return {StepOutcome::Refused,
                        refusal(direction) + *checks.back().changedRow + QStringLiteral(" の行がその後変更されています")};
        }
        const std::vector<RenameRecord> renames = renameRecords(db, file, step->number, direction);
        for (const RenameRecord& r : renames)
            if (const auto row = changedRenamedRow(db, file, r, direction))
                return {StepOutcome::Refused,
                        refusal(direction) + *row + QStringLiteral(" の行がその後変更されています")};
        for (qsizetype i = 0; i < tables.size(); ++i)
            if (const auto row = rowWithSameKey(db, file, tables[i], columns[i]))
                return {StepOutcome::Refused, refusal(direction) + *row + QStringLiteral(" の行がその後登録されています")};
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const TableCheck& check = checks[static_cast<size_t>(i)];
            const auto apply = [&] { applyRows(db, tables[i], columns[i], check); };
            if (tables[i] == file.ledger() && check.rows() > kEntriesByTrigger) {
                // Many entries (a change of name moves thousands) would each
                // make the kept sums' triggers run; they move in one step,
                // added up from the replay's images, which are the entries
                // as they are (checked above) and as they become.
                store::rewriteLedgerRows(db, file.ledger(), replayedEntries(columns[i], u"期"),
                                         replayedEntries(columns[i], u"的"), {file.ledger()}, apply);
            } else {
                apply();
            }
            changed.add(ChangedByTable(file, tables[i]));
        }
        for (const RenameRecord& r : renames) {
            if (direction == Direction::Back)
                store::writeRenamedRows(db, r.table, r.rows, r.from, QVariant());
            else
                store::writeRenamedRows(db, r.table, r.rows, r.to, r.to);
            changed.add(ChangedByTable(file, r.table));
        }
        db.exec(QStringLiteral("UPDATE ") + store::historyTable(file.ledger()) +
                    QStringLiteral(" SET 取消=? WHERE 番号=? ;"),
                {direction == Direction::Back ? 1 : 0, step->number});
        // The replay's rows go with the connection.
        transaction.commit();
    }
    Announce(changed);
    hold.release();
    return {StepOutcome::Done, QString()};
}

}  // namespace

std::optional<QString> UndoStepName(const LedgerFile& file) { return nextStepName(file, Direction::Back); }

std::optional<QString> RedoStepName(const LedgerFile& file) { return nextStepName(file, Direction::Forward); }

StepOutcome UndoStep(const LedgerFile& file) { return replay(file, Direction::Back); }

StepOutcome RedoStep(const LedgerFile& file) { return replay(file, Direction::Forward); }

}  // namespace data
