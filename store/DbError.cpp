#include "DbError.h"

namespace store {

DbError::DbError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

void raise(const QString& what, const QSqlError& error)
{
    QString engine = error.databaseText();
    if (engine.isEmpty())
        engine = error.driverText();
    raise(what, engine);
}

void raise(const QString& what, const QString& engineMessage)
{
    QString text = QStringLiteral("データベースの処理に失敗しました: ") + what;
    if (!engineMessage.isEmpty())
        text += QLatin1Char('\n') + engineMessage;
    throw DbError(text);
}

}  // namespace store
