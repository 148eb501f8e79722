/*
 * Turns the show's programs into the memory image a USB SA interface stores, sends it page by
 * page, and computes the numbers its copy dialog shows. BuildSAImage checks every assigned
 * program's scene count and the total size first, then fills a header and a data area of value
 * scenes. The header holds per-slot scene counts, 24-bit start addresses and speeds, plus loops,
 * transitions, start settings and F1 macro bytes on firmware 1 and 2. SAProgramInterface builds
 * the image, switches the driver into programming, sends SAPages between the host's PagesBegin and
 * PagesEnd, then leaves program mode. SARefreshList gives the dialog's rows and memory use,
 * pruning slots whose program is gone or empty.
 */
#include "interfaces/saimage.h"

#include "common/language.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceusbsa.h"
#include "show/classcontrols.h"
#include "show/classprogramscene.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

// Firmware 0 knows no loops, transitions or start settings: its macro room runs to the
// header's end. Firmware 1 and 2 keep bytes 389 on for those.
constexpr int kMacroFirstChannel = 3;
// Firmware 0 lets macro bytes run up to the last header byte.
constexpr int kMacroLastByteFw0 = SA_HEADER_SIZE - 1;
// Firmware 1 and 2 stop the macro at SA_HDR_TRANSITION itself; transition entries are written from
// SA_HDR_TRANSITION + 1, so that byte is free.
constexpr int kMacroLastByteFw12 = SA_HDR_TRANSITION;
// Passed to Sleep after the driver is marked isProgramming and before the host enters program
// mode.
constexpr int kProgramModeSettleMs = 100;

QString tooManyScenes(const QString& name, std::int32_t count)
{
    // Fills the message with the program name, its scene count and the SA_MAX_SCENES limit, in
    // that order.
    return LErrSATooManyScenes.arg(name).arg(count).arg(SA_MAX_SCENES);
}

QString doesNotFit()
{
    return LErrSADoesNotFit;
}

QString pageFailed(std::uint16_t page)
{
    return LErrSAPageFailed.arg(page);
}

void put24(std::array<std::uint8_t, SA_HEADER_SIZE>& header, int at, std::int32_t value)
{
    // Big-endian, three bytes: 0x012345 is written as 0x01, 0x23, 0x45. Higher bits are dropped.
    header[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>((value >> 16) & 0xFF);
    header[static_cast<std::size_t>(at + 1)] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    header[static_cast<std::size_t>(at + 2)] = static_cast<std::uint8_t>(value & 0xFF);
}

// Rounds up: SA_PAGE_SIZE bytes take 1 page, SA_PAGE_SIZE + 1 take 2, and 0 bytes still take 1.
std::int32_t pagesFor(std::int32_t bytes) { return bytes >= 1 ? (bytes - 1) / SA_PAGE_SIZE + 1 : 1; }

// Ends the pages when it goes: the host's PagesEnd always, and when a throw is
// leaving the run, the interface's program mode too (it may fail again; that second
// error is dropped so the first one is the one reported).
class TPagesEnd {
public:
    // Records how many exceptions are in flight at construction, so the destructor can tell a
    // throw leaving this scope from a normal exit.
    TPagesEnd(TSAProgramHost& host, TInterfaceUSBSA& driver)
        : host_(host), driver_(driver), exceptions_(std::uncaught_exceptions())
    {
    }
    TPagesEnd(const TPagesEnd&) = delete;
    TPagesEnd& operator=(const TPagesEnd&) = delete;
    ~TPagesEnd()
    {
        try {
            // Any failure is swallowed, because a destructor that throws during unwinding would
            // terminate the program.
            host_.PagesEnd();
        } catch (...) {
        }
        // Only when unwinding from a throw; on a normal exit SAProgramInterface leaves program
        // mode itself.
        if (std::uncaught_exceptions() > exceptions_) {
            try {
                driver_.SAExitProgramMode();
            } catch (...) {
            }
        }
    }

private:
    TSAProgramHost& host_;
    TInterfaceUSBSA& driver_;
    int exceptions_;
};

} // namespace

int SAChannelsCode(int ChannelsPerScene)
{
    // Each doubling of the scene width raises the code by one: 32 gives 0 and 512 gives 4. Any
    // other width returns -1, which BuildSAImage refuses.
    switch (ChannelsPerScene) {
    case 32: return 0;
    case 64: return 1;
    case 128: return 2;
    case 256: return 3;
    case 512: return 4;
    default: return -1;
    }
}

