// What the hardware dialogs compute, without a window: discovery over the in-memory
// network, USB detection and the ping over the FTDI simulator, the address check,
// the list and status rows, and the holding of the pump.
#include "ftditestsupport.h"
#include "support/testreporter.h"
#include "test_interfaceinfostub.h"

#include "interfaces/classinterfaceinfo.h"
#include "interfaces/hardwaredetect.h"
#include "support/udpmemory.h"

#include <stdexcept>

namespace {

// Renders each entry as its port text, with " IN" added for an input, so a whole list can be
// compared against one string list and the input mark shows which entry holds it.
QStringList ports(TInterfacesInfo& list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list[i].Port + (list[i].IsInput ? QStringLiteral(" IN") : QString());
    return out;
}

// Fixture whose list does its UDP through the in-memory network and its FTDI calls through the
// simulator from FtdiTest, so discovery and USB detection never reach real hardware.
class HardwareDetectTest : public FtdiTest {
protected:
    // Delivers the bytes as if sent from the given address, from the discovery port to the
    // discovery port; the default bytes are the answer that discovery accepts.
    void answer(const QString& from, const QByteArray& bytes = QByteArray("E3\r\n"))
    {
        net.Inject(from, DISCOVERY_PORT, DISCOVERY_PORT, bytes);
    }

    TUdpMemoryNetwork net;
    TInterfacesInfo list{TInterfaceIO{net.Factory(), sim}};
};

} // namespace

