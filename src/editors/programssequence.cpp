/*
 * Range-checks both indexes, then lets QStringList::move shift the entries between them in place.
 */
#include "editors/programssequence.h"

bool MoveSequenceEntry(QStringList& Entries, qsizetype From, qsizetype To)
{
    const qsizetype n = Entries.size();
    if (From < 0 || From >= n || To < 0 || To >= n || From == To)
        return false;
    Entries.move(From, To);
    return true;
}
