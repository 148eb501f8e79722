/*
 * Implements the UDP layer over QUdpSocket, along with the broadcast address and the IPv4 text
 * check used by the drivers. TQtUdpSocket wraps one QUdpSocket. Bind reopens it on every IPv4
 * address. SendTo checks the target through NormalizeIPv4 and keeps the parsed host for repeat
 * sends. ReadDatagram turns each received datagram into a TUdpDatagram whose sender is dotted
 * text. readyRead is passed on to whatever handler SetReadyRead stored. error_ holds the text of
 * the last failure for ErrorString, and Bind clears it first.
 */
#include "interfaces/udpsocket.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QObject>
#include <QStringList>
#include <QUdpSocket>

namespace {

// Receive at most this much of one datagram; nothing this program reads is larger.
constexpr qint64 MAX_DATAGRAM = 65536;

class TQtUdpSocket final : public TUdpSocket {
public:
    TQtUdpSocket()
    {
        // With no handler set, readyRead is ignored and the datagrams stay queued for
        // ReadDatagram.
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            if (handler_)
                handler_();
        });
    }

    bool Bind(std::uint16_t Port, bool Shared) override
    {
        // Binding needs an unconnected socket, so an open one is closed first.
        Close();
        error_.clear();
        // Shared adds ShareAddress and ReuseAddressHint so that several sockets can hold the same
        // port; otherwise the platform default applies.
        const auto mode = Shared ? (QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)
                                 : QAbstractSocket::BindMode(QAbstractSocket::DefaultForPlatform);
        // AnyIPv4 so that senders read as dotted IPv4, never as "::ffff:a.b.c.d".
        if (!socket_.bind(QHostAddress(QHostAddress::AnyIPv4), Port, mode)) {
            error_ = socket_.errorString();
            // abort returns the socket to the unconnected state, so IsOpen reads false and a later
            // Bind starts fresh.
            socket_.abort();
            return false;
        }
        return true;
    }

    bool IsOpen() const override { return socket_.state() == QAbstractSocket::BoundState; }

    std::uint16_t LocalPort() const override { return socket_.localPort(); }

    bool SendTo(const QString& Address, std::uint16_t Port, const QByteArray& Data) override
    {
        if (!IsOpen()) {
            error_ = QStringLiteral("Socket is not open");
            return false;
        }
        // A sender sends to the same address many times a second: it is read once.
        if (Address != sentTo_ || sentTo_.isNull()) {
            const auto normal = NormalizeIPv4(Address);
            if (!normal) {
                error_ = QStringLiteral("Invalid address: ") + Address;
                return false;
            }
            sentTo_ = Address;
            sentToHost_ = QHostAddress(*normal);
        }
        // A short write counts as a failure, as does the -1 that writeDatagram returns on error.
        if (socket_.writeDatagram(Data, sentToHost_, Port) != Data.size()) {
            error_ = socket_.errorString();
            return false;
        }
        return true;
    }

    bool HasPendingDatagrams() override { return IsOpen() && socket_.hasPendingDatagrams(); }

    std::optional<TUdpDatagram> ReadDatagram() override
    {
        if (!HasPendingDatagrams())
            return std::nullopt;
        // A datagram longer than MAX_DATAGRAM loses the part past that size.
        const QNetworkDatagram d = socket_.receiveDatagram(MAX_DATAGRAM);
        if (!d.isValid())
            return std::nullopt;
        TUdpDatagram out;
        out.Data = d.data();
        bool ok = false;
        // An IPv4 or IPv4-mapped sender converts to 32 bits and prints dotted; any other address
        // keeps Qt's own text.
        const quint32 v4 = d.senderAddress().toIPv4Address(&ok);
        out.SenderAddress = ok ? QHostAddress(v4).toString() : d.senderAddress().toString();
        // senderPort is -1 when the port is unknown, and it reads as port 0.
        out.SenderPort = static_cast<std::uint16_t>(d.senderPort() < 0 ? 0 : d.senderPort());
        return out;
    }

    void Close() override { socket_.abort(); }

    QString ErrorString() const override { return error_; }

    void SetReadyRead(std::function<void()> Handler) override { handler_ = std::move(Handler); }

private:
    QUdpSocket socket_;
    QString error_;
    QString sentTo_;          // the address of the last send, as given
    QHostAddress sentToHost_; // and as read
    std::function<void()> handler_;
};

} // namespace

std::unique_ptr<TUdpSocket> CreateQtUdpSocket() { return std::make_unique<TQtUdpSocket>(); }

QString BroadcastAddress()
{
    // Only surrounding whitespace is removed; the value is not checked as an address.
    const QByteArray env = qgetenv("KORVANE_BROADCAST_ADDRESS").trimmed();
    if (!env.isEmpty())
        return QString::fromLatin1(env);
    return QString::fromLatin1(LIMITED_BROADCAST_ADDRESS);
}

std::optional<QString> NormalizeIPv4(const QString& Address)
{
    const QStringList parts = Address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    QStringList out;
    for (const QString& p : parts) {
        // The limit of three digits keeps toInt in range and refuses padded forms such as "0001".
        if (p.isEmpty() || p.size() > 3)
            return std::nullopt;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        const int v = p.toInt();
        if (v > 255)
            return std::nullopt;
        // Rebuilt from the number, so leading zeros disappear from the result.
        out << QString::number(v);
    }
    return out.join(QLatin1Char('.'));
}
