// The interface list: its settings element, the port operations, the type table,
// the Art-Net port texts, and how ports create, connect and run their drivers.
#include "support/testsupport.h"

#include "interfaces/classinterfaceartnetnode.h"
#include "interfaces/classinterfaceartnetserver.h"
#include "common/dmxpublic.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/classinterfaceip.h"
#include "interfaces/classinterfaceusbclassic.h"
#include "interfaces/classinterfaceusbinput.h"
#include "interfaces/classinterfaceusbsa.h"
#include "interfaces/hardwaredetect.h"
#include "support/ftdisimulator.h"
#include "support/udpmemory.h"
#include "test_interfaceinfostub.h"

#include <sstream>

namespace {

class InterfaceInfoTest : public KorvaneTest {};

// These parse flags keep comments, processing instructions, whitespace text and the declaration,
// so the round trip shows that Define itself skips them.
constexpr unsigned KEEP_EVERYTHING =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_ws_pcdata | pugi::parse_declaration;

// Prints a node with no indentation or line breaks, so expected strings compare byte for byte.
std::string raw(pugi::xml_node n)
{
    std::ostringstream out;
    n.print(out, "", pugi::format_raw);
    return out.str();
}

// Reads the `interfaces` element of a settings text and writes it back.
std::string roundTrip(const char* settings, TInterfacesInfo& list)
{
    pugi::xml_document in;
    EXPECT_TRUE(in.load_string(settings, KEEP_EVERYTHING));
    // If config or interfaces is absent, pugi's child() yields an empty node, and Define receives
    // that.
    list.Define(in.child("config").child("interfaces"));
    pugi::xml_document out;
    pugi::xml_node e = out.append_child("interfaces");
    // GetXML fills an element that the caller has already created.
    list.GetXML(e);
    return raw(e);
}

// Gives each port text, with " IN" added for inputs: a compact view of both list order and the
// input mark.
QStringList ports(const TInterfacesInfo& list)
{
    QStringList out;
    for (const auto& p : list.Interfaces)
        out << p->Port + (p->IsInput ? " IN" : "");
    return out;
}

} // namespace

TEST_F(InterfaceInfoTest, SettingsRoundTripIgnoresCommentsAndText)
{
    TInterfacesInfo list;
    const std::string written = roundTrip(R"~(<?xml version="1.0"?>
<config language="en">
  <interfaces>
    <!-- the USB output on the left of the stage -->
    <interface port="USB (0)" interfacetype="0" isinput="False" startchannel="1" channelcount="512"/>
    <?editor note?>
    some text
    <interface port="ANNode (10.0.0.20 3)" interfacetype="6" isinput="True" startchannel="1" channelcount="0"/>
    <interface port="IP (10.0.0.5)" interfacetype="5" isinput="False" startchannel="513" channelcount="1024"></interface>
  </interfaces>
</config>)~",
                                           list);
    // Only the three interface elements become ports; the comment, the processing instruction and
    // the stray text add none.
    EXPECT_EQ(list.Count(), 3);
    // Attributes come out in a fixed order, and the third element's explicit end tag comes back
    // self-closed.
    EXPECT_EQ(written,
              "<interfaces>"
              "<interface port=\"USB (0)\" interfacetype=\"0\" isinput=\"False\" startchannel=\"1\" channelcount=\"512\"/>"
              "<interface port=\"ANNode (10.0.0.20 3)\" interfacetype=\"6\" isinput=\"True\" startchannel=\"1\" channelcount=\"0\"/>"
              "<interface port=\"IP (10.0.0.5)\" interfacetype=\"5\" isinput=\"False\" startchannel=\"513\" channelcount=\"1024\"/>"
              "</interfaces>");
    // Written again, the same bytes.
    TInterfacesInfo again;
    // Reading the output again and writing it gives the same bytes.
    const std::string second = ("<config>" + written + "</config>");
    EXPECT_EQ(roundTrip(second.c_str(), again), written);
}

