/*
 * Runs an Art-Net node. Connect installs the ArtDmx event and opens the peer for listening,
 * Process pumps the peer, and the peer calls OnArtDmx for each universe that got data. The event
 * is cleared whenever the peer closes or the driver goes, so the peer never calls a driver that is
 * gone.
 */
#include "interfaces/classinterfaceartnetnode.h"

#include "common/dmxpublic.h"

#include <exception>

TInterfaceArtNetNode::TInterfaceArtNetNode(const QString& Port, bool IsInput, std::unique_ptr<TUdpSocket> Socket)
    : TInterfaceArtNetBase(Port, std::move(Socket)), IsInput(IsInput)
{
}

TInterfaceArtNetNode::~TInterfaceArtNetNode()
{
    ArtNet->SetOnArtDmx({});
}

void TInterfaceArtNetNode::Connect()
{
    Error = false;
    Status.clear();
    LogInfo(QStringLiteral("CONNECT PORT: ") + Port);
    try {
        // The event goes in before the peer opens, so the first Process already delivers data.
        ArtNet->SetOnArtDmx([this](TArtNet& sender, std::uint16_t& universe) { OnArtDmx(sender, universe); });
        ArtNet->SetBindIP(QString::fromLatin1(LIMITED_BROADCAST_ADDRESS));
        // A node only listens.
        ArtNet->SetLocalConnection(true);
        ArtNet->Connect(true);
        State = isReading;
    } catch (const std::exception&) {
        // The peer's own error text tells what went wrong.
    }
    if (!ArtNet->Connected()) {
        ArtNet->SetOnArtDmx({});
        ArtNet->Disconnect();
        ConnectFailed(ArtNet->GetLastError(), ArtNet->GetLastError());
    }
}

void TInterfaceArtNetNode::Process()
{
    // In every state: a closed peer takes nothing.
    ArtNet->Process();
}

void TInterfaceArtNetNode::OnArtDmx(TArtNet& Sender, std::uint16_t& Universe)
{
    // Only an input node takes data, and only for the universe its port text names.
    if (!IsInput || Universe != ArtNetUniverse || Universe > ARTNET_UNIVERSES)
        return;
    const TArtNetDMXArray& channels = Sender.ArtNetChannels[Universe];
    for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c)
        WPInputDMX[c] = channels[c];
    WPProcessInput = true;
}
