/*
 * Turns port settings into drivers. TInterfaceInfo reads one port from an "interface" element and
 * writes it back, creates its driver through CreateInterfaceDriver or an installed factory, and
 * before each Connect hands the driver its window and the Art-Net address and universe parsed from
 * the port text. TInterfacesInfo owns the list of ports, gives each its IO, and connects, pumps
 * and disconnects them all; exceptions from a driver are caught there.
 */
#include "interfaces/classinterfaceinfo.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"
#include "interfaces/classinterfaceartnetnode.h"
#include "interfaces/classinterfaceartnetserver.h"
#include "interfaces/classinterfaceip.h"
#include "interfaces/classinterfaceusbclassic.h"
#include "interfaces/classinterfaceusbinput.h"
#include "interfaces/classinterfaceusbsa.h"
#include "interfaces/ftdilibbackend.h"

#include <algorithm>
#include <limits>
#include <exception>
#include <string_view>

namespace {

TInterfaceDriverFactory& factory()
{
    // One factory for the whole program, made on first use; while it is empty, drivers are built
    // from the interface type.
    static auto* f = new TInterfaceDriverFactory;
    return *f;
}

// What a port of one type allows; the GetCan getters read it through row.
struct TTypeRow {
    const char* Name;
    bool CanBeInput, CanChangeStartChannel, CanChange5121024, CanPing;
};

// Codes 0 to 7; every higher code behaves as row 8.
constexpr TTypeRow TYPES[] = {
    {NAME_INTERFACE_USB, false, true, false, true},
    {NAME_INTERFACE_USB_SA, false, true, false, false},
    {NAME_INTERFACE_USB_INPUT, true, false, false, false},
    {NAME_CONTROLLER_USB_ZENTARIG, true, true, false, false},
    {NAME_INTERFACE_SERIAL, false, true, false, true},
    {NAME_INTERFACE_IP, false, true, true, false},
    {NAME_INTERFACE_ARTNETNODE, true, false, false, false},
    {NAME_INTERFACE_ARTNETSERVER, false, true, false, false},
    {NAME_INTERFACE_USB, false, true, false, true},
};

// Any 16-bit code lands inside TYPES: code 300, for example, reads row 8.
const TTypeRow& row(std::uint16_t type) { return TYPES[type < 8 ? type : 8]; }

// The text inside an Art-Net port text's parentheses: from just after the first "("
// to the end, less the last character (the closing parenthesis).
QString artNetArgument(const QString& port)
{
    // Without a "(", indexOf gives -1, so the whole text less its last character is taken: "USB3"
    // gives "USB".
    const QString rest = port.mid(port.indexOf(QLatin1Char('(')) + 1);
    return rest.left(rest.size() - 1);
}

} // namespace

// Each network driver gets a socket of its own from CreateQtUdpSocket, while every copy of this IO
// shares the one FTDI backend made here.
TInterfaceIO RealInterfaceIO() { return {CreateQtUdpSocket, std::make_shared<TFtdiLibBackend>()}; }

std::unique_ptr<TInterfaceBase> CreateInterfaceDriver(std::uint16_t InterfaceType, const QString& Port, bool IsInput,
                                                      const TInterfaceIO& IO)
{
    if (factory())
        return factory()(InterfaceType, Port, IsInput);
    const bool usb =
        InterfaceType == INTERFACE_USB || InterfaceType == INTERFACE_USB_SA || InterfaceType == INTERFACE_USB_INPUT;
    const bool network = InterfaceType == INTERFACE_IP || InterfaceType == INTERFACE_ARTNETNODE
        || InterfaceType == INTERFACE_ARTNETSERVER;
    // A USB driver needs the FTDI backend and a network driver the socket maker; without them
    // there is no driver.
    if ((usb && !IO.Ftdi) || (network && !IO.Sockets))
        return nullptr;
    switch (InterfaceType) {
    case INTERFACE_USB:
        return TInterfaceBase::CreateWithPort<TInterfaceUSBClassic>(Port, IO.Ftdi);
    case INTERFACE_USB_SA:
        return TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(Port, IO.Ftdi);
    case INTERFACE_USB_INPUT:
        return TInterfaceUSBInput::CreateInput(Port, IsInput, IO.Ftdi);
    case INTERFACE_IP:
        return TInterfaceBase::CreateWithPort<TInterfaceIP>(Port, IO.Sockets());
    case INTERFACE_ARTNETNODE:
        return TInterfaceBase::CreateWithPort<TInterfaceArtNetNode>(Port, IsInput, IO.Sockets());
    case INTERFACE_ARTNETSERVER:
        return TInterfaceBase::CreateWithPort<TInterfaceArtNetServer>(Port, IO.Sockets());
    default:
        // The controller, the serial interface and unknown types have no driver.
        return nullptr;
    }
}

