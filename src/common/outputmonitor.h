#pragma once
// What the code below the windows reads of the main window's output monitor: the
// name of every channel and the channel range of every registered fixture. The main
// window implements it and registers it with SetOutputMonitor while it exists.

#include <QString>
#include <QStringList>

#include <cstdint>

// One fixture as the monitor registered it.
struct TRecFixture {
    std::int32_t ChStart = 0; // first channel
    std::int32_t ChEnd = 0; // last channel, included
    QString DisplayName;
};

class TOutputMonitor {
public:
    virtual ~TOutputMonitor() = default;
    // The description of the fixture channel on Channel (1..4096); empty elsewhere.
    virtual QString ChannelName(std::int32_t Channel) const = 0;
    // The registered fixtures, in the order of registration.
    virtual std::int32_t FixtureCount() const = 0;
    virtual TRecFixture Fixture(std::int32_t Index) const = 0;
    // The distinct channel names in channel order: each trimmed, empty ones skipped,
    // a name equal to an earlier one ignoring ASCII case left out (the first form
    // stays). The default reads ChannelName over all 4096 channels.
    virtual QStringList GetListOfChannelNames() const;
};

// The monitor the channel descriptions read; nullptr when there is none. The
// caller keeps ownership and unregisters (nullptr) before the monitor goes away.
void SetOutputMonitor(TOutputMonitor* Monitor);
TOutputMonitor* OutputMonitor();