// The request is one byte followed by 512 zero bytes. Only the first, four-byte case counts as an
// answer. The other cases add, drop, reorder or change the case of its bytes, or are empty. The
// request itself must not count, because the broadcast also comes back to the sender.
TEST(HardwareDiscoveryCodec, RequestAndAnswerBytes)
{
    const QByteArray request = DiscoveryRequest();
    ASSERT_EQ(request.size(), 513);
    EXPECT_EQ(request[0], 'p');
    EXPECT_EQ(request.mid(1), QByteArray(512, '\0'));

    const struct {
        QByteArray data;
        bool answer;
    } cases[] = {
        {QByteArray("\x45\x33\x0D\x0A", 4), true},
        {QByteArray("E3\r\nx", 5), false},
        {QByteArray("E3\r", 3), false},
        {QByteArray("\r\nE3", 4), false},
        {QByteArray("3E\r\n", 4), false},
        {QByteArray("E3\n\r", 4), false},
        {QByteArray("e3\r\n", 4), false},
        {QByteArray(), false},
        {request, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDiscoveryAnswer(c.data), c.answer) << c.data.toHex().toStdString();
}

// The request goes to the broadcast address, which here is the loopback broadcast, and leaves from
// the discovery port itself, so answers come back to the one bound socket.
TEST_F(HardwareDetectTest, DiscoveryBroadcastsTheRequestFromItsPort)
{
    THardwareDiscovery discovery(list);
    ASSERT_TRUE(discovery.Open());
    EXPECT_EQ(net.BoundCount(DISCOVERY_PORT), 1);
    EXPECT_TRUE(discovery.SendRequest());
    const std::vector<TUdpSent> sent = net.SentTo(DISCOVERY_PORT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ToAddress, BroadcastAddress());
    EXPECT_EQ(sent[0].ToAddress, QStringLiteral("127.255.255.255")) << "tests never broadcast beyond loopback";
    EXPECT_EQ(sent[0].FromPort, DISCOVERY_PORT);
    EXPECT_EQ(sent[0].Data, DiscoveryRequest());
    EXPECT_EQ(list.Count(), 0) << "our own request coming back is no answer";
}

TEST_F(HardwareDetectTest, EachAnsweringAddressIsAddedOnce)
{
    list.AddIP("10.0.0.5");
    list.AddArtNetServer("0.0.0.0", 1);
    THardwareDiscovery discovery(list);
    std::vector<int> added;
    discovery.OnAdded = [&](int index) { added.push_back(index); };
    ASSERT_TRUE(discovery.Open());

    answer("10.0.0.7");
    answer("10.0.0.8");
    answer("10.0.0.7");                          // again: already listed
    answer("10.0.0.5");                          // listed by hand before
    answer("10.0.0.9", QByteArray("E3\r\nx"));   // one byte too many
    answer("10.0.0.10", QByteArray("\r\nE3"));   // the bytes in another order
    answer("10.0.0.11", QByteArray("E3"));

    EXPECT_EQ(ports(list), (QStringList{"IP (10.0.0.5)", "ANServer (0.0.0.0 1)", "IP (10.0.0.7)", "IP (10.0.0.8)"}));
    EXPECT_EQ(added, (std::vector<int>{2, 3}));
    EXPECT_EQ(list[2].InterfaceType, INTERFACE_IP);
    EXPECT_EQ(list[2].ChannelCount, 512);
    EXPECT_EQ(list[2].StartChannel, 1);
}

// With the bind refused, Open fails and every later step does nothing: no send, and an answer
// arriving on the network is not taken.
TEST_F(HardwareDetectTest, NoSocketNoDiscovery)
{
    net.RefuseBind(DISCOVERY_PORT, "Address in use");
    THardwareDiscovery discovery(list);
    EXPECT_FALSE(discovery.Open());
    EXPECT_FALSE(discovery.SendRequest());
    EXPECT_TRUE(net.Sent().empty());
    answer("10.0.0.7");
    EXPECT_EQ(discovery.TakeAnswers(), 0);
    EXPECT_EQ(list.Count(), 0);
}

// Close unbinds the port, so a later answer finds no socket and SendRequest fails.
TEST_F(HardwareDetectTest, AnswersAfterClosingAreNotRead)
{
    THardwareDiscovery discovery(list);
    ASSERT_TRUE(discovery.Open());
    discovery.Close();
    EXPECT_EQ(net.BoundCount(DISCOVERY_PORT), 0);
    answer("10.0.0.7");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(discovery.SendRequest());
}

// A failing send only makes SendRequest return false; AutoDetectInterfaces carries on without
// raising and adds nothing.
TEST_F(HardwareDetectTest, SendFailureIsSilent)
{
    THardwareDiscovery discovery(list);
    ASSERT_TRUE(discovery.Open());
    net.FailSends(true);
    EXPECT_FALSE(discovery.SendRequest());
    AutoDetectInterfaces(list, &discovery); // nothing raised
    EXPECT_EQ(list.Count(), 0);
}

// Simulator devices: 0 is an output interface, 1 is a foreign device and 2 is an input interface.
// Auto-detection keeps the Art-Net entries and drops the listed USB, IP and serial ports. It adds
// one USB entry for each recognized device, skipping the foreign one at index 1, and sends one
// discovery request.
TEST_F(HardwareDetectTest, AutoDetectKeepsArtNetAndFindsTheMakersUSBInterfaces)
{
    sim->AddOutputInterface();
    sim->AddForeignDevice();
    sim->AddInputInterface();
    list.AddUSB(NAME_INTERFACE_USB, 5);
    list.AddArtNetNode("0.0.0.0", 2);
    list.AddIP("10.0.0.5");
    list.AddSerial(1);
    list.AddArtNetServer("0.0.0.0", 3);
    // The node is an input when it is added; the check below shows the input mark moving to the
    // USB input interface.
    ASSERT_TRUE(list[1].IsInput);

    THardwareDiscovery discovery(list);
    ASSERT_TRUE(discovery.Open());
    AutoDetectInterfaces(list, &discovery);

    EXPECT_EQ(ports(list), (QStringList{"ANNode (0.0.0.0 2)", "ANServer (0.0.0.0 3)", "USB (0)", "USB (2) IN"}))
        << "the input interface takes the mark from the node; the IP port that did not answer is gone";
    EXPECT_EQ(list[2].InterfaceType, INTERFACE_USB);
    EXPECT_EQ(list[3].InterfaceType, INTERFACE_USB_INPUT);
    EXPECT_EQ(net.SentTo(DISCOVERY_PORT).size(), 1u);

    // Discovery stays open after auto-detection, so a late answer still appends an IP entry at the
    // end.
    answer("10.0.0.5"); // its interface answers after all
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list[4].Port, QStringLiteral("IP (10.0.0.5)"));
}

// Three devices: output, stand-alone and input. A fault on the count read drops every device. A
// fault on the description read, injected after c.after good calls, drops only the device whose
// read fails: device 1 with after 1, device 0 with after 0.
TEST_F(HardwareDetectTest, USBDetectionSkipsWhatItCannotRead)
{
    const struct {
        const char* kind;
        int after;
        QStringList expected;
    } cases[] = {
        {"", 0, {"USB (0)", "USB (1)", "USB (2) IN"}},
        {"count", 0, {}},
        {"description", 1, {"USB (0)", "USB (2) IN"}},
        {"description", 0, {"USB (1)", "USB (2) IN"}},
    };
    sim->AddOutputInterface();
    sim->AddStandAloneInterface();
    sim->AddInputInterface();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " after " + std::to_string(c.after));
        sim->ClearFaults();
        // An empty kind means no fault is injected, giving the baseline of all three devices.
        if (*c.kind)
            sim->InjectFault(c.kind, FT_IO_ERROR, c.after, 1);
        // With an empty socket factory and a nullptr discovery, only the USB scan runs.
        TInterfacesInfo found(TInterfaceIO{{}, sim});
        AutoDetectInterfaces(found, nullptr);
        EXPECT_EQ(ports(found), c.expected);
    }
}

