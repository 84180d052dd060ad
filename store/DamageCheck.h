#pragma once
// The look for damage in the whole file: every page of every table and
// index read and its structure checked (the engine's quick check), and the
// day of the last look that found the file sound, kept in the file so that
// the look costs a start at most once a day.
#include "Connection.h"

#include <QString>
#include <QStringList>

namespace store {

// What the engine's quick check finds wrong with the file opened on
// `connection`: one line per problem, in the engine's words; empty when the
// file is sound. Writes nothing. A file too damaged for the check to run
// counts as damaged (the engine's message is the one line); any other
// failure (the file held by another program) raises a DbError.
QStringList findDamage(Connection& connection);

// The day (an 8-digit date text) of the last look that found the file
// sound, or an empty text when none is recorded.
QString lastSoundCheck(Connection& connection);

// Records `day` as the day of the last look that found the file sound.
// A failure (the file held by another program, a full disk) is ignored:
// the file is only looked at again at the next start.
void recordSoundCheck(Connection& connection, const QString& day);

// The same record written into a new file, inside the transaction that
// builds it (a file just built is sound); a failure raises a DbError.
void keepSoundCheckRecord(Connection& connection, const QString& day);

}  // namespace store
