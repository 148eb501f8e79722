/*
 * Builds the shared Art-Net peer over the given socket; Disconnect acts only while the driver is
 * not closed, so a second Disconnect does nothing.
 */
#include "interfaces/classinterfaceartnetbase.h"

TInterfaceArtNetBase::TInterfaceArtNetBase(const QString& Port, std::unique_ptr<TUdpSocket> Socket)
    : TInterfaceBase(Port), ArtNet(std::make_unique<TArtNet>(std::move(Socket)))
{
}

void TInterfaceArtNetBase::Disconnect()
{
    TInterfaceBase::Disconnect();
    if (State != isClosed) {
        ArtNet->SetOnArtDmx({});
        ArtNet->Disconnect();
        State = isClosed;
        Error = false;
        Status.clear();
    }
}
