#include "mainwindow/fixreset.h"

#include <algorithm>

namespace {

void markRange(TDMXArray& Mask, std::int64_t First, std::int64_t Last)
{
    for (std::int64_t c = std::max<std::int64_t>(First, 1); c <= std::min<std::int64_t>(Last, CHANNEL_COUNT); ++c)
        Mask[int(c)] = 1;
}

} // namespace

TFixResetMenuModel BuildFixResetMenu(const TDeviceList& Devices, const QString& AllCaption)
{
    TFixResetMenuModel menu;
    menu.All.Caption = AllCaption;
    for (const auto& d : Devices) {
        if (!d)
            continue;
        TFixResetFixture fixture;
        fixture.Title = d->DeviceName;
        TFixResetEntry all;
        all.Caption = AllCaption;
        const std::int64_t first = d->StartChannel;
        const std::int64_t last = first + std::max(d->ChannelCount, 0) - 1;
        markRange(all.ChannelMask, first, last);
        markRange(menu.All.ChannelMask, first, last);
        fixture.Entries.push_back(std::move(all));
        for (int i = 0; i < d->ChannelDesc.size(); ++i) {
            const QString text = d->ChannelDesc[i].trimmed();
            if (text.isEmpty())
                continue;
            TFixResetEntry e;
            e.Caption = text + QStringLiteral(" [") + QString::number(i + 1) + QLatin1Char(']');
            markRange(e.ChannelMask, first + i, first + i);
            fixture.Entries.push_back(std::move(e));
        }
        menu.Fixtures.push_back(std::move(fixture));
    }
    return menu;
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
    for (int c = 1; c <= CHANNEL_COUNT; ++c)
        ChannelReset[c] = Mask[c] != 0;
}

bool TFixResetPulse::Tick()
{
    bool ended = false;
    if (FFixResetState == 0)
        return false; // no pulse was started
    if (FFixResetState == 1) {
        ChannelResetValue = 0;
    } else if (FFixResetState == 2) {
        ChannelReset.fill(false);
        ended = true;
    }
    ++FFixResetState;
    return ended;
}
