#pragma once
// Action tables: an input (a DMX-input channel or a MIDI message) bound to
// commands of the main window's dispatcher, each an action code such as "FF01"
// with a destination channel. A handler holds the named tables of one input kind
// and names at most one of them active. The show stores its two handlers in the
// "dmxinputaction" and "midiinputaction" sections.
//
// Reading stops with std::out_of_range when a number does not fit its field
// (channels and MIDI numbers 0..65535, the fixed value 0..255); what was read
// before stays.

#include <QString>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

// What runs the action codes: the main window implements it. The input value is
// handed over unchanged, the dispatcher decides what it means for each code.
class TActionDispatcher {
public:
    virtual ~TActionDispatcher() = default;
    // pCommand: the action code; pValue1: the value, 0..255; pValueChannel: the
    // action's destination channel (absolute), which only "GC01" reads.
    virtual void ExternalCommand(const QString& pCommand, std::int32_t pValue1, std::int32_t pValueChannel) = 0;
};

class TAction {
public:
    std::uint16_t DestinationChannel = 0;
    QString Action;
    // Kept with the action and edited, but no command path applies them; only
    // ProcessMIDI applies UseFixedValue.
    bool Inverse = false;
    bool UseFixedValue = false;
    bool HasFeedback = false;
    std::uint8_t FixedValue = 0;

    // Fills the "action" element that the caller created.
    void GetXML(pugi::xml_node Node) const;
    // A "destinationUniverse" u (never written here) moves the channel u whole
    // universes of 512 channels on.
    void Define(pugi::xml_node Node);
};

// The actions bound to one input channel or one MIDI status/data byte pair.
class TActions {
public:
    TActions() = default;
    TActions(const TActions&) = delete;
    TActions& operator=(const TActions&) = delete;

    // Run in list order; the set owns them.
    std::vector<std::unique_ptr<TAction>> Actions;
    std::uint16_t Channel = 0;     // DMX-input channel
    std::uint16_t Data1 = 0;       // MIDI data byte 1
    std::uint16_t MIDIMessage = 0; // MIDI status byte

    std::int32_t Count() const { return static_cast<std::int32_t>(Actions.size()); }
    TAction* Add(const TAction& Action);
    // Removes and frees Action when it is one of this set's.
    void Remove(const TAction* Action);
    // True when an action with exactly this code and destination is already here.
    bool HasAction(const TAction& Action) const;

    // Fills the "actions" element that the caller created, one "action" child per action.
    void GetXML(pugi::xml_node Node) const;
    // Replaces the actions with one per element child, whatever its name.
    void Define(pugi::xml_node Node);

    // Hands each action's code, Value and destination to MainForm, in list order.
    // A "GC01" with destination 0 is given this set's own input channel instead, so
    // a table that copies inputs to outputs needs no channel per action.
    void DoAction(std::uint8_t Value, TActionDispatcher* MainForm) const;
};

// A MIDI message bound to one state of the state grid.
class TMIDIStageState {
public:
    std::uint16_t MIDIMessage = 0;
    std::uint16_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Stage = 0;
    std::uint16_t State = 0;

    void GetXML(pugi::xml_node Node) const;
    void Define(pugi::xml_node Node);
};

// One named action table.
class TActionsList {
public:
    TActionsList() = default;
    TActionsList(const TActionsList&) = delete;
    TActionsList& operator=(const TActionsList&) = delete;

    QString Name;
    // In the order added or read; the table owns both lists.
    std::vector<std::unique_ptr<TActions>> ActionsList;
    std::vector<std::unique_ptr<TMIDIStageState>> MIDIStageStateList;

    // Appends a new empty set bound to input channel Channel.
    TActions* AddActions(std::uint16_t Channel);
    // Removes and frees Actions when it is one of this table's sets.
    void RemoveActions(const TActions* Actions);

    // Fills the "actionlist" element that the caller created: "name", then the
    // "actions" children, then the "midi" children.
    void GetXML(pugi::xml_node Node) const;
    // Replaces both lists; reads only the children named exactly "actions" and "midi".
    void Define(pugi::xml_node Node);
    // Appends one "actions" child per set to Node: a table's file of its own,
    // without name and MIDI bindings.
    void ExportXML(pugi::xml_node Node) const;
    // Replaces the sets with the children of Node named exactly "actions". All or
    // nothing: when a child cannot be read the error goes on and the old sets stay.
    // The name and the MIDI bindings are kept.
    void ImportXML(pugi::xml_node Node);

    // The first set bound to Channel; none when no set is.
    TActions* GetActionsByChannel(std::uint16_t Channel) const;
    // Runs the first set bound to Channel only; nothing when no set is.
    void DoAction(std::uint16_t Channel, std::uint8_t Value, TActionDispatcher* MainForm) const;

    // True when a MIDI binding points at that state of the grid.
    bool FindMIDI(std::uint16_t Stage, std::uint16_t State) const;
    // The first set with that MIDI status and data byte 1.
    TActions* GetMIDIActions(std::uint16_t Status, std::uint16_t Data1) const;
    // Rebinds the binding of that state, or appends a new one.
    void EditMIDI(std::uint16_t Stage, std::uint16_t State, std::uint16_t MIDIMessage, std::uint16_t Data1,
                  std::uint16_t Data2);
    TMIDIStageState* GetMIDI(std::uint16_t MIDIMessage, std::uint16_t Data1, std::uint16_t Data2) const;
};

// The action tables of one input kind (DMX input or MIDI input) and the active one.
class TActionsHandler {
public:
    explicit TActionsHandler(TActionDispatcher* MainForm = nullptr) : FMainForm(MainForm) {}
    TActionsHandler(const TActionsHandler&) = delete;
    TActionsHandler& operator=(const TActionsHandler&) = delete;

    // Runs the commands; not owned.
    TActionDispatcher* FMainForm = nullptr;
    // None, or a table of ActionsLists. Whoever removes the active table makes
    // none active first (Remove does).
    TActionsList* ActiveActionsList = nullptr;
    // The handler owns its tables.
    std::vector<std::unique_ptr<TActionsList>> ActionsLists;

    std::int32_t Count() const { return static_cast<std::int32_t>(ActionsLists.size()); }
    // Appends a new empty table with that name (cut to 255 characters).
    TActionsList* Add(const QString& Name);
    // Removes and frees List when it is one of the handler's; the active table is
    // made inactive before it goes.
    void Remove(const TActionsList* List);

    // A new show: one empty table named by the interface text LDefault, active.
    void Clear();

    // Fills the section element ("dmxinputaction" or "midiinputaction") that the
    // caller created and appended to the document root.
    void GetXML(pugi::xml_node Node) const;
    // Replaces every table with one per element child, whatever its name, then
    // activates the table that "activeActionList" names exactly.
    void Define(pugi::xml_node Node);

    // No table active; then, for a non-empty Name, the first table named exactly so.
    void SetActiveActionsList(const QString& Name);
    // The first table whose name equals Name with only a-z folded to upper case.
    TActionsList* GetListByName(const QString& Name) const;

    // The active table's actions of an input channel; nothing without one.
    void DoAction(std::uint16_t Channel, std::uint8_t Value) const;
    // Runs the active table's set of that status and data byte 1 with the value
    // Data2 x 2 (254 becomes 255) or an action's fixed value. A Data2 above 127, or
    // an error while the commands run, ends the message silently.
    void ProcessMIDI(std::uint8_t Status, std::uint8_t Data1, std::uint8_t Data2) const;
};
