#pragma once
// The Art-Net server driver: on every second pump the 512 patched channels of its
// window go out as one ArtDmx packet for its universe.

#include "interfaces/classartnet.h"
#include "interfaces/classinterfacebase.h"

#include <memory>

class TInterfaceArtNetServer : public TInterfaceBase {
public:
    ~TInterfaceArtNetServer() override;

    QString GetFileName() const override { return QStringLiteral("LOG_") + Port; }
    void Connect() override;
    void Process() override;
    void Disconnect() override;

    std::unique_ptr<TArtNet> ArtNet;
    TArtNetDMXArray Channels;

protected:
    friend class TInterfaceBase;
    TInterfaceArtNetServer(const QString& Port, std::unique_ptr<TUdpSocket> Socket);
};
