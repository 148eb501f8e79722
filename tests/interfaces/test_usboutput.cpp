/*
 * Drives a classic USB output port against a simulated FTDI device and checks the device calls,
 * log lines, frames and status that result. Each test adds a simulated output interface, builds a
 * driver with driver(), then calls Connect, Process and Disconnect in that order, as the program
 * would. The simulator records each device call as a text line and keeps the frames the device
 * received, so tests compare these against expected lists. Injected faults and unplugging drive
 * the failure paths, and the per-port log file under baseDir() shows what the driver reported.
 */
#include "ftditestsupport.h"

#include "interfaces/classinterfaceusbclassic.h"
#include "show/classchannelpatches.h"

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

class UsbOutputTest : public FtdiTest {
protected:
    // Builds a driver bound to the shared simulator for the given port text and sets its first
    // channel, so each test picks the window of channels the port sends.
    std::unique_ptr<TInterfaceUSBClassic> driver(const QString& port = QStringLiteral("USB (0)"), int start = 1)
    {
        auto d = TInterfaceBase::CreateWithPort<TInterfaceUSBClassic>(port, sim);
        d->StartChannel = start;
        return d;
    }
    // The log file name comes from the port text, e.g. "LOG_USB (0).log".
    QStringList log(const QString& port = QStringLiteral("USB (0)"))
    {
        return LogMessages(baseDir() + "LOG_" + port + ".log");
    }
};

// Builds the frame the device should receive for a window starting at channel start: two header
// bytes, 512 channel bytes and one trailer byte, 515 in all. Channels outside 1..CHANNEL_COUNT go
// out as 0, so start -20 gives 21 zero bytes (channels -20 to 0) before channel 1.
TBytes expectedFrame(int start)
{
    TBytes f{0x6A, 0xB2};
    for (int k = 0; k < 512; ++k) {
        const int ch = start + k;
        f.push_back(ch >= 1 && ch <= CHANNEL_COUNT ? ChannelOut[ch] : 0);
    }
    f.push_back(0xA6);
    return f;
}

} // namespace

TEST_F(UsbOutputTest, ConnectSetsTheLineUpInOrder)
{
    auto out = sim->AddOutputInterface();
    auto d = driver();
    d->Connect();
    EXPECT_EQ(d->State, isWriting);
    EXPECT_FALSE(d->Error);
    // Connect first looks up the device description, then opens, resets, sets the line format and
    // sets the baud, in that order.
    EXPECT_EQ(sim->Calls(), Calls({"description(0)", "open(0)", "reset[0]", "data[0](8,2,0)", "baud[0](115200)"}));
    EXPECT_EQ(log(), QStringList({"INFO: CONNECT PORT: USB (0)", "INFO: OPEN HANDLE: 0"}));
    EXPECT_EQ(out->Baud(), 115200u);
}

TEST_F(UsbOutputTest, EveryPumpSendsTheWholeWindowInOneFrame)
{
    auto out = sim->AddOutputInterface();
    for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
        ChannelOut[ch] = static_cast<std::uint8_t>(ch % 256);
    // The starts cover the first window, the next one, windows running past the last channel, and
    // windows starting at or below channel 0.
    for (const int start : {1, 513, 3585, 3600, 0, -20}) {
        auto d = driver(QStringLiteral("USB (0)"), start);
        d->ChannelCount = 24; // the frame always carries 512 channels
        d->Connect();
        sim->ClearCalls();
        d->Process();
        // Each pump is one 515-byte write followed by one status query.
        EXPECT_EQ(sim->Calls(), Calls({"write[0](515)", "status[0]"})) << start;
        ASSERT_FALSE(out->Frames().empty());
        EXPECT_EQ(out->Frames().back(), expectedFrame(start)) << start;
        d->Disconnect();
    }
    EXPECT_EQ(out->GarbledFrames(), 0);
    // The first window, byte by byte: 6A B2 01 02 .. FF 00 01 .. A6.
    const TBytes first = out->Frames().front();
    // With ChannelOut[ch] = ch % 256 and start 1, byte k + 2 carries channel k + 1: byte 2 is
    // channel 1 (1), byte 256 is channel 255 (255), byte 257 is channel 256 (0) and byte 513 is
    // channel 512 (512 % 256 = 0).
    EXPECT_EQ(first[2], 1);
    EXPECT_EQ(first[256], 255);
    EXPECT_EQ(first[257], 0);
    EXPECT_EQ(first[513], 0);
}

