/*
 * Holds one saved lighting state and the collection of all states in a show. A TState carries pad
 * and program-playback settings, per-channel DMX arrays and the names used for manual channel
 * override; GetXML and Define store it as a "state" element, and RefreshChannelOverride derives
 * the ChannelOverride mask from these fields. Holders register through AttachHolder and receive
 * StateFreed when the state is destroyed. TStates owns each state through a unique_ptr and passes
 * device, group and program renames and channel block moves on to every state it holds.
 */
#include "show/classstate.h"

#include "common/xmlutil.h"
#include "show/classchannelgroup.h"
#include "show/classfilter.h"
#include "show/classprogramscene.h"

#include <algorithm>

namespace {

// The upper bound is CHANNEL_COUNT + 1 because callers use it as an exclusive end. A fixture
// starting at CHANNEL_COUNT - 1 with 4 channels gets end CHANNEL_COUNT + 1, so only its first two
// channels are marked.
std::int64_t clampChannel(std::int64_t c) { return std::clamp<std::int64_t>(c, 1, CHANNEL_COUNT + 1); }

// Applies f to the five stored per-channel arrays; channel moves and duplicates touch exactly
// these, and not the derived ChannelOverride.
template <typename F>
void forEachArray(TState& s, F f)
{
    f(s.ValuesManual);
    f(s.ValuesScene);
    f(s.ChannelSwitch);
    f(s.ChannelInvert);
    f(s.ChannelDelay);
}

bool containsNoCase(const QStringList& list, const QString& name) { return list.contains(name, Qt::CaseInsensitive); }

} // namespace

// The loop runs over a copy because a holder that detaches itself during StateFreed would
// otherwise change FHolders while it is being walked.
TState::~TState()
{
    // A holder detaches itself while being told, so walk a copy.
    const std::vector<TStateHolder*> holders = FHolders;
    for (TStateHolder* holder : holders)
        holder->StateFreed(this);
}

// Null and already-attached holders are ignored, so each holder gets at most one StateFreed call.
void TState::AttachHolder(TStateHolder* Holder)
{
    if (Holder && std::find(FHolders.begin(), FHolders.end(), Holder) == FHolders.end())
        FHolders.push_back(Holder);
}

// Removes every entry equal to Holder; does nothing when it is not attached.
void TState::DetachHolder(TStateHolder* Holder) { std::erase(FHolders, Holder); }

void TState::GetXML(pugi::xml_node Node) const
{
    // A new child is appended on each call, so writing twice to the same parent gives two state
    // elements. ChannelOverride is not written; it is rebuilt by RefreshChannelOverride.
    pugi::xml_node e = AddChild(Node, QStringLiteral("state"));
    AppendAttributeString(e, "name", StateName);
    AppendAttributeInteger(e, "padProgram", PadProgram);
    AppendAttributeBoolean(e, "padTrajectory", PadTrajectory);
    AppendAttributeBoolean(e, "padPlayEnabled", PadPlayEnabled);
    AppendAttributeInteger(e, "padPlayInterval", PadPlayInterval);
    AppendAttributeInteger(e, "padPrecision", PadPrecision);
    AppendAttributeInteger(e, "padDelay", PadDelay);
    AppendAttributeInteger(e, "stageIndex", StageIndex);
    AppendAttributeInteger(e, "stateIndex", StateIndex);
    AppendAttributeInteger(e, "timerDelay", TimerDelay);
    AppendAttributeInteger(e, "delayUniverse0", DelayUniverse0);
    AppendAttributeString(e, "selectedDevices", StringsToCommaText(SelectedDevices));
    AppendAttributeString(e, "programSequence", StringsToCommaText(ProgramSequence));
    AppendAttributeString(e, "programFilter", ProgramFilter.GetAsText());
    AppendAttributeBoolean(e, "programPlayEnabled", ProgramPlayEnabled);
    AppendAttributeString(e, "programStartScene", ProgramStartScene.GetAsText());
    AppendAttributeString(e, "programLoopScene", ProgramLoopScene.GetAsText());
    AppendAttributeString(e, "programStopScene", ProgramStopScene.GetAsText());
    AppendAttributeBoolean(e, "sceneDirectMode", SceneDirectMode);
    AppendAttributeBoolean(e, "programPlayContinuousEnabled", ProgramPlayContinuousEnabled);
    AppendAttributeString(e, "programPlayCount", ProgramPlayCount.GetAsText());
    AppendAttributeDMXArray(e, "valuesManual", ValuesManual);
    AppendAttributeDMXArray(e, "valuesScene", ValuesScene);
    AppendAttributeDMXArray(e, "channelSwitch", ChannelSwitch);
    AppendAttributeDMXArray(e, "channelInvert", ChannelInvert);
    AppendAttributeDMXArray(e, "channelDelay", ChannelDelay);
    AppendAttributeBoolean(e, "triggered", FTriggered);
    AppendAttributeInteger(e, "channelOverrideMode", ChannelOverrideMode);
    AppendAttributeString(e, "deviceNamesForManualOverride", StringsToCommaText(DeviceNamesForManualOverride));
    AppendAttributeString(e, "groupNamesForManualOverride", StringsToCommaText(GroupNamesForManualOverride));
    AppendAttributeBoolean(e, "isOrForManualOverride", IsOrForManualOverride);
    LedFramesConfig.GetXML(e);
}

