#pragma once
// How the engine reads a statement, step by step, as its own account of
// the statement gives it: which statements give their rows in the same
// order is told by comparing their steps.
#include "store/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace data {

// What each step reads and sorts. Whether an index holds every column asked
// for is left out unless asked for: it does not change the rows' order.
enum class StepDetail {
    AsGiven,
    Whole,
    // Without what a step searches for, a search told as a scan: a
    // statement narrowed by a key of its index reads as the whole does.
    WithoutBounds,
};

QStringList ReadingSteps(store::Connection& db, const QString& sql, const QVariantList& values,
                         StepDetail detail = StepDetail::Whole);

}  // namespace data
