#pragma once
// One value of a row as the engine holds it, read in place.
#include <QString>
#include <QVariant>

#include <string_view>

struct sqlite3_value;

namespace store {

// One value of a row that Connection::forEachRow or a Cursor hands over,
// valid only while the row is visited.
class RowValue {
public:
    enum class Type { Integer, Real, Text, Blob, Null };
    explicit RowValue(sqlite3_value* value = nullptr) : value_(value) {}
    Type type() const;
    // A text's bytes as the engine holds and compares them (UTF-8). Taking
    // text() afterwards may move them, so they are copied first when kept.
    std::string_view bytes() const;
    // A text as Query::value() gives it.
    QString text() const;
    double real() const;
    // The value as the database module's driver gives it: a qlonglong, a
    // double, a QString, a QByteArray, or a null QVariant.
    QVariant variant() const;

private:
    sqlite3_value* value_;
};

}  // namespace store
