#include "common/outputmonitor.h"

#include "common/dmxpublic.h"

#include <QSet>

namespace {

QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - u'a' + u'A');
    return out;
}

} // namespace

QStringList TOutputMonitor::GetListOfChannelNames() const
{
    QStringList names;
    QSet<QString> seen;
    for (std::int32_t c = 1; c <= CHANNEL_COUNT; ++c) {
        const QString name = ChannelName(c).trimmed();
        if (name.isEmpty())
            continue;
        const QString key = asciiUpper(name);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        names << name;
    }
    return names;
}
