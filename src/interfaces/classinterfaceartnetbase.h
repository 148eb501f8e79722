#pragma once
// What the Art-Net node and server drivers share: their Art-Net peer, their log
// name and the way they close.

#include "interfaces/classartnet.h"
#include "interfaces/classinterfacebase.h"

#include <memory>

class TInterfaceArtNetBase : public TInterfaceBase {
public:
    QString GetFileName() const override { return QStringLiteral("LOG_") + Port; }
    // Stops taking packets, closes the peer and leaves the port closed without error.
    void Disconnect() override;

    std::unique_ptr<TArtNet> ArtNet;

protected:
    TInterfaceArtNetBase(const QString& Port, std::unique_ptr<TUdpSocket> Socket);
};
