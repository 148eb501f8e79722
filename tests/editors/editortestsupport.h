#pragma once
// A stand-in for the main window's output monitor: channel names and fixture
// ranges set by the test, registered while it lives. The fixture's SetUp resets
// the globals, so a monitor made before it registers again with Register.

#include "common/outputmonitor.h"

#include <QString>

#include <vector>

class TFakeOutputMonitor : public TOutputMonitor {
public:
    TFakeOutputMonitor() { Register(); }
    void Register() { SetOutputMonitor(this); }
    ~TFakeOutputMonitor() override
    {
        if (OutputMonitor() == this)
            SetOutputMonitor(nullptr);
    }

    QString names[4097];
    std::vector<TRecFixture> fixtures;

    // A fixture on First.. with one name per channel.
    void AddFixture(const QString& Name, int First, std::initializer_list<const char*> ChannelNames)
    {
        int c = First;
        for (const char* n : ChannelNames)
            names[c++] = QString::fromUtf8(n);
        fixtures.push_back({First, c - 1, Name});
    }

    QString ChannelName(std::int32_t Channel) const override
    {
        return Channel >= 1 && Channel <= 4096 ? names[Channel] : QString();
    }
    std::int32_t FixtureCount() const override { return std::int32_t(fixtures.size()); }
    TRecFixture Fixture(std::int32_t Index) const override { return fixtures.at(std::size_t(Index)); }
};