bool BuildSAImage(const TSAinterface& Settings, const TPrograms& Programs, std::int32_t StartChannel,
                  std::int32_t ChannelsPerScene, const TMacro* F1Macro, TSAImage& Image, QString& Error)
{
    Error.clear();
    const int code = SAChannelsCode(ChannelsPerScene);
    if (code < 0) {
        Error = doesNotFit();
        return false;
    }
    // An unknown generation is taken as the first, as the copy dialog shows it.
    const std::uint8_t fw = Settings.Version > 2 ? 0 : Settings.Version;
    // Firmware 2 gives the first 512 bytes of its data area to the header.
    const std::int32_t offset = fw == 2 ? SA_HEADER_SIZE : 0;
    // Bytes left for scenes after firmware 2's header share.
    const std::int32_t room = SA_DATA_SIZE - offset;

    // Everything that can refuse is checked before a byte is written.
    std::vector<std::pair<int, const TTamorinProgram*>> rows; // slot and its program
    // Kept in 64 bits so the sum of scenes times channels over all slots cannot overflow before
    // the room check.
    std::int64_t bytes = 0;
    const std::int32_t occupied = Settings.SlotCount();
    for (int slot = 1; slot <= occupied; ++slot) {
        const TTamorinProgram* p = Programs.GetProgram(Settings.Programs[slot]);
        // A slot whose program is not found gets no header entry. k advances only per kept row, so
        // later programs move up into its place.
        if (!p)
            continue;
        // This limit counts every scene, while the size sum below counts only value scenes.
        if (p->SceneCount() > SA_MAX_SCENES) {
            Error = tooManyScenes(p->ProgramName, p->SceneCount());
            return false;
        }
        rows.emplace_back(slot, p);
        bytes += static_cast<std::int64_t>(p->GetValueScenesCount()) * ChannelsPerScene;
    }
    // The test is strict, so an image that fills the room exactly is accepted.
    if (bytes > room) {
        Error = doesNotFit();
        return false;
    }

    // Reset only after every check has passed, so a refused call leaves the caller's Image
    // untouched.
    Image = TSAImage();
    Image.Firmware = fw;
    auto& h = Image.Header;
    h[SA_HDR_CHANNELS] = static_cast<std::uint8_t>(code);

    // start is the offset inside Data before any firmware 2 shift; the header address adds offset
    // to match the final layout.
    std::int32_t start = 0;
    int k = 1;
    for (const auto& [slot, p] : rows) {
        const std::int32_t stored = p->GetValueScenesCount();
        // The interface steps through the stored scenes by this count, so transition
        // scenes, which take no room, are not counted.
        h[static_cast<std::size_t>(SA_HDR_SCENE_COUNT + k)] = static_cast<std::uint8_t>(stored);
        // Example with offset 0: a first program of 10 value scenes at 64 channels starts at 0, so
        // the second starts at 640.
        put24(h, SA_HDR_START + 3 * k, start + offset);
        h[static_cast<std::size_t>(SA_HDR_SPEED + k)] = Settings.SceneTime[slot];
        std::uint8_t* out = Image.Data.data() + start;
        for (const auto& scene : p->Scenes) {
            if (scene->SceneType != stValue)
                continue;
            for (int i = 0; i < ChannelsPerScene; ++i) {
                // Channels below 1 or past CHANNEL_COUNT are written as 0, so a high StartChannel
                // still gives full-width scenes.
                const std::int64_t ch = static_cast<std::int64_t>(StartChannel) + i;
                *out++ = ch >= 1 && ch <= CHANNEL_COUNT ? scene->Channel[static_cast<int>(ch)] : 0;
            }
        }
        start += stored * ChannelsPerScene;
        ++k;
    }
    // Counts scene bytes only; firmware 2's header pages are added when PageCount is computed.
    Image.DataBytes = start;

    // Firmware 0 leaves these header bytes at the zero from the reset.
    if (fw >= 1) {
        h[SA_HDR_START_SPEED] = Settings.StartSpeed;
        h[SA_HDR_START_MODE] = Settings.StartMode;
        h[SA_HDR_START_PROGRAM] = Settings.StartProgram;
        for (int i = 1; i <= SA_PROGRAM_SLOTS; ++i) {
            h[static_cast<std::size_t>(SA_HDR_LOOPS + i)] = Settings.Loops[i];
            h[static_cast<std::size_t>(SA_HDR_TRANSITION + i)] = Settings.Transition[i];
        }
    }

    if (F1Macro) {
        // Only inside the macro room: past it lie the transitions (firmware 1 and 2)
        // or the header's end (firmware 0).
        const int lastByte = fw == 0 ? kMacroLastByteFw0 : kMacroLastByteFw12;
        for (const TMacroItem& step : F1Macro->MacroItems) {
            // Maps a show channel to a macro index relative to StartChannel. With StartChannel 10,
            // channel 14 gives c = 5; channels 10 and 11 give 1 and 2 and are skipped.
            const std::int64_t c = static_cast<std::int64_t>(step.Channel) - StartChannel + 1;
            if (c < kMacroFirstChannel || SA_HDR_MACRO + c > lastByte)
                continue;
            // A zero value is written as 1, so a stored macro byte is never 0.
            h[static_cast<std::size_t>(SA_HDR_MACRO + c)] = step.Value == 0 ? 1 : step.Value;
        }
    }

    if (fw == 2) {
        // Moves the data right by SA_HEADER_SIZE. The dropped tail lies inside the SA_HEADER_SIZE
        // bytes the room check kept empty, because bytes ≤ SA_DATA_SIZE − SA_HEADER_SIZE.
        std::move_backward(Image.Data.begin(), Image.Data.end() - SA_HEADER_SIZE, Image.Data.end());
        // The header fills the freed front, matching the offset already added to every start
        // address.
        std::copy(h.begin(), h.end(), Image.Data.begin());
    }

    // Firmware 2 adds the header's pages, and the total is capped at SA_MAX_PAGES.
    Image.PageCount = std::min(pagesFor(Image.DataBytes) + (fw == 2 ? SA_HEADER_SIZE / SA_PAGE_SIZE : 0),
                               SA_MAX_PAGES);
    return true;
}

