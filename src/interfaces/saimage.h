#pragma once
// The stand-alone interface's memory image and the run that loads it.
//
// The image is a 512-byte header (layout of programs, speeds, loops, transitions,
// start settings and the F1 macro) and a 128 KiB data area holding the channel
// values of every stored scene. Firmware 0 and 1 receive the header as four pages of
// their own (0F00 to 0F03); firmware 2 reads it from the first 512 bytes of the data
// area, so its data and its program starts lie 512 bytes higher.
//
// Also the sums and texts the copy dialog shows: memory use, channels per scene,
// the time texts of the speed tables and the start-list entries.

#include "show/classsainterface.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TMacro;
class TPrograms;
class TInterfaceUSBSA;

constexpr int SA_HEADER_SIZE = 512;
constexpr int SA_DATA_SIZE = 131072;
constexpr int SA_PAGE_SIZE = 128;
constexpr int SA_MAX_PAGES = SA_DATA_SIZE / SA_PAGE_SIZE;
constexpr int SA_MAX_SCENES = 255; // the scene count of a program is one byte
constexpr std::uint16_t SA_HEADER_PAGE = 0x0F00;

// Header offsets (byte 0 is never written).
constexpr int SA_HDR_CHANNELS = 1;
constexpr int SA_HDR_SCENE_COUNT = 1;  // + k, program k = 1..60
constexpr int SA_HDR_START = 60;       // + 3k, three bytes big-endian
constexpr int SA_HDR_SPEED = 245;      // + k
constexpr int SA_HDR_MACRO = 307;      // + c, c the macro channel in the interface's window
constexpr int SA_HDR_TRANSITION = 388; // + i, firmware 1 and 2
constexpr int SA_HDR_LOOPS = 448;      // + i, firmware 1 and 2
constexpr int SA_HDR_START_SPEED = 509;
constexpr int SA_HDR_START_MODE = 510;
constexpr int SA_HDR_START_PROGRAM = 511;

// The channels-per-scene code of the header (32 -> 0 ... 512 -> 4); -1 for any other count.
int SAChannelsCode(int ChannelsPerScene);

struct TSAImage {
    std::uint8_t Firmware = 2;
    std::array<std::uint8_t, SA_HEADER_SIZE> Header{};
    // For firmware 2 the header is its first 512 bytes.
    std::vector<std::uint8_t> Data = std::vector<std::uint8_t>(SA_DATA_SIZE);
    // Bytes of stored scenes (before firmware 2's move) and the data pages to send.
    std::int32_t DataBytes = 0;
    std::int32_t PageCount = 1;
};

struct TSAPage {
    std::uint16_t Number = 0;
    QString Text; // the wait window's line; empty keeps the line shown
    const std::uint8_t* Bytes = nullptr; // 128 bytes inside the image
};

// Builds the image of the occupied slots of Settings (up to the first free one),
// each slot's program found in Programs by exact name (a slot whose program is
// missing is skipped and takes no program number). Each scene stores the values of
// channels StartChannel .. StartChannel + ChannelsPerScene - 1, channels outside the
// show's 4096 as 0. F1Macro may be none. Refuses, with Error set to a text for the
// operator, a program of more than 255 scenes, scenes that do not fit the data area
// and a channels-per-scene count the interface does not know.
bool BuildSAImage(const TSAinterface& Settings, const TPrograms& Programs, std::int32_t StartChannel,
                  std::int32_t ChannelsPerScene, const TMacro* F1Macro, TSAImage& Image, QString& Error);

// The pages in the order they go out: firmware 0 and 1 first the header pages, then
// data page 0 once on its own, then data pages 0 to PageCount - 1.
std::vector<TSAPage> SAPages(const TSAImage& Image);

// What the run needs from the window that drives it.
class TSAProgramHost {
public:
    virtual ~TSAProgramHost() = default;
    // Waits, modally, until the interface is in program mode (true) or the operator cancels.
    virtual bool EnterProgramMode(TInterfaceUSBSA& Driver) = 0;
    // The pages are about to go out / show this line / are done (sent or stopped).
    virtual void PagesBegin() {}
    virtual void PageText(const QString& Text) {}
    virtual void PagesEnd() {}
};

enum class TSAProgramResult {
    NothingDone, // no driver, or a failed one
    Refused,     // the image could not be built; reported, nothing sent
    Cancelled,   // the operator cancelled program mode
    PageFailed,  // a page was not acknowledged; reported, program mode left
    Loaded,
};

// The programming run: build the image, refuse what it cannot hold, take the line
// from the interface pump (the driver sends no frames while programming), wait
// 100 ms, wait for program mode, send every page, leave program mode. A page the
// interface does not acknowledge stops the run. Sleep pauses for the given ms.
TSAProgramResult SAProgramInterface(TInterfaceUSBSA* Driver, const TSAinterface& Settings,
                                    const TPrograms& Programs, std::int32_t ChannelsPerScene,
                                    const TMacro* F1Macro, TSAProgramHost& Host,
                                    const std::function<void(int)>& Sleep);

// ---- What the copy dialog shows

// The smallest of 32, 64, 128, 256, 512 that holds the highest used channel (512 above 256).
std::int32_t SAChannelsForUse(std::int32_t HighestChannel);
// The highest channel counted from StartChannel, in a block of 512, that some scene of
// some program sets to a non-zero value; 0 when none.
std::int32_t SAHighestUsedChannel(const TPrograms& Programs, std::int32_t StartChannel);
// The memory the dialog allows for a firmware: 131072 for 2, else 131584.
std::int32_t SAMemoryMax(std::uint8_t Version);
// The time of a speed index in the firmware's table; indexes past the table (a
// hand-made show file) take the slowest entry.
std::int64_t SASceneTimeMS(std::uint8_t Version, std::int32_t SpeedIndex);
// "46ms", "1.25s", "10m", "4h", "2.5d": milliseconds in the largest unit the steps reach.
QString SAScreenTime(std::int64_t Ms);

// One row of the dialog's list of the interface's programs.
struct TSARow {
    std::int32_t Slot = 0;
    QString Name;
    std::int32_t SceneCount = 0;
    std::int64_t SceneTimeMs = 0;
    std::int32_t Loops = 0;
    std::int64_t TotalMs = 0; // scene count x scene time x loops
    std::int32_t Transition = 0;
};

struct TSAList {
    std::vector<TSARow> Rows;
    std::int32_t MemoryUsed = SA_HEADER_SIZE; // header plus every scene at ChannelsPerScene
    std::int32_t MemoryMax = 0;
    bool CanProgram = false; // rows listed and the memory used below the maximum
};

// The occupied slots as the dialog lists them. Slots whose program is not in the show
// or has no scenes are deleted from Settings on the way, the later slots moving up.
TSAList SARefreshList(TSAinterface& Settings, const TPrograms& Programs, std::int32_t ChannelsPerScene);

// Start-program entries: 0 "[99] ...", 1 "[00] ...", then one per row.
// The entry of a stored StartProgram in a list of EntryCount entries; a value whose
// entry would lie past the list's end gives entry 1 (DMX/USB mode).
int SAStartProgramEntry(std::uint8_t StartProgram, int EntryCount);
std::uint8_t SAStartProgramValue(int Entry);
// The entry of a stored index in a list of EntryCount entries; past the end, entry 0.
int SAStoredEntry(int Value, int EntryCount);