TEST_F(InterfaceInfoTest, ReaderDefaults)
{
    // Missing attributes give port "", type 0, not input, start 1 and count 512. Start "x" gives
    // 1, but an empty count gives 0, and "yes" is not read as input. Type codes -1 and 70000
    // become 8, while 65535 is kept. Start -5 becomes 1 and count 99999 becomes 4096. Start
    // 2147483647 becomes 4096, and INT_MIN for both gives start 1 and count 0.
    const struct {
        const char* element;
        const char* written;
    } cases[] = {
        {"<interface/>",
         R"~(<interface port="" interfacetype="0" isinput="False" startchannel="1" channelcount="512"/>)~"},
        // An element of another name is still a port, left as created.
        {"<port startchannel=\"9\"/>",
         R"~(<interface port="" interfacetype="0" isinput="False" startchannel="0" channelcount="512"/>)~"},
        {R"~(<interface port="USB (1)" startchannel="x" channelcount="" isinput="yes"/>)~",
         R"~(<interface port="USB (1)" interfacetype="0" isinput="False" startchannel="1" channelcount="0"/>)~"},
        // A code the 16-bit field cannot hold is a type without a driver.
        {R"~(<interface interfacetype="70000"/>)~",
         R"~(<interface port="" interfacetype="8" isinput="False" startchannel="1" channelcount="512"/>)~"},
        {R"~(<interface interfacetype="-1"/>)~",
         R"~(<interface port="" interfacetype="8" isinput="False" startchannel="1" channelcount="512"/>)~"},
        {R"~(<interface interfacetype="65535" isinput="True" startchannel="-5" channelcount="99999"/>)~",
         R"~(<interface port="" interfacetype="65535" isinput="True" startchannel="1" channelcount="4096"/>)~"},
        // Windows from the file lie in the channel space, so no end channel overflows.
        {R"~(<interface port="IP (10.0.0.5)" interfacetype="5" startchannel="2147483647" channelcount="512"/>)~",
         R"~(<interface port="IP (10.0.0.5)" interfacetype="5" isinput="False" startchannel="4096" channelcount="512"/>)~"},
        {R"~(<interface port="IP (10.0.0.5)" interfacetype="5" startchannel="-2147483648" channelcount="-2147483648"/>)~",
         R"~(<interface port="IP (10.0.0.5)" interfacetype="5" isinput="False" startchannel="1" channelcount="0"/>)~"},
    };
    for (const auto& c : cases) {
        TInterfacesInfo list;
        // Each case is wrapped in config/interfaces so roundTrip can find it.
        const std::string settings = std::string("<config><interfaces>") + c.element + "</interfaces></config>";
        EXPECT_EQ(roundTrip(settings.c_str(), list), std::string("<interfaces>") + c.written + "</interfaces>")
            << c.element;
    }
}

