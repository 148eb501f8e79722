/*
 * Does the window-free hardware setup work: UDP discovery that adds each newly answering IPv4
 * address to the interface list, and USB detection over the FTDI backend. It also sends a
 * two-frame ping to a USB output interface, builds the setup and status rows, reconnects failed
 * ports and runs edits with the pump held. Discovery needs Open before SendRequest, and answers
 * are taken as the socket signals ready data.
 */
#include "interfaces/hardwaredetect.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/d2xx.h"

#include <exception>

QByteArray DiscoveryRequest()
{
    QByteArray request(DISCOVERY_REQUEST_SIZE, '\0');
    request[0] = 'p';
    return request;
}

bool IsDiscoveryAnswer(const QByteArray& Data) { return Data == QByteArray("E3\r\n", 4); }

THardwareDiscovery::THardwareDiscovery(TInterfacesInfo& Interfaces) : interfaces_(Interfaces) {}

THardwareDiscovery::~THardwareDiscovery() { Close(); }

bool THardwareDiscovery::Open()
{
    // Reopening first drops any earlier socket and its callback.
    Close();
    // A list without a socket factory has no network, so discovery stays closed.
    if (!interfaces_.IO().Sockets)
        return false;
    socket_ = interfaces_.IO().Sockets();
    if (!socket_->Bind(DISCOVERY_PORT, false)) {
        socket_.reset();
        return false;
    }
    // The callback uses this; Close clears it before the socket goes, so no answer is taken after
    // a close or destruction.
    socket_->SetReadyRead([this] { TakeAnswers(); });
    return true;
}

bool THardwareDiscovery::IsOpen() const { return socket_ && socket_->IsOpen(); }

bool THardwareDiscovery::SendRequest()
{
    return IsOpen() && socket_->SendTo(BroadcastAddress(), DISCOVERY_PORT, DiscoveryRequest());
}

namespace {

// Whether an IP port of that address is listed already, whatever way its text writes it.
bool listedIP(TInterfacesInfo& interfaces, const QString& address)
{
    for (int i = 0; i < interfaces.Count(); ++i) {
        const TInterfaceInfo& port = interfaces[i];
        if (port.InterfaceType != INTERFACE_IP)
            continue;
        const QString text = GetIPPort(port.Port);
        if (NormalizeIPv4(text).value_or(text) == address)
            return true;
    }
    return false;
}

} // namespace

int THardwareDiscovery::TakeAnswers()
{
    int added = 0;
    while (IsOpen()) {
        const std::optional<TUdpDatagram> d = socket_->ReadDatagram();
        if (!d)
            break;
        // The request we broadcast comes back to us too; its length keeps it out.
        if (!IsDiscoveryAnswer(d->Data))
            continue;
        const std::optional<QString> address = NormalizeIPv4(d->SenderAddress);
        // Senders whose address text does not normalise are ignored, as are addresses already
        // listed.
        if (!address || listedIP(interfaces_, *address))
            continue;
        interfaces_.AddIP(*address);
        ++added;
        if (OnAdded)
            OnAdded(interfaces_.Count() - 1);
    }
    return added;
}

void THardwareDiscovery::Close()
{
    if (!socket_)
        return;
    socket_->SetReadyRead({});
    socket_->Close();
    socket_.reset();
}

void DetectUSBInterfaces(TInterfacesInfo& Interfaces)
{
    try {
        const TFtdiBackendPtr& ftdi = Interfaces.IO().Ftdi;
        if (GetFTDeviceCount(ftdi) != FT_OK)
            return;
        // The bound is read from FT_Device_Count once the count call has succeeded; a failing
        // description skips only that index.
        const int count = static_cast<int>(FT_Device_Count);
        for (int i = 0; i < count; ++i)
            if (GetFTDeviceDescription(ftdi, i) == FT_OK)
                Interfaces.AddUSB(FT_Device_String, i);
    } catch (const std::exception&) {
        // A device that goes away during the listing ends the listing; what was found stays.
    }
}

void AutoDetectInterfaces(TInterfacesInfo& Interfaces, THardwareDiscovery* Discovery)
{
    // Clearing before the request keeps answers from being skipped as already listed because of
    // entries from an earlier detection.
    Interfaces.ClearUSBSerial();
    if (Discovery)
        Discovery->SendRequest();
    DetectUSBInterfaces(Interfaces);
}

QByteArray PingFrame()
{
    QByteArray frame(PING_FRAME_SIZE, '\0');
    frame[0] = static_cast<char>(0x6A);
    frame[1] = static_cast<char>(0xB2);
    frame[PING_FRAME_SIZE - 1] = static_cast<char>(0xA6);
    return frame;
}

bool PingInterface(const TInterfaceInfo& Port)
{
    if (Port.InterfaceType != INTERFACE_USB)
        return false;
    const std::optional<std::int32_t> index = GetIntPort(Port.Port);
    if (!index || *index < 0)
        return false;
    FT_HANDLE handle = 0;
    if (FT_Open(Port.IO.Ftdi, *index, &handle) != FT_OK)
        return false;
    // The statuses of the reset and line settings are not checked; only the writes decide the
    // result.
    FT_ResetDevice(handle);
    FT_SetBaudRate(handle, PING_BAUD_RATE);
    FT_SetDataCharacteristics(handle, FT_BITS_8, FT_STOP_BITS_1, FT_PARITY_NONE);
    const QByteArray frame = PingFrame();
    bool sent = true;
    for (int k = 0; k < 2; ++k) {
        std::uint32_t written = 0;
        // FT_Write is evaluated before sent, so the second frame is written even when the first
        // failed, and one failure keeps the result false.
        sent = FT_Write(handle, frame.constData(), PING_FRAME_SIZE, &written) == FT_OK &&
               written == PING_FRAME_SIZE && sent;
    }
    FT_Close(handle);
    return sent;
}

std::optional<QString> CheckIPAddress(const QString& Address) { return NormalizeIPv4(Address); }

QStringList HardwareSetupRow(const TInterfaceInfo& Port)
{
    return {Port.Port,
            Port.GetDescription(),
            QString::number(Port.ChannelCount),
            QString::number(Port.StartChannel),
            QString::number(Port.GetEndChannel()),
            Port.IsInput ? QStringLiteral("IN") : QString(),
            QString::number(Port.GetArtNetUniverse())};
}

TInterfaceStatusRow InterfaceStatusRow(const TInterfaceInfo& Port)
{
    TInterfaceStatusRow row;
    row.Error = Port.GetError();
    row.TypeText = ShortText(Port.GetDescription() + QLatin1Char('-') + Port.Port);
    row.StatusText = Port.GetStatus();
    return row;
}

int ReconnectFailedInterfaces(TInterfacesInfo& Interfaces)
{
    int connected = 0;
    for (int i = 0; i < Interfaces.Count(); ++i) {
        TInterfaceInfo& port = Interfaces[i];
        if (!port.GetError())
            continue;
        // Connect's outcome is not checked, so the count is of ports tried, not of ports that came
        // back.
        port.Connect();
        ++connected;
    }
    return connected;
}

bool RunWithPumpHeld(TInterfacePumpHolder& Holder, const std::function<void()>& Work)
{
    if (Holder.PumpBusy())
        return false;
    Holder.HoldPump();
    struct TRelease {
        TInterfacePumpHolder& holder;
        // Releases on every exit from Work, including exceptions other than std::exception, which
        // pass on after the release.
        ~TRelease() { holder.ReleasePump(); }
    } release{Holder};
    try {
        if (Work)
            Work();
    } catch (const std::exception& e) {
        PErr(QString::fromLocal8Bit(e.what()));
    }
    return true;
}
