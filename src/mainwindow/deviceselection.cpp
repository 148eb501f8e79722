/*
 * Keeps the device panel's buttons as a list of entries, each with its name, whether it is down
 * and visible, and a tag giving its place in the selection order (0 for none). Names are indexed
 * under a case-folded key for lookup. The highest tag and the list of visible down buttons in
 * panel order are cached, and each change either updates them or marks them unknown. A button that
 * goes down takes the tag above the highest; one that goes up loses its tag, and a gap left behind
 * renumbers the selection in panel order. Free helpers below grow scroll ranges, arrange and drag
 * button positions, read a pad position from the output and check group names.
 */
#include "mainwindow/deviceselection.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "show/classdevice.h"
#include "show/classprocessoutput.h"

#include <algorithm>

namespace {

// Names that compare equal ignoring case share this key: each character folded as
// the case-insensitive comparison folds it.
QString foldedKey(const QString& Name)
{
    const qsizetype n = Name.size();
    // Plain ASCII names (the usual ones) fold as their letters go to lower case.
    const QChar* text = Name.constData();
    bool ascii = true;
    // The scan stops at the first character at or above 0x80.
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = text[i].unicode() < 0x80;
    if (ascii) {
        QString key(n, Qt::Uninitialized);
        QChar* out = key.data();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = text[i].unicode();
            // Only A–Z move, e.g. "Spot1" becomes "spot1"; every other character is kept as is.
            out[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
        }
        return key;
    }
    QString key;
    key.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Name.at(i);
        // A surrogate pair is folded as one code point; a lone surrogate falls to the other branch
        // as a single unit.
        if (c.isHighSurrogate() && i + 1 < n && Name.at(i + 1).isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, Name.at(i + 1)));
            key.append(QChar::fromUcs4(folded));
            ++i;
        } else {
            key.append(QChar(static_cast<char16_t>(QChar::toCaseFolded(char32_t(c.unicode())))));
        }
    }
    return key;
}

} // namespace

void TDeviceSelection::Add(const QString& Name, bool Visible)
{
    TEntry e;
    e.Name = Name;
    e.Visible = Visible;
    // Duplicate names share one bucket, with indexes in insertion order; the index is taken before
    // push_back, so it is the new entry's position.
    byName_[foldedKey(Name)].push_back(static_cast<int>(entries_.size()));
    entries_.push_back(e);
    panelOrderKnown_ = false;
}

void TDeviceSelection::Clear()
{
    entries_.clear();
    byName_.clear();
    // An empty list has a known highest tag of 0.
    highest_ = 0;
    highestKnown_ = true;
    panelOrderKnown_ = false;
}

void TDeviceSelection::Click(int Index)
{
    // Down is flipped first because DeviceClickWORefresh reads it to choose between tagging and
    // untagging.
    SetDown(Index, !Entry(Index).Down);
    DeviceClickWORefresh(Index);
}

void TDeviceSelection::SetDown(int Index, bool Down)
{
    entries_.at(static_cast<std::size_t>(Index)).Down = Down;
    panelOrderKnown_ = false;
}

std::int32_t TDeviceSelection::HighestTag() const
{
    // Recomputed by a full scan only after a change has left it unknown.
    if (!highestKnown_) {
        std::int32_t m = 0;
        for (const TEntry& e : entries_)
            m = std::max(m, e.Tag);
        highest_ = m;
        highestKnown_ = true;
    }
    return highest_;
}

void TDeviceSelection::setTag(TEntry& Entry, std::int32_t Tag)
{
    // Raising a tag to or above the highest makes it the new highest. Lowering the entry that held
    // the highest makes it unknown: with tags 1, 2 and 3, clearing 3 leaves the next HighestTag to
    // scan and find 2.
    if (highestKnown_) {
        if (Tag >= highest_)
            highest_ = Tag;
        else if (Entry.Tag == highest_)
            highestKnown_ = false;
    }
    Entry.Tag = Tag;
}

void TDeviceSelection::DeviceClickWORefresh(int Index)
{
    TEntry& e = entries_.at(static_cast<std::size_t>(Index));
    if (e.Down) {
        // Example: with a highest tag of 3, the new button gets 4.
        setTag(e, HighestTag() + 1);
    } else {
        setTag(e, 0);
        ReorganizeSequence();
    }
}