TEST_F(HardwareDetectTest, NoDeviceAndNoAnswerLeavesOnlyArtNet)
{
    list.AddIP("10.0.0.5");
    list.AddArtNetServer("0.0.0.0", 0);
    list.AddUSB(NAME_INTERFACE_USB_SA, 0);
    THardwareDiscovery discovery(list);
    ASSERT_TRUE(discovery.Open());
    AutoDetectInterfaces(list, &discovery);
    EXPECT_EQ(ports(list), QStringList{"ANServer (0.0.0.0 0)"});
}

// Device 0 is foreign and device 1 is the output interface, so the port "USB (1)" must reach index
// 1 only. The frame is 515 bytes: two leading bytes, 512 zero bytes and one trailing byte.
TEST_F(HardwareDetectTest, PingSendsTheZeroFrameTwiceAtOneStopBit)
{
    sim->AddForeignDevice();
    auto out = sim->AddOutputInterface();
    list.AddUSB(NAME_INTERFACE_USB, 1);

    const QByteArray frame = PingFrame();
    ASSERT_EQ(frame.size(), 515);
    EXPECT_EQ(static_cast<std::uint8_t>(frame[0]), 0x6A);
    EXPECT_EQ(static_cast<std::uint8_t>(frame[1]), 0xB2);
    EXPECT_EQ(frame.mid(2, 512), QByteArray(512, '\0'));
    EXPECT_EQ(static_cast<std::uint8_t>(frame[514]), 0xA6);

    // Calls are cleared so that only the ping's sequence is compared: open, reset, 115200 baud,
    // data format, the frame written twice, then close.
    sim->ClearCalls();
    EXPECT_TRUE(PingInterface(list[0]));
    EXPECT_EQ(sim->Calls(), (std::vector<std::string>{"open(1)", "reset[1]", "baud[1](115200)", "data[1](8,0,0)",
                                                      "write[1](515)", "write[1](515)", "close[1]"}));
    const TBytes written = out->Written();
    TBytes expected(frame.begin(), frame.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(out->IsOpen());
    EXPECT_EQ(out->Baud(), 115200u);
    EXPECT_EQ(out->Stop(), FT_STOP_BITS_1);
    EXPECT_EQ(sim->Device(0)->Written(), TBytes{}) << "only the port's own device is pinged";
}

// Each case must fail. The cases are a type other than INTERFACE_USB, a port number that does not
// parse, is negative or names no device, and the unknown type 9. Only open attempts may be
// recorded: a missing device is looked up, but nothing is sent to any device.
TEST_F(HardwareDetectTest, PingLeavesOtherPortsAlone)
{
    sim->AddOutputInterface();
    sim->AddStandAloneInterface();
    const struct {
        std::uint16_t type;
        const char* port;
    } cases[] = {
        {INTERFACE_USB_SA, "USB (1)"},     {INTERFACE_USB_INPUT, "USB (0)"},  {INTERFACE_SERIAL, "SERIAL (COM0)"},
        {INTERFACE_IP, "IP (10.0.0.5)"},   {INTERFACE_ARTNETNODE, "ANNode (0.0.0.0 1)"},
        {INTERFACE_USB, "USB (x)"},        {INTERFACE_USB, "USB (-1)"},       {INTERFACE_USB, "USB (7)"},
        {9, "USB (0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        TInterfaceInfo port;
        port.IO.Ftdi = sim;
        port.InterfaceType = c.type;
        port.Port = QString::fromLatin1(c.port);
        sim->ClearCalls();
        EXPECT_FALSE(PingInterface(port));
        const std::vector<std::string> calls = sim->Calls();
        // A missing device is tried and not found; nothing else goes to any device.
        for (const std::string& call : calls)
            EXPECT_EQ(call.rfind("open(", 0), 0u) << call;
    }
}

// With open failing, nothing past the open call runs. With write failing, the ping returns false,
// but the device is still closed last.
TEST_F(HardwareDetectTest, PingStopsWhenTheDeviceDoesNotOpen)
{
    sim->AddOutputInterface();
    list.AddUSB(NAME_INTERFACE_USB, 0);
    sim->InjectFault("open", FT_DEVICE_NOT_OPENED);
    sim->ClearCalls();
    EXPECT_FALSE(PingInterface(list[0]));
    EXPECT_EQ(sim->Calls(), std::vector<std::string>{"open(0)"});

    sim->ClearCalls();
    sim->InjectFault("write", FT_IO_ERROR);
    EXPECT_FALSE(PingInterface(list[0])) << "a failed write is no ping";
    EXPECT_EQ(sim->Calls().back(), "close[0]") << "the device is closed whatever happened";
}

// Each number may have up to three digits, so leading zeros are accepted and dropped ("010" gives
// 10), but "0010" is refused. Values above 255, missing, extra or empty parts, spaces, signs,
// commas and non-ASCII digits are all refused. An accepted address is returned with each number
// written without leading zeros.
TEST(HardwareAddressCheck, OnlyFourNumbersUpTo255)
{
    const struct {
        const char* text;
        const char* result; // nullptr: refused
    } cases[] = {
        {"10.0.0.1", "10.0.0.1"},
        {"0.0.0.0", "0.0.0.0"},
        {"255.255.255.255", "255.255.255.255"},
        {"192.168.0.100", "192.168.0.100"},
        {"010.000.0.01", "10.0.0.1"},
        {"10.0.0", nullptr},
        {"10.0.0.1.5", nullptr},
        {"10..0.1", nullptr},
        {"10.0.0.a", nullptr},
        {"10.0.0.1.", nullptr},
        {".10.0.0.1", nullptr},
        {"", nullptr},
        {"1", nullptr},
        {"a0.0.0.1", nullptr},
        {"999.1.1.1", nullptr},
        {"256.0.0.1", nullptr},
        {"10.0.0.256", nullptr},
        {"1000.0.0.1", nullptr},
        {"0010.0.0.1", nullptr},
        {" 10.0.0.1", nullptr},
        {"10.0.0.1 ", nullptr},
        {"10.0.0.-1", nullptr},
        {"+10.0.0.1", nullptr},
        {"10,0,0,1", nullptr},
        {"\xd9\xa1.0.0.1", nullptr}, // an Arabic-Indic digit one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QString> r = CheckIPAddress(QString::fromUtf8(c.text));
        if (c.result) {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(*r, QString::fromLatin1(c.result));
        } else {
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
        }
    }
}

// The columns are port, description, channel count, start, end, "IN" for an input, and the number
// given when an Art-Net entry was added (0 for the others). Change5121024(1) gives index 1 1024
// channels, so starting at 1537 it ends at 1537 + 1024 - 1 = 2560. The node's count and end are
// read from the list rather than fixed here.
TEST(HardwareSetupRows, SevenColumnsPerPort)
{
    TInterfacesInfo list;
    list.AddUSB(NAME_INTERFACE_USB, 0);
    list.AddIP("10.0.0.7");
    list.Change5121024(1);
    list[1].StartChannel = 1537;
    list.AddArtNetServer("0.0.0.0", 7);
    list.AddArtNetNode("0.0.0.0", 12);
    list.AddSerial(1);

    const QList<QStringList> expected = {
        {"USB (0)", "Korvane USB interface", "512", "1", "512", "", "0"},
        {"IP (10.0.0.7)", "Korvane IP interface", "1024", "1537", "2560", "", "0"},
        {"ANServer (0.0.0.0 7)", "Art-Net Server", "512", "1", "512", "", "7"},
        {"ANNode (0.0.0.0 12)", "Art-Net Node", QString::number(list[3].ChannelCount), "1",
         QString::number(list[3].GetEndChannel()), "IN", "12"},
        {"SERIAL (COM1)", "Korvane SERIAL interface", "512", "1", "512", "", "0"},
    };
    ASSERT_EQ(list.Count(), expected.size());
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(HardwareSetupRow(list[i]), expected[i]) << i;
}

namespace {

// Fixture with a stub driver factory: connecting creates stub drivers whose Status and Error the
// checks set directly, and whose connect calls are written to stubs.Journal.
class InterfaceStatusRowTest : public KorvaneTest {
protected:
    TStubFactory stubs;
    TInterfacesInfo list;
};

} // namespace

// The serial port gets no driver on connect, so its row is an error showing "ERROR". The other
// rows show their driver's own Status and Error. TypeText joins the description and the port with
// "-" and is cut to 255 characters.
TEST_F(InterfaceStatusRowTest, RowsTellTypePortAndStatus)
{
    list.AddSerial(1);
    list.AddIP("10.0.0.7");
    list.AddArtNetServer("0.0.0.0", 4);
    list.ConnectAllInterfaces();
    list[1].ExternalInterface->Status = QStringLiteral("Connected");
    list[2].ExternalInterface->Error = true;
    list[2].ExternalInterface->Status = QStringLiteral("Socket error");

    const struct {
        bool error;
        const char* type;
        const char* status;
    } expected[] = {
        {true, "Korvane SERIAL interface-SERIAL (COM1)", "ERROR"},
        {false, "Korvane IP interface-IP (10.0.0.7)", "Connected"},
        {true, "Art-Net Server-ANServer (0.0.0.0 4)", "Socket error"},
    };
    for (int i = 0; i < 3; ++i) {
        const TInterfaceStatusRow row = InterfaceStatusRow(list[i]);
        EXPECT_EQ(row.Error, expected[i].error) << i;
        EXPECT_EQ(row.TypeText, QString::fromLatin1(expected[i].type));
        EXPECT_EQ(row.StatusText, QString::fromLatin1(expected[i].status));
    }

    TInterfaceInfo longPort;
    longPort.InterfaceType = INTERFACE_IP;
    longPort.Port = QString(300, QLatin1Char('x'));
    EXPECT_EQ(InterfaceStatusRow(longPort).TypeText.size(), 255);
}

// The failed ports are the serial one, which has no driver, and index 2, and the call returns 2.
// Only index 2's existing driver is connected again, and the serial port stays in error.
TEST_F(InterfaceStatusRowTest, ReconnectTouchesOnlyFailedPorts)
{
    list.AddIP("10.0.0.7");
    list.AddSerial(2);
    list.AddIP("10.0.0.8");
    list.ConnectAllInterfaces();
    list[2].ExternalInterface->Error = true;
    auto* failed = static_cast<TStubDriver*>(list[2].ExternalInterface.get());
    // The journal is cleared so that only the calls made by the reconnect are compared.
    stubs.Journal.clear();

    EXPECT_EQ(ReconnectFailedInterfaces(list), 2);
    EXPECT_EQ(stubs.Journal, QStringList{"IP (10.0.0.8): connect 1 512 0 0.0.0.0"})
        << "the healthy port is left alone; the serial port has no driver to connect";
    EXPECT_EQ(list[2].ExternalInterface.get(), failed) << "connected again, not recreated";
    EXPECT_TRUE(list[1].GetError());
}

namespace {

// A holder that writes down what it is asked.
class TJournalHolder : public TInterfacePumpHolder {
public:
    bool PumpBusy() const override { return Busy; }
    void HoldPump() override { Journal << "hold"; }
    void ReleasePump() override { Journal << "release"; }
    // Busy decides what PumpBusy reports, which lets each case choose whether RunWithPumpHeld goes
    // ahead.
    bool Busy = false;
    QStringList Journal;
};

using HardwarePumpHold = KorvaneTest;

} // namespace

// A busy pump makes RunWithPumpHeld return false without calling hold, the work or release. When
// the pump is idle, the work runs between hold and release. An exception from the work still leads
// to release, its message goes to the installed reporter, and the call still returns true.
TEST_F(HardwarePumpHold, WrapsTheWorkWhenThePumpIsIdle)
{
    TTestReporter& reporter = InstallTestReporter();
    TJournalHolder holder;

    holder.Busy = true;
    EXPECT_FALSE(RunWithPumpHeld(holder, [&] { holder.Journal << "work"; }));
    EXPECT_TRUE(holder.Journal.isEmpty()) << "a busy pump is neither held nor waited for";

    holder.Busy = false;
    EXPECT_TRUE(RunWithPumpHeld(holder, [&] { holder.Journal << "work"; }));
    EXPECT_EQ(holder.Journal, (QStringList{"hold", "work", "release"}));

    holder.Journal.clear();
    EXPECT_TRUE(RunWithPumpHeld(holder, [&] {
        holder.Journal << "work";
        throw std::runtime_error("setup failed");
    }));
    EXPECT_EQ(holder.Journal, (QStringList{"hold", "work", "release"})) << "released after a failure too";
    EXPECT_EQ(reporter.Errors(), QStringList{"setup failed"});
}
