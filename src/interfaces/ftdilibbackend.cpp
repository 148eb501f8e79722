#include "interfaces/ftdilibbackend.h"

#include <ftdi.h>

#include <memory>

namespace {

// The USB ids searched: vendor and product 0 make libftdi search FTDI's standard
// ids (vendor 0x0403 with the products of its own list), where the maker's interfaces answer.
constexpr struct {
    int Vendor;
    int Product;
} kFtdiSearchIds{0, 0};

struct TContextFree {
    void operator()(ftdi_context* c) const { ftdi_free(c); }
};
using TContext = std::unique_ptr<ftdi_context, TContextFree>;

struct TListFree {
    void operator()(ftdi_device_list* l) const { ftdi_list_free(&l); }
};
using TList = std::unique_ptr<ftdi_device_list, TListFree>;

// A context of its own and one listing of the devices present through it, in
// libusb's order; the index counts in it. The list goes before the context.
struct TListing {
    TContext Ctx;
    TList List;
    std::uint32_t Count = 0;
};

FT_STATUS listDevices(TListing& listing)
{
    listing.Ctx.reset(ftdi_new());
    if (!listing.Ctx)
        return FT_INSUFFICIENT_RESOURCES;
    ftdi_device_list* raw = nullptr;
    const int n = ftdi_usb_find_all(listing.Ctx.get(), &raw, kFtdiSearchIds.Vendor, kFtdiSearchIds.Product);
    listing.List.reset(raw);
    if (n < 0) {
        listing.Count = 0;
        return FT_OTHER_ERROR;
    }
    listing.Count = static_cast<std::uint32_t>(n);
    return FT_OK;
}

// Lists the devices present and finds the one at index in that listing.
FT_STATUS findDevice(std::uint32_t index, TListing& listing, libusb_device*& device)
{
    device = nullptr;
    if (const FT_STATUS st = listDevices(listing); st != FT_OK)
        return st;
    std::uint32_t i = 0;
    for (ftdi_device_list* l = listing.List.get(); l; l = l->next, ++i)
        if (i == index) {
            device = l->dev;
            break;
        }
    return device ? FT_OK : FT_DEVICE_NOT_FOUND;
}

} // namespace

TFtdiLibBackend::~TFtdiLibBackend()
{
    for (auto& [id, ctx] : open_) {
        ftdi_usb_close(ctx);
        ftdi_free(ctx);
    }
}

ftdi_context* TFtdiLibBackend::context(TFtdiDeviceId device)
{
    std::lock_guard<std::mutex> g(lock_);
    const auto it = open_.find(device);
    return it == open_.end() ? nullptr : it->second;
}

FT_STATUS TFtdiLibBackend::Count(std::uint32_t& count)
{
    TListing listing;
    const FT_STATUS st = listDevices(listing);
    count = listing.Count;
    return st;
}

FT_STATUS TFtdiLibBackend::Description(std::uint32_t index, std::string& text)
{
    TListing listing;
    libusb_device* dev = nullptr;
    if (const FT_STATUS st = findDevice(index, listing, dev); st != FT_OK)
        return st;
    // get_strings opens and closes the device through the context it is given, so
    // it gets one of its own, apart from any context that holds an open device.
    TContext strings(ftdi_new());
    if (!strings)
        return FT_INSUFFICIENT_RESOURCES;
    char buffer[FT_DESCRIPTION_LENGTH + 1] = {};
    if (ftdi_usb_get_strings(strings.get(), dev, nullptr, 0, buffer, sizeof buffer, nullptr, 0) < 0)
        return FT_DEVICE_NOT_OPENED;
    buffer[FT_DESCRIPTION_LENGTH] = '\0';
    text = buffer;
    return FT_OK;
}

FT_STATUS TFtdiLibBackend::Open(std::uint32_t index, TFtdiDeviceId& device)
{
    device = 0;
    TListing listing;
    libusb_device* dev = nullptr;
    if (const FT_STATUS st = findDevice(index, listing, dev); st != FT_OK)
        return st;
    if (ftdi_usb_open_dev(listing.Ctx.get(), dev) < 0)
        return FT_DEVICE_NOT_OPENED;
    std::lock_guard<std::mutex> g(lock_);
    device = next_++;
    open_[device] = listing.Ctx.release();
    return FT_OK;
}

