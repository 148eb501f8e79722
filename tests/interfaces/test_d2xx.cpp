/*
 * Exercises the D2XX-style FTDI calls against the fixture's simulator `sim`, plus one check of the
 * real `TFtdiLibBackend`. The tests cover listing and describing devices, opening and closing
 * handles, parameter checks, read timeouts and status polling. They also cover the I/O-thread
 * mode, where writes and control calls are queued and `FtdiFlush` is awaited before the device's
 * state is checked. The simulator records each call as a string in order, so a test can compare
 * the whole call journal. `InjectFault` makes a named simulator call return a chosen status, so
 * failure paths can be driven without hardware.
 */
#include "ftditestsupport.h"

#include "interfaces/ftdilibbackend.h"

#include <chrono>
#include <future>
#include <string>
#include <vector>

using Calls = std::vector<std::string>;

// The foreign device sits at index 1, between the two interfaces. The names therefore show that
// listing keeps index order and includes devices that are not this program's interfaces. The
// journal shows one count call and then one description call per index.
TEST_F(FtdiTest, ListingCountsAndDescribesEveryDeviceInIndexOrder)
{
    sim->AddOutputInterface();
    sim->AddForeignDevice();
    sim->AddInputInterface();

    ASSERT_EQ(GetFTDeviceCount(sim), FT_OK);
    EXPECT_EQ(FT_Device_Count, 3u);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(GetFTDeviceDescription(sim, i), FT_OK);
        names << FT_Device_String;
    }
    EXPECT_EQ(names, QStringList({"Korvane USB interface", "FT232R USB UART", "Korvane INPUT USB interface"}));
    EXPECT_EQ(sim->Calls(), Calls({"count", "description(0)", "description(1)", "description(2)"}));
}

