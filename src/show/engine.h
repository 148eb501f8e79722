#pragma once
// The output engine: every 20 ms tick advances whatever plays in the current mode and
// merges it into ChannelOut. Edit-DMX mode: the show's programs feed the main output
// processor, which runs with the quick-macro playbacks. Playback mode: the 16
// playback faders and the quick-macro playbacks run. Both merges take the highest
// value per channel, then the quick-macro override replaces it, then the fixture
// reset replaces that, then the active min/max table scales the result.
// The main window owns one engine and calls its tick from its timer; nothing here
// touches a widget.

#include "common/dmxpublic.h"
#include "show/classplayback.h"
#include "show/classprocessoutput.h"
#include "show/classstate.h"

#include <array>
#include <functional>
#include <memory>

class TGroups;
class TPrograms;

constexpr int PLAYBACK_FADER_COUNT = 16;
constexpr int INPUT_PLAYBACK = 16;
constexpr int PLAYBACK_COUNT = PLAYBACK_FADER_COUNT + 1;

// A playback fader's level: position 0..255 gives 0..100.
constexpr std::uint8_t FaderLevel(std::uint8_t Position) { return static_cast<std::uint8_t>(Position * 100 / 255); }

class TEngine {
public:
    // Devices, groups, programs and the main pad stay with the caller and must outlive
    // the engine; any may be none.
    TEngine(const TDeviceList* Devices, const TGroups* Groups, TPrograms* Programs, TPadService* Pad);
    TEngine(const TEngine&) = delete;
    TEngine& operator=(const TEngine&) = delete;

    // The closing flag: while set the tick does nothing. Neither does it while a show
    // is started, opened or saved (WPShowFileBusy).
    bool ProgramEnded = false;
    // The show's programs, clocked in edit-DMX mode; not owned.
    TPrograms* WPrograms = nullptr;
    // The main output processor of the edit surface.
    TProcessOutput WProcessOutput;
    // 0..15 the playback faders, 16 the INPUT playback (never executed, but merged).
    std::array<std::unique_ptr<TPlayback>, PLAYBACK_COUNT> WPlayback;
    std::array<std::unique_ptr<TPlayback>, MAX_QUICK_MACRO_PLAYBACK> WQuickMacroPlayback;
    // Called when a program changed scene in edit-DMX mode (the scene grid repaints).
    std::function<void()> OnSceneChange;
    // The stage each playback fader is locked to, -1 when unlocked.
    std::array<std::int16_t, PLAYBACK_FADER_COUNT> WPlaybackLock;

    // Loads into each fader the state of its cell: the locked stage's for a locked
    // fader, the current stage page's otherwise (none for an empty cell). Unlocked
    // faders, and with ChangedMode the locked ones too, are reloaded: level 0, the
    // state, then the fader's level, so a raised fader restarts from the beginning.
    // Last the INPUT playback takes the INPUT fader's level. Positions are 0..255.
    void LoadPlaybackStages(const TStates& States, std::int32_t StatePage,
                            const std::array<std::uint8_t, PLAYBACK_COUNT>& FaderPositions, bool ChangedMode);

    // One 20 ms tick.
    void tmrTimeBaseTimer();
    // The edit-mode merge: quick-macro playbacks and the main processor.
    void OnZezeDIRProcessed();
    // The playback-mode merge: all 17 playbacks and the quick-macro playbacks.
    void OnPlaybackProcessed();

private:
    static constexpr int MERGED_FRAME_COUNT = PLAYBACK_COUNT + MAX_QUICK_MACRO_PLAYBACK;
    using TFrameList = std::array<const TWatchedDMXArray*, MERGED_FRAME_COUNT>;

    // The highest of the frames that no tick writes (playbacks without a state, the
    // INPUT playback), kept while each of them keeps its write stamp. Most shows
    // leave them all zero; then nothing of them is read.
    struct TIdleFrames {
        TFrameList Frames{};
        std::array<std::uint64_t, MERGED_FRAME_COUNT> Stamps{};
        int Count = -1;
        bool Zero = true;
        TDMXArray Highest;
    };

    // The highest of the idle and the running frames, or none when all are zero.
    const std::uint8_t* highestOf(TIdleFrames& Idle, const TFrameList& IdleFrames, int IdleCount,
                                  const TFrameList& Running, int RunningCount);
    // Out of the highest frame (none: all zero) and the main processor's (none in
    // playback mode) into ChannelOut.
    void finalMerge(const std::uint8_t* Highest, const std::uint8_t* Main);

    // The INPUT playback's own empty state.
    TState FInputState;
    TDMXArray FHighest;
    TIdleFrames FEditIdle;
    TIdleFrames FPlaybackIdle;
    // Whether no override, no reset and no min/max applies, as of the tables' stamps.
    std::array<std::uint64_t, 4> FTableStamps{};
    bool FTablesPlain = false;
};