TInterfaceDriverFactory SetInterfaceDriverFactory(TInterfaceDriverFactory Factory)
{
    // The previous factory goes back to the caller so it can be put back; installing an empty one
    // restores the normal path.
    TInterfaceDriverFactory old = std::move(factory());
    factory() = std::move(Factory);
    return old;
}

// --- TInterfaceInfo ---

TInterfaceInfo::~TInterfaceInfo()
{
    if (ExternalInterface)
        ExternalInterface->Disconnect();
}

void TInterfaceInfo::Define(pugi::xml_node Node)
{
    // Any other node leaves every field as it was.
    if (Node.type() != pugi::node_element || std::string_view(Node.name()) != "interface")
        return;
    Port = ShortText(GetAttributeString(Node, QStringLiteral("port")));
    // For example -1 and 70000 both read as 8.
    const std::int32_t type = GetAttributeInteger(Node, QStringLiteral("interfacetype"));
    // A code that does not fit the 16-bit field reads as the first code without a driver.
    InterfaceType = (type >= 0 && type <= 0xFFFF) ? static_cast<std::uint16_t>(type) : 8;
    IsInput = GetAttributeBoolean(Node, QStringLiteral("isinput"));
    // A window from the file lies inside the channel space, so no sum over it can
    // overflow or reach past channel 4096.
    StartChannel = HasAttribute(Node, QStringLiteral("startchannel"))
        ? std::clamp<std::int32_t>(GetAttributeInteger(Node, QStringLiteral("startchannel")), 1, CHANNEL_COUNT)
        : 1;
    // A missing count means 512; a start of 0 reads as 1 and a count of -5 as 0.
    ChannelCount = HasAttribute(Node, QStringLiteral("channelcount"))
        ? std::clamp<std::int32_t>(GetAttributeInteger(Node, QStringLiteral("channelcount")), 0, CHANNEL_COUNT)
        : 512;
}

void TInterfaceInfo::GetXML(pugi::xml_node Node) const
{
    pugi::xml_node n = AddChild(Node, QStringLiteral("interface"));
    SetAttributeString(n, QStringLiteral("port"), Port);
    SetAttributeInteger(n, QStringLiteral("interfacetype"), InterfaceType);
    SetAttributeBoolean(n, QStringLiteral("isinput"), IsInput);
    SetAttributeInteger(n, QStringLiteral("startchannel"), StartChannel);
    SetAttributeInteger(n, QStringLiteral("channelcount"), ChannelCount);
}

void TInterfaceInfo::CreateExternalInterface()
{
    // The old driver is disconnected before the new one is made, so its port is free for the new
    // driver, which may be null.
    if (ExternalInterface) {
        ExternalInterface->Disconnect();
        ExternalInterface.reset();
    }
    ExternalInterface = CreateInterfaceDriver(InterfaceType, Port, IsInput, IO);
}

