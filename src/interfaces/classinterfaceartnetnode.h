#pragma once
// The Art-Net node driver: listens for ArtDmx packets and, when its port is the input
// port, takes its universe as the DMX input, inside the pump that runs it.

#include "interfaces/classinterfaceartnetbase.h"

#include <cstdint>
#include <memory>

class TInterfaceArtNetNode : public TInterfaceArtNetBase {
public:
    ~TInterfaceArtNetNode() override;

    void Connect() override;
    void Process() override;

    // The peer's ArtDmx event: the node's own universe (0..15) becomes WPInputDMX.
    void OnArtDmx(TArtNet& Sender, std::uint16_t& Universe);

    bool IsInput = false;

protected:
    friend class TInterfaceBase;
    TInterfaceArtNetNode(const QString& Port, bool IsInput, std::unique_ptr<TUdpSocket> Socket);
};
