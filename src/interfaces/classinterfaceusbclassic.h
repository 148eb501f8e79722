#pragma once
// The driver of the maker's USB DMX output interface: on every pump one frame of
// 6A B2, the 512 patched channels of its window and A6, then the replies.

#include "interfaces/classinterfaceusb.h"

#include <array>

class TInterfaceUSBClassic : public TInterfaceUSB {
public:
    static constexpr int FRAME_SIZE = 515;

    void Connect() override;
    void Process() override;
    void Disconnect() override;

    std::array<std::uint8_t, 1025> USBOUT_BUFFER{};

protected:
    friend class TInterfaceBase;
    TInterfaceUSBClassic(const QString& Port, TFtdiBackendPtr Ftdi) : TInterfaceUSB(Port, std::move(Ftdi)) {}

    // Builds and writes one frame, then reads the replies waiting.
    void ProcessWriting();
    // The status the last reply byte of a tick gives.
    virtual void ReplyStatus(std::uint8_t last);
};