void TInterfaceInfo::Connect()
{
    // A driver is made on the first Connect, or after DisconnectAllInterfaces; without one nothing
    // is connected and GetError reports true.
    if (!ExternalInterface)
        CreateExternalInterface();
    if (!ExternalInterface)
        return;
    TInterfaceBase& d = *ExternalInterface;
    // The settings are copied on every Connect, so changes to the port text or window since the
    // driver was made take effect.
    d.StartChannel = StartChannel;
    d.ChannelCount = ChannelCount;
    d.ArtNetUniverse = GetArtNetUniverse();
    d.ArtNetIP = GetArtNetIP();
    try {
        d.Connect();
    } catch (const std::exception& e) {
        // A driver never takes the program down: the port shows as failed instead.
        d.Error = true;
        // Status stays as the driver left it; only the error flag, the closed state and a log line
        // are set.
        d.State = isClosed;
        d.LogError(QStringLiteral("CONNECT: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        d.Error = true;
        d.State = isClosed;
        d.LogError(QStringLiteral("CONNECT: unknown error"));
    }
}

void TInterfaceInfo::Change5121024()
{
    switch (InterfaceType) {
    case INTERFACE_IP:
        // 512 becomes 1024, and any other count, such as 1024 or 600, becomes 512.
        ChannelCount = ChannelCount == 512 ? 1024 : 512;
        break;
    case INTERFACE_USB_INPUT:
    case INTERFACE_ARTNETNODE:
        ChannelCount = 0;
        break;
    default:
        ChannelCount = 512;
        break;
    }
}

bool TInterfaceInfo::SetInterfaceTypeByDescription(const QString& Description)
{
    // The first code up to INTERFACE_IP whose name matches wins; with no match InterfaceType is
    // left unchanged.
    for (std::uint16_t code = 0; code <= INTERFACE_IP; ++code)
        if (Description == QLatin1String(TYPES[code].Name)) {
            InterfaceType = code;
            return true;
        }
    return false;
}

QString TInterfaceInfo::TypeName(std::uint16_t InterfaceType) { return QString::fromLatin1(row(InterfaceType).Name); }

QString TInterfaceInfo::GetDescription() const { return TypeName(InterfaceType); }

std::int32_t TInterfaceInfo::GetEndChannel() const
{
    // A count of 0 ends the window at its start, as a count of 1 would.
    if (ChannelCount == 0)
        return StartChannel;
    // The window is clipped to the channel space: channels past 4096 are never sent.
    const std::int64_t end = std::int64_t(StartChannel) + ChannelCount - 1;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(end, std::numeric_limits<std::int32_t>::min(),
                                                              CHANNEL_COUNT));
}

// A port without a driver counts as in error, and GetStatus then gives "ERROR".
bool TInterfaceInfo::GetError() const { return !ExternalInterface || ExternalInterface->Error; }

QString TInterfaceInfo::GetStatus() const
{
    return ExternalInterface ? ExternalInterface->Status : QStringLiteral("ERROR");
}

bool TInterfaceInfo::GetCanBeInput() const { return row(InterfaceType).CanBeInput; }
bool TInterfaceInfo::GetCanChangeStartChannel() const { return row(InterfaceType).CanChangeStartChannel; }
bool TInterfaceInfo::GetCanChange5121024() const { return row(InterfaceType).CanChange5121024; }
bool TInterfaceInfo::GetCanPing() const { return row(InterfaceType).CanPing; }

QString TInterfaceInfo::GetArtNetIP() const
{
    const QString arg = artNetArgument(Port);
    const int blank = arg.indexOf(QLatin1Char(' '));
    return blank < 0 ? QStringLiteral("0.0.0.0") : arg.left(blank);
}

std::uint16_t TInterfaceInfo::GetArtNetUniverse() const
{
    const QString arg = artNetArgument(Port);
    const int blank = arg.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return 0;
    const QString number = arg.mid(blank + 1);
    // At most five digits keep toInt in range: "a 3" gives 3, "a 70000" fails the 0xFFFF check, "a
    // -1" and "a 123456" fail earlier, all giving 0.
    if (number.isEmpty() || number.size() > 5)
        return 0;
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    const int u = number.toInt();
    return u <= 0xFFFF ? static_cast<std::uint16_t>(u) : 0;
}

// --- TInterfacesInfo ---

TInterfacesInfo::TInterfacesInfo(TInterfaceIO IO) : io_(std::move(IO)) {}

TInterfacesInfo::~TInterfacesInfo() { RemoveAll(); }

void TInterfacesInfo::Define(pugi::xml_node Node)
{
    // The list is replaced, not merged; an element child that is not an "interface" still becomes
    // a port, keeping a new port's values.
    RemoveAll();
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto port = std::make_unique<TInterfaceInfo>();
        port->IO = io_;
        port->Define(child);
        Interfaces.push_back(std::move(port));
    }
}

void TInterfacesInfo::GetXML(pugi::xml_node Node) const
{
    for (const auto& port : Interfaces)
        port->GetXML(Node);
}

TInterfaceInfo& TInterfacesInfo::append(std::uint16_t type, const QString& port)
{
    auto p = std::make_unique<TInterfaceInfo>();
    p->IO = io_;
    p->InterfaceType = type;
    p->Port = ShortText(port);
    p->StartChannel = 1;
    p->ChannelCount = 512;
    Interfaces.push_back(std::move(p));
    return *Interfaces.back();
}

