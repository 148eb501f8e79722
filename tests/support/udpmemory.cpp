/*
 * Implements the in-memory network behind the test UDP layer. TState holds the data that the
 * network object, its factories and its sockets all share: the log of sends, the open sockets in
 * bind order, refused binds, the send fault and the next ephemeral port. A TMemorySocket enters
 * Sockets on Bind and leaves it on Close, which its destructor also calls. SendTo logs every send
 * and, for a local or broadcast address, calls Deliver, which queues the datagram and runs each
 * reader's handler synchronously. The query and fault methods only read or change that shared
 * state.
 */
#include "support/udpmemory.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {
class TMemorySocket;
} // namespace

struct TUdpMemoryNetwork::TState {
    QString LocalAddress;
    std::vector<TUdpSent> Sent;
    // Raw pointers stay valid because every socket removes itself in Close, and its destructor
    // calls Close.
    std::vector<TMemorySocket*> Sockets; // open sockets in bind order
    std::map<std::uint16_t, QString> RefusedBinds;
    bool FailSends = false;
    QString FailMessage;
    // Ports 49152 to 65535 handed out to binds of port 0, wrapping back to 49152 after 65535.
    std::uint16_t NextEphemeral = 49152;

    bool IsThisHost(const QString& address) const;
    static bool IsBroadcast(const QString& address);
    int Deliver(const TUdpDatagram& d, std::uint16_t toPort, bool broadcast);
};

namespace {

class TMemorySocket final : public TUdpSocket {
public:
    explicit TMemorySocket(std::shared_ptr<TUdpMemoryNetwork::TState> net) : net_(std::move(net)) {}
    ~TMemorySocket() override { Close(); }

    bool Bind(std::uint16_t Port, bool Shared) override
    {
        // Closing first drops any earlier binding and its queued datagrams, so a rebind starts
        // empty and never counts itself as a conflict.
        Close();
        error_.clear();
        // Checks the requested port and then 0, so a refusal of 0 fails every bind, ephemeral ones
        // included.
        for (const auto port : {Port, std::uint16_t(0)}) {
            const auto refused = net_->RefusedBinds.find(port);
            if (refused != net_->RefusedBinds.end()) {
                error_ = refused->second;
                return false;
            }
        }
        // Example: with NextEphemeral at 65535 the bind takes 65535, the increment wraps to 0 and
        // is reset to 49152; any port an open socket holds is skipped.
        if (Port == 0) {
            do {
                Port = net_->NextEphemeral++;
                if (net_->NextEphemeral == 0)
                    net_->NextEphemeral = 49152;
            } while (boundAt(Port) > 0);
        } else {
            // An explicit port conflicts with an open socket on it unless both that socket and
            // this bind are shared.
            for (const TMemorySocket* s : net_->Sockets)
                if (s->port_ == Port && !(Shared && s->shared_)) {
                    error_ = QStringLiteral("The bound address is already in use");
                    return false;
                }
        }
        port_ = Port;
        shared_ = Shared;
        open_ = true;
        net_->Sockets.push_back(this);
        return true;
    }

    bool IsOpen() const override { return open_; }
    std::uint16_t LocalPort() const override { return open_ ? port_ : 0; }

    bool SendTo(const QString& Address, std::uint16_t Port, const QByteArray& Data) override
    {
        if (!open_) {
            error_ = QStringLiteral("Socket is not open");
            return false;
        }
        // The address check comes before the send fault, so an invalid address reports its own
        // error even while sends are failing.
        const auto normal = NormalizeIPv4(Address);
        if (!normal) {
            error_ = QStringLiteral("Invalid address: ") + Address;
            return false;
        }
        if (net_->FailSends) {
            error_ = net_->FailMessage;
            return false;
        }
        // Every accepted send is logged, delivered or not, with this host's address and this
        // socket's port as sender.
        net_->Sent.push_back({net_->LocalAddress, port_, *normal, Port, Data});
        const bool broadcast = TUdpMemoryNetwork::TState::IsBroadcast(*normal);
        if (broadcast || net_->IsThisHost(*normal))
            net_->Deliver({Data, net_->LocalAddress, port_}, Port, broadcast);
        return true;
    }

    bool HasPendingDatagrams() override { return open_ && !queue_.empty(); }

    std::optional<TUdpDatagram> ReadDatagram() override
    {
        if (!HasPendingDatagrams())
            return std::nullopt;
        TUdpDatagram d = std::move(queue_.front());
        queue_.pop_front();
        return d;
    }

    void Close() override
    {
        if (!open_)
            return;
        open_ = false;
        queue_.clear();
        auto& all = net_->Sockets;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }

    QString ErrorString() const override { return error_; }
    void SetReadyRead(std::function<void()> Handler) override { handler_ = std::move(Handler); }