TEST_F(UsbOutputTest, FramesCarryThePatch)
{
    auto out = sim->AddOutputInterface();
    for (int ch = 1; ch <= CHANNEL_COUNT; ++ch)
        ChannelOut[ch] = static_cast<std::uint8_t>(ch);
    // Each patch reads here as origin then target: channel 20 is expected to carry channel 10's
    // value, while the origin's own slot goes out as 0.
    AddChannelPatch(10, 20);
    AddChannelPatch(30, 25);
    AddChannelPatch(600, 5); // an origin in the next port's window
    auto a = driver(QStringLiteral("USB (0)"), 1);
    auto second = sim->AddOutputInterface();
    auto b = driver(QStringLiteral("USB (1)"), 513);
    a->Connect();
    b->Connect();
    a->Process();
    b->Process();
    TBytes f = out->Frames().back();
    // On the first pump target 20 already shows origin 10, which comes earlier in the frame;
    // targets 25 and 5 still show 0.
    EXPECT_EQ(f[2 + 9], 0);
    EXPECT_EQ(f[2 + 19], 10);
    EXPECT_EQ(f[2 + 24], 0);  // origin 30 comes later in the same frame
    EXPECT_EQ(f[2 + 4], 0);   // origin 600 is sent by the later port
    // Origin 600 sits at byte 2 + 87 of the second port's frame and goes out there as 0.
    EXPECT_EQ(second->Frames().back()[2 + 600 - 513], 0);
    a->Process();
    b->Process();
    f = out->Frames().back();
    // After a second pump of both ports the late targets catch up: channel 25 shows 30 and channel
    // 5 shows 600 % 256 = 88.
    EXPECT_EQ(f[2 + 24], 30);
    EXPECT_EQ(f[2 + 4], 600 % 256);
}

TEST_F(UsbOutputTest, LastReplyByteSetsTheStatus)
{
    auto out = sim->AddOutputInterface();
    auto d = driver();
    d->Connect();
    const struct {
        TBytes reply;
        const char* status;
    } ticks[] = {
        {Bytes({0x01, 0x02, 0xE0}), "Communication error"},
        {{}, "Communication error"},
        {Bytes({0xE0, 0x00}), ""},
        {Bytes({0xE0}), "Communication error"},
        {Bytes({0x42}), ""},
    };
    for (const auto& t : ticks) {
        // Only a reply's last byte counts: a trailing 0xE0 gives "Communication error", any other
        // trailing byte clears the status, and an empty reply keeps the previous one; so {E0, 00}
        // clears it while {01, 02, E0} sets it.
        out->ReplyAfterNextFrame(t.reply);
        d->Process(); // the reply to this frame is read at the next tick
        d->Process();
        EXPECT_EQ(d->Status, QString::fromLatin1(t.status));
        EXPECT_FALSE(d->Error);
    }
}

TEST_F(UsbOutputTest, ReadIsCappedAtTheBuffer)
{
    auto out = sim->AddOutputInterface();
    auto d = driver();
    d->Connect();
    // 70000 pending bytes exceed one read of 65534, so the trailing 0xE0 stays among the 4466
    // bytes read at the next pump.
    TBytes flood(70000, 0x00);
    flood.back() = 0xE0;
    out->Send(flood);
    sim->ClearCalls();
    d->Process();
    EXPECT_EQ(sim->Calls().back(), "read[0](65534)");
    EXPECT_EQ(d->Status, ""); // the E0 is still waiting
    d->Process();
    EXPECT_EQ(d->Status, "Communication error");
}

