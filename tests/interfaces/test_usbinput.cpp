/*
 * Tests the DMX input path over a simulated FTDI device, first the stream parser on its own and
 * then the driver around it. A frame on the wire is 0xBE 0xBF, a big-endian 16-bit value count,
 * then that many values; frameBytes builds one and parse feeds a byte string to the parser in
 * fixed-size pieces, collecting every frame it reports. The driver tests create a
 * TInterfaceUSBInput on the fixture's simulator with its clock pinned to `now`, call Connect, push
 * bytes into the simulated input interface, call Process, and then check Frames, Status,
 * WPInputDMX and the port's log file.
 */
#include "ftditestsupport.h"

#include "interfaces/classinterfaceusbinput.h"

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;
using Frames = std::vector<TBytes>;

// The count goes high byte first: 3 values give BE BF 00 03, 512 values give BE BF 02 00.
TBytes frameBytes(const TBytes& values)
{
    TBytes b{0xBE, 0xBF, static_cast<std::uint8_t>(values.size() >> 8),
             static_cast<std::uint8_t>(values.size() & 0xFF)};
    b.insert(b.end(), values.begin(), values.end());
    return b;
}

TBytes operator+(TBytes a, const TBytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The stream is fed `chunk` bytes at a time with a shorter last piece (7 bytes in chunks of 3 go
// as 3, 3, 1). The callback receives the value count, and the frame is copied out of TempInput
// right then.
Frames parse(TUSBInputParser& p, const TBytes& bytes, std::size_t chunk)
{
    Frames frames;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        p.Feed(bytes.data() + at, n, [&](std::int32_t count) {
            frames.emplace_back(p.TempInput.begin(), p.TempInput.begin() + count);
        });
    }
    return frames;
}

} // namespace

// Count 0 yields no frame. Counts above 512 (0x0201 is 513, 0xFFFF) produce nothing for their 515
// zero bytes, and the next real frame still comes out. Header bytes inside the values stay values
// because the count decides the frame's length, and a frame cut short yields nothing.
TEST(UsbInputParser, FramesFromByteStrings)
{
    const TBytes full(512, 0x55);
    const TBytes over(515, 0x00);
    const struct {
        const char* name;
        TBytes bytes;
        Frames frames;
    } cases[] = {
        {"one frame", Bytes({0xBE, 0xBF, 0x00, 0x03, 10, 20, 30}), {Bytes({10, 20, 30})}},
        {"two back to back", frameBytes(Bytes({1, 2})) + frameBytes(Bytes({3})), {Bytes({1, 2}), Bytes({3})}},
        {"count 0 ignored", Bytes({0xBE, 0xBF, 0, 0}) + frameBytes(Bytes({5})), {Bytes({5})}},
        {"garbage before and between", Bytes({0, 0xBF, 0xBE, 0x00, 7}) + frameBytes(Bytes({7})) + Bytes({0xBF, 1})
             + frameBytes(Bytes({8})),
         {Bytes({7}), Bytes({8})}},
        {"stray BE before the header", Bytes({0xBE, 0xBE, 0xBE}) + frameBytes(Bytes({6})), {Bytes({6})}},
        {"header bytes inside values", frameBytes(Bytes({0xBE, 0xBF, 0, 1})), {Bytes({0xBE, 0xBF, 0, 1})}},
        {"a full frame", frameBytes(full), {full}},
        {"more than 512 dropped", Bytes({0xBE, 0xBF, 0x02, 0x01}) + over + frameBytes(Bytes({1, 2, 3})),
         {Bytes({1, 2, 3})}},
        {"65535 channels dropped", Bytes({0xBE, 0xBF, 0xFF, 0xFF}) + over + frameBytes(Bytes({9})), {Bytes({9})}},
        {"cut short", Bytes({0xBE, 0xBF, 0x00, 0x05, 1, 2}), {}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        // However the stream is cut into reads, the same frames come out.
        for (const std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7),
                                        std::size_t(100000)}) {
            TUSBInputParser p;
            EXPECT_EQ(parse(p, c.bytes, chunk), c.frames) << c.name << " in chunks of " << chunk;
        }
    }
}

