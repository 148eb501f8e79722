/*
 * The editor logic that needs no window: checking typed names for new min/max tables and patch
 * profiles, ordering and checking patches, building channel groups from channel names, the delay
 * label, and three Qt item models over the channels. TMinMaxTableModel and TChannelGroupModel have
 * a fixed CHANNEL_COUNT rows, with row r standing for channel r + 1. They only point at the table
 * or group shown, so callers announce edits through ChannelChanged or RefreshTicks.
 * TPatchListModel copies the origin and destination pairs in PatchDisplayOrder instead, so it must
 * get the profile again through SetProfile after every edit.
 */
#include "editors/channeltables.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/language.h"
#include "common/names.h"
#include "show/classchannelgroup.h"
#include "show/classchannelpatches.h"
#include "show/classminmax.h"
#include "show/classprogramscene.h"

#include <QHash>

#include <algorithm>

namespace {

TNewTableName checkName(const QString& Typed, const std::function<bool(const QString&)>& Taken)
{
    TNewTableName out;
    // A blank or all-whitespace entry returns the default (Result Empty, no name) before Taken is
    // asked.
    if (Typed.trimmed().isEmpty())
        return out;
    out.Name = Clear(Typed);
    // Taken is asked about the cleaned name rather than the raw text.
    out.Result = Taken(out.Name) ? TNewTableName::InUse : TNewTableName::Ok;
    return out;
}

// Zero-pads to at least four digits, so 12 gives "0012"; wider numbers are not cut.
QString fourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

} // namespace

TNewTableName CheckNewMinMaxTableName(const TMinMaxTables& Tables, const QString& Typed)
{
    return checkName(Typed, [&](const QString& n) { return Tables.GetMinMaxTableByName(n) != nullptr; });
}

TNewTableName CheckNewPatchProfileName(const TchannelPatchProfiles& Profiles, const QString& Typed)
{
    return checkName(Typed, [&](const QString& n) { return Profiles.GetChannelPatchProfileByName(n) != nullptr; });
}

QString PatchSortCaption(int Origin, int Destination) { return fourDigits(Origin) + fourDigits(Destination); }

std::vector<std::size_t> PatchDisplayOrder(const TchannelPatchProfile& Profile)
{
    std::vector<std::size_t> order(Profile.Items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Origins and destinations never pass four digits, so number order is caption order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TchannelPatchProfileItem& x = Profile.Items[a];
        const TchannelPatchProfileItem& y = Profile.Items[b];
        // Ordered by origin, with destination breaking ties; entries equal in both keep their
        // profile order because the sort is stable.
        if (x.OriginChannel != y.OriginChannel)
            return x.OriginChannel < y.OriginChannel;
        return x.DestinationChannel < y.DestinationChannel;
    });
    return order;
}

TPatchCheck CheckNewPatch(const TchannelPatchProfile& Profile, int Origin, int Destination)
{
    // The walk order decides which conflict is reported, and for each patch the destination is
    // tested first. Example with patches 5→10 and 7→20: adding 7→10 meets 5→10 first and returns
    // DestinationInUse.
    for (const std::size_t i : PatchDisplayOrder(Profile)) {
        const TchannelPatchProfileItem& item = Profile.Items[i];
        if (item.DestinationChannel == Destination)
            return TPatchCheck::DestinationInUse;
        if (item.OriginChannel == Origin)
            return TPatchCheck::OriginInUse;
    }
    return TPatchCheck::Ok;
}

int RemovePatchesWithOrigin(TchannelPatchProfile& Profile, int Origin)
{
    const auto before = Profile.Items.size();
    std::erase_if(Profile.Items, [&](const TchannelPatchProfileItem& i) { return i.OriginChannel == Origin; });
    // Counted as the size before minus the size after, so 0 means no patch had that origin.
    return static_cast<int>(before - Profile.Items.size());
}

void AutoChannelGroups(TGroups& Groups, const QStringList& Names, const std::function<QString(int)>& ChannelName)
{
    // An empty name list returns before any of the CHANNEL_COUNT channel names are read.
    if (Names.isEmpty())
        return;
    // The channels of each name, read once: a show of many distinct names (pixel
    // fixtures) stays linear instead of comparing every name with every channel.
    QHash<QString, std::vector<int>> channelsOf;
    for (int c = 1; c <= CHANNEL_COUNT; ++c) {
        const QString name = ChannelName(c);
        if (!name.isEmpty())
            channelsOf[AsciiUpper(name)].push_back(c);
    }
    for (const QString& name : Names) {
        TGroup* group = Groups.GetGroup(name);
        if (!group)
            group = Groups.Add(name);
        // Membership is cleared before it is refilled. Channels that no longer carry the name drop
        // out, and a name with no channel leaves an empty group.
        group->ChannelState.fill(0);
        const auto found = channelsOf.constFind(AsciiUpper(name));
        if (found != channelsOf.constEnd())
            for (const int c : *found)
                group->ChannelState[c] = 1;
    }
}

void RefreshFilterMasks(TPrograms& Programs)
{
    // Null program entries are skipped.
    for (const auto& program : Programs.Programs)
        if (program)
            program->Filter.RefreshMask();
}

// A nonzero Delay is multiplied by 20 before FormatTime, so 3 formats as 60.
QString OutputDelayText(int Delay) { return Delay == 0 ? LNoDelay : FormatTime(Delay * 20); }

