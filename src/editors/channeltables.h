#pragma once
// What the channel-table editors compute, apart from their windows: the name rules
// of new min/max tables and patch profiles, the patch add rule and the order the
// patch list shows, automatic channel groups, the delay label, and the item models
// over the 4096 channels that the editors' lists show.

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class TGroup;
class TGroups;
class TMinMaxTable;
class TMinMaxTables;
class TPrograms;
class TchannelPatchProfile;
class TchannelPatchProfiles;

// ---- Names of new tables and profiles

// A name the operator typed for a new table or profile: refused as empty (also when
// it holds only blanks), refused as taken (an existing name equal ignoring ASCII
// case), or accepted with the cleaned name to add.
struct TNewTableName {
    enum TResult { Ok, Empty, InUse };
    TResult Result = Empty;
    QString Name; // the cleaned name
};
TNewTableName CheckNewMinMaxTableName(const TMinMaxTables& Tables, const QString& Typed);
TNewTableName CheckNewPatchProfileName(const TchannelPatchProfiles& Profiles, const QString& Typed);

// ---- Patches

// The hidden sort caption of a patch: origin and destination, four digits each
// ("00120300" for 12 to 300), so text order is origin order, then destination order.
QString PatchSortCaption(int Origin, int Destination);
// The indexes of the profile's items in the order the patch list shows them.
std::vector<std::size_t> PatchDisplayOrder(const TchannelPatchProfile& Profile);

enum class TPatchCheck { Ok, DestinationInUse, OriginInUse };
// The add rule: the patches are walked in list order and the first one that shares
// the destination (tested first) or the origin with the new patch refuses it.
TPatchCheck CheckNewPatch(const TchannelPatchProfile& Profile, int Origin, int Destination);
// Removes every patch of the profile whose origin is Origin; the number removed.
int RemovePatchesWithOrigin(TchannelPatchProfile& Profile, int Origin);

// ---- Channel groups

// Builds one group per name (taken in order; a missing group is added empty, an
// existing one found ignoring ASCII case): its members become exactly the channels
// 1..4096 whose name equals the group's name ignoring ASCII case. ChannelName gives
// a channel's name. Groups of other names are left alone.
void AutoChannelGroups(TGroups& Groups, const QStringList& Names, const std::function<QString(int)>& ChannelName);
// Every program's filter rebuilds its mask from the groups as they are now.
void RefreshFilterMasks(TPrograms& Programs);

// ---- Output delay

// The delay label: "No delay" for 0, otherwise the time between two steps.
QString OutputDelayText(int Delay);

// ---- Item models over the 4096 channels

// The min/max list: one row per channel ("0001".."4096"), its minimum and maximum
// in the table shown (empty without one) and its full description. Read only.
class TMinMaxTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colChannel, colMin, colMax, colDescription, colCount };
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(const TMinMaxTable* Table);
    const TMinMaxTable* Table() const { return table_; }
    // The row of a channel shows its values again.
    void ChannelChanged(int Channel);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TMinMaxTable* table_ = nullptr;
};

// The patch list of one profile: a row per patch in display order, with the hidden
// sort caption, origin, destination and the origin's full description.
class TPatchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colSort, colOrigin, colDestination, colDescription, colCount };
    using QAbstractTableModel::QAbstractTableModel;

    // Shows the profile's patches (none for no profile); run after every change.
    void SetProfile(const TchannelPatchProfile* Profile);
    const TchannelPatchProfile* Profile() const { return profile_; }
    // The origin and destination shown on a row; false for no such row.
    bool Patch(int Row, int& Origin, int& Destination) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Row {
        int Origin;
        int Destination;
    };
    const TchannelPatchProfile* profile_ = nullptr;
    std::vector<Row> rows_;
};

// The channel check list of the groups editor: a row per channel, ticked when the
// channel belongs to the group shown. Ticking writes the membership at once.
class TChannelGroupModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows a group's membership (none: nothing ticked, nothing tickable).
    void SetGroup(TGroup* Group);
    TGroup* Group() const { return group_; }
    // Every tick shows the membership again, in one change.
    void RefreshTicks();
    // Told after a tick changed a membership.
    std::function<void()> OnChange;

    // "12 - Spot1 - Pan", or the bare number for a channel without a description.
    static QString ItemText(int Channel);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TGroup* group_ = nullptr;
};
