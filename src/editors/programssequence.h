#pragma once
// The moves of the programs sequence editor, on the list of entries it shows.

#include <QStringList>

// Moves the entry at From to index To, the entries between shifting by one. False,
// and nothing moved, when either index is no entry or both are the same.
bool MoveSequenceEntry(QStringList& Entries, qsizetype From, qsizetype To);