TEST_F(InterfaceInfoTest, DefineReplacesTheWholeList)
{
    TInterfacesInfo list;
    list.AddIP("10.0.0.1");
    // An empty interfaces element clears the earlier IP port instead of adding to it.
    roundTrip("<config><interfaces/></config>", list);
    EXPECT_EQ(list.Count(), 0);
    roundTrip("<config/>", list); // no interfaces element at all
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(InterfaceInfoTest, AddOperationsAndTheInputMark)
{
    TInterfacesInfo list;
    list.AddUSB(NAME_INTERFACE_USB, 0);
    list.AddUSB("Art-Net Node", 1);          // Art-Net names are no USB types
    list.AddUSB("FT232R USB UART", 2);       // a foreign device
    list.AddUSB("korvane usb interface", 3); // case counts
    list.AddUSB(NAME_INTERFACE_USB_INPUT, 2);
    // Only the exact USB and input names are accepted. The input name adds its port already marked
    // as input.
    EXPECT_EQ(ports(list), QStringList({"USB (0)", "USB (2) IN"}));
    // Adding the node moves the input mark to it, so "USB (2)" has no IN in the next check.
    list.AddArtNetNode("0.0.0.0", 3);
    list.AddIP("10.0.0.5");
    list.AddArtNetServer("10.0.0.20", 7);
    list.AddSerial(4);
    list.AddUSB(NAME_INTERFACE_IP, 5); // a USB device that reports the IP interface's name
    EXPECT_EQ(ports(list), QStringList({"USB (0)", "USB (2)", "ANNode (0.0.0.0 3) IN", "IP (10.0.0.5)",
                                        "ANServer (10.0.0.20 7)", "SERIAL (COM4)", "USB (5)"}));
    // Type code of each port in order. The USB device that reports the IP name is stored as type 5
    // even though its text is "USB (5)".
    const std::vector<int> types = {0, 2, 6, 5, 7, 4, 5};
    for (int i = 0; i < list.Count(); ++i) {
        EXPECT_EQ(list[i].InterfaceType, types[static_cast<std::size_t>(i)]) << i;
        // Every Add operation starts the window at channel 1 with 512 channels.
        EXPECT_EQ(list[i].StartChannel, 1) << i;
        EXPECT_EQ(list[i].ChannelCount, 512) << i;
    }
    // Marking index 1 takes the input mark back from the node at index 2; only one port holds it
    // at a time.
    list.MarkInput(1);
    EXPECT_EQ(ports(list)[1], "USB (2) IN");
    EXPECT_FALSE(list[2].IsInput);
    list.MarkInput(99);
    list.MarkInput(-1);
    EXPECT_TRUE(list[1].IsInput) << "a mark outside the list changes nothing";

    // Out-of-range indices, including Count() itself, delete nothing.
    list.Delete(99);
    list.Delete(-1);
    list.Delete(list.Count());
    EXPECT_EQ(list.Count(), 7);
    // Deleting index 0 shifts the rest down one place.
    list.Delete(0);
    EXPECT_EQ(list[0].Port, "USB (2)");
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(InterfaceInfoTest, ClearUSBSerialKeepsTheArtNetPortsInOrder)
{
    TInterfacesInfo list;
    list.AddUSB(NAME_INTERFACE_USB, 0);
    list.AddArtNetServer("0.0.0.0", 1);
    list.AddIP("10.0.0.5");
    list.AddArtNetNode("0.0.0.0", 2);
    list.AddSerial(1);
    list.AddUSB(NAME_INTERFACE_USB_SA, 3);
    // USB and serial ports go, and the IP port goes too. Only the Art-Net server and node remain,
    // in their original order.
    list.ClearUSBSerial();
    EXPECT_EQ(ports(list), QStringList({"ANServer (0.0.0.0 1)", "ANNode (0.0.0.0 2) IN"}));
}

TEST_F(InterfaceInfoTest, TypeTable)
{
    // Each row gives a type code, its description and capabilities, and the ChannelCount after
    // each Change5121024 call. Only type 5 toggles between 1024 and 512. Types 2 and 6, which
    // cannot move their start, drop to 0, and the rest stay at 512. Codes 8 and 65535 behave like
    // code 0.
    const struct {
        int type;
        const char* name;
        bool input, start, switch5121024, ping;
        std::vector<int> counts; // ChannelCount after successive Change5121024 from 512
    } cases[] = {
        {0, "Korvane USB interface", false, true, false, true, {512, 512}},
        {1, "Korvane SA USB interface", false, true, false, false, {512}},
        {2, "Korvane INPUT USB interface", true, false, false, false, {0, 0}},
        {3, "zentaRIG USB controller", true, true, false, false, {512}},
        {4, "Korvane SERIAL interface", false, true, false, true, {512}},
        {5, "Korvane IP interface", false, true, true, false, {1024, 512, 1024}},
        {6, "Art-Net Node", true, false, false, false, {0}},
        {7, "Art-Net Server", false, true, false, false, {512}},
        {8, "Korvane USB interface", false, true, false, true, {512}},
        {65535, "Korvane USB interface", false, true, false, true, {512}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TInterfaceInfo p;
        // InterfaceType is 16-bit, so 65535 is the largest code that can be tested.
        p.InterfaceType = static_cast<std::uint16_t>(c.type);
        EXPECT_EQ(p.GetDescription(), c.name);
        EXPECT_EQ(p.GetCanBeInput(), c.input);
        EXPECT_EQ(p.GetCanChangeStartChannel(), c.start);
        EXPECT_EQ(p.GetCanChange5121024(), c.switch5121024);
        EXPECT_EQ(p.GetCanPing(), c.ping);
        for (int expected : c.counts) {
            p.Change5121024();
            EXPECT_EQ(p.ChannelCount, expected);
        }
        TInterfaceInfo byName;
        // 42 is not a row in this table, so a failed match shows as 42 left in place.
        byName.InterfaceType = 42;
        // Only the names of codes 0 to 5 are matched; 8 and above share code 0's name.
        const bool matched = c.type <= 5 || c.type >= 8;
        EXPECT_EQ(byName.SetInterfaceTypeByDescription(c.name), matched);
        // The names of codes 6 and 7 do not match and leave 42. The names of 8 and 65535 are code
        // 0's name, so they resolve to 0.
        EXPECT_EQ(byName.InterfaceType, c.type <= 5 ? c.type : (matched ? 0 : 42));
    }
    TInterfaceInfo p;
    // A fresh port starts at channel 0, and a failed match on "Art-Net Server" keeps type 0.
    EXPECT_EQ(p.StartChannel, 0);
    EXPECT_EQ(p.ChannelCount, 512);
    EXPECT_FALSE(p.SetInterfaceTypeByDescription("Art-Net Server"));
    EXPECT_EQ(p.InterfaceType, 0);
    // An IP port whose count came from an edited file goes back to 512.
    p.InterfaceType = INTERFACE_IP;
    p.ChannelCount = 700;
    p.Change5121024();
    EXPECT_EQ(p.ChannelCount, 512);
}

TEST_F(InterfaceInfoTest, EndChannel)
{
    TInterfaceInfo p;
    // End is start + count - 1, so 513 + 512 - 1 = 1024 and, after the next line, 513 + 1024 - 1 =
    // 1536.
    p.StartChannel = 513;
    EXPECT_EQ(p.GetEndChannel(), 1024);
    p.ChannelCount = 1024;
    EXPECT_EQ(p.GetEndChannel(), 1536);
    // With no channels the end equals the start, 513.
    p.ChannelCount = 0;
    EXPECT_EQ(p.GetEndChannel(), 513);
    // The window ends on the last channel at the latest, as read from a file or set in
    // code, and the sum does not overflow.
    p.StartChannel = 3585;
    p.ChannelCount = 1024;
    EXPECT_EQ(p.GetEndChannel(), CHANNEL_COUNT);
    // Adding 512 to the largest int would overflow, yet the result still clamps.
    p.StartChannel = 2147483647;
    p.ChannelCount = 512;
    EXPECT_EQ(p.GetEndChannel(), CHANNEL_COUNT);
    pugi::xml_document doc;
    // 4096 is the largest start the reader keeps, and its window ends at CHANNEL_COUNT.
    ASSERT_TRUE(doc.load_string(R"(<interface port="x" interfacetype="0" startchannel="4096" channelcount="512"/>)"));
    TInterfaceInfo read;
    read.Define(doc.first_child());
    EXPECT_EQ(read.StartChannel, 4096);
    EXPECT_EQ(read.GetEndChannel(), CHANNEL_COUNT);
}

TEST_F(InterfaceInfoTest, ArtNetPortTexts)
{
    const struct {
        const char* port;
        const char* ip;
        int universe;
    } cases[] = {
        {"ANNode (10.0.0.20 3)", "10.0.0.20", 3},
        {"ANServer (0.0.0.0 65535)", "0.0.0.0", 65535},
        {"ANNode (10.0.0.20)", "0.0.0.0", 0},
        {"ANNode (10.0.0.20 65536)", "10.0.0.20", 0},
        {"ANNode (10.0.0.20 x)", "10.0.0.20", 0},
        {"ANNode (10.0.0.20 -1)", "10.0.0.20", 0},
        {"ANNode (10.0.0.20 3 4)", "10.0.0.20", 0},
        {"ANNode (10.0.0.20 )", "10.0.0.20", 0},
        {"ANNode ( 5)", "", 5},
        {"USB (0)", "0.0.0.0", 0},
        {"", "0.0.0.0", 0},
        {"(", "0.0.0.0", 0},
        {"ANNode 10.0.0.1 2)", "ANNode", 0},
    };
    for (const auto& c : cases) {
        TInterfaceInfo p;
        p.Port = c.port;
        EXPECT_EQ(p.GetArtNetIP(), c.ip) << c.port;
        EXPECT_EQ(p.GetArtNetUniverse(), c.universe) << c.port;
    }
}

TEST_F(InterfaceInfoTest, ConnectHandsTheSettingsOverAndKeepsTheDriver)
{
    TStubFactory stubs;
    TInterfacesInfo list;
    list.AddArtNetNode("10.0.0.20", 3);
    // A start of 7 and a count of 0 must reach the driver unchanged.
    list[0].StartChannel = 7;
    list[0].ChannelCount = 0;
    list.AddUSB(NAME_INTERFACE_USB_INPUT, 1);
    list.AddSerial(2);
    list.ConnectAllInterfaces();
    // Each port with a driver is created and then connected with start, count, universe and IP;
    // the serial port adds no entries.
    EXPECT_EQ(stubs.Journal, QStringList({"ANNode (10.0.0.20 3): create", "ANNode (10.0.0.20 3): connect 7 0 3 10.0.0.20",
                                          "USB (1): create", "USB (1): connect 1 512 0 0.0.0.0"}));
    EXPECT_EQ(stubs.Inputs, (std::vector<bool>{false, true})) << "the input flag goes to the driver";
    EXPECT_FALSE(list[0].GetError());
    EXPECT_TRUE(list[2].GetError()) << "a serial port has no driver";
    EXPECT_EQ(list[2].GetStatus(), "ERROR");
    // Once a driver exists, GetStatus reports that driver's Status text.
    list[0].ExternalInterface->Status = "fine";
    EXPECT_EQ(list[0].GetStatus(), "fine");

    stubs.Journal.clear();
    list[0].StartChannel = 9;
    list[0].Connect(); // the status window's reconnection
    EXPECT_EQ(stubs.Journal, QStringList({"ANNode (10.0.0.20 3): connect 9 0 3 10.0.0.20"}));

    stubs.Journal.clear();
    // Recreating the driver disconnects and destroys the old one before the new one is created.
    list[0].CreateExternalInterface();
    EXPECT_EQ(stubs.Journal, QStringList({"ANNode (10.0.0.20 3): disconnect", "ANNode (10.0.0.20 3): destroy",
                                          "ANNode (10.0.0.20 3): create"}));
}

TEST_F(InterfaceInfoTest, AFailingConnectFailsOnlyItsPort)
{
    TStubFactory stubs;
    TInterfacesInfo list;
    list.AddIP("10.0.0.1");
    list.AddIP("10.0.0.2");
    // The driver is created before ConnectAllInterfaces so its failure flag can be set. The error
    // that follows shows that connecting reused this driver.
    list[0].CreateExternalInterface();
    static_cast<TStubDriver&>(*list[0].ExternalInterface).FailConnect = true;
    list.ConnectAllInterfaces();
    EXPECT_TRUE(list[0].GetError());
    EXPECT_FALSE(list[1].GetError());
    // The failure's text is written to that driver's log after "CONNECT:".
    EXPECT_TRUE(readFile(list[0].ExternalInterface->LogFilePath()).contains(" ERROR: CONNECT: device gone"));

    // Whatever a driver throws, the other ports still connect.
    auto& first = static_cast<TStubDriver&>(*list[0].ExternalInterface);
    first.FailConnect = false;
    first.FailConnectWithoutReason = true;
    list.ConnectAllInterfaces();
    EXPECT_TRUE(list[0].GetError());
    EXPECT_FALSE(list[1].GetError());
    // A throw without a message is logged as "unknown error".
    EXPECT_TRUE(readFile(list[0].ExternalInterface->LogFilePath()).contains(" ERROR: CONNECT: unknown error"));
}

TEST_F(InterfaceInfoTest, ProcessRunsEveryDriverOnceInListOrder)
{
    TStubFactory stubs;
    TInterfacesInfo list;
    list.AddIP("10.0.0.1");
    list.AddSerial(1);
    list.AddArtNetServer("0.0.0.0", 1);
    list.AddIP("10.0.0.3");
    list.ProcessExternalInterfaces(); // nothing connected yet: nothing runs
    list.ConnectAllInterfaces();
    // Created[1] is the Art-Net server, because the serial port creates no driver.
    stubs.Created[1]->FailProcess = true;
    stubs.Journal.clear();
    list.ProcessExternalInterfaces();
    // The server's failure does not stop the IP port after it from running.
    EXPECT_EQ(stubs.Journal, QStringList({"IP (10.0.0.1): process", "ANServer (0.0.0.0 1): process",
                                          "IP (10.0.0.3): process"}));
    EXPECT_TRUE(readFile(stubs.Created[1]->LogFilePath()).contains(" ERROR: PROCESS: process failed"));
}

TEST_F(InterfaceInfoTest, DriversLeaveDisconnected)
{
    TStubFactory stubs;
    TInterfacesInfo list;
    list.AddIP("10.0.0.1");
    list.AddIP("10.0.0.2");
    list.AddIP("10.0.0.3");
    list.ConnectAllInterfaces();
    stubs.Journal.clear();
    // Disconnecting keeps every port but destroys each driver, so afterwards the ports report an
    // error.
    list.DisconnectAllInterfaces();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list[0].GetError());
    EXPECT_EQ(stubs.Journal.filter("destroy").size(), 3);
    list.ConnectAllInterfaces();
    stubs.Journal.clear();
    // Deleting a connected port disconnects and destroys only that port's driver.
    list.Delete(1);
    EXPECT_EQ(stubs.Journal, QStringList({"IP (10.0.0.2): disconnect", "IP (10.0.0.2): destroy"}));
    stubs.Journal.clear();
    {
        TInterfacesInfo other;
        other.AddIP("10.0.0.9");
        other.ConnectAllInterfaces();
    }
    EXPECT_TRUE(stubs.Journal.contains("IP (10.0.0.9): disconnect"));
    EXPECT_TRUE(stubs.Journal.contains("IP (10.0.0.9): destroy"));
}

TEST_F(InterfaceInfoTest, StandAloneList)
{
    TStubFactory stubs;
    TInterfacesInfo list;
    list.AddUSB(NAME_INTERFACE_USB_SA, 0);
    list.AddUSB(NAME_INTERFACE_USB_SA, 1);
    list.AddUSB(NAME_INTERFACE_USB_SA, 2);
    list.AddUSB(NAME_INTERFACE_USB, 3);
    EXPECT_FALSE(list.HasSAInterface()) << "ports without drivers";
    EXPECT_TRUE(list.GetSAInterfaceList().empty());
    // Index 2 stays without a driver, and index 3 is not an SA type.
    list[0].Connect();
    list[1].Connect();
    list[3].Connect();
    // An SA driver in error is left out of the list. Once both are in error, the list is empty and
    // HasSAInterface is false.
    list[0].ExternalInterface->Error = true;
    EXPECT_TRUE(list.HasSAInterface());
    EXPECT_EQ(list.GetSAInterfaceList(), std::vector<TInterfaceBase*>{list[1].ExternalInterface.get()});
    list[1].ExternalInterface->Error = true;
    EXPECT_FALSE(list.HasSAInterface());
    EXPECT_TRUE(list.GetSAInterfaceList().empty());
}

TEST_F(InterfaceInfoTest, DefaultFactoryMakesEachTypesDriver)
{
    TUdpMemoryNetwork net;
    // The in-memory UDP network and the FTDI simulator provide the IO, so the real driver classes
    // are built without hardware.
    TInterfacesInfo list(TInterfaceIO{net.Factory(), std::make_shared<TFtdiSimulator>()});
    list.AddUSB(NAME_INTERFACE_USB, 0);
    list.AddUSB(NAME_INTERFACE_USB_INPUT, 1);
    list.AddIP("10.0.0.5");
    list.AddArtNetNode("10.0.0.20", 3);
    list.AddArtNetServer("0.0.0.0", 2);
    list.AddSerial(1);
    list.AddUSB(NAME_INTERFACE_USB_SA, 2);
    // Drivers are created without connecting, so the class behind each port can be checked.
    for (auto& p : list.Interfaces)
        p->CreateExternalInterface();
    EXPECT_TRUE(dynamic_cast<TInterfaceUSBClassic*>(list[0].ExternalInterface.get()));
    auto* input = dynamic_cast<TInterfaceUSBInput*>(list[1].ExternalInterface.get());
    ASSERT_TRUE(input);
    EXPECT_FALSE(input->IsInput) << "the node took the input mark";
    EXPECT_TRUE(dynamic_cast<TInterfaceIP*>(list[2].ExternalInterface.get()));
    auto* node = dynamic_cast<TInterfaceArtNetNode*>(list[3].ExternalInterface.get());
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->IsInput);
    EXPECT_TRUE(dynamic_cast<TInterfaceArtNetServer*>(list[4].ExternalInterface.get()));
    // The serial port gets no driver here either.
    EXPECT_FALSE(list[5].ExternalInterface);
    EXPECT_TRUE(dynamic_cast<TInterfaceUSBSA*>(list[6].ExternalInterface.get()));

    // Connecting gives the node the IP and universe from its port text, with no error, and leaves
    // it reading.
    list[3].Connect();
    EXPECT_EQ(node->ArtNetIP, "10.0.0.20");
    EXPECT_EQ(node->ArtNetUniverse, 3);
    EXPECT_FALSE(node->Error);
    EXPECT_EQ(node->State, isReading);
    // After disconnecting, nothing stays bound to the Art-Net port on the simulated network.
    list.DisconnectAllInterfaces();
    EXPECT_EQ(net.BoundCount(ARTNET_PORT), 0);
}

TEST_F(InterfaceInfoTest, AListWithoutIOHasNoDrivers)
{
    TInterfacesInfo list;
    list.AddIP("10.0.0.5");
    list.AddArtNetNode("10.0.0.20", 3);
    list.AddArtNetServer("0.0.0.0", 2);
    list.AddUSB(NAME_INTERFACE_USB, 0);
    list.AddUSB(NAME_INTERFACE_USB_SA, 1);
    list.AddUSB(NAME_INTERFACE_USB_INPUT, 2);
    // A list built without TInterfaceIO creates no drivers, so every port reports an error.
    list.ConnectAllInterfaces();
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(list[i].ExternalInterface);
        EXPECT_TRUE(list[i].GetError());
    }
    list.ProcessExternalInterfaces();
    // Discovery built on that list can neither open nor send.
    THardwareDiscovery discovery(list);
    EXPECT_FALSE(discovery.Open());
    EXPECT_FALSE(discovery.SendRequest());
    // Nothing to list USB devices with either.
    TInterfacesInfo found;
    DetectUSBInterfaces(found);
    EXPECT_EQ(found.Count(), 0);
    // Pinging the USB port at index 3 fails as well.
    EXPECT_FALSE(PingInterface(list[3]));
}