FT_STATUS TFtdiLibBackend::Reset(TFtdiDeviceId device)
{
    ftdi_context* ctx = context(device);
    if (!ctx)
        return FT_INVALID_HANDLE;
    return ftdi_usb_reset(ctx) < 0 ? FT_IO_ERROR : FT_OK;
}

FT_STATUS TFtdiLibBackend::SetDataCharacteristics(TFtdiDeviceId device, std::uint8_t bits, std::uint8_t stop,
                                                  std::uint8_t parity)
{
    ftdi_context* ctx = context(device);
    if (!ctx)
        return FT_INVALID_HANDLE;
    if ((bits != FT_BITS_8 && bits != FT_BITS_7) || (stop != FT_STOP_BITS_1 && stop != FT_STOP_BITS_2)
        || parity > 4)
        return FT_INVALID_PARAMETER;
    const int r = ftdi_set_line_property(ctx, bits == FT_BITS_8 ? BITS_8 : BITS_7,
                                         stop == FT_STOP_BITS_2 ? STOP_BIT_2 : STOP_BIT_1,
                                         static_cast<ftdi_parity_type>(parity));
    return r < 0 ? FT_IO_ERROR : FT_OK;
}

FT_STATUS TFtdiLibBackend::SetBaudRate(TFtdiDeviceId device, std::uint32_t baud)
{
    ftdi_context* ctx = context(device);
    if (!ctx)
        return FT_INVALID_HANDLE;
    if (baud == 0 || baud > 12000000)
        return FT_INVALID_BAUD_RATE;
    const int r = ftdi_set_baudrate(ctx, static_cast<int>(baud));
    if (r == -1)
        return FT_INVALID_BAUD_RATE;
    return r < 0 ? FT_IO_ERROR : FT_OK;
}

FT_STATUS TFtdiLibBackend::Write(TFtdiDeviceId device, const std::uint8_t* data, std::uint32_t n)
{
    ftdi_context* ctx = context(device);
    if (!ctx)
        return FT_INVALID_HANDLE;
    std::uint32_t sent = 0;
    while (sent < n) {
        const int r = ftdi_write_data(ctx, data + sent, static_cast<int>(n - sent));
        if (r < 0)
            return FT_IO_ERROR;
        if (r == 0)
            return FT_IO_ERROR;
        sent += static_cast<std::uint32_t>(r);
    }
    return FT_OK;
}

FT_STATUS TFtdiLibBackend::Read(TFtdiDeviceId device, std::uint8_t* data, std::uint32_t max, std::uint32_t& got,
                                int)
{
    // Called from the device's I/O thread only: one read returns what the chip holds,
    // at the latest after its latency period.
    got = 0;
    ftdi_context* ctx = context(device);
    if (!ctx)
        return FT_INVALID_HANDLE;
    if (max == 0)
        return FT_OK;
    const int r = ftdi_read_data(ctx, data, static_cast<int>(max));
    if (r < 0)
        return FT_IO_ERROR;
    got = static_cast<std::uint32_t>(r);
    return FT_OK;
}

FT_STATUS TFtdiLibBackend::Pending(TFtdiDeviceId, std::uint32_t& count)
{
    // Devices of this backend always have an I/O thread, which counts for them.
    count = 0;
    return FT_NOT_SUPPORTED;
}

FT_STATUS TFtdiLibBackend::Close(TFtdiDeviceId device)
{
    ftdi_context* ctx = nullptr;
    {
        std::lock_guard<std::mutex> g(lock_);
        const auto it = open_.find(device);
        if (it == open_.end())
            return FT_INVALID_HANDLE;
        ctx = it->second;
        open_.erase(it);
    }
    const int r = ftdi_usb_close(ctx);
    ftdi_free(ctx);
    return r < 0 ? FT_IO_ERROR : FT_OK;
}