TEST_F(UsbOutputTest, ConnectionFailuresLeaveThePortFailedAndTheDeviceClosed)
{
    // A failed open still lets the later setup steps run against the unopened handle, each logging
    // code 1; any other failure stops at its own step.
    const struct {
        const char* kind;
        FT_STATUS status;
        QStringList errors;
    } cases[] = {
        {"open", 3,
         {"ERROR: USB OPEN ERR CODE: 3", "ERROR: USB RESETDEVICE ERR CODE: 1", "ERROR: USB SETDATA ERR CODE: 1",
          "ERROR: USB SETBAUD ERR CODE: 1"}},
        {"reset", 4, {"ERROR: USB RESETDEVICE ERR CODE: 4"}},
        {"data", 6, {"ERROR: USB SETDATA ERR CODE: 6"}},
        {"baud", 7, {"ERROR: USB SETBAUD ERR CODE: 7"}},
    };
    for (const auto& c : cases) {
        sim = std::make_shared<TFtdiSimulator>();
        auto out = sim->AddOutputInterface();
        sim->InjectFault(c.kind, c.status);
        auto d = driver();
        d->Connect();
        EXPECT_TRUE(d->Error) << c.kind;
        EXPECT_TRUE(d->USBError) << c.kind;
        EXPECT_EQ(d->State, isClosed) << c.kind;
        EXPECT_FALSE(out->IsOpen()) << c.kind;
        // mid(2) drops the first two log lines, leaving only the error lines.
        EXPECT_EQ(log().mid(2), c.errors) << c.kind;
        sim->ClearCalls();
        // A failed port must make no device calls when pumped.
        d->Process();
        EXPECT_TRUE(sim->Calls().empty()) << c.kind;
        // The device was let go, so the next connection gets it.
        d->Connect();
        EXPECT_FALSE(d->Error) << c.kind;
        EXPECT_EQ(d->State, isWriting) << c.kind;
    }
}

TEST_F(UsbOutputTest, DeviceOfAnotherTypeOrNoDeviceIsRefusedWithoutOpening)
{
    // Index 0 holds only a stand-alone interface and index 3 no device at all; both are refused
    // after the description lookup alone, with just the connect line logged.
    sim->AddStandAloneInterface();
    for (const char* port : {"USB (0)", "USB (3)"}) {
        auto d = driver(QString::fromLatin1(port));
        sim->ClearCalls();
        d->Connect();
        EXPECT_TRUE(d->Error);
        EXPECT_EQ(d->State, isClosed);
        EXPECT_EQ(sim->Calls().size(), 1u);
        EXPECT_EQ(log(QString::fromLatin1(port)), QStringList({QStringLiteral("INFO: CONNECT PORT: ") + port}));
    }
    sim->InjectFault("description", FT_IO_ERROR);
    auto d = driver();
    d->Connect();
    EXPECT_TRUE(d->Error);
}

// A port text that names no device fails visibly instead of leaving a silent port.
TEST_F(UsbOutputTest, PortWithoutAUsableIndexFailsItsConnection)
{
    sim->AddOutputInterface();
    // Negative, non-numeric, trailing-junk, overflowing and hex-signed texts each give "Invalid
    // port" with no device call, an error as the second log line and a silent pump.
    for (const char* port : {"USB (-1)", "USB (abc)", "USB (1x)", "USB (99999999999)", "USB (-0x1)"}) {
        auto d = driver(QString::fromLatin1(port));
        sim->ClearCalls();
        d->Connect();
        EXPECT_TRUE(d->Error) << port;
        EXPECT_EQ(d->State, isClosed) << port;
        EXPECT_EQ(d->Status, "Invalid port") << port;
        EXPECT_TRUE(sim->Calls().empty()) << port;
        const QStringList lines = log(QString::fromLatin1(port));
        ASSERT_EQ(lines.size(), 2) << port;
        EXPECT_TRUE(lines[1].startsWith("ERROR: ")) << port;
        d->Process();
        EXPECT_TRUE(sim->Calls().empty()) << port;
    }
    // An empty argument is device 0, as the port parser reads it.
    auto d = driver(QStringLiteral("USB ()"));
    d->Connect();
    EXPECT_FALSE(d->Error);
}

