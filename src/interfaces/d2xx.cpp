/*
 * Maps FT_HANDLE ids to open devices in one process-wide table guarded by a mutex. Each entry
 * holds its backend, the backend's device id and, when the backend asks for one, an I/O thread.
 * Writes, reads and status queries go to the thread when there is one and to the backend
 * otherwise. Control calls pass through control(). The listing calls leave their results in
 * FT_Device_Count and FT_Device_String.
 */
#include "interfaces/d2xx.h"

#include "interfaces/ftdiiothread.h"

#include <map>
#include <mutex>

// Changed only by a successful GetFTDeviceCount.
std::uint32_t FT_Device_Count = 0;
QString FT_Device_String;
std::uint32_t FT_Device_Location = 0;
FT_HANDLE FT_Handle = 0;

namespace {

// Held through shared_ptr, so a call that has found a device keeps it alive while FT_Close takes
// it out of the table.
struct TOpenDevice {
    std::shared_ptr<TFtdiBackend> backend;
    TFtdiDeviceId device = 0;
    std::unique_ptr<TFtdiIoThread> io;
};

struct TLayer {
    std::mutex lock;
    std::map<FT_HANDLE, std::shared_ptr<TOpenDevice>> open;
    // Counts up from 1; FT_Open skips 0 when the counter wraps.
    FT_HANDLE nextHandle = 1;
    int readTimeoutMs = 500;
};

TLayer& layer()
{
    // A function-local static, created on first use.
    static TLayer l;
    return l;
}

std::shared_ptr<TOpenDevice> find(FT_HANDLE handle)
{
    TLayer& l = layer();
    std::lock_guard<std::mutex> g(l.lock);
    const auto it = l.open.find(handle);
    // Returns a shared copy, so the lock is released before the device is used.
    return it == l.open.end() ? nullptr : it->second;
}

// Control calls of a device with an I/O thread run on that thread, like its frames:
// one device is never used from two threads at once, and the caller never waits on
// the device (a failure shows at the next write or status query).
FT_STATUS control(FT_HANDLE handle, const std::function<FT_STATUS(TFtdiBackend&, TFtdiDeviceId)>& call)
{
    const auto d = find(handle);
    if (!d)
        return FT_INVALID_HANDLE;
    if (d->io) {
        auto backend = d->backend;
        const TFtdiDeviceId device = d->device;
        // The lambda takes its own copy of the backend pointer, which keeps the backend alive for
        // as long as the call runs on the thread.
        return d->io->Call([backend, device, call] { return call(*backend, device); });
    }
    return call(*d->backend, d->device);
}

} // namespace

void SetFtdiReadTimeout(int ms)
{
    TLayer& l = layer();
    std::lock_guard<std::mutex> g(l.lock);
    // Negative timeouts become 0: -5 gives 0.
    l.readTimeoutMs = ms < 0 ? 0 : ms;
}

int FtdiReadTimeout()
{
    TLayer& l = layer();
    std::lock_guard<std::mutex> g(l.lock);
    return l.readTimeoutMs;
}

bool FtdiFlush(FT_HANDLE handle, int timeoutMs)
{
    const auto d = find(handle);
    if (!d)
        return false;
    // With no thread there is nothing queued, so the answer is true.
    return !d->io || d->io->Flush(timeoutMs);
}

FT_STATUS FT_Open(const TFtdiBackendPtr& Backend, int index, FT_HANDLE* handle)
{
    if (!handle)
        return FT_INVALID_PARAMETER;
    *handle = 0;
    // *handle is cleared first, so every failure leaves it at 0.
    if (index < 0 || !Backend)
        return FT_DEVICE_NOT_FOUND;
    const TFtdiBackendPtr backend = Backend;
    TFtdiDeviceId device = 0;
    const FT_STATUS st = backend->Open(static_cast<std::uint32_t>(index), device);
    if (st != FT_OK)
        return st;
    auto d = std::make_shared<TOpenDevice>();
    d->backend = backend;
    d->device = device;
    if (backend->UsesIoThread())
        d->io = std::make_unique<TFtdiIoThread>(backend, device);
    TLayer& l = layer();
    std::lock_guard<std::mutex> g(l.lock);
    FT_HANDLE h = l.nextHandle++;
    // After 0xFFFFFFFF the counter yields 0; that value is passed over and handle 1 is given out
    // instead.
    if (h == 0)
        h = l.nextHandle++;
    l.open[h] = std::move(d);
    *handle = h;
    return FT_OK;
}

