#pragma once
// A result set of a connection's select(), read forward.
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace store {

// A result set read forward, the first row current after it opens.
class Query {
public:
    bool atEnd() const { return atEnd_; }
    void next();
    // The value of a column (by name or alias) of the current row; a null
    // value is an invalid or null QVariant.
    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    int columnCount() const;

private:
    friend class Connection;
    Query(QSqlQuery query, QString what);
    QSqlQuery query_;
    QString what_;
    bool atEnd_ = true;
};

}  // namespace store
