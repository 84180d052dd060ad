#include "BoundValue.h"

#include <sqlite3.h>

namespace store {
namespace {

// The text with every unpaired surrogate (half of a pair, as a paste can
// bring) replaced by U+FFFD. The engine's conversion to its own encoding
// would otherwise store such a text altered (a high half swallows the next
// character) or in a form that reads back as U+FFFD, and a lookup bound with
// the text as read back would no longer find the row.
QString wellFormed(const QString& text)
{
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < n && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

}  // namespace

// Every value bound to a statement goes through here. The engine binds a
// null QString as NULL; the ledger stores empty text.
QVariant boundValue(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString();
    if (text.isNull())
        return QVariant(QStringLiteral(""));
    return QVariant(wellFormed(text));
}

// Bound as the driver binds, so that a statement run on the engine's handle
// compares and stores what exec() and select() would.
int bindAll(sqlite3_stmt* statement, const QVariantList& values)
{
    int index = 0;
    for (const QVariant& v : values) {
        const QVariant b = boundValue(v);
        ++index;
        int rc = SQLITE_OK;
        if (b.isNull())
            rc = sqlite3_bind_null(statement, index);
        else if (b.typeId() == QMetaType::QString) {
            const QString t = b.toString();
            rc = sqlite3_bind_text16(statement, index, t.utf16(), static_cast<int>(t.size() * 2), SQLITE_TRANSIENT);
        } else if (b.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = b.toByteArray();
            rc = bytes.isEmpty() ? sqlite3_bind_zeroblob(statement, index, 0)
                                 : sqlite3_bind_blob(statement, index, bytes.constData(),
                                                     static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        } else if (b.typeId() == QMetaType::Double)
            rc = sqlite3_bind_double(statement, index, b.toDouble());
        else
            rc = sqlite3_bind_int64(statement, index, b.toLongLong());
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

QByteArray boundBytes(const QString& text) { return boundValue(QVariant(text)).toString().toUtf8(); }

}  // namespace store
