/*
 * Binds incoming DMX channels and MIDI messages to external commands, and reads and writes the
 * bindings as XML. TActionsHandler owns named TActionsList tables and points at the active one;
 * each table owns TActions sets, keyed by channel or by MIDI status and data1, each owning its
 * TAction entries, together with TMIDIStageState bindings from a MIDI message to a grid stage and
 * state. DoAction and ProcessMIDI find one set in the active table and call
 * TActionDispatcher::ExternalCommand once per action in it. Each Define clears what it rebuilds
 * and reads numbers through range checks that throw std::out_of_range.
 */
#include "show/classaction.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/names.h"
#include "common/xmlutil.h"
#include "show/classchannelgroup.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

std::uint16_t checkedWord(std::int64_t value, const char* name)
{
    // Range 0..65535: 70000 throws with the attribute's name in the message.
    if (value < 0 || value > 65535)
        throw std::out_of_range(std::string("attribute ") + name + " out of range 0..65535");
    return static_cast<std::uint16_t>(value);
}

std::uint16_t wordAttribute(pugi::xml_node node, const char* name)
{
    return checkedWord(GetAttributeInteger(node, QString::fromLatin1(name)), name);
}

std::uint8_t byteAttribute(pugi::xml_node node, const char* name)
{
    // The same check for one byte, 0..255; the value is read as 32 bits, so a wider one is caught
    // before the cast.
    const std::int32_t v = GetAttributeInteger(node, QString::fromLatin1(name));
    if (v < 0 || v > 255)
        throw std::out_of_range(std::string("attribute ") + name + " out of range 0..255");
    return static_cast<std::uint8_t>(v);
}

template <typename T>
void removeOwned(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    // Erases the first entry owning item, destroying it; a pointer not in the list changes
    // nothing.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
    if (it != list.end())
        list.erase(it);
}

// Reads every child named exactly "actions" of node into a new list of sets.
std::vector<std::unique_ptr<TActions>> readActionSets(pugi::xml_node node)
{
    std::vector<std::unique_ptr<TActions>> sets;
    for (pugi::xml_node child : ElementChildren(node)) {
        // Other child elements are skipped; a throw from Define leaves this function, and the sets
        // read so far are freed with the vector.
        if (std::string(child.name()) != "actions")
            continue;
        auto set = std::make_unique<TActions>();
        set->Define(child);
        sets.push_back(std::move(set));
    }
    return sets;
}

} // namespace

// ---- TAction

void TAction::GetXML(pugi::xml_node Node) const
{
    SetAttributeInteger(Node, QStringLiteral("destinationChannel"), DestinationChannel);
    SetAttributeString(Node, QStringLiteral("action"), Action);
    SetAttributeBoolean(Node, QStringLiteral("inverse"), Inverse);
    SetAttributeBoolean(Node, QStringLiteral("useFixedValue"), UseFixedValue);
    SetAttributeInteger(Node, QStringLiteral("fixedValue"), FixedValue);
    SetAttributeBoolean(Node, QStringLiteral("hasFeedback"), HasFeedback);
}

void TAction::Define(pugi::xml_node Node)
{
    std::int64_t channel = GetAttributeInteger(Node, QStringLiteral("destinationChannel"));
    // Universe and channel are added in 64 bits and stored as one number: universe 1, channel 5
    // gives 5 + UNIVERSE_SIZE, which must still fit 0..65535; GetXML writes only that combined
    // number.
    channel += static_cast<std::int64_t>(GetAttributeInteger(Node, QStringLiteral("destinationUniverse"))) * UNIVERSE_SIZE;
    DestinationChannel = checkedWord(channel, "destinationChannel");
    Action = ShortText(GetAttributeString(Node, QStringLiteral("action")));
    Inverse = GetAttributeBoolean(Node, QStringLiteral("inverse"));
    UseFixedValue = GetAttributeBoolean(Node, QStringLiteral("useFixedValue"));
    HasFeedback = GetAttributeBoolean(Node, QStringLiteral("hasFeedback"));
    FixedValue = byteAttribute(Node, "fixedValue");
}

// ---- TActions

TAction* TActions::Add(const TAction& Action)
{
    Actions.push_back(std::make_unique<TAction>(Action));
    // The stored copy gets its command text through ShortText; the pointer returned stays owned by
    // Actions.
    Actions.back()->Action = ShortText(Actions.back()->Action);
    return Actions.back().get();
}

void TActions::Remove(const TAction* Action) { removeOwned(Actions, Action); }

bool TActions::HasAction(const TAction& Action) const
{
    return std::any_of(Actions.begin(), Actions.end(), [&](const auto& a) {
        // Only the command text and destination are compared; sign, fixed value and feedback are
        // ignored.
        return a->Action == Action.Action && a->DestinationChannel == Action.DestinationChannel;
    });
}

