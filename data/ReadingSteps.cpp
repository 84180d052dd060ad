/*
 * Asks SQLite for its plan of a statement, through EXPLAIN QUERY PLAN with the same bound values,
 * and reduces each plan row's text to the detail asked for.
 */
#include "ReadingSteps.h"

namespace data {

QStringList ReadingSteps(store::Connection& db, const QString& sql, const QVariantList& values, StepDetail detail)
{
    QStringList steps;
    store::Cursor plan(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    plan.start(values);
    while (plan.next()) {
        QString step = plan.value(3).text();
        if (detail != StepDetail::AsGiven)
            step.replace(QStringLiteral("COVERING INDEX"), QStringLiteral("INDEX"));
        // The bounds are sought only after USING: "SEARCH t USING INDEX i (a>?)" becomes "SCAN t
        // USING INDEX i".
        if (detail == StepDetail::WithoutBounds) {
            if (const qsizetype using_ = step.indexOf(QStringLiteral(" USING ")); using_ >= 0) {
                if (const qsizetype sought = step.indexOf(QStringLiteral(" ("), using_); sought >= 0)
                    step.truncate(sought);
            }
            if (step.startsWith(QStringLiteral("SEARCH ")))
                step.replace(0, 6, QStringLiteral("SCAN"));
        }
        steps << step;
    }
    plan.stop();
    return steps;
}

}  // namespace data
