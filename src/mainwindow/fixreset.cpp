/*
 * Builds the fixture reset menu model and runs the reset pulse. FixResetSources gives each
 * fixture's channel run and descriptions, which BuildFixResetMenu turns into entries. FixResetMask
 * turns an entry's runs into the flags that TFixResetPulse::Start copies, and each Tick then steps
 * the pulse.
 */
#include "mainwindow/fixreset.h"

#include <algorithm>

std::vector<TFixResetSource> FixResetSources(const TDeviceList& Devices)
{
    std::vector<TFixResetSource> sources;
    sources.reserve(Devices.size());
    for (const auto& d : Devices) {
        if (!d)
            continue;
        const std::int64_t first = d->StartChannel;
        // A fixture starting at 10 with 4 channels covers 10..13; a count of 0 or less gives Last
        // = First - 1, an empty run that resets nothing.
        sources.push_back({d->DeviceName, {first, first + std::max(d->ChannelCount, 0) - 1}, d->ChannelDesc});
    }
    return sources;
}

TFixResetEntry FixResetAllEntry(const std::vector<TFixResetSource>& Sources, const QString& AllCaption)
{
    TFixResetEntry all;
    all.Caption = AllCaption;
    all.Channels.reserve(Sources.size());
    for (const TFixResetSource& s : Sources)
        all.Channels.push_back(s.Channels);
    return all;
}

TFixResetFixture FixResetFixtureEntries(const TFixResetSource& Source, const QString& AllCaption)
{
    TFixResetFixture fixture;
    fixture.Title = Source.Title;
    fixture.Entries.push_back({AllCaption, {Source.Channels}});
    for (int i = 0; i < Source.ChannelDesc.size(); ++i) {
        const QString text = Source.ChannelDesc[i].trimmed();
        if (text.isEmpty())
            continue;
        // Blank descriptions are skipped but still count in i, so a description at i = 2 with
        // start 10 gets " [3]" and resets only channel 12.
        const std::int64_t channel = Source.Channels.First + i;
        fixture.Entries.push_back(
            {text + QStringLiteral(" [") + QString::number(i + 1) + QLatin1Char(']'), {{channel, channel}}});
    }
    return fixture;
}

TFixResetMenuModel BuildFixResetMenu(const TDeviceList& Devices, const QString& AllCaption)
{
    const std::vector<TFixResetSource> sources = FixResetSources(Devices);
    TFixResetMenuModel menu;
    menu.All = FixResetAllEntry(sources, AllCaption);
    for (const TFixResetSource& s : sources)
        menu.Fixtures.push_back(FixResetFixtureEntries(s, AllCaption));
    return menu;
}

TDMXArray FixResetMask(const std::vector<TChannelRange>& Ranges)
{
    TDMXArray mask;
    for (const TChannelRange& r : Ranges)
        for (std::int64_t c = std::max<std::int64_t>(r.First, 1); c <= std::min<std::int64_t>(r.Last, CHANNEL_COUNT);
             ++c)
            mask[int(c)] = 1;
    return mask;
}

TFixResetPulse::~TFixResetPulse()
{
    // A pulse does not outlive whoever runs it: its channels go back to normal.
    if (Running())
        ChannelReset.fill(false);
}

void TFixResetPulse::Start(const TDMXArray& Mask)
{
    FFixResetState = 1;
    ChannelResetValue = 255;
    auto& reset = ChannelReset.Edit();
    // Every channel is written, so flags left from an earlier mask are cleared.
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        reset[c] = Mask[c] != 0;
}

bool TFixResetPulse::Tick()
{
    bool ended = false;
    if (FFixResetState == 0)
        return false; // no pulse was started
    // State 1 drops the flagged channels to 0; state 2 clears the flags and ends the pulse; from 3
    // on a tick only advances the counter and returns false.
    if (FFixResetState == 1) {
        ChannelResetValue = 0;
    } else if (FFixResetState == 2) {
        ChannelReset.fill(false);
        ended = true;
    }
    ++FFixResetState;
    return ended;
}