FT_STATUS FT_Close(FT_HANDLE handle)
{
    std::shared_ptr<TOpenDevice> d;
    {
        TLayer& l = layer();
        std::lock_guard<std::mutex> g(l.lock);
        const auto it = l.open.find(handle);
        if (it == l.open.end())
            return FT_INVALID_HANDLE;
        // The entry leaves the table under the lock, but the close runs outside it, so other calls
        // are not held up by a slow close.
        d = std::move(it->second);
        l.open.erase(it);
    }
    // The thread ends before the device closes under it.
    d->io.reset();
    return d->backend->Close(d->device);
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle)
{
    return control(handle, [](TFtdiBackend& b, TFtdiDeviceId dev) { return b.Reset(dev); });
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity)
{
    return control(handle, [=](TFtdiBackend& b, TFtdiDeviceId dev) {
        return b.SetDataCharacteristics(dev, wordLength, stopBits, parity);
    });
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate)
{
    return control(handle, [=](TFtdiBackend& b, TFtdiDeviceId dev) { return b.SetBaudRate(dev, baudRate); });
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t n, std::uint32_t* written)
{
    if (written)
        *written = 0;
    const auto d = find(handle);
    if (!d)
        return FT_INVALID_HANDLE;
    // A null buffer is accepted only when n is 0.
    if (!buffer && n > 0)
        return FT_INVALID_PARAMETER;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    const FT_STATUS st = d->io ? d->io->Write(bytes, n) : d->backend->Write(d->device, bytes, n);
    if (st == FT_OK && written)
        *written = n;
    return st;
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, std::uint32_t* rx, std::uint32_t* tx, std::uint32_t* events)
{
    if (tx)
        *tx = 0;
    if (events)
        *events = 0;
    std::uint32_t count = 0;
    if (rx)
        *rx = 0;
    const auto d = find(handle);
    if (!d)
        return FT_INVALID_HANDLE;
    const FT_STATUS st = d->io ? d->io->Pending(count) : d->backend->Pending(d->device, count);
    // rx stays 0 unless the query succeeded.
    if (st == FT_OK && rx)
        *rx = count;
    return st;
}

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t n, std::uint32_t* got)
{
    std::uint32_t count = 0;
    if (got)
        *got = 0;
    const auto d = find(handle);
    if (!d)
        return FT_INVALID_HANDLE;
    if (!buffer && n > 0)
        return FT_INVALID_PARAMETER;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // The timeout is read once per call; a change made during the read applies from the next read.
    const int timeout = FtdiReadTimeout();
    const FT_STATUS st =
        d->io ? d->io->Read(bytes, n, count, timeout) : d->backend->Read(d->device, bytes, n, count, timeout);
    // got is capped at n, even when the backend reports more.
    if (got)
        *got = count > n ? n : count;
    return st;
}

FT_STATUS GetFTDeviceCount(const TFtdiBackendPtr& Backend)
{
    if (!Backend)
        return FT_DEVICE_NOT_FOUND;
    std::uint32_t n = 0;
    const FT_STATUS st = Backend->Count(n);
    // On failure the previous count stays.
    if (st == FT_OK)
        FT_Device_Count = n;
    return st;
}

FT_STATUS GetFTDeviceDescription(const TFtdiBackendPtr& Backend, int Index)
{
    if (Index < 0 || !Backend)
        return FT_DEVICE_NOT_FOUND;
    std::string text;
    const FT_STATUS st = Backend->Description(static_cast<std::uint32_t>(Index), text);
    if (st != FT_OK)
        return st;
    // Longer texts keep their first FT_DESCRIPTION_LENGTH bytes: a 70-byte text keeps 63.
    if (text.size() > static_cast<std::size_t>(FT_DESCRIPTION_LENGTH))
        text.resize(FT_DESCRIPTION_LENGTH);
    // The text ends at its first NUL, as the device's string buffer would.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    // The bytes are read as UTF-8.
    FT_Device_String = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return FT_OK;
}

FT_STATUS GetFTDeviceLocation(int) { return FT_NOT_SUPPORTED; }

FT_STATUS Open_USB_Device_By_Device_Location(std::uint32_t, FT_HANDLE& Handle)
{
    Handle = 0;
    return FT_NOT_SUPPORTED;
}

FT_STATUS Reset_USB_Device(FT_HANDLE Handle) { return FT_ResetDevice(Handle); }

FT_STATUS Close_USB_Device(FT_HANDLE Handle) { return FT_Close(Handle); }

QString GetDeviceDescriptionByLocation(const TFtdiBackendPtr& Backend, std::uint32_t Location)
{
    // The location is taken as a listing index, checked against a fresh count each time; an index
    // at or past the count gives an empty string.
    if (GetFTDeviceCount(Backend) != FT_OK || Location >= FT_Device_Count)
        return QString();
    if (GetFTDeviceDescription(Backend, static_cast<int>(Location)) != FT_OK)
        return QString();
    return FT_Device_String;
}