void TInterfacesInfo::AddUSB(const QString& Description, std::int32_t Index)
{
    // A probe resolves the description first, so an unknown one adds no port.
    TInterfaceInfo probe;
    if (!probe.SetInterfaceTypeByDescription(Description))
        return;
    const TInterfaceInfo& port = append(probe.InterfaceType, QStringLiteral("USB (%1)").arg(Index));
    // An input-capable USB type becomes the only input port.
    if (port.GetCanBeInput())
        MarkInput(Count() - 1);
}

void TInterfacesInfo::AddIP(const QString& Address) { append(INTERFACE_IP, QStringLiteral("IP (%1)").arg(Address)); }

void TInterfacesInfo::AddArtNetNode(const QString& Address, std::uint16_t Universe)
{
    // A node is always made the one input port, with a text such as "ANNode (a 3)" that
    // GetArtNetIP and GetArtNetUniverse read back.
    append(INTERFACE_ARTNETNODE, QStringLiteral("ANNode (%1 %2)").arg(Address).arg(Universe));
    MarkInput(Count() - 1);
}

void TInterfacesInfo::AddArtNetServer(const QString& Address, std::uint16_t Universe)
{
    append(INTERFACE_ARTNETSERVER, QStringLiteral("ANServer (%1 %2)").arg(Address).arg(Universe));
}

void TInterfacesInfo::AddSerial(std::int32_t Number)
{
    // Without a factory, CreateInterfaceDriver makes no driver for this type, so the port shows in
    // error.
    append(INTERFACE_SERIAL, QStringLiteral("SERIAL (COM%1)").arg(Number));
}

void TInterfacesInfo::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // The port's destruction disconnects and destroys its driver.
    Interfaces.erase(Interfaces.begin() + Index);
}

void TInterfacesInfo::RemoveAll()
{
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

void TInterfacesInfo::ClearUSBSerial()
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Interfaces[static_cast<std::size_t>(i)]->InterfaceType < INTERFACE_ARTNETNODE)
            Delete(i);
}

void TInterfacesInfo::MarkInput(int Index)
{
    // An out-of-range index leaves every flag as it was; otherwise exactly one port is input
    // afterwards.
    if (Index < 0 || Index >= Count())
        return;
    for (auto& port : Interfaces)
        port->IsInput = false;
    Interfaces[static_cast<std::size_t>(Index)]->IsInput = true;
}

void TInterfacesInfo::Change5121024(int Index)
{
    if (Index >= 0 && Index < Count())
        Interfaces[static_cast<std::size_t>(Index)]->Change5121024();
}

void TInterfacesInfo::ConnectAllInterfaces()
{
    // Each Connect catches its driver's exceptions, so one failing port does not stop the rest.
    for (auto& port : Interfaces)
        port->Connect();
}

void TInterfacesInfo::DisconnectAllInterfaces()
{
    for (auto& port : Interfaces)
        if (port->ExternalInterface) {
            // The driver is destroyed, so the next Connect of the port makes a fresh one.
            port->ExternalInterface->Disconnect();
            port->ExternalInterface.reset();
        }
}

void TInterfacesInfo::ProcessExternalInterfaces()
{
    for (auto& port : Interfaces) {
        TInterfaceBase* d = port->ExternalInterface.get();
        if (!d)
            continue;
        // A failure in Process is only logged; the driver's state and error flag stay, and the
        // other drivers still run.
        try {
            d->Process();
        } catch (const std::exception& e) {
            d->LogError(QStringLiteral("PROCESS: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            d->LogError(QStringLiteral("PROCESS: unknown error"));
        }
    }
}

bool TInterfacesInfo::HasSAInterface() const
{
    // Only SA ports that have a driver free of error count.
    for (const auto& port : Interfaces)
        if (port->InterfaceType == INTERFACE_USB_SA && !port->GetError())
            return true;
    return false;
}

std::vector<TInterfaceBase*> TInterfacesInfo::GetSAInterfaceList() const
{
    std::vector<TInterfaceBase*> out;
    // The pointers are owned by the ports and stay valid only until the driver is reset or its
    // port deleted.
    for (const auto& port : Interfaces)
        if (port->InterfaceType == INTERFACE_USB_SA && port->ExternalInterface && !port->GetError())
            out.push_back(port->ExternalInterface.get());
    return out;
}
