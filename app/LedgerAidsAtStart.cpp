#include "LedgerAidsAtStart.h"

#include "Failure.h"
#include "SharedLedgerFile.h"
#include "store/DbError.h"
#include "interaction/Interaction.h"

namespace ledger {

bool KeepLedgerAidsAtStart(data::Opening& file)
{
    try {
        return file.keepLedgerAids();
    } catch (const store::DbError& error) {
        if (error.kind() == store::DbFailure::Damaged)
            throw;
        LogFailureDetail(error.text());
        ui::interaction().message(
            QStringLiteral("%1 の集計と一覧用の索引を作り直せませんでした。入力も一覧もこのまま使えますが、"
                           "合計と分析は台帳の記録から求めるため、記録が多いと時間がかかります。"
                           "次に起動したときにもう一度作り直します。")
                .arg(SharedLedgerFile().fileName) +
            QLatin1Char('\n') + FailureMessage(error));
        return false;
    }
}

}  // namespace ledger