// Index 1 is past the only device and -1 is negative, and both give FT_DEVICE_NOT_FOUND. A failed
// description call or count call leaves `FT_Device_String` and `FT_Device_Count` holding their
// previous values.
TEST_F(FtdiTest, FailedListingKeepsTheLastDescription)
{
    sim->AddOutputInterface();
    ASSERT_EQ(GetFTDeviceDescription(sim, 0), FT_OK);
    EXPECT_EQ(GetFTDeviceDescription(sim, 1), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(GetFTDeviceDescription(sim, -1), FT_DEVICE_NOT_FOUND);
    sim->InjectFault("description", FT_IO_ERROR);
    EXPECT_EQ(GetFTDeviceDescription(sim, 0), FT_IO_ERROR);
    EXPECT_EQ(FT_Device_String, "Korvane USB interface");
    sim->InjectFault("count", FT_OTHER_ERROR);
    // The count is set to 7 before the failing call, so the test can tell that the failure did not
    // overwrite it.
    FT_Device_Count = 7;
    EXPECT_EQ(GetFTDeviceCount(sim), FT_OTHER_ERROR);
    EXPECT_EQ(FT_Device_Count, 7u);
}

TEST_F(FtdiTest, DescriptionIsCutToTheDeviceBuffer)
{
    // The 80-character description is longer than the device buffer and comes back cut to
    // `FT_DESCRIPTION_LENGTH`. The second description has an embedded NUL, so its copy stops there
    // and gives "ab".
    sim->AddOutputInterface(std::string(80, 'x'));
    sim->AddOutputInterface(std::string("ab\0cd", 5));
    ASSERT_EQ(GetFTDeviceDescription(sim, 0), FT_OK);
    EXPECT_EQ(FT_Device_String.size(), FT_DESCRIPTION_LENGTH);
    ASSERT_EQ(GetFTDeviceDescription(sim, 1), FT_OK);
    EXPECT_EQ(FT_Device_String, "ab");
}

TEST_F(FtdiTest, BadHandlesAndIndexesGiveStatusesNotCrashes)
{
    sim->AddOutputInterface();
    // The handle starts at 99 so the test can see that a failed open clears it to 0.
    FT_HANDLE h = 99;
    EXPECT_EQ(FT_Open(sim, 1, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(FT_Open(sim, -1, &h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(FT_Open(sim, 0, nullptr), FT_INVALID_PARAMETER);

    std::uint8_t b[4] = {};
    std::uint32_t n = 0, rx = 0, tx = 0, ev = 0;
    // Both handle 0 and the never-issued 12345 are refused by every call with FT_INVALID_HANDLE,
    // rather than being dereferenced.
    for (const FT_HANDLE bad : {FT_HANDLE(0), FT_HANDLE(12345)}) {
        EXPECT_EQ(FT_ResetDevice(bad), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_SetDataCharacteristics(bad, 8, FT_STOP_BITS_2, 0), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_SetBaudRate(bad, 115200), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_Write(bad, b, 4, &n), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_GetStatus(bad, &rx, &tx, &ev), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_Read(bad, b, 4, &n), FT_INVALID_HANDLE);
        EXPECT_EQ(FT_Close(bad), FT_INVALID_HANDLE);
    }

    ASSERT_EQ(FT_Open(sim, 0, &h), FT_OK);
    EXPECT_NE(h, 0u);
    FT_HANDLE second = 0;
    // Device 0 is already open, so a second open of it is refused with FT_DEVICE_NOT_OPENED.
    EXPECT_EQ(FT_Open(sim, 0, &second), FT_DEVICE_NOT_OPENED);
    // Nine data bits on a valid handle are refused as a parameter error, not as a handle error.
    EXPECT_EQ(FT_SetDataCharacteristics(h, 9, FT_STOP_BITS_2, 0), FT_INVALID_PARAMETER);
    EXPECT_EQ(FT_Close(h), FT_OK);
    // Once closed, the handle is dead: a second close and a write are both refused. A fresh open
    // of the same device then succeeds.
    EXPECT_EQ(FT_Close(h), FT_INVALID_HANDLE);
    EXPECT_EQ(FT_Write(h, b, 4, &n), FT_INVALID_HANDLE);
    // Closed, the device opens again.
    EXPECT_EQ(FT_Open(sim, 0, &second), FT_OK);
    EXPECT_EQ(Close_USB_Device(second), FT_OK);
}

TEST_F(FtdiTest, LocationCallsAreNotOffered)
{
    sim->AddOutputInterface();
    FT_HANDLE h = 5;
    // The location-based calls return FT_NOT_SUPPORTED, and the open call also zeroes `h`, which
    // starts at 5. `GetDeviceDescriptionByLocation` still answers by index, giving an empty string
    // past the last device.
    EXPECT_EQ(GetFTDeviceLocation(0), FT_NOT_SUPPORTED);
    EXPECT_EQ(Open_USB_Device_By_Device_Location(0, h), FT_NOT_SUPPORTED);
    EXPECT_EQ(h, 0u);
    EXPECT_EQ(GetDeviceDescriptionByLocation(sim, 0), "Korvane USB interface");
    EXPECT_EQ(GetDeviceDescriptionByLocation(sim, 1), "");
}

TEST_F(FtdiTest, ReadWaitsOnlyUpToTheReadTimeout)
{
    auto dev = sim->AddForeignDevice();
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(sim, 0, &h), FT_OK);
    std::uint8_t b[2] = {};
    std::uint32_t got = 9;

    // Nothing comes: the read gives up after the timeout, with no error.
    std::int64_t t0 = sim->NowMs();
    // `NowMs` is the simulator's clock, so the elapsed time is exact. With nothing sent, the read
    // returns FT_OK and 0 bytes after the full 500 ms timeout.
    EXPECT_EQ(FT_Read(h, b, 1, &got), FT_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(sim->NowMs() - t0, 500);

    // A reply 30 ms away is waited for, and no longer than that.
    dev->Send({0x3C}, 30);
    t0 = sim->NowMs();
    // The byte is due 30 ms later, and the read returns as soon as it arrives, after 30 ms rather
    // than the full timeout.
    EXPECT_EQ(FT_Read(h, b, 1, &got), FT_OK);
    EXPECT_EQ(got, 1u);
    EXPECT_EQ(b[0], 0x3C);
    EXPECT_EQ(sim->NowMs() - t0, 30);

    // A reply later than the timeout counts as none.
    SetFtdiReadTimeout(100);
    // The reply is due at 150 ms, which is past the 100 ms timeout just set, so the read ends with
    // 0 bytes and still returns FT_OK.
    dev->Send({0x3C}, 150);
    EXPECT_EQ(FT_Read(h, b, 1, &got), FT_OK);
    EXPECT_EQ(got, 0u);
    FT_Close(h);
}

TEST_F(FtdiTest, StatusReportsBytesWaitingInChunks)
{
    auto dev = sim->AddInputInterface();
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(sim, 0, &h), FT_OK);
    FT_SetDataCharacteristics(h, 8, FT_STOP_BITS_1, 0);
    FT_SetBaudRate(h, 250000);
    // Five bytes are queued, but the device hands over at most 2 at a time. `GetStatus` therefore
    // reports at most 2, and four status-then-read rounds (2, 2, 1, 0) collect all five bytes in
    // order.
    dev->PushRaw({1, 2, 3, 4, 5});
    dev->SetChunk(2);
    std::uint32_t rx = 0, tx = 0, ev = 0, got = 0;
    std::uint8_t b[8] = {};
    TBytes seen;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(FT_GetStatus(h, &rx, &tx, &ev), FT_OK);
        EXPECT_LE(rx, 2u);
        ASSERT_EQ(FT_Read(h, b, rx, &got), FT_OK);
        seen.insert(seen.end(), b, b + got);
    }
    EXPECT_EQ(seen, TBytes({1, 2, 3, 4, 5}));
    FT_Close(h);
}

// The I/O thread: writes leave from a copy, bytes are read continuously into a bounded
// buffer, a failure of the wire sticks to the handle.
TEST_F(FtdiTest, IoThreadWritesCopiesAndReadsIntoABoundedBuffer)
{
    // With the I/O thread, calls only queue work, so `FtdiFlush(h, 5000)` is awaited before each
    // check of the device's state. The reset count of 1 shows the queued reset reached the device.
    sim->SetUseIoThread(true);
    auto out = sim->AddOutputInterface();
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(sim, 0, &h), FT_OK);
    ASSERT_EQ(FT_ResetDevice(h), FT_OK);
    ASSERT_EQ(FT_SetDataCharacteristics(h, 8, FT_STOP_BITS_2, 0), FT_OK);
    ASSERT_EQ(FT_SetBaudRate(h, 115200), FT_OK);
    ASSERT_TRUE(FtdiFlush(h, 5000));
    EXPECT_EQ(out->ResetCount(), 1);

    TBytes frame(515, 7);
    frame[0] = 0x6A;
    frame[1] = 0xB2;
    frame[514] = 0xA6;
    // The device answers each frame with 2 bytes. This is why `rx` is 2 after the flush.
    out->ReplyAfterEachFrame({0x01, 0xE0});
    std::uint32_t written = 0;
    ASSERT_EQ(FT_Write(h, frame.data(), 515, &written), FT_OK);
    EXPECT_EQ(written, 515u);
    // The caller's buffer is changed after `FT_Write` but before the flush. The device still
    // receives 7 at that position, so the queued frame does not read the caller's memory.
    frame[2] = 9; // the layer took a copy
    ASSERT_TRUE(FtdiFlush(h, 5000));
    ASSERT_EQ(out->Frames().size(), 1u);
    EXPECT_EQ(out->Frames()[0][2], 7);

    std::uint32_t rx = 0, tx = 0, ev = 0, got = 0;
    ASSERT_EQ(FT_GetStatus(h, &rx, &tx, &ev), FT_OK);
    EXPECT_EQ(rx, 2u);
    std::uint8_t b[2] = {};
    ASSERT_EQ(FT_Read(h, b, 2, &got), FT_OK);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(b[1], 0xE0);

    // More than the buffer holds: the newest bytes stay.
    TBytes flood(FTDI_RX_BUFFER_SIZE + 1000, 0x11);
    // The last byte is marked so the test can tell which end is kept. FTDI_RX_BUFFER_SIZE + 1000
    // bytes arrive, `rx` caps at FTDI_RX_BUFFER_SIZE, and the last byte read is 0x22, so the
    // oldest bytes are the ones dropped.
    flood.back() = 0x22;
    out->Send(flood);
    // The loop flushes up to 100 times until the device has nothing unread, because the reader can
    // take the flood over several passes.
    for (int i = 0; i < 100 && out->Unread() > 0; ++i)
        ASSERT_TRUE(FtdiFlush(h, 5000));
    ASSERT_EQ(out->Unread(), 0u);
    ASSERT_EQ(FT_GetStatus(h, &rx, &tx, &ev), FT_OK);
    EXPECT_EQ(rx, FTDI_RX_BUFFER_SIZE);
    std::vector<std::uint8_t> all(rx);
    ASSERT_EQ(FT_Read(h, all.data(), rx, &got), FT_OK);
    EXPECT_EQ(all.back(), 0x22);

    sim->InjectFault("write", FT_IO_ERROR);
    // The write fault does not show on this `FT_Write`, which only queues the frame. After the
    // flush, `GetStatus` and the next write both return FT_IO_ERROR, and close still succeeds and
    // closes the device.
    ASSERT_EQ(FT_Write(h, frame.data(), 515, &written), FT_OK);
    FtdiFlush(h, 5000);
    EXPECT_EQ(FT_GetStatus(h, &rx, &tx, &ev), FT_IO_ERROR);
    EXPECT_EQ(FT_Write(h, frame.data(), 515, &written), FT_IO_ERROR);
    EXPECT_EQ(FT_Close(h), FT_OK);
    EXPECT_FALSE(out->IsOpen());
}

TEST_F(FtdiTest, CloseSendsWhatWasWrittenBeforeIt)
{
    sim->SetUseIoThread(true);
    auto out = sim->AddOutputInterface();
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(sim, 0, &h), FT_OK);
    FT_SetBaudRate(h, 115200);
    FT_SetDataCharacteristics(h, 8, FT_STOP_BITS_2, 0);
    TBytes frame(515, 0);
    frame[0] = 0x6A;
    frame[1] = 0xB2;
    frame[514] = 0xA6;
    std::uint32_t written = 0;
    // Both frames are only queued when close is called. Two frames reaching the device shows that
    // close sends what is queued before closing.
    FT_Write(h, frame.data(), 515, &written);
    FT_Write(h, frame.data(), 515, &written);
    EXPECT_EQ(FT_Close(h), FT_OK);
    EXPECT_EQ(out->Frames().size(), 2u);
}

// Where no device is present the real backend lists nothing and opens nothing.
TEST(FtdiLibBackend, EnumeratesWithoutDevicesWithoutCrashing)
{
    // This uses the real library. With no device attached, `Count` may succeed or report one of
    // two errors. Indexes 1000 past any counted device give neither a description nor an open, and
    // `Reset` on the id left by the failed open is refused.
    TFtdiLibBackend lib;
    std::uint32_t n = 99;
    const FT_STATUS st = lib.Count(n);
    EXPECT_TRUE(st == FT_OK || st == FT_OTHER_ERROR || st == FT_INSUFFICIENT_RESOURCES) << st;
    std::string text;
    const std::uint32_t beyond = st == FT_OK ? n : 0;
    EXPECT_NE(lib.Description(beyond + 1000, text), FT_OK);
    TFtdiDeviceId id = 0;
    EXPECT_NE(lib.Open(beyond + 1000, id), FT_OK);
    EXPECT_EQ(lib.Reset(id), FT_INVALID_HANDLE);
    EXPECT_EQ(lib.Close(12345), FT_INVALID_HANDLE);
}

namespace {
// A device whose reset hangs until the test lets it go, as a wedged USB device does.
class THangingResetSimulator : public TFtdiSimulator {
public:
    FT_STATUS Reset(TFtdiDeviceId device) override
    {
        // `Reset` blocks on `release` until the test fulfils the promise, then runs the base
        // simulator's reset.
        release.wait();
        return TFtdiSimulator::Reset(device);
    }
    std::shared_future<void> release;
};
} // namespace

// Control calls go to the device's thread like the frames: the caller never waits on
// the device, and a control call that fails shows at the next status query.
TEST_F(FtdiTest, ControlCallsNeverWaitOnTheDevice)
{
    // This uses its own simulator instance instead of `sim`. Reset, baud and status must all
    // return within a second while the reset is blocked, which shows they only queue work. After
    // `set_value`, the flush lets the reset and the baud reach the device.
    auto hanging = std::make_shared<THangingResetSimulator>();
    std::promise<void> let;
    hanging->release = let.get_future().share();
    hanging->SetUseIoThread(true);
    auto out = hanging->AddOutputInterface();
    FT_HANDLE h = 0;
    ASSERT_EQ(FT_Open(hanging, 0, &h), FT_OK);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FT_ResetDevice(h), FT_OK);
    EXPECT_EQ(FT_SetBaudRate(h, 115200), FT_OK);
    std::uint32_t rx = 0, tx = 0, ev = 0;
    EXPECT_EQ(FT_GetStatus(h, &rx, &tx, &ev), FT_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    let.set_value();
    ASSERT_TRUE(FtdiFlush(h, 5000));
    EXPECT_EQ(out->ResetCount(), 1);
    EXPECT_EQ(out->Baud(), 115200u);
    EXPECT_EQ(FT_Close(h), FT_OK);

    sim->SetUseIoThread(true);
    sim->AddOutputInterface();
    ASSERT_EQ(FT_Open(sim, 0, &h), FT_OK);
    sim->InjectFault("baud", FT_INVALID_BAUD_RATE);
    // The baud call returns FT_OK because it only queues. The failure appears at the next status
    // query and is returned again by the next control call.
    EXPECT_EQ(FT_SetBaudRate(h, 115200), FT_OK);
    FtdiFlush(h, 5000);
    EXPECT_EQ(FT_GetStatus(h, &rx, &tx, &ev), FT_INVALID_BAUD_RATE);
    EXPECT_EQ(FT_ResetDevice(h), FT_INVALID_BAUD_RATE);
    EXPECT_EQ(FT_Close(h), FT_OK);
}
