#pragma once
// What the fixture buttons panel computes without a display: which buttons are
// down and in which order they were pressed, the scroll ranges the panel grows
// to, the arrange grid, the pad position that follows a clicked fixture, and the
// checks of a new fixture-group name.
//
// Selection order: every button has a tag, 0 while up and 1, 2, 3 ... for the
// down buttons in the order they were pressed. A newly pressed button joins the
// end. Releasing the most recent one keeps the order of the others; releasing any
// other leaves a gap, and the remaining selection is renumbered in panel order.

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class TDevice;
class TProcessOutput;

class TDeviceSelection {
public:
    struct TEntry {
        QString Name;
        bool Visible = true; // a 3D-only fixture's button is hidden
        bool Down = false;
        std::int32_t Tag = 0;
    };

    // Appends a button, up, in panel order.
    void Add(const QString& Name, bool Visible);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    const TEntry& Entry(int Index) const { return entries_.at(static_cast<std::size_t>(Index)); }

    // A click on a button: its down state flips, then the order follows it.
    void Click(int Index);
    // Sets the down state as the toolkit does, without touching the order.
    void SetDown(int Index, bool Down);
    // The order after a button's down state changed: down joins the end, up leaves.
    void DeviceClickWORefresh(int Index);
    // Closes gaps in the order (see the file comment).
    void ReorganizeSequence();
    // Every visible button up, its tag 0; hidden buttons are left as they are.
    void UnselectAll();
    // Selects the first visible button named Name (ignoring case) at the end of the
    // order; a matching button that is already down stops the search. True when
    // one was selected.
    bool Select(const QString& Name);
    // The same, giving the index of the button it selected; -1 when none.
    int SelectIndex(const QString& Name);
    // With more than one button: every visible button takes the opposite of the
    // first button's state, in panel order. False (nothing done) otherwise.
    bool ToggleButtons();

    // Visible down buttons.
    int SelectedDevicesCount() const;
    // The name of the Index-th visible down button in panel order; "" past the end.
    QString GetDeviceName(int Index) const;
    // The names of the visible down buttons in selection order; empty when the
    // order has a gap.
    QStringList SelectedDevicesList() const;
    std::int32_t HighestTag() const;

private:
    void setTag(TEntry& Entry, std::int32_t Tag);
    // The visible down buttons in panel order.
    const std::vector<int>& panelOrder() const;

    std::vector<TEntry> entries_;
    // Each button's index under its name folded as case-insensitive comparison does,
    // in panel order, so a restored selection of n fixtures costs n look-ups.
    QHash<QString, std::vector<int>> byName_;
    // Kept as the tags and down states change, so the next tag and the panel-order
    // list cost nothing per click.
    mutable std::int32_t highest_ = 0;
    mutable bool highestKnown_ = true;
    mutable std::vector<int> panelOrder_;
    mutable bool panelOrderKnown_ = false;
};

// The panel's grid and button size.
constexpr int DEVICE_BUTTON_SIZE = 49;
constexpr int DEVICE_GRID = 50;

// A scroll range that covers an edge at Edge (content coordinates): the edge plus
// 30 percent, but never less than Current, so ranges only grow.
int GrowScrollRange(int Current, int Edge);

// Arrange: each visible button in panel order goes to the grid cell holding its
// top left corner, then right by one cell while another visible button sits
// exactly there. Hidden buttons keep their place. Returns the new positions.
std::vector<QPoint> ArrangePositions(const std::vector<QPoint>& Positions, const std::vector<bool>& Visible);

// A drag step: the position moved by Delta, clamped at 0 on each axis.
QPoint DraggedPosition(QPoint Position, QPoint Delta);

// True for a channel of the channel space, 1..4096.
bool ChannelInSpace(std::int64_t Channel);

// Where the pad goes when a fixture is clicked: its pan and tilt manual values as
// pad units (coarse byte high, fine byte low). Only when the fixture has pan and
// tilt on channels of the channel space, every channel used takes its manual
// value, and both results are non-zero; fine channels count when both are there.
struct TPadPosition {
    std::uint16_t P = 0;
    std::uint16_t T = 0;
    bool operator==(const TPadPosition&) const = default;
};
std::optional<TPadPosition> PadFollowPosition(const TDevice& Device, const TProcessOutput& Output);

// A new fixture group's name: the typed text cleaned, and whether it is taken by
// one of Existing (ignoring case).
QString CleanGroupName(const QString& Typed);
bool GroupNameTaken(const QString& Cleaned, const QStringList& Existing);
