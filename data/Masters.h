#pragma once
// The four category masters: each one's names with their remarks, read in
// the Japanese order of the names or one at a time, and the maintenance
// screen's writes: register, overwrite a remark, change a name with the
// ledger's entries following, delete.
//
// The names and remarks are always bound to the statements, never part of
// their texts.
#include "Changes.h"
#include "LedgerFile.h"
#include "core/Categories.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace store {
class Connection;
}

namespace data {

// Hands each row of the master, name and remark as stored, to `row` in the
// order of the names. A remark that holds no value shows as empty.
void ForEachMasterName(const LedgerFile& file, ledger::MasterKind kind,
                       const std::function<void(const QString& name, const QString& remark)>& row);

// The stored remark of `name`, or the empty text when it is not registered.
QString MasterRemark(const LedgerFile& file, ledger::MasterKind kind, const QString& name);

// The maintenance screen's steps on one master over one connection, opened
// with the scope and closed with it. Each write is one step of the history
// under `step` (the name the undo shows), and announces the master (and
// for a change of name the entries) once it is in the file.
class MasterWrites {
public:
    MasterWrites(const LedgerFile& file, ledger::MasterKind kind);
    ~MasterWrites();
    MasterWrites(const MasterWrites&) = delete;
    MasterWrites& operator=(const MasterWrites&) = delete;

    // Whether the master holds a row of the name (the existence query:
    // the rows of the name, counted per name).
    bool isRegistered(const QString& name);
    // Registers the name with the remark unless it is registered, the
    // check and the insert as one, so that another program adding the same
    // name in between cannot make the insert fail. Returns whether it did.
    bool registerIfNew(const QString& name, const QString& remark, const QString& step);
    // The rows of the name take the name and the remark.
    void overwriteRemark(const QString& name, const QString& remark, const QString& step);
    // `to` is registered with the remark, or has its remark replaced, and
    // every ledger entry of `from` takes `to`; with an empty `from`
    // (trimmed) the entries holding no value in the column as well. One
    // transaction; `from` stays in the master.
    void rename(const QString& from, const QString& to, const QString& remark, const QString& step);
    // Removes the name from the master; the ledger's entries keep it.
    void remove(const QString& name, const QString& step);
    // A file's names as one step: each name of `added` that is not
    // registered is registered with its remark, and each registered name of
    // `overwritten` takes its remark (a name registered meanwhile is left as
    // it is). Returns how many rows were written.
    struct NamesWritten {
        int added = 0;
        int overwritten = 0;
    };
    using NameRemarks = std::vector<std::pair<QString, QString>>;
    NamesWritten importNames(const NameRemarks& added, const NameRemarks& overwritten, const QString& step);

private:
    void insert(const QString& name, const QString& remark);
    void setRemark(const QString& name, const QString& remark);

    LedgerFile file_;
    ledger::MasterKind kind_;
    QString table_;
    QString name_;
    std::unique_ptr<store::Connection> db_;
};

}  // namespace data
