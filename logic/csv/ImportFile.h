#pragma once
// The file an import reads, the same for the entries' import and a
// master's: chosen in the open dialog, which starts in the folder the CSV
// commands last used, read whole, and said in Japanese when it cannot be.
#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace ledger {

// The path chosen in the open dialog, remembered as the folder last used;
// nothing when the dialog was cancelled.
std::optional<QString> ChooseImportFile();

// The file's bytes, or the Japanese message saying why it cannot be read.
std::variant<QByteArray, QString> ReadImportFile(const QString& path);

// The message for a file refused as a whole, with the reason the reading gave.
QString ImportFileRefusedText(const QString& path, const QString& reason);

}  // namespace ledger
