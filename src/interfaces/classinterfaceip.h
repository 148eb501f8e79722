#pragma once
// The driver of the maker's IP DMX interface: on every second pump one UDP datagram
// of "c" and the patched channels of its window to the interface at port 33455; the
// interface's short replies become the status.

#include "interfaces/classinterfacebase.h"
#include "interfaces/udpsocket.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>

constexpr std::uint16_t IP_INTERFACE_PORT = 33455;
constexpr std::uint8_t IP_DATA_COMMAND = 0x63; // "c"
// The most datagrams the driver takes from its socket at a time: a flood from anyone
// never holds the pump; what is left waits for the next run.
constexpr int IP_MAX_DATAGRAMS_PER_READ = 256;

// The status a reply from the interface gives: "O1" CR LF and "O5" CR LF the channel
// mode, any other four bytes or "E" CR LF "Communication error"; nullopt (status
// unchanged) for anything else.
std::optional<QString> IPReplyStatus(const QByteArray& Reply);

class TInterfaceIP : public TInterfaceBase {
public:
    ~TInterfaceIP() override;

    QString GetFileName() const override { return QStringLiteral("LOG_IP_") + Port; }
    void Connect() override;
    void Process() override;
    void Disconnect() override;

    // Handles every waiting reply. Only the interface's own address is heard: any
    // other sender could otherwise show a false status.
    void UDPOnReceive();

    std::unique_ptr<TUdpSocket> UDPInterfaceServer;

protected:
    friend class TInterfaceBase;
    TInterfaceIP(const QString& Port, std::unique_ptr<TUdpSocket> Socket);

private:
    QByteArray datagram_;
};