// ---- TMinMaxTableModel

void TMinMaxTableModel::SetTable(const TMinMaxTable* Table)
{
    table_ = Table;
    // Changing the table only changes the min and max columns, so only that block is reported; the
    // row count stays fixed.
    emit dataChanged(index(0, colMin), index(CHANNEL_COUNT - 1, colMax));
}

void TMinMaxTableModel::ChannelChanged(int Channel)
{
    // Channels out of range are ignored; channel 1 maps to row 0.
    if (Channel >= 1 && Channel <= CHANNEL_COUNT)
        emit dataChanged(index(Channel - 1, colMin), index(Channel - 1, colMax));
}

int TMinMaxTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : CHANNEL_COUNT; }

int TMinMaxTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount; }

QVariant TMinMaxTableModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served; every other role gives an empty variant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= CHANNEL_COUNT)
        return {};
    const int channel = index.row() + 1;
    switch (index.column()) {
    case colChannel:
        return fourDigits(channel);
    case colMin:
        // MinTable and MaxTable are indexed by the 1-based channel number, hence row + 1 above.
        return table_ ? QString::number(table_->MinTable[channel]) : QString();
    case colMax:
        return table_ ? QString::number(table_->MaxTable[channel]) : QString();
    case colDescription:
        return GetFullChannelDescription(static_cast<std::uint16_t>(channel));
    default:
        return {};
    }
}

QVariant TMinMaxTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and non-display roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colChannel:
        return LChannel;
    case colMin:
        return LMin;
    case colMax:
        return LMax;
    case colDescription:
        return LChannelDescription;
    default:
        return {};
    }
}

// ---- TPatchListModel

void TPatchListModel::SetProfile(const TchannelPatchProfile* Profile)
{
    // A model reset rather than dataChanged, because the row count changes with the profile.
    beginResetModel();
    profile_ = Profile;
    rows_.clear();
    if (Profile)
        for (const std::size_t i : PatchDisplayOrder(*Profile))
            rows_.push_back({Profile->Items[i].OriginChannel, Profile->Items[i].DestinationChannel});
    endResetModel();
}

bool TPatchListModel::Patch(int Row, int& Origin, int& Destination) const
{
    // Row is a view row in display order, not an index into Profile->Items.
    if (Row < 0 || static_cast<std::size_t>(Row) >= rows_.size())
        return false;
    Origin = rows_[static_cast<std::size_t>(Row)].Origin;
    Destination = rows_[static_cast<std::size_t>(Row)].Destination;
    return true;
}

int TPatchListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TPatchListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : colCount; }

QVariant TPatchListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case colSort:
        return PatchSortCaption(r.Origin, r.Destination);
    case colOrigin:
        return QString::number(r.Origin);
    case colDestination:
        return QString::number(r.Destination);
    case colDescription:
        // The description is that of the origin channel.
        return GetFullChannelDescription(static_cast<std::uint16_t>(r.Origin));
    default:
        return {};
    }
}

QVariant TPatchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colOrigin:
        return LOriginChannel;
    case colDestination:
        return LDestinationChannel;
    case colDescription:
        return LChannelDescription;
    default:
        // colSort ends up here and gets an empty label.
        return QString();
    }
}

// ---- TChannelGroupModel

QString TChannelGroupModel::ItemText(int Channel)
{
    const QString description = GetFullChannelDescription(static_cast<std::uint16_t>(Channel));
    // A description made only of blanks counts as none. Channel 12 then shows "12" alone;
    // otherwise it shows "12 - " followed by the description.
    if (description.trimmed().isEmpty())
        return QString::number(Channel);
    return QString::number(Channel) + QStringLiteral(" - ") + description;
}

void TChannelGroupModel::SetGroup(TGroup* Group)
{
    group_ = Group;
    RefreshTicks();
}

void TChannelGroupModel::RefreshTicks()
{
    // One dataChanged over all rows, limited to CheckStateRole so the views need not fetch the
    // display text again.
    emit dataChanged(index(0), index(CHANNEL_COUNT - 1), {Qt::CheckStateRole});
}

int TChannelGroupModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : CHANNEL_COUNT; }

QVariant TChannelGroupModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= CHANNEL_COUNT)
        return {};
    const int channel = index.row() + 1;
    if (role == Qt::DisplayRole)
        return ItemText(channel);
    if (role == Qt::CheckStateRole)
        return static_cast<int>(group_ && group_->ChannelState[channel] != 0 ? Qt::Checked : Qt::Unchecked);
    return {};
}

bool TChannelGroupModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only ticks are editable, and only while a group is shown.
    if (role != Qt::CheckStateRole || !group_ || !index.isValid() || index.row() >= CHANNEL_COUNT)
        return false;
    const int channel = index.row() + 1;
    // Any value other than Qt::Checked, PartiallyChecked included, clears the membership.
    group_->ChannelState[channel] = value.toInt() == Qt::Checked ? 1 : 0;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // OnChange runs after the views have been told, and only when it is set.
    if (OnChange)
        OnChange();
    return true;
}

Qt::ItemFlags TChannelGroupModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    // Without a group, rows stay selectable but are disabled and can't be ticked.
    if (group_)
        f |= Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return f;
}