    // Queues one datagram and tells the reader at once.
    void Receive(const TUdpDatagram& d)
    {
        // Past MAX_QUEUE the datagram is dropped silently and the handler is not called.
        if (static_cast<int>(queue_.size()) >= TUdpMemoryNetwork::MAX_QUEUE)
            return;
        queue_.push_back(d);
        if (handler_) {
            // Calling a copy keeps the running function alive if it calls SetReadyRead during the
            // call.
            const auto h = handler_; // the handler may replace itself
            h();
        }
    }

    std::uint16_t port() const { return port_; }
    int pending() const { return static_cast<int>(queue_.size()); }

private:
    int boundAt(std::uint16_t port) const
    {
        return static_cast<int>(std::count_if(net_->Sockets.begin(), net_->Sockets.end(),
                                              [port](const TMemorySocket* s) { return s->port_ == port; }));
    }

    std::shared_ptr<TUdpMemoryNetwork::TState> net_;
    std::deque<TUdpDatagram> queue_;
    std::function<void()> handler_;
    QString error_;
    std::uint16_t port_ = 0;
    bool shared_ = false;
    bool open_ = false;
};

} // namespace

bool TUdpMemoryNetwork::TState::IsThisHost(const QString& address) const
{
    return address == LocalAddress || address.startsWith(QLatin1String("127.")) || address == QLatin1String("0.0.0.0");
}

bool TUdpMemoryNetwork::TState::IsBroadcast(const QString& address)
{
    const auto configured = NormalizeIPv4(BroadcastAddress());
    return address == QLatin1String(LIMITED_BROADCAST_ADDRESS) || (configured && address == *configured) ||
           address.endsWith(QLatin1String(".255"));
}

int TUdpMemoryNetwork::TState::Deliver(const TUdpDatagram& d, std::uint16_t toPort, bool broadcast)
{
    // A copy: a reader may open or close sockets while it handles the datagram.
    std::vector<TMemorySocket*> targets;
    // Sockets is in bind order, so a unicast reaches the earliest bound socket at the port and
    // stops there.
    for (TMemorySocket* s : Sockets)
        if (s->port() == toPort) {
            targets.push_back(s);
            if (!broadcast)
                break;
        }
    int reached = 0;
    for (TMemorySocket* s : targets)
        if (std::find(Sockets.begin(), Sockets.end(), s) != Sockets.end()) {
            s->Receive(d);
            ++reached;
        }
    return reached;
}

TUdpMemoryNetwork::TUdpMemoryNetwork(const QString& LocalAddress) : state_(std::make_shared<TState>())
{
    state_->LocalAddress = LocalAddress;
}

TUdpMemoryNetwork::~TUdpMemoryNetwork() = default;

std::unique_ptr<TUdpSocket> TUdpMemoryNetwork::CreateSocket() { return std::make_unique<TMemorySocket>(state_); }

TUdpSocketFactory TUdpMemoryNetwork::Factory() const
{
    // The lambda holds its own shared_ptr to the state, which is why factories and their sockets
    // may outlive the network.
    return [state = state_]() -> std::unique_ptr<TUdpSocket> { return std::make_unique<TMemorySocket>(state); };
}

const std::vector<TUdpSent>& TUdpMemoryNetwork::Sent() const { return state_->Sent; }

std::vector<TUdpSent> TUdpMemoryNetwork::SentTo(std::uint16_t ToPort, const QString& ToAddress) const
{
    std::vector<TUdpSent> out;
    // An empty ToAddress matches every address.
    for (const TUdpSent& s : state_->Sent)
        if (s.ToPort == ToPort && (ToAddress.isEmpty() || s.ToAddress == ToAddress))
            out.push_back(s);
    return out;
}

void TUdpMemoryNetwork::ClearSent() { state_->Sent.clear(); }

int TUdpMemoryNetwork::Inject(const QString& FromAddress, std::uint16_t FromPort, std::uint16_t ToPort,
                              const QByteArray& Data, bool Broadcast)
{
    // Injection skips the Sent log and the send fault and needs no bound sender socket.
    return state_->Deliver({Data, FromAddress, FromPort}, ToPort, Broadcast);
}

void TUdpMemoryNetwork::RefuseBind(std::uint16_t Port, const QString& Message)
{
    // Erasing on an empty Message lifts the refusal; any other Message replaces the earlier one
    // for that port.
    if (Message.isEmpty())
        state_->RefusedBinds.erase(Port);
    else
        state_->RefusedBinds[Port] = Message;
}

void TUdpMemoryNetwork::FailSends(bool Fail, const QString& Message)
{
    state_->FailSends = Fail;
    state_->FailMessage = Message;
}

int TUdpMemoryNetwork::BoundCount(std::uint16_t Port) const
{
    return static_cast<int>(std::count_if(state_->Sockets.begin(), state_->Sockets.end(),
                                          [Port](const TMemorySocket* s) { return s->port() == Port; }));
}

int TUdpMemoryNetwork::PendingCount(std::uint16_t Port) const
{
    int n = 0;
    // Sums the queues of every open socket at the port, shared binds included.
    for (const TMemorySocket* s : state_->Sockets)
        if (s->port() == Port)
            n += s->pending();
    return n;
}