TEST(UsbInputParser, ResynchronisesAfterRandomGarbage)
{
    TUSBInputParser p;
    // A fixed-seed linear congruential generator gives the same noise on every run; each byte
    // comes from bits 16 to 23 of the state.
    std::uint32_t seed = 12345;
    TBytes noise;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.push_back(static_cast<std::uint8_t>(seed >> 16));
    }
    parse(p, noise, 97);
    // Whatever the noise left behind, at most one frame's worth of bytes later the
    // parser takes frames again.
    const TBytes resync(520, 0x00);
    const Frames after = parse(p, resync + frameBytes(Bytes({4, 5, 6})), 13);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), Bytes({4, 5, 6}));
}

// Tests advance time by changing `now`, which the driver reads through its clock; the log file is
// named after the port.
class UsbInputTest : public FtdiTest {
protected:
    std::unique_ptr<TInterfaceUSBInput> driver(bool isInput = true)
    {
        auto d = TInterfaceUSBInput::CreateInput(QStringLiteral("USB (0)"), isInput, sim);
        d->SetClock([this] { return now; });
        return d;
    }
    QStringList log() { return LogMessages(baseDir() + "LOG_USB (0).log"); }
    std::int64_t now = 1000;
};

TEST_F(UsbInputTest, ConnectSetsTheInputLineUp)
{
    auto in = sim->AddInputInterface();
    auto d = driver();
    d->Connect();
    EXPECT_EQ(d->State, isReading);
    // The simulator call order pins the connect sequence, with 250000 baud set last.
    EXPECT_EQ(sim->Calls(), Calls({"description(0)", "open(0)", "reset[0]", "data[0](8,0,0)", "baud[0](250000)"}));
    // A reconnection logs the handle of the previous connection.
    const FT_HANDLE first = d->USBHandle;
    d->Connect();
    EXPECT_EQ(d->State, isReading);
    EXPECT_EQ(log(), QStringList({"INFO: CONNECT PORT: USB (0)", "INFO: OPEN HANDLE: 0",
                                  "INFO: CONNECT PORT: USB (0)",
                                  QStringLiteral("INFO: OPEN HANDLE: ") + QString::number(first)}));

    // A port whose device is an output interface must fail with Error set and stay closed.
    auto out = TInterfaceUSBInput::CreateInput(QStringLiteral("USB (1)"), true, sim);
    sim->AddOutputInterface();
    out->Connect();
    EXPECT_TRUE(out->Error);
    EXPECT_EQ(out->State, isClosed);
}

// Both frames are counted in one Process, and the later frame's values win in channels 1 to 3;
// channel 4 keeps its 99. A second Process with no new data leaves WPProcessInput false.
TEST_F(UsbInputTest, FramesReachTheInputBuffer)
{
    auto in = sim->AddInputInterface();
    auto d = driver();
    d->Connect();
    WPInputDMX[4] = 99;
    in->PushRaw(frameBytes(Bytes({10, 20, 30})) + frameBytes(Bytes({11, 21, 31})));
    d->Process();
    EXPECT_TRUE(WPProcessInput);
    EXPECT_EQ(d->Frames, 2);
    EXPECT_EQ(WPInputDMX[1], 11);
    EXPECT_EQ(WPInputDMX[3], 31);
    EXPECT_EQ(WPInputDMX[4], 99); // channels past the count keep their values
    WPProcessInput = false;
    d->Process();
    EXPECT_FALSE(WPProcessInput);
}

// With isInput false, frames are still counted and WPProcessInput is set, but WPInputDMX is not
// written.
TEST_F(UsbInputTest, PortThatIsNotTheInputOnlyCounts)
{
    auto in = sim->AddInputInterface();
    auto d = driver(false);
    d->Connect();
    in->PushFrame(Bytes({10, 20, 30}));
    d->Process();
    EXPECT_TRUE(WPProcessInput);
    EXPECT_EQ(d->Frames, 1);
    EXPECT_EQ(WPInputDMX[1], 0);
}

