/*
 * Declares the libftdi-based backend. Each open device gets its own ftdi_context, kept in open_
 * under an id that Open hands out and that the other calls look up through context().
 */
#pragma once
// The FTDI layer's backend for real devices, over libftdi1 and libusb.

#include "interfaces/d2xx.h"

#include <map>
#include <mutex>

struct ftdi_context;

class TFtdiLibBackend : public TFtdiBackend {
public:
    TFtdiLibBackend() = default;
    ~TFtdiLibBackend() override;

    FT_STATUS Count(std::uint32_t& count) override;
    FT_STATUS Description(std::uint32_t index, std::string& text) override;
    FT_STATUS Open(std::uint32_t index, TFtdiDeviceId& device) override;
    FT_STATUS Reset(TFtdiDeviceId device) override;
    FT_STATUS SetDataCharacteristics(TFtdiDeviceId device, std::uint8_t bits, std::uint8_t stop,
                                     std::uint8_t parity) override;
    FT_STATUS SetBaudRate(TFtdiDeviceId device, std::uint32_t baud) override;
    FT_STATUS Write(TFtdiDeviceId device, const std::uint8_t* data, std::uint32_t n) override;
    FT_STATUS Read(TFtdiDeviceId device, std::uint8_t* data, std::uint32_t max, std::uint32_t& got,
                   int waitMs) override;
    FT_STATUS Pending(TFtdiDeviceId device, std::uint32_t& count) override;
    FT_STATUS Close(TFtdiDeviceId device) override;
    // Its devices are served by an I/O thread, which is why Pending here reports FT_NOT_SUPPORTED.
    bool UsesIoThread() const override { return true; }

private:
    ftdi_context* context(TFtdiDeviceId device);

    std::mutex lock_;
    std::map<TFtdiDeviceId, ftdi_context*> open_;
    // Ids start at 1 and only grow, so 0, which Open returns on failure, is never a live id.
    TFtdiDeviceId next_ = 1;
};
