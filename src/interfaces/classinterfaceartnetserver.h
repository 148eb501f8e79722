#pragma once
// The Art-Net server driver: on every second pump the 512 patched channels of its
// window go out as one ArtDmx packet for its universe.

#include "interfaces/classinterfaceartnetbase.h"

#include <memory>

class TInterfaceArtNetServer : public TInterfaceArtNetBase {
public:
    ~TInterfaceArtNetServer() override;

    void Connect() override;
    void Process() override;

    TArtNetDMXArray Channels;

protected:
    friend class TInterfaceBase;
    TInterfaceArtNetServer(const QString& Port, std::unique_ptr<TUdpSocket> Socket);
};
