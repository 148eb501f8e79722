#pragma once
// The driver of the maker's stand-alone USB interface: frames as the USB output
// interface while the computer drives it, and the protocol that loads its memory:
// wait for program mode, send 128-byte pages, leave program mode.

#include "interfaces/classinterfaceusbclassic.h"

#include <functional>

class TInterfaceUSBSA : public TInterfaceUSBClassic {
public:
    static constexpr int PAGE_SIZE = 128;

    void Connect() override;

    // One poll for program mode: the interface offers C7 while its buttons are held;
    // it answers 82 with 42 once in program mode.
    bool SAIsInProgramMode();
    // Writes page Adr in three acknowledged parts; false at the first part the
    // interface does not acknowledge, with no more parts written.
    bool SASendPage(std::uint16_t Adr, const std::uint8_t* Data);
    // Leaves program mode; the driver writes frames again whatever the answer.
    bool SAExitProgramMode();

    // How the poll pauses between 82 and the answer; tests pass the simulator's.
    void SetSleeper(std::function<void(int)> sleeper);

protected:
    friend class TInterfaceBase;
    TInterfaceUSBSA(const QString& Port, TFtdiBackendPtr Ftdi);
    void ReplyStatus(std::uint8_t last) override;

private:
    // The bytes waiting, at most the buffer's size; 0 on any failure.
    std::uint32_t readPending();
    bool write(const std::uint8_t* data, std::uint32_t n);
    // One reply byte, waited for at most the layer's read timeout; -1 when none came.
    int readReply();
    bool command(const std::uint8_t* data, std::uint32_t n);

    std::function<void(int)> sleep_;
};