void TActions::GetXML(pugi::xml_node Node) const
{
    SetAttributeInteger(Node, QStringLiteral("channel"), Channel);
    SetAttributeInteger(Node, QStringLiteral("data1"), Data1);
    SetAttributeInteger(Node, QStringLiteral("midimessage"), MIDIMessage);
    for (const auto& action : Actions)
        action->GetXML(AddChild(Node, QStringLiteral("action")));
}

void TActions::Define(pugi::xml_node Node)
{
    // The old actions go first; every element child is then read as an action, whatever its name.
    Actions.clear();
    Channel = wordAttribute(Node, "channel");
    Data1 = wordAttribute(Node, "data1");
    MIDIMessage = wordAttribute(Node, "midimessage");
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto action = std::make_unique<TAction>();
        action->Define(child);
        Actions.push_back(std::move(action));
    }
}

void TActions::DoAction(std::uint8_t Value, TActionDispatcher* MainForm) const
{
    if (!MainForm)
        return;
    for (const auto& action : Actions) {
        std::int32_t destination = action->DestinationChannel;
        // A GC01 action with destination 0 goes to the set's own Channel instead; Value is passed
        // as given.
        if (destination == 0 && action->Action == QLatin1String("GC01"))
            destination = Channel;
        MainForm->ExternalCommand(action->Action, Value, destination);
    }
}

// ---- TMIDIStageState

void TMIDIStageState::GetXML(pugi::xml_node Node) const
{
    SetAttributeInteger(Node, QStringLiteral("MIDImessage"), MIDIMessage);
    SetAttributeInteger(Node, QStringLiteral("data1"), Data1);
    SetAttributeInteger(Node, QStringLiteral("data2"), Data2);
    SetAttributeInteger(Node, QStringLiteral("stage"), Stage);
    SetAttributeInteger(Node, QStringLiteral("state"), State);
}

void TMIDIStageState::Define(pugi::xml_node Node)
{
    MIDIMessage = wordAttribute(Node, "MIDImessage");
    Data1 = wordAttribute(Node, "data1");
    Data2 = wordAttribute(Node, "data2");
    Stage = wordAttribute(Node, "stage");
    State = wordAttribute(Node, "state");
}

// ---- TActionsList

TActions* TActionsList::AddActions(std::uint16_t Channel)
{
    // No check for a set already on Channel; GetActionsByChannel returns the first one added.
    ActionsList.push_back(std::make_unique<TActions>());
    ActionsList.back()->Channel = Channel;
    return ActionsList.back().get();
}

void TActionsList::RemoveActions(const TActions* Actions) { removeOwned(ActionsList, Actions); }

void TActionsList::GetXML(pugi::xml_node Node) const
{
    SetAttributeString(Node, QStringLiteral("name"), Name);
    ExportXML(Node);
    for (const auto& binding : MIDIStageStateList)
        binding->GetXML(AddChild(Node, QStringLiteral("midi")));
}

void TActionsList::Define(pugi::xml_node Node)
{
    // Both lists are emptied first; children named other than "actions" or "midi" are ignored.
    ActionsList.clear();
    MIDIStageStateList.clear();
    Name = ShortText(GetAttributeString(Node, QStringLiteral("name")));
    for (pugi::xml_node child : ElementChildren(Node)) {
        const std::string name = child.name();
        if (name == "actions") {
            auto set = std::make_unique<TActions>();
            set->Define(child);
            ActionsList.push_back(std::move(set));
        } else if (name == "midi") {
            auto binding = std::make_unique<TMIDIStageState>();
            binding->Define(child);
            MIDIStageStateList.push_back(std::move(binding));
        }
    }
}

void TActionsList::ExportXML(pugi::xml_node Node) const
{
    for (const auto& set : ActionsList)
        set->GetXML(AddChild(Node, QStringLiteral("actions")));
}

void TActionsList::ImportXML(pugi::xml_node Node)
{
    // Read everything first, so a bad file leaves the table as it was.
    ActionsList = readActionSets(Node);
}

TActions* TActionsList::GetActionsByChannel(std::uint16_t Channel) const
{
    // The first set on Channel wins.
    for (const auto& set : ActionsList)
        if (set->Channel == Channel)
            return set.get();
    return nullptr;
}

void TActionsList::DoAction(std::uint16_t Channel, std::uint8_t Value, TActionDispatcher* MainForm) const
{
    if (const TActions* set = GetActionsByChannel(Channel))
        set->DoAction(Value, MainForm);
}

bool TActionsList::FindMIDI(std::uint16_t Stage, std::uint16_t State) const
{
    return std::any_of(MIDIStageStateList.begin(), MIDIStageStateList.end(),
                       [&](const auto& b) { return b->Stage == Stage && b->State == State; });
}

TActions* TActionsList::GetMIDIActions(std::uint16_t Status, std::uint16_t Data1) const
{
    // Status and data1 must both match; data2 plays no part in finding a set.
    for (const auto& set : ActionsList)
        if (set->MIDIMessage == Status && set->Data1 == Data1)
            return set.get();
    return nullptr;
}