void TDeviceSelection::ReorganizeSequence()
{
    const std::int32_t m = HighestTag();
    // Which tags below the highest are held; the first one that is not is a gap.
    std::vector<bool> held(static_cast<std::size_t>(std::max(m, 0)) + 1, false);
    for (const TEntry& e : entries_)
        if (e.Tag >= 1 && e.Tag <= m)
            held[static_cast<std::size_t>(e.Tag)] = true;
    // Example: tags 1, 2 and 4 with m = 4 find a gap at 3, and every down entry, hidden or not, is
    // renumbered 1, 2, 3 in list order, losing the click order.
    for (std::int32_t n = 1; n < m; ++n) {
        if (held[static_cast<std::size_t>(n)])
            continue;
        // A gap: the rest of the selection is numbered in panel order.
        std::int32_t k = 0;
        for (TEntry& e : entries_)
            e.Tag = e.Down ? ++k : 0;
        highest_ = k;
        highestKnown_ = true;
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
    // Hidden entries keep their tags, so the highest must be scanned again.
    highestKnown_ = false;
    panelOrderKnown_ = false;
}

bool TDeviceSelection::Select(const QString& Name) { return SelectIndex(Name) >= 0; }

int TDeviceSelection::SelectIndex(const QString& Name)
{
    const auto bucket = byName_.constFind(foldedKey(Name));
    if (bucket == byName_.cend())
        return -1;
    // The folded key only gathers candidates; each one is confirmed by an exact or
    // case-insensitive compare.
    for (const int i : *bucket) {
        TEntry& e = entries_[static_cast<std::size_t>(i)];
        // A hidden (3D-only) button is never selected, so every count agrees.
        if (!e.Visible || (e.Name != Name && e.Name.compare(Name, Qt::CaseInsensitive) != 0))
            continue;
        // If the first visible match is already down, the call returns -1 without looking at later
        // duplicates.
        if (e.Down)
            return -1;
        e.Down = true;
        panelOrderKnown_ = false;
        // Down is already set, so this gives the entry the tag above the highest.
        DeviceClickWORefresh(i);
        return i;
    }
    return -1;
}

bool TDeviceSelection::ToggleButtons()
{
    if (entries_.size() <= 1)
        return false;
    // The first entry decides the direction for all visible buttons; those going down are tagged
    // in list order, and each one going up runs ReorganizeSequence.
    const bool down = !entries_.front().Down;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        TEntry& e = entries_[i];
        if (!e.Visible || e.Down == down)
            continue;
        e.Down = down;
        DeviceClickWORefresh(static_cast<int>(i));
    }
    panelOrderKnown_ = false;
    return true;
}

const std::vector<int>& TDeviceSelection::panelOrder() const
{
    if (!panelOrderKnown_) {
        // Rebuilt only when a change has marked it unknown.
        panelOrder_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].Visible && entries_[i].Down)
                panelOrder_.push_back(static_cast<int>(i));
        panelOrderKnown_ = true;
    }
    return panelOrder_;
}

int TDeviceSelection::SelectedDevicesCount() const { return static_cast<int>(panelOrder().size()); }

QString TDeviceSelection::GetDeviceName(int Index) const
{
    const std::vector<int>& down = panelOrder();
    if (Index < 0 || static_cast<std::size_t>(Index) >= down.size())
        return QString();
    return entries_[static_cast<std::size_t>(down[static_cast<std::size_t>(Index)])].Name;
}

QStringList TDeviceSelection::SelectedDevicesList() const
{
    QStringList names;
    const std::int32_t m = HighestTag();
    // The first button of each tag, in panel order.
    std::vector<int> first(static_cast<std::size_t>(std::max(m, 0)) + 1, -1);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::int32_t t = entries_[i].Tag;
        // Only the first entry holding each tag counts.
        if (t >= 1 && t <= m && first[static_cast<std::size_t>(t)] < 0)
            first[static_cast<std::size_t>(t)] = static_cast<int>(i);
    }
    names.reserve(m);
    for (std::int32_t n = 1; n <= m; ++n) {
        const int i = first[static_cast<std::size_t>(n)];
        // If any tag from 1 to m is held by no entry, the whole list comes back empty.
        if (i < 0)
            return {};
        if (entries_[static_cast<std::size_t>(i)].Visible)
            names.append(entries_[static_cast<std::size_t>(i)].Name);
    }
    return names;
}

int GrowScrollRange(int Current, int Edge)
{
    // Edge plus 30%, computed in 64 bits and capped at 1 << 23; the range never shrinks. Example:
    // Current 500 and Edge 1000 give 1300.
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
        // Snaps to the grid by integer division, then steps right one cell at a time while another
        // visible entry stands there: entries already handled at their snapped spots, later ones
        // at their given spots.
        QPoint at((p[i].x() / DEVICE_GRID) * DEVICE_GRID, (p[i].y() / DEVICE_GRID) * DEVICE_GRID);
        while (taken(i, at))
            at.rx() += DEVICE_GRID;
        p[i] = at;
    }
    return p;
}

QPoint DraggedPosition(QPoint Position, QPoint Delta)
{
    // Clamped at zero on each axis, with no upper limit.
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
    // A channel counts as manual only while its ChannelSwitch entry is 0.
    auto manual = [&](std::int64_t ch) { return Output.ChannelSwitch[static_cast<int>(ch)] == 0; };
    auto value = [&](std::int64_t ch) { return std::uint32_t(Output.ValuesManual[static_cast<int>(ch)]); };
    TPadPosition at;
    if (fine) {
        if (!manual(pan) || !manual(tilt) || !manual(finePan) || !manual(fineTilt))
            return std::nullopt;
        // The coarse value is the high byte and the fine value the low byte: pan 128 with fine 64
        // gives 32832; without fine channels, 128 gives 32768.
        at.P = static_cast<std::uint16_t>(value(pan) * 256 + value(finePan));
        at.T = static_cast<std::uint16_t>(value(tilt) * 256 + value(fineTilt));
    } else {
        if (!manual(pan) || !manual(tilt))
            return std::nullopt;
        at.P = static_cast<std::uint16_t>(value(pan) * 256);
        at.T = static_cast<std::uint16_t>(value(tilt) * 256);
    }
    // A zero on either axis yields no position.
    if (at.P == 0 || at.T == 0)
        return std::nullopt;
    return at;
}

QString CleanGroupName(const QString& Typed) { return Clear(Typed); }

bool GroupNameTaken(const QString& Cleaned, const QStringList& Existing)
{
    // The cleaned name is matched against the existing names ignoring case.
    return Existing.contains(Cleaned, Qt::CaseInsensitive);
}
