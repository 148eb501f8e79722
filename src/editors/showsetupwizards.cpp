/*
 * Looks up every fixture by name with GetDevice. Copying properties writes the source once into an
 * XML holder and hands that node to Define on each target, then restores the target's name, start
 * channel and panel position. The wizards pass the old or source start channel, the new or target
 * start channel and the channel count to the block operations of the programs, the optional
 * library, the groups and the states. The message builders put the resulting counts into the
 * translated success texts.
 */
#include "editors/showsetupwizards.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/reporter.h"
#include "common/xmlutil.h"
#include "show/showfile.h"

#include <algorithm>
#include <exception>

namespace {

bool sameModel(const TDevice& a, const TDevice& b) { return a.Manufacturer == b.Manufacturer && a.Model == b.Model; }

} // namespace

std::vector<TCopyCandidate> CopyPropertiesCandidates(const TDeviceList& Devices, const QString& Name)
{
    std::vector<TCopyCandidate> out;
    const TDevice* source = GetDevice(Devices, Name);
    if (!source)
        return out;
    for (const auto& d : Devices)
        if (d->DeviceName != Name)
            out.push_back({d->DeviceName, sameModel(*d, *source)});
    return out;
}

std::int32_t CopyDeviceProperties(TDeviceList& Devices, const QString& Source, const QStringList& Targets)
{
    const TDevice* source = GetDevice(Devices, Source);
    if (!source)
        return 0;
    // The definition as show and fixture files hold it, written once.
    pugi::xml_document holder;
    pugi::xml_node device = AddChild(holder, QStringLiteral("device"));
    source->GetXML(device);
    // The definition is reached as the "device" node below the holder's element, the node each
    // target's Define is given.
    const pugi::xml_node definition = FindNode(device, QStringLiteral("device"));

    std::int32_t changed = 0;
    for (const QString& name : Targets) {
        TDevice* target = GetDevice(Devices, name);
        if (!target || target == source)
            continue;
        // Saved before Define and written back after it, even when Define threw, so the target
        // keeps its name and placement.
        const QString keptName = target->DeviceName;
        const std::int32_t keptStart = target->StartChannel;
        const std::int32_t keptX = target->X;
        const std::int32_t keptY = target->Y;
        try {
            target->Define(keptName, definition);
        } catch (const std::exception& e) {
            // Cannot happen with a definition this program wrote; if it does, say so.
            PErr(keptName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        target->DeviceName = keptName;
        target->X = keptX;
        target->Y = keptY;
        // Restored first and lowered below only when needed: a start of 4090 with 12 channels
        // would end on 4101, so it becomes MaxStartChannel(12) = 4085.
        target->StartChannel = keptStart;
        // The new channel count must still fit in front of channel 4096.
        if (std::int64_t(keptStart) + target->ChannelCount - 1 > CHANNEL_COUNT)
            target->StartChannel = MaxStartChannel(target->ChannelCount);
        // Every target found that is not the source counts, including one whose Define reported an
        // error.
        ++changed;
    }
    return changed;
}

std::int32_t CopyDeviceProperties(TShow& Show, const QString& Source, const QStringList& Targets)
{
    const std::int32_t changed = CopyDeviceProperties(Show.Devices, Source, Targets);
    if (changed > 0)
        Show.Modified = true;
    return changed;
}

std::int32_t MaxStartChannel(std::int32_t Count)
{
    // Count is clamped to 0..CHANNEL_COUNT, then the result to 1..CHANNEL_COUNT: 0 channels gives
    // 4096, 512 gives 3585 and 5000 gives 1.
    return std::clamp<std::int32_t>(CHANNEL_COUNT + 1 - std::clamp(Count, 0, CHANNEL_COUNT), 1, CHANNEL_COUNT);
}

TWizardCounts WizardChangeChannel(TShow& Show, TTamorinProgram* Library, TDevice& Device, std::int32_t NewChannel)
{
    const std::int32_t oldChannel = Device.StartChannel;
    const std::int32_t count = Device.ChannelCount;
    TWizardCounts counts;
    // The old start was read above because every block operation maps channels from it to
    // NewChannel.
    Device.StartChannel = NewChannel;
    counts.Scenes = Show.Programs.ChangeSceneChannel(oldChannel, NewChannel, count);
    // Linked program scenes take the library's values whenever the library closes:
    // its scenes must move too, or the next close would move the channels back.
    if (Library)
        Library->ChangeSceneChannel(oldChannel, NewChannel, count);
    counts.Groups = Show.Groups.ChangeGroupChannel(oldChannel, NewChannel, count);
    counts.States = Show.States.ChangeStateChannel(oldChannel, NewChannel, count);
    Show.Modified = true;
    return counts;
}

QStringList DuplicateSceneCandidates(const TDeviceList& Devices, const QString& Name)
{
    QStringList out;
    const TDevice* source = GetDevice(Devices, Name);
    if (!source)
        return out;
    for (const auto& d : Devices)
        if (d->DeviceName != Name && sameModel(*d, *source))
            out << d->DeviceName;
    return out;
}

TWizardCounts WizardDuplicateScenes(TShow& Show, TTamorinProgram* Library, const TDevice& Source,
                                    const QStringList& Targets)
{
    TWizardCounts counts;
    const std::int32_t origin = Source.StartChannel;
    const std::int32_t count = Source.ChannelCount;
    for (const QString& name : Targets) {
        const TDevice* target = GetDevice(Show.Devices, name);
        if (!target)
            continue;
        const std::int32_t dest = target->StartChannel;
        ++counts.Fixtures;
        // Each call overwrites the previous count, so after the loop the counts are those returned
        // for the last target found.
        counts.Scenes = Show.Programs.DuplicateSceneChannel(origin, dest, count);
        if (Library)
            Library->DuplicateSceneChannel(origin, dest, count);
        counts.Groups = Show.Groups.DuplicateGroupChannel(origin, dest, count);
        counts.States = Show.States.DuplicateStateChannel(origin, dest, count);
    }
    if (counts.Fixtures > 0)
        Show.Modified = true;
    return counts;
}

QString FillPlaceholders(const QString& Text, const QStringList& Values)
{
    // One pass, so a value holding "%2" is never replaced again.
    QString out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (c == QLatin1Char('%') && i + 1 < Text.size()) {
            // A digit 1 to 9 after "%" gives index 0 to 8. "%0", "%a" or an index past Values is
            // copied as it stands: with two values, "%3" stays "%3", and "%%1" gives "%" followed
            // by Values[0].
            const int k = Text.at(i + 1).unicode() - '1';
            if (k >= 0 && k < 9 && k < Values.size()) {
                out += Values.at(k);
                // Skips the digit so that it is not copied after the value.
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString WizardChangeChannelMessage(const TWizardCounts& Counts)
{
    // The counts fill %1 to %3 in the order scenes, groups, states.
    return FillPlaceholders(LWizardChangeChannelSuccess, {QString::number(Counts.Scenes), QString::number(Counts.Groups),
                                                          QString::number(Counts.States)});
}

QString WizardDuplicateScenesMessage(const TWizardCounts& Counts)
{
    // Here %1 is the fixture count, followed by scenes, groups and states as %2 to %4.
    return FillPlaceholders(LWizardDuplicateChannelSuccess,
                            {QString::number(Counts.Fixtures), QString::number(Counts.Scenes),
                             QString::number(Counts.Groups), QString::number(Counts.States)});
}
