/*
 * Reads the engine's value through the sqlite3_value calls, which may convert it in place; the
 * type is therefore asked before the value is taken as text, as variant() does.
 */
#include "RowValue.h"

#include <QByteArray>

#include <sqlite3.h>

namespace store {

RowValue::Type RowValue::type() const
{
    switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Real;
    case SQLITE_TEXT: return Type::Text;
    case SQLITE_BLOB: return Type::Blob;
    default: return Type::Null;
    }
}

std::string_view RowValue::bytes() const
{
    // The text is fetched first, so that the length then counts its UTF-8 bytes; a null gives an
    // empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value_));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(value_))) : std::string_view();
}

QString RowValue::text() const
{
    const void* text = sqlite3_value_text16(value_);
    if (!text)
        return QString();
    // The engine counts bytes, two to a QChar: 6 bytes make 3.
    return QString(static_cast<const QChar*>(text), sqlite3_value_bytes16(value_) / 2);
}

double RowValue::real() const { return sqlite3_value_double(value_); }

QVariant RowValue::variant() const
{
    switch (type()) {
    case Type::Integer: return QVariant(static_cast<qlonglong>(sqlite3_value_int64(value_)));
    case Type::Real: return QVariant(real());
    case Type::Text: return QVariant(text());
    case Type::Blob:
        // QByteArray copies the bytes, so the result outlives the row's visit.
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(value_)), sqlite3_value_bytes(value_)));
    case Type::Null: break;
    }
    return QVariant();
}

}  // namespace store
