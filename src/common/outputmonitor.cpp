/*
 * Builds the default channel-name list from ChannelName, with one call per channel.
 */
#include "common/outputmonitor.h"

#include "common/dmxpublic.h"
#include "common/names.h"

#include <QSet>

QStringList TOutputMonitor::GetListOfChannelNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (std::int32_t c = 1; c <= CHANNEL_COUNT; ++c) {
        const QString name = ChannelName(c).trimmed();
        if (name.isEmpty())
            continue;
        // The folded form is the duplicate key, so "Dimmer" followed by "DIMMER" keeps only
        // "Dimmer".
        const QString key = AsciiUpper(name);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        names << name;
    }
    return names;
}