TEST_F(InterfaceInfoTest, HandEditedPortsFailWithoutStoppingTheOthers)
{
    TUdpMemoryNetwork net;
    pugi::xml_document doc;
    // A USB port with a non-numeric index, an IP text that is not an address, and a valid IP port
    // whose 1024-channel window starts at 4000.
    ASSERT_TRUE(doc.load_string(R"~(<interfaces>
        <interface port="USB (x)" interfacetype="0"/>
        <interface port="IP (not an address)" interfacetype="5"/>
        <interface port="IP (10.0.0.5)" interfacetype="5" startchannel="4000" channelcount="1024"/>
      </interfaces>)~"));
    TInterfacesInfo list(TInterfaceIO{net.Factory(), std::make_shared<TFtdiSimulator>()});
    list.Define(doc.first_child());
    list.ConnectAllInterfaces();
    // Every output channel is set to 1, so the sent bytes show which channels were read.
    ChannelOut.fill(1);
    list.ProcessExternalInterfaces();
    EXPECT_TRUE(list[0].GetError());
    EXPECT_TRUE(list[1].GetError());
    EXPECT_FALSE(list[2].GetError());
    const auto sent = net.SentTo(IP_INTERFACE_PORT);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].ToAddress, "10.0.0.5");
    // One byte before the 1024 channel bytes. 4096 - 4000 + 1 = 97 bytes carry 1, and the other
    // 1024 - 97 = 927 are 0.
    EXPECT_EQ(sent[0].Data.size(), 1025);
    EXPECT_EQ(sent[0].Data.mid(1, 97), QByteArray(97, '\1')) << "channels 4000 to 4096";
    EXPECT_EQ(sent[0].Data.mid(98), QByteArray(927, '\0')) << "channels past 4096 send 0";
}