// Reads onto the current values: a missing attribute leaves its field unchanged, except
// PadPrecision and PadDelay, which fall back to 1000 and 0 on each read.
void TState::Define(pugi::xml_node Node)
{
    const auto has = [&](const char* name) { return HasAttribute(Node, QString::fromLatin1(name)); };
    const auto str = [&](const char* name) { return GetAttributeString(Node, QString::fromLatin1(name)); };
    const auto num = [&](const char* name) { return GetAttributeInteger(Node, QString::fromLatin1(name)); };
    const auto flag = [&](const char* name) { return GetAttributeBoolean(Node, QString::fromLatin1(name)); };
    const auto readInt = [&](const char* name, std::int32_t& field) {
        if (has(name))
            field = num(name);
    };
    const auto readBool = [&](const char* name, bool& field) {
        if (has(name))
            field = flag(name);
    };
    const auto readList = [&](const char* name, QStringList& field) {
        if (has(name))
            field = CommaTextToStrings(str(name));
    };
    const auto readPairs = [&](const char* name, TDoubleStringList& field) {
        if (has(name))
            field.SetAsText(str(name));
    };
    const auto readArray = [&](const char* name, TDMXArray& field) {
        if (has(name))
            StringToDMXArray(field, str(name));
    };

    if (has("name"))
        StateName = ShortText(str("name"));
    readInt("padProgram", PadProgram);
    readBool("padTrajectory", PadTrajectory);
    readBool("padPlayEnabled", PadPlayEnabled);
    readInt("padPlayInterval", PadPlayInterval);
    PadPrecision = has("padPrecision") ? num("padPrecision") : 1000;
    PadDelay = has("padDelay") ? num("padDelay") : 0;
    readInt("stageIndex", StageIndex);
    readInt("stateIndex", StateIndex);
    readInt("timerDelay", TimerDelay);
    readInt("delayUniverse0", DelayUniverse0);
    readList("selectedDevices", SelectedDevices);
    readList("programSequence", ProgramSequence);
    readPairs("programFilter", ProgramFilter);
    readBool("programPlayEnabled", ProgramPlayEnabled);
    readPairs("programStartScene", ProgramStartScene);
    readPairs("programLoopScene", ProgramLoopScene);
    readPairs("programStopScene", ProgramStopScene);
    readBool("sceneDirectMode", SceneDirectMode);
    readBool("programPlayContinuousEnabled", ProgramPlayContinuousEnabled);
    readPairs("programPlayCount", ProgramPlayCount);
    readArray("valuesManual", ValuesManual);
    readArray("valuesScene", ValuesScene);
    readArray("channelSwitch", ChannelSwitch);
    readArray("channelInvert", ChannelInvert);
    readArray("channelDelay", ChannelDelay);
    // Goes through SetTriggered rather than writing FTriggered directly.
    if (has("triggered"))
        SetTriggered(flag("triggered"));
    if (has("channelOverrideMode")) {
        // An unknown number from a hand-edited file counts as no override.
        const std::int32_t mode = num("channelOverrideMode");
        ChannelOverrideMode = (mode == scomAuto || mode == scomManual) ? static_cast<TStateChannelOverrideMode>(mode)
                                                                        : scomNone;
    }
    readList("deviceNamesForManualOverride", DeviceNamesForManualOverride);
    readList("groupNamesForManualOverride", GroupNamesForManualOverride);
    readBool("isOrForManualOverride", IsOrForManualOverride);
    LedFramesConfig.Define(Node);
}

