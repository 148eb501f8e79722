#pragma once
// The Art-Net node driver: listens for ArtDmx packets and, when its port is the input
// port, takes its universe as the DMX input, inside the pump that runs it.

#include "interfaces/classartnet.h"
#include "interfaces/classinterfacebase.h"

#include <cstdint>
#include <memory>

class TInterfaceArtNetNode : public TInterfaceBase {
public:
    ~TInterfaceArtNetNode() override;

    QString GetFileName() const override { return QStringLiteral("LOG_") + Port; }
    void Connect() override;
    void Process() override;
    void Disconnect() override;

    // The peer's ArtDmx event: the node's own universe (0..15) becomes WPInputDMX.
    void OnArtDmx(TArtNet& Sender, std::uint16_t& Universe);

    std::unique_ptr<TArtNet> ArtNet;
    bool IsInput = false;

protected:
    friend class TInterfaceBase;
    TInterfaceArtNetNode(const QString& Port, bool IsInput, std::unique_ptr<TUdpSocket> Socket);
};
