/*
 * Drives the IP interface over one UDP socket: Connect binds it to any local port, and each
 * Process call first drains the waiting replies, then alternates between sending one datagram of
 * the command byte and the patched window and a pump that sends nothing. Replies from the
 * interface's address become Status through IPReplyStatus. When the socket is closed after a send
 * step, the connection fails through ConnectFailed.
 */
#include "interfaces/classinterfaceip.h"

#include "common/dmxpublic.h"
#include "show/classchannelpatches.h"

#include <algorithm>
#include <stdexcept>

std::optional<QString> IPReplyStatus(const QByteArray& Reply)
{
    // Four-byte replies are judged first, so any four bytes other than the two mode replies read
    // as an error; the three-byte "E" CR LF is the only other reply that changes the status.
    if (Reply.size() == 4) {
        if (Reply == QByteArray("O1\r\n"))
            return QStringLiteral("1024 channels mode");
        if (Reply == QByteArray("O5\r\n"))
            return QStringLiteral("512 channels mode");
        return QStringLiteral("Communication error");
    }
    if (Reply == QByteArray("E\r\n"))
        return QStringLiteral("Communication error");
    return std::nullopt;
}

TInterfaceIP::TInterfaceIP(const QString& Port, std::unique_ptr<TUdpSocket> Socket)
    : TInterfaceBase(Port), UDPInterfaceServer(std::move(Socket))
{
    if (!UDPInterfaceServer)
        throw std::invalid_argument("TInterfaceIP needs a socket");
    ChannelCount = 1024;
    UDPInterfaceServer->SetReadyRead([this] { UDPOnReceive(); });
}

TInterfaceIP::~TInterfaceIP()
{
    // The callback holds this, so it is removed before the socket is closed.
    UDPInterfaceServer->SetReadyRead({});
    UDPInterfaceServer->Close();
}

void TInterfaceIP::Connect()
{
    Error = false;
    LogInfo(QStringLiteral("CONNECT PORT: ") + Port);
    // Set even when the bind below fails: the first Process then finds the socket closed and fails
    // the connection.
    State = isWriting;
    // Any local port: the interface answers the port it was sent from.
    if (!UDPInterfaceServer->Bind(0, false))
        LogError(QStringLiteral("OPEN SOCKET: ") + UDPInterfaceServer->ErrorString());
}

void TInterfaceIP::Process()
{
    UDPOnReceive();
    switch (State) {
    case isWriting: {
        // The window as configured, 512 or 1024 channels; channels past 4096 send 0.
        const int count = std::clamp(ChannelCount, 0, CHANNEL_COUNT);
        // A 1024-channel window makes a 1025-byte datagram.
        datagram_.resize(1 + count);
        datagram_[0] = static_cast<char>(IP_DATA_COMMAND);
        PatchChannelWindow(StartChannel, reinterpret_cast<std::uint8_t*>(datagram_.data()) + 1, count);
        if (UDPInterfaceServer->IsOpen()
            && !UDPInterfaceServer->SendTo(GetIPPort(), IP_INTERFACE_PORT, datagram_)) {
            LogError(QStringLiteral("SEND ERROR: ") + UDPInterfaceServer->ErrorString());
            UDPInterfaceServer->Close();
        }
        State = isReading;
        // The open or send error is in the log already.
        if (!UDPInterfaceServer->IsOpen())
            ConnectFailed(QString());
        break;
    }
    case isReading:
        State = isWriting;
        break;
    default:
        break;
    }
}

void TInterfaceIP::UDPOnReceive()
{
    const auto from = NormalizeIPv4(GetIPPort());
    for (int i = 0; i < IP_MAX_DATAGRAMS_PER_READ; ++i) {
        const auto d = UDPInterfaceServer->ReadDatagram();
        if (!d)
            break;
        if (State == isClosed || !from || d->SenderAddress != *from)
            continue;
        if (const auto status = IPReplyStatus(d->Data))
            Status = *status;
    }
}

void TInterfaceIP::Disconnect()
{
    TInterfaceBase::Disconnect();
    State = isClosed;
    Error = false;
    Status.clear();
    UDPInterfaceServer->Close();
}