std::vector<TSAPage> SAPages(const TSAImage& Image)
{
    std::vector<TSAPage> pages;
    const int headerPages = SA_HEADER_SIZE / SA_PAGE_SIZE;
    // Firmware 0 and 1 send the header as separate pages numbered from SA_HEADER_PAGE; firmware
    // 2's header travels inside the data pages.
    if (Image.Firmware != 2)
        for (int j = 0; j < headerPages; ++j)
            pages.push_back({static_cast<std::uint16_t>(SA_HEADER_PAGE + j),
                             QStringLiteral("%1 / %2 - Header").arg(j + 1).arg(headerPages),
                             Image.Header.data() + j * SA_PAGE_SIZE});
    // The first data page goes once on its own before the counted run.
    pages.push_back({0, QString(), Image.Data.data()});
    // Page i carries the bytes from i × SA_PAGE_SIZE and the text "i / PageCount - Data".
    for (int i = 0; i < Image.PageCount; ++i)
        pages.push_back({static_cast<std::uint16_t>(i), QStringLiteral("%1 / %2 - Data").arg(i).arg(Image.PageCount),
                         Image.Data.data() + i * SA_PAGE_SIZE});
    return pages;
}

TSAProgramResult SAProgramInterface(TInterfaceUSBSA* Driver, const TSAinterface& Settings,
                                    const TPrograms& Programs, std::int32_t ChannelsPerScene,
                                    const TMacro* F1Macro, TSAProgramHost& Host,
                                    const std::function<void(int)>& Sleep)
{
    // A missing or failed driver returns at once, without any message.
    if (!Driver || Driver->Error)
        return TSAProgramResult::NothingDone;
    TSAImage image;
    QString error;
    // The scene channels are taken from the driver's StartChannel, so the image follows the
    // interface's own setting.
    if (!BuildSAImage(Settings, Programs, Driver->StartChannel, ChannelsPerScene, F1Macro, image, error)) {
        PErr(error);
        return TSAProgramResult::Refused;
    }

    Driver->State = isProgramming;
    if (Sleep)
        Sleep(kProgramModeSettleMs);
    // If the host refuses, program mode is left and Cancelled is returned without an error
    // message.
    if (!Host.EnterProgramMode(*Driver)) {
        Driver->SAExitProgramMode();
        return TSAProgramResult::Cancelled;
    }

    // Holds the number of the first page that failed, if any.
    std::optional<std::uint16_t> failed;
    {
        // PagesEnd runs however the pages end, a throw included, so the host never
        // stays disabled under its wait window.
        Host.PagesBegin();
        // Built after PagesBegin, so PagesEnd runs only when the pages really began.
        const TPagesEnd pagesEnd{Host, *Driver};
        for (const TSAPage& page : SAPages(image)) {
            // The lone first data page has empty text and is sent without updating the host's
            // text.
            if (!page.Text.isEmpty())
                Host.PageText(page.Text);
            // Sending stops at the first refused page; the pages after it are not sent.
            if (!Driver->SASendPage(page.Number, page.Bytes)) {
                failed = page.Number;
                break;
            }
        }
    }
    // Reached only without a throw, so program mode is left both after success and after a page
    // failure.
    Driver->SAExitProgramMode();
    if (failed) {
        PErr(pageFailed(*failed));
        return TSAProgramResult::PageFailed;
    }
    return TSAProgramResult::Loaded;
}

// ---- What the copy dialog shows