// Stray 0x13 and 0xBE come before the frame and 0xBF after it. At 3 bytes per read, the 518 bytes
// take over a hundred Process calls, and Frames must stay 0 until the last piece is in; 1000 ticks
// caps the loop.
TEST_F(UsbInputTest, FrameSpreadOverManyReadsArrivesWhole)
{
    auto in = sim->AddInputInterface();
    auto d = driver();
    d->Connect();
    TBytes values(512);
    for (int i = 0; i < 512; ++i)
        values[i] = static_cast<std::uint8_t>(i * 7);
    in->PushRaw(Bytes({0x13, 0xBE}) + frameBytes(values) + Bytes({0xBF}));
    in->SetChunk(3);
    int ticks = 0;
    while (in->Unread() > 0 && ticks < 1000) {
        d->Process();
        ++ticks;
        if (in->Unread() > 0) {
            ASSERT_EQ(d->Frames, 0);
        }
    }
    EXPECT_GT(ticks, 100);
    EXPECT_EQ(d->Frames, 1);
    for (int ch = 1; ch <= 512; ++ch)
        ASSERT_EQ(WPInputDMX[ch], values[ch - 1]) << ch;
}

// The status only changes once the clock has moved a full 1000 ms. It then reports the last
// frame's channel count and the frames seen since the previous report, so a single frame over 2000
// ms still shows 1 FPS, and a second with no frames shows NO DMX SIGNAL.
TEST_F(UsbInputTest, RateStatusEachSecond)
{
    auto in = sim->AddInputInterface();
    auto d = driver();
    d->Connect();
    for (int i = 0; i < 44; ++i)
        in->PushFrame(TBytes(512, 1));
    d->Process();
    now += 999;
    d->Process();
    EXPECT_EQ(d->Status, "");
    now += 1;
    d->Process();
    EXPECT_EQ(d->Status, "512 DMX channels / 44 FPS");
    EXPECT_EQ(d->RefreshRate, 44);
    in->PushFrame(TBytes(24, 1));
    d->Process();
    now += 2000;
    d->Process();
    EXPECT_EQ(d->Status, "24 DMX channels / 1 FPS");
    now += 1000;
    d->Process();
    EXPECT_EQ(d->Status, "NO DMX SIGNAL");
}

TEST_F(UsbInputTest, WrongLineSettingsBringNoFrames)
{
    auto in = sim->AddInputInterface();
    auto d = driver();
    d->Connect();
    ASSERT_EQ(in->Baud(), 250000u);
    // Changing the baud rate behind the driver's back must leave the pushed frame unread.
    FT_SetBaudRate(d->USBHandle, 115200);
    in->PushFrame(Bytes({1, 2, 3}));
    d->Process();
    EXPECT_EQ(d->Frames, 0);
}

TEST_F(UsbInputTest, FailuresWhileReadingDisconnect)
{
    const struct {
        const char* kind;
        const char* line;
    } cases[] = {
        {"status", "ERROR: USB INPUT GETSTATUS ERR CODE: 4"},
        {"read", "ERROR: USB READ GETSTATUS ERR CODE: 4"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh simulator, so one injected fault cannot carry into the next. An
        // I/O error on either call sets Error, closes driver and device, counts no frame and logs
        // the matching line.
        sim = std::make_shared<TFtdiSimulator>();
        auto in = sim->AddInputInterface();
        auto d = driver();
        d->Connect();
        in->PushFrame(Bytes({1}));
        sim->InjectFault(c.kind, FT_IO_ERROR);
        d->Process();
        EXPECT_TRUE(d->Error) << c.kind;
        EXPECT_EQ(d->State, isClosed) << c.kind;
        EXPECT_EQ(log().last(), QString::fromLatin1(c.line));
        EXPECT_FALSE(in->IsOpen()) << c.kind;
        EXPECT_EQ(d->Frames, 0);
    }
}

TEST_F(UsbInputTest, StatesOtherThanReading)
{
    auto in = sim->AddInputInterface();
    auto d = driver();
    d->Connect();
    in->PushFrame(Bytes({1}));
    // Process in isWriting switches back to isReading without reading the pending frame; in
    // isProgramming it reads nothing either. Disconnect closes the device.
    d->State = isWriting;
    d->Process();
    EXPECT_EQ(d->State, isReading);
    EXPECT_EQ(d->Frames, 0);
    d->State = isProgramming;
    d->Process();
    EXPECT_EQ(d->Frames, 0);
    d->State = isReading;
    d->Disconnect();
    EXPECT_EQ(d->State, isClosed);
    EXPECT_FALSE(in->IsOpen());
}
