#include "mainwindow/deviceselection.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <algorithm>

void TDeviceSelection::Add(const QString& Name, bool Visible)
{
    TEntry e;
    e.Name = Name;
    e.Visible = Visible;
    entries_.push_back(e);
}

void TDeviceSelection::Click(int Index)
{
    SetDown(Index, !Entry(Index).Down);
    DeviceClickWORefresh(Index);
}

void TDeviceSelection::SetDown(int Index, bool Down) { entries_.at(static_cast<std::size_t>(Index)).Down = Down; }

std::int32_t TDeviceSelection::HighestTag() const
{
    std::int32_t m = 0;
    for (const TEntry& e : entries_)
        m = std::max(m, e.Tag);
    return m;
}

int TDeviceSelection::findTag(std::int32_t Tag) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Tag == Tag)
            return static_cast<int>(i);
    return -1;
}

void TDeviceSelection::DeviceClickWORefresh(int Index)
{
    TEntry& e = entries_.at(static_cast<std::size_t>(Index));
    if (e.Down) {
        e.Tag = HighestTag() + 1;
    } else {
        e.Tag = 0;
        ReorganizeSequence();
    }
}

void TDeviceSelection::ReorganizeSequence()
{
    const std::int32_t m = HighestTag();
    for (std::int32_t n = 1; n < m; ++n) {
        if (findTag(n) >= 0)
            continue;
        // A gap: the rest of the selection is numbered in panel order.
        std::int32_t k = 0;
        for (TEntry& e : entries_)
            e.Tag = e.Down ? ++k : 0;
        return;
    }
}

void TDeviceSelection::UnselectAll()
{
    for (TEntry& e : entries_) {
        if (!e.Visible)
            continue;
        e.Down = false;
        e.Tag = 0;
    }
}

bool TDeviceSelection::Select(const QString& Name)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        TEntry& e = entries_[i];
        // A hidden (3D-only) button is never selected, so every count agrees.
        if (!e.Visible || e.Name.compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        if (e.Down)
            return false;
        e.Down = true;
        DeviceClickWORefresh(static_cast<int>(i));
        return true;
    }
    return false;
}

bool TDeviceSelection::ToggleButtons()
{
    if (entries_.size() <= 1)
        return false;
    const bool down = !entries_.front().Down;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        TEntry& e = entries_[i];
        if (!e.Visible || e.Down == down)
            continue;
        e.Down = down;
        DeviceClickWORefresh(static_cast<int>(i));
    }
    return true;
}

int TDeviceSelection::SelectedDevicesCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const TEntry& e) { return e.Visible && e.Down; }));
}

QString TDeviceSelection::GetDeviceName(int Index) const
{
    int k = 0;
    for (const TEntry& e : entries_) {
        if (!e.Visible || !e.Down)
            continue;
        if (k == Index)
            return e.Name;
        ++k;
    }
    return QString();
}

QStringList TDeviceSelection::SelectedDevicesList() const
{
    QStringList names;
    const std::int32_t m = HighestTag();
    for (std::int32_t n = 1; n <= m; ++n) {
        const int i = findTag(n);
        if (i < 0)
            return {};
        if (entries_[static_cast<std::size_t>(i)].Visible)
            names.append(entries_[static_cast<std::size_t>(i)].Name);
    }
    return names;
}

int GrowScrollRange(int Current, int Edge)
{
    const std::int64_t wanted = std::int64_t(Edge) + std::int64_t(Edge) * 3 / 10;
    const std::int64_t capped = std::min<std::int64_t>(wanted, 1 << 23);
    return std::max<int>(Current, static_cast<int>(capped));
}

std::vector<QPoint> ArrangePositions(const std::vector<QPoint>& Positions, const std::vector<bool>& Visible)
{
    std::vector<QPoint> p = Positions;
    auto visible = [&](std::size_t i) { return i < Visible.size() && Visible[i]; };
    auto taken = [&](std::size_t self, QPoint at) {
        for (std::size_t j = 0; j < p.size(); ++j)
            if (j != self && visible(j) && p[j] == at)
                return true;
        return false;
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!visible(i))
            continue;
        QPoint at((p[i].x() / DEVICE_GRID) * DEVICE_GRID, (p[i].y() / DEVICE_GRID) * DEVICE_GRID);
        while (taken(i, at))
            at.rx() += DEVICE_GRID;
        p[i] = at;
    }
    return p;
}

QPoint DraggedPosition(QPoint Position, QPoint Delta)
{
    return QPoint(std::max(0, Position.x() + Delta.x()), std::max(0, Position.y() + Delta.y()));
}

bool ChannelInSpace(std::int64_t Channel) { return Channel >= 1 && Channel <= CHANNEL_COUNT; }

std::optional<TPadPosition> PadFollowPosition(const TDevice& Device, const TProcessOutput& Output)
{
    const std::int64_t pan = Device.AbsoluteChannel(Device.PanChannel);
    const std::int64_t tilt = Device.AbsoluteChannel(Device.TiltChannel);
    if (!Device.PanAvailable || !Device.TiltAvailable || !ChannelInSpace(pan) || !ChannelInSpace(tilt))
        return std::nullopt;
    const std::int64_t finePan = Device.AbsoluteChannel(Device.FinePanChannel);
    const std::int64_t fineTilt = Device.AbsoluteChannel(Device.FineTiltChannel);
    const bool fine = Device.FinePanAvailable && Device.FineTiltAvailable && ChannelInSpace(finePan) &&
                      ChannelInSpace(fineTilt);
    auto manual = [&](std::int64_t ch) { return Output.ChannelSwitch[static_cast<int>(ch)] == 0; };
    auto value = [&](std::int64_t ch) { return std::uint32_t(Output.ValuesManual[static_cast<int>(ch)]); };
    TPadPosition at;
    if (fine) {
        if (!manual(pan) || !manual(tilt) || !manual(finePan) || !manual(fineTilt))
            return std::nullopt;
        at.P = static_cast<std::uint16_t>(value(pan) * 256 + value(finePan));
        at.T = static_cast<std::uint16_t>(value(tilt) * 256 + value(fineTilt));
    } else {
        if (!manual(pan) || !manual(tilt))
            return std::nullopt;
        at.P = static_cast<std::uint16_t>(value(pan) * 256);
        at.T = static_cast<std::uint16_t>(value(tilt) * 256);
    }
    if (at.P == 0 || at.T == 0)
        return std::nullopt;
    return at;
}

QString CleanGroupName(const QString& Typed) { return Clear(Typed); }

bool GroupNameTaken(const QString& Cleaned, const QStringList& Existing)
{
    return Existing.contains(Cleaned, Qt::CaseInsensitive);
}