std::int32_t SAChannelsForUse(std::int32_t HighestChannel)
{
    // The smallest width that holds HighestChannel: 70 gives 128, and 0 gives 32. Anything above
    // 256 gives 512.
    for (const std::int32_t n : {32, 64, 128, 256})
        if (n >= HighestChannel)
            return n;
    return 512;
}

std::int32_t SAHighestUsedChannel(const TPrograms& Programs, std::int32_t StartChannel)
{
    std::int32_t highest = 0;
    // Stays 0 when there are no programs.
    for (const auto& p : Programs.Programs)
        highest = std::max(highest, p->MaxChannelUse(StartChannel, 512));
    return highest;
}

std::int32_t SAMemoryMax(std::uint8_t Version) { return Version == 2 ? 131072 : 131584; }

std::int64_t SASceneTimeMS(std::uint8_t Version, std::int32_t SpeedIndex)
{
    // The index is clamped into the table, e.g. -1 reads entry 0.
    const int i = std::clamp(SpeedIndex, 0, SA_SPEED_COUNT - 1);
    return SASpeedTable(Version)[static_cast<std::size_t>(i)];
}

QString SAScreenTime(std::int64_t Ms)
{
    double t = static_cast<double>(Ms);
    QString unit = QStringLiteral("ms");
    // Each larger unit applies only past its threshold. 1500 ms gives "1.5s"; 150000 ms is 150 s,
    // which is past 100, giving "2.5m".
    if (t > 999) {
        t /= 1000;
        unit = QStringLiteral("s");
        if (t > 100) {
            t /= 60;
            unit = QStringLiteral("m");
            if (t > 200) {
                t /= 60;
                unit = QStringLiteral("h");
                if (t > 24) {
                    t /= 24;
                    unit = QStringLiteral("d");
                }
            }
        }
    }
    // Always "." whatever the locale; 'g' drops trailing zeros.
    return QString::number(t, 'g', 15) + unit;
}

TSAList SARefreshList(TSAinterface& Settings, const TPrograms& Programs, std::int32_t ChannelsPerScene)
{
    TSAList list;
    list.MemoryMax = SAMemoryMax(Settings.Version);
    // The header's size is counted as used before any program is added.
    std::int64_t used = SA_HEADER_SIZE;
    int slot = 1;
    // Stops at the first free name, so slots after a gap are not listed.
    while (slot <= SA_PROGRAM_SLOTS && !TSAinterface::IsFreeName(Settings.Programs[slot])) {
        const TTamorinProgram* p = Programs.GetProgram(Settings.Programs[slot]);
        // The slot is deleted and checked again without advancing, so whatever Delete leaves in
        // that slot is examined next.
        if (!p || p->SceneCount() == 0) {
            Settings.Delete(slot);
            continue;
        }
        TSARow row;
        row.Slot = slot;
        row.Name = Settings.Programs[slot];
        row.SceneCount = p->SceneCount();
        row.SceneTimeMs = SASceneTimeMS(Settings.Version, Settings.SceneTime[slot]);
        row.Loops = Settings.Loops[slot];
        // Example: 10 scenes × 500 ms × 3 loops gives 15000 ms; 0 loops gives 0.
        row.TotalMs = row.SceneCount * row.SceneTimeMs * row.Loops;
        row.Transition = Settings.Transition[slot];
        // Counts every scene, unlike BuildSAImage, which sizes by value scenes only.
        used += static_cast<std::int64_t>(row.SceneCount) * ChannelsPerScene;
        list.Rows.push_back(row);
        ++slot;
    }
    // Clamped so the dialog's int32 field cannot overflow.
    list.MemoryUsed = static_cast<std::int32_t>(std::min<std::int64_t>(used, INT32_MAX));
    // Requires at least one row, and strictly less use than MemoryMax.
    list.CanProgram = !list.Rows.empty() && used < list.MemoryMax;
    return list;
}

int SAStartProgramEntry(std::uint8_t StartProgram, int EntryCount)
{
    // 99 maps to entry 0, and SAStartProgramValue maps entry 0 back to 99.
    if (StartProgram == 99)
        return 0;
    const int entry = StartProgram + 1;
    // Other values shift up by one, e.g. StartProgram 2 gives entry 3. A result that reaches
    // EntryCount falls back to entry 1.
    return entry < EntryCount ? entry : 1;
}

// The inverse of SAStartProgramEntry: entry 3 gives 2, and entry 0 or below gives 99.
std::uint8_t SAStartProgramValue(int Entry) { return Entry <= 0 ? 99 : static_cast<std::uint8_t>(Entry - 1); }

// A stored value outside 0..EntryCount−1 shows entry 0.
int SAStoredEntry(int Value, int EntryCount) { return Value >= 0 && Value < EntryCount ? Value : 0; }