TEST_F(UsbOutputTest, FailuresWhileRunningDisconnectAtOnce)
{
    const struct {
        const char* kind;
        const char* line;
    } cases[] = {
        {"write", "ERROR: USB WRITE ERR CODE: 4"},
        {"status", "ERROR: USB GET STATUS ERR CODE: 4"},
        {"read", "ERROR: USB READ ERR CODE: 4"},
    };
    for (const auto& c : cases) {
        sim = std::make_shared<TFtdiSimulator>();
        auto out = sim->AddOutputInterface();
        // A reply after every frame gives the second pump a byte to read, so the injected read
        // fault is reached.
        out->ReplyAfterEachFrame(Bytes({0xE0}));
        auto d = driver();
        d->Connect();
        d->Process();
        sim->InjectFault(c.kind, FT_IO_ERROR);
        // The fault hits the second pump, after one good frame; the driver closes, logs the code
        // and leaves the status empty.
        d->Process();
        EXPECT_TRUE(d->Error) << c.kind;
        EXPECT_EQ(d->State, isClosed) << c.kind;
        EXPECT_EQ(d->Status, "") << c.kind;
        EXPECT_EQ(log().last(), QString::fromLatin1(c.line));
        EXPECT_FALSE(out->IsOpen()) << c.kind;
        const auto frames = out->Frames().size();
        d->Process();
        EXPECT_EQ(out->Frames().size(), frames) << c.kind;
    }
}

TEST_F(UsbOutputTest, UnpluggedDeviceFailsThePortAtTheNextPump)
{
    auto out = sim->AddOutputInterface();
    auto d = driver();
    d->Connect();
    d->Process();
    sim->Unplug(0);
    d->Process();
    EXPECT_TRUE(d->Error);
    EXPECT_EQ(d->State, isClosed);
    // After unplugging, the next write fails with code 1.
    EXPECT_EQ(log().last(), "ERROR: USB WRITE ERR CODE: 1");
    d->Connect(); // nothing at the index any more
    EXPECT_TRUE(d->Error);
}

TEST_F(UsbOutputTest, ReconnectingAWorkingPortKeepsItWorking)
{
    auto out = sim->AddOutputInterface();
    auto d = driver();
    d->Connect();
    // A second Connect on a writing port keeps it writing.
    d->Connect();
    EXPECT_FALSE(d->Error);
    EXPECT_EQ(d->State, isWriting);
    d->Process();
    EXPECT_EQ(out->Frames().size(), 1u);
    d->Disconnect();
    EXPECT_EQ(d->State, isClosed);
    EXPECT_FALSE(out->IsOpen());
    d->Disconnect();
    EXPECT_EQ(d->State, isClosed);
}

TEST_F(UsbOutputTest, StatesOtherThanWritingSendNothing)
{
    auto out = sim->AddOutputInterface();
    auto d = driver();
    d->Connect();
    // isProgramming pumps send nothing; an isReading pump sends nothing and returns to isWriting;
    // a mustClose pump closes the device.
    d->State = isProgramming;
    d->Process();
    EXPECT_TRUE(out->Frames().empty());
    d->State = isReading;
    d->Process();
    EXPECT_EQ(d->State, isWriting);
    EXPECT_TRUE(out->Frames().empty());
    d->State = mustClose;
    d->Process();
    EXPECT_EQ(d->State, isClosed);
    EXPECT_FALSE(out->IsOpen());
}

// With an I/O thread, as on real hardware, frames still leave whole and replies come back.
TEST_F(UsbOutputTest, WorksThroughTheIoThread)
{
    sim->SetUseIoThread(true);
    auto out = sim->AddOutputInterface();
    out->ReplyAfterEachFrame(Bytes({0xE0}));
    auto d = driver();
    d->Connect();
    ASSERT_EQ(d->State, isWriting);
    d->Process();
    // FtdiFlush waits, up to the given bound, for the I/O thread's queued work, so the frame and
    // its reply are in place before the next pump.
    ASSERT_TRUE(FtdiFlush(d->USBHandle, 5000));
    d->Process();
    EXPECT_EQ(d->Status, "Communication error");
    ASSERT_TRUE(FtdiFlush(d->USBHandle, 5000));
    EXPECT_EQ(out->Frames().size(), 2u);
    d->Disconnect();
    EXPECT_FALSE(out->IsOpen());
}
