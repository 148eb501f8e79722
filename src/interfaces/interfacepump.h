#pragma once
// The 50 ms interface pump, without a window: every driver runs once, then new DMX
// input is taken over in the same run, either recorded as a scene or handed channel
// by channel to the active DMX-input action table. The main window owns one, calls
// Run from its 50 ms timer and supplies the show's side through TInterfacePumpHost.

#include "common/dmxpublic.h"

#include <cstdint>
#include <functional>

class TInterfacesInfo;

// What the pump needs of the window that owns the show.
class TInterfacePumpHost {
public:
    virtual ~TInterfacePumpHost() = default;
    // A recording has its target program (the window's RecordDMXProgram is set).
    virtual bool HasRecordDMXProgram() = 0;
    // Appends to RecordDMXProgram a new value scene holding Values (channels not
    // recorded are 0), with SceneTime (in engine ticks) through SetSceneTime and the
    // programs' time factor; returns how many scenes the program holds afterwards.
    virtual int AppendRecordedScene(const TDMXArray& Values, std::int32_t SceneTime) = 0;
    // Runs the actions bound to input Channel (1..512) in the active DMX-input action
    // table with Value; nothing when no table is active.
    virtual void DoInputAction(int Channel, std::uint8_t Value) = 0;
};

class TInterfacePump {
public:
    // A recording stops itself past this many scenes.
    static constexpr int MAX_RECORDED_SCENES = 1000;

    // Host may be null: input is then only copied into ChannelIn.
    explicit TInterfacePump(TInterfacesInfo& Interfaces, TInterfacePumpHost* Host = nullptr);

    // One run of the 50 ms timer. Never throws: an error is reported through PErr and
    // the re-entry flag is cleared on every way out.
    void Run();

    // Keeps the pump idle while Work runs with every driver disconnected (the
    // hardware setup), then connects every port again. A run under way (a driver
    // that let window events through) is waited for through Wait, at most 2000 times.
    void RunHeld(const std::function<void()>& Work, const std::function<void()>& Wait = {});

    // Set while a run (or RunHeld) is under way; the window also sets it while a
    // show is opened, saved or renewed, so no input action runs meanwhile.
    bool ProcessingInterfaces = false;
    // Set when the program closes: runs then do nothing but count.
    bool ProgramEnded = false;

private:
    void takeInput();
    void recordInput();

    TInterfacesInfo& interfaces_;
    TInterfacePumpHost* host_;
};