// Rebuilds the mask only when the stored mode matches a flag the caller allows: manual mode needs
// Manual, auto mode needs Auto. In every other case ChannelOverride is left as it is.
void TState::RefreshChannelOverride(const TPrograms* Programs, const TGroups* Groups, const TDeviceList* Devices,
                                    bool Manual, bool Auto)
{
    if (ChannelOverrideMode == scomManual && Manual) {
        ChannelOverride.fill(0);
        // Counts the channels marked by named fixtures; a channel is counted again when two named
        // fixtures overlap. Fixture names match without regard to case.
        std::int64_t n = 0;
        if (Devices) {
            for (const auto& device : *Devices) {
                if (!device || !containsNoCase(DeviceNamesForManualOverride, device->DeviceName))
                    continue;
                // The fixture's block, clipped to the channel space.
                const std::int64_t first = clampChannel(device->StartChannel);
                const std::int64_t end =
                    clampChannel(std::int64_t(device->StartChannel) + std::max<std::int32_t>(0, device->ChannelCount));
                for (std::int64_t c = first; c < end; ++c) {
                    ChannelOverride[static_cast<int>(c)] = 1;
                    ++n;
                }
            }
        }
        if (!GroupNamesForManualOverride.isEmpty()) {
            TDMXArray g;
            if (Groups)
                for (const QString& name : GroupNamesForManualOverride)
                    if (const TGroup* group = Groups->GetGroup(name))
                        for (int c = 1; c <= CHANNEL_COUNT; ++c)
                            g[c] |= group->ChannelState[c];
            // With OR the group channels are added to the fixture channels; with AND only fixture
            // channels that a named group also has are kept. For a fixture on channels 1..4 and a
            // group on 3..6, AND gives 3..4 and OR gives 1..6. When no fixture channel was marked,
            // AND would clear everything, so OR is used instead.
            const bool useOr = IsOrForManualOverride || n == 0;
            for (int c = 1; c <= CHANNEL_COUNT; ++c)
                ChannelOverride[c] = useOr ? (g[c] | ChannelOverride[c]) : (g[c] & ChannelOverride[c]);
        }
        return;
    }
    // Auto mode marks channels that any scene of a program in ProgramSequence drives above zero,
    // where the channel's switch is set. It also marks channels that have a manual value while
    // their switch is clear. Program names that are not found are skipped.
    if (ChannelOverrideMode == scomAuto && Auto) {
        ChannelOverride.fill(0);
        if (Programs) {
            for (const QString& name : ProgramSequence) {
                const TTamorinProgram* program = Programs->GetProgram(name);
                if (!program)
                    continue;
                for (const auto& scene : program->Scenes)
                    for (int c = 1; c <= CHANNEL_COUNT; ++c)
                        if (scene->Channel[c] > 0 && ChannelSwitch[c] != 0)
                            ChannelOverride[c] = 1;
            }
        }
        for (int c = 1; c <= CHANNEL_COUNT; ++c)
            if (ValuesManual[c] > 0 && ChannelSwitch[c] == 0)
                ChannelOverride[c] = 1;
    }
}

// Compares every stored field, including the triggered flag, but not ChannelOverride or the
// attached holders.
bool TState::SameStoredContent(const TState& o) const
{
    return StateName == o.StateName && StageIndex == o.StageIndex && StateIndex == o.StateIndex &&
           DelayUniverse0 == o.DelayUniverse0 && ProgramSequence == o.ProgramSequence &&
           ProgramFilter == o.ProgramFilter && ProgramPlayCount == o.ProgramPlayCount &&
           ProgramStartScene == o.ProgramStartScene && ProgramLoopScene == o.ProgramLoopScene &&
           ProgramStopScene == o.ProgramStopScene && SelectedDevices == o.SelectedDevices &&
           ValuesManual == o.ValuesManual && ValuesScene == o.ValuesScene && ChannelSwitch == o.ChannelSwitch &&
           ChannelInvert == o.ChannelInvert && ChannelDelay == o.ChannelDelay &&
           ProgramPlayEnabled == o.ProgramPlayEnabled &&
           ProgramPlayContinuousEnabled == o.ProgramPlayContinuousEnabled && SceneDirectMode == o.SceneDirectMode &&
           TimerDelay == o.TimerDelay && PadProgram == o.PadProgram && PadPlayInterval == o.PadPlayInterval &&
           PadDelay == o.PadDelay && PadPrecision == o.PadPrecision && PadPlayEnabled == o.PadPlayEnabled &&
           PadTrajectory == o.PadTrajectory && LedFramesConfig == o.LedFramesConfig &&
           ChannelOverrideMode == o.ChannelOverrideMode &&
           DeviceNamesForManualOverride == o.DeviceNamesForManualOverride &&
           GroupNamesForManualOverride == o.GroupNamesForManualOverride &&
           IsOrForManualOverride == o.IsOrForManualOverride && FTriggered == o.FTriggered;
}

// Takes ownership of S. A null pointer adds nothing and returns nullptr. The returned pointer
// stays valid while the state remains in the list, even if the vector grows.
TState* TStates::AddState(std::unique_ptr<TState> S)
{
    if (!S)
        return nullptr;
    States.push_back(std::move(S));
    return States.back().get();
}

