#include "interfaces/classinterfaceartnetserver.h"

#include "show/classchannelpatches.h"

#include <exception>

TInterfaceArtNetServer::TInterfaceArtNetServer(const QString& Port, std::unique_ptr<TUdpSocket> Socket)
    : TInterfaceArtNetBase(Port, std::move(Socket))
{
}

TInterfaceArtNetServer::~TInterfaceArtNetServer() = default;

void TInterfaceArtNetServer::Connect()
{
    Error = false;
    Status.clear();
    LogInfo(QStringLiteral("CONNECT PORT: ") + Port);
    // A Port-Address has 15 bits: a higher universe (only from an edited settings
    // file) would make packets that no other Art-Net device takes as valid.
    if (ArtNetUniverse > ARTNET_MAX_PORT_ADDRESS) {
        ArtNet->Disconnect();
        const QString status = QStringLiteral("Invalid Art-Net universe");
        ConnectFailed(status, status + QStringLiteral(": ") + QString::number(ArtNetUniverse));
        return;
    }
    try {
        ArtNet->SetBindIP(ArtNetIP);
        ArtNet->SetLocalConnection(false);
        ArtNet->Connect(false);
        State = isWriting;
    } catch (const std::exception&) {
        // The peer's own error text tells what went wrong.
    }
    if (!ArtNet->Connected()) {
        ArtNet->Disconnect();
        ConnectFailed(ArtNet->GetLastError(), ArtNet->GetLastError());
    }
}

void TInterfaceArtNetServer::Process()
{
    switch (State) {
    case isWriting:
        // Always 512 channels, whatever the port's channel count.
        PatchChannelWindow(StartChannel, Channels.data(), 512);
        ArtNet->Send_ArtDmx(ArtNetUniverse, 0, Channels, 512);
        State = isReading;
        break;
    case isReading:
        State = isWriting;
        break;
    default:
        break;
    }
}
