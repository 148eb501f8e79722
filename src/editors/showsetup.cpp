/*
 * Plain functions over a fixture and the show. The switch picture is found by subtracting powers
 * of two from the highest down. A new fixture's descriptions are regenerated only when all of them
 * are blank. A rename is applied in turn to program filters, to filter texts, to comma-text groups
 * and to states, each with exact name matching.
 */
#include "editors/showsetup.h"

#include "common/classdoublelist.h"
#include "show/classfilter.h"
#include "show/showfile.h"

#include <algorithm>

std::array<bool, DIP_SWITCH_COUNT> DipSwitchBits(std::int32_t Value)
{
    // The bank shows nine bits; a negative value cannot come from a start channel
    // but still maps into 0..511.
    std::int32_t v = ((Value % 512) + 512) % 512;
    std::array<bool, DIP_SWITCH_COUNT> up{};
    // Example: 300 takes 256 (44 left), then 32 (12 left), 8 (4 left) and 4, setting elements 8,
    // 5, 3 and 2.
    for (int i = DIP_SWITCH_COUNT - 1; i >= 0; --i) {
        const std::int32_t weight = 1 << i;
        if (v >= weight) {
            up[static_cast<std::size_t>(i)] = true;
            v -= weight;
        }
    }
    return up;
}

void PrepareNewDevice(TDevice& Device)
{
    // One non-blank description keeps the whole list as typed; only an all-blank list is padded to
    // ChannelCount and renamed automatically.
    const bool blank = std::all_of(Device.ChannelDesc.cbegin(), Device.ChannelDesc.cend(),
                                   [](const QString& d) { return d.trimmed().isEmpty(); });
    if (blank) {
        // The automatic names fill the entries that exist, one per channel.
        while (Device.ChannelDesc.size() < Device.ChannelCount)
            Device.ChannelDesc.append(QString());
        Device.PAutoChannelName();
    }
    Device.PDefaultImage();
}

namespace {

// The filter text with the fixture renamed; unchanged when it does not name it.
QString renamedFilterText(const QString& Text, const QString& OldName, const QString& NewName)
{
    TFilter filter;
    filter.SetAsText(Text);
    filter.RenameDevice(OldName, NewName);
    return filter.FAsText;
}

} // namespace

void RenameDeviceInShow(TShow& Show, const QString& OldName, const QString& NewName)
{
    if (OldName.isEmpty() || OldName == NewName)
        return;
    for (const auto& program : Show.Programs.Programs) {
        if (!program)
            continue;
        const QString before = program->Filter.FAsText;
        program->Filter.RenameDevice(OldName, NewName);
        // The mask is rebuilt only when the filter text changed, that is, when the filter named
        // the fixture.
        if (program->Filter.FAsText != before)
            program->Filter.RefreshMask();
    }
    TDoubleStringList& texts = Show.Programs.ProgramFilter;
    for (std::int32_t i = 0; i < texts.Count(); ++i)
        texts.SetItem(i, renamedFilterText(texts.GetItem(i), OldName, NewName));
    for (QString& group : Show.GroupDevices) {
        // Each group is split from comma text, its exact matches are replaced, and it is joined
        // back; groups without the old name keep their stored text untouched.
        QStringList names = CommaTextToStrings(group);
        if (!names.contains(OldName))
            continue;
        for (QString& name : names)
            if (name == OldName)
                name = NewName;
        group = StringsToCommaText(names);
    }
    Show.States.RenameDevice(OldName, NewName);
}