// Returns the first state matching both indexes, or nullptr when none matches.
TState* TStates::Locate(std::int32_t StageIndex, std::int32_t StateIndex) const
{
    for (const auto& s : States)
        if (s && s->StateIndex == StateIndex && s->StageIndex == StageIndex)
            return s.get();
    return nullptr;
}

void TStates::Define(pugi::xml_node Node)
{
    // Replaces the whole list. Each element child is read as a state whatever its tag, and it is
    // marked non-empty so GetXML writes it back.
    States.clear();
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto state = std::make_unique<TState>();
        state->Define(child);
        state->SetEmpty(false);
        States.push_back(std::move(state));
    }
}

void TStates::GetXML(pugi::xml_node Node) const
{
    // Empty states are not written.
    for (const auto& s : States)
        if (s && !s->Empty())
            s->GetXML(Node);
}

QString TStates::GetAsXMLString() const
{
    pugi::xml_document doc;
    pugi::xml_node root = AddChild(doc, pugi::xml_node(), QStringLiteral("states"));
    // Writes only name, stage and state for each state, using the attribute names "stage" and
    // "state". Empty states are included here.
    for (const auto& s : States) {
        if (!s)
            continue;
        pugi::xml_node e = AddChild(root, QStringLiteral("state"));
        SetAttributeString(e, QStringLiteral("name"), s->StateName);
        SetAttributeInteger(e, QStringLiteral("stage"), s->StageIndex);
        SetAttributeInteger(e, QStringLiteral("state"), s->StateIndex);
    }
    return QString::fromUtf8(doc.text().get());
}

void TStates::RenameDevice(const QString& pOldName, const QString& pNewName)
{
    TFilter filter;
    for (const auto& s : States) {
        if (!s)
            continue;
        // Names in SelectedDevices and DeviceNamesForManualOverride are replaced only on an exact,
        // case-sensitive match.
        for (QStringList* names : {&s->SelectedDevices, &s->DeviceNamesForManualOverride})
            for (QString& name : *names)
                if (name == pOldName)
                    name = pNewName;
        // The placement follows the fixture, or the state would put a new frame at (0, 0).
        s->LedFramesConfig.RenameFrame(pOldName, pNewName);
        // Each filter entry is parsed into the shared TFilter, renamed, and stored back as text;
        // SetAsText reloads the filter for every entry.
        for (std::int32_t i = 0; i < s->ProgramFilter.Count(); ++i) {
            filter.SetAsText(s->ProgramFilter.GetItem(i));
            filter.RenameDevice(pOldName, pNewName);
            s->ProgramFilter.SetItem(i, filter.FAsText);
        }
    }
}

void TStates::RenameGroup(const QString& pOldName, const QString& pNewName)
{
    TFilter filter;
    for (const auto& s : States) {
        if (!s)
            continue;
        for (std::int32_t i = 0; i < s->ProgramFilter.Count(); ++i) {
            filter.SetAsText(s->ProgramFilter.GetItem(i));
            filter.RenameGroup(pOldName, pNewName);
            s->ProgramFilter.SetItem(i, filter.FAsText);
        }
    }
}

void TStates::RenameProgram(const QString& pOldName, const QString& pNewName)
{
    for (const auto& s : States) {
        if (!s)
            continue;
        // Only the first occurrence of the old name in ProgramSequence is replaced; the five keyed
        // lists are renamed by their index name.
        const qsizetype at = s->ProgramSequence.indexOf(pOldName);
        if (at >= 0)
            s->ProgramSequence[at] = pNewName;
        s->ProgramFilter.RenameIndex(pOldName, pNewName);
        s->ProgramPlayCount.RenameIndex(pOldName, pNewName);
        s->ProgramStartScene.RenameIndex(pOldName, pNewName);
        s->ProgramLoopScene.RenameIndex(pOldName, pNewName);
        s->ProgramStopScene.RenameIndex(pOldName, pNewName);
    }
}

std::int32_t TStates::ChangeStateChannel(std::int32_t OChannel, std::int32_t DestChannel, std::int32_t ChannelCount)
{
    // Moves the channel block in the five stored arrays of every state, then returns Count().
    for (const auto& s : States)
        if (s)
            forEachArray(*s, [&](TDMXArray& a) { MoveChannelBlock(a, OChannel, DestChannel, ChannelCount); });
    return Count();
}

std::int32_t TStates::DuplicateStateChannel(std::int32_t OChannel, std::int32_t DestChannel,
                                            std::int32_t ChannelCount)
{
    // Copies the channel block in the five stored arrays of every state, then returns Count().
    for (const auto& s : States)
        if (s)
            forEachArray(*s, [&](TDMXArray& a) { DuplicateChannelBlock(a, OChannel, DestChannel, ChannelCount); });
    return Count();
}