void TActionsList::EditMIDI(std::uint16_t Stage, std::uint16_t State, std::uint16_t MIDIMessage, std::uint16_t Data1,
                            std::uint16_t Data2)
{
    // An existing binding for the stage and state is overwritten, so each pair has one binding at
    // most from here.
    for (const auto& binding : MIDIStageStateList) {
        if (binding->Stage == Stage && binding->State == State) {
            binding->MIDIMessage = MIDIMessage;
            binding->Data1 = Data1;
            binding->Data2 = Data2;
            return;
        }
    }
    auto binding = std::make_unique<TMIDIStageState>();
    binding->Stage = Stage;
    binding->State = State;
    binding->MIDIMessage = MIDIMessage;
    binding->Data1 = Data1;
    binding->Data2 = Data2;
    MIDIStageStateList.push_back(std::move(binding));
}

TMIDIStageState* TActionsList::GetMIDI(std::uint16_t MIDIMessage, std::uint16_t Data1, std::uint16_t Data2) const
{
    // All three bytes must match; the first such binding wins.
    for (const auto& binding : MIDIStageStateList)
        if (binding->MIDIMessage == MIDIMessage && binding->Data1 == Data1 && binding->Data2 == Data2)
            return binding.get();
    return nullptr;
}

// ---- TActionsHandler

TActionsList* TActionsHandler::Add(const QString& Name)
{
    // Names are not checked for duplicates; the name is cut by ShortText like the one read from a
    // file.
    ActionsLists.push_back(std::make_unique<TActionsList>());
    ActionsLists.back()->Name = ShortText(Name);
    return ActionsLists.back().get();
}

void TActionsHandler::Remove(const TActionsList* List)
{
    // Cleared before the list is destroyed, so the active pointer never names a freed list.
    if (ActiveActionsList == List && List)
        ActiveActionsList = nullptr;
    removeOwned(ActionsLists, List);
}

void TActionsHandler::Clear()
{
    // Cleared before the lists go, so the pointer is never left dangling between the two steps.
    ActiveActionsList = nullptr;
    ActionsLists.clear();
    // Clear always leaves one table, named LDefault and active.
    ActiveActionsList = Add(LDefault);
}

void TActionsHandler::GetXML(pugi::xml_node Node) const
{
    // The active table is written by name; on reading, the first table of that name becomes
    // active.
    if (ActiveActionsList)
        SetAttributeString(Node, QStringLiteral("activeActionList"), ActiveActionsList->Name);
    for (const auto& list : ActionsLists)
        list->GetXML(AddChild(Node, QStringLiteral("actionlist")));
}

void TActionsHandler::Define(pugi::xml_node Node)
{
    ActiveActionsList = nullptr;
    ActionsLists.clear();
    // Every element child is read as a table, whatever its name.
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto list = std::make_unique<TActionsList>();
        list->Define(child);
        ActionsLists.push_back(std::move(list));
    }
    SetActiveActionsList(GetAttributeString(Node, QStringLiteral("activeActionList")));
}

void TActionsHandler::SetActiveActionsList(const QString& Name)
{
    // An empty name, or one no table has, leaves no table active.
    ActiveActionsList = nullptr;
    const QString name = ShortText(Name);
    if (name.isEmpty())
        return;
    for (const auto& list : ActionsLists) {
        // An exact match after ShortText, unlike GetListByName, which compares with SameName.
        if (list->Name == name) {
            ActiveActionsList = list.get();
            return;
        }
    }
}

TActionsList* TActionsHandler::GetListByName(const QString& Name) const
{
    const QString name = ShortText(Name);
    // ShortText first, so a name longer than a stored one can still find it.
    for (const auto& list : ActionsLists)
        if (SameName(list->Name, name))
            return list.get();
    return nullptr;
}

void TActionsHandler::DoAction(std::uint16_t Channel, std::uint8_t Value) const
{
    if (ActiveActionsList)
        ActiveActionsList->DoAction(Channel, Value, FMainForm);
}

void TActionsHandler::ProcessMIDI(std::uint8_t Status, std::uint8_t Data1, std::uint8_t Data2) const
{
    // MIDI data bytes are 0..127; a larger data2 is dropped.
    if (!ActiveActionsList || !FMainForm || Data2 > 127)
        return;
    const TActions* set = ActiveActionsList->GetMIDIActions(Status, Data1);
    if (!set)
        return;
    // Doubling maps 0..127 onto 0..254, and 254 is raised to 255 so the top of the controller
    // reaches full: 64 gives 128, 127 gives 255.
    std::int32_t value = Data2 * 2;
    if (value == 254)
        value = 255;
    try {
        // A throw stops the remaining actions of this set, not only the failing one.
        for (const auto& action : set->Actions)
            FMainForm->ExternalCommand(action->Action, action->UseFixedValue ? action->FixedValue : value,
                                       action->DestinationChannel);
    } catch (...) {
        // A MIDI message that fails is dropped; the next one is independent of it.
    }
}
