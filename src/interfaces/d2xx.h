#pragma once
// Our own small FTDI layer: the D2XX calls the USB drivers and the hardware setup
// make, served by a backend (libftdi1 on real devices, the simulator in tests).
// Whoever creates a driver or lists devices names the backend; a handle remembers
// the backend that opened it, so the calls on an open device need no backend.
//
// Every open device is read continuously into a bounded buffer and written from a
// copy of each buffer handed to FT_Write, by one I/O thread of its own when the
// backend needs one, so the user-interface thread never waits for bytes on the
// wire: FT_GetStatus and FT_Read of the bytes waiting return at once, and a read
// of bytes that have not arrived yet waits at most the read timeout.

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

using FT_STATUS = std::int32_t;
// An id handed out by the layer, never a pointer; 0 is no handle.
using FT_HANDLE = std::uint32_t;

// Status numbers of FTDI's D2XX interface; the drivers log them in decimal.
enum : FT_STATUS {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
    FT_INVALID_BAUD_RATE = 7,
    FT_DEVICE_NOT_OPENED_FOR_ERASE = 8,
    FT_DEVICE_NOT_OPENED_FOR_WRITE = 9,
    FT_FAILED_TO_WRITE_DEVICE = 10,
    FT_EEPROM_READ_FAILED = 11,
    FT_EEPROM_WRITE_FAILED = 12,
    FT_EEPROM_ERASE_FAILED = 13,
    FT_EEPROM_NOT_PRESENT = 14,
    FT_EEPROM_NOT_PROGRAMMED = 15,
    FT_INVALID_ARGS = 16,
    FT_NOT_SUPPORTED = 17,
    FT_OTHER_ERROR = 18,
};

constexpr std::uint8_t FT_BITS_8 = 8;
constexpr std::uint8_t FT_BITS_7 = 7;
constexpr std::uint8_t FT_STOP_BITS_1 = 0;
constexpr std::uint8_t FT_STOP_BITS_2 = 2;
constexpr std::uint8_t FT_PARITY_NONE = 0;

// The longest description a device reports (the D2XX buffer holds 64 bytes with its NUL).
constexpr int FT_DESCRIPTION_LENGTH = 63;

// One device as a backend sees it, between its open and its close.
using TFtdiDeviceId = std::uint64_t;

// What the layer needs of a backend. Calls come from the user-interface thread, and,
// for a backend that asks for I/O threads, Write and Read of an open device from
// that device's thread; a backend keeps its own state safe for that.
class TFtdiBackend {
public:
    virtual ~TFtdiBackend() = default;

    // One listing: the devices present, in the order their indexes count.
    virtual FT_STATUS Count(std::uint32_t& count) = 0;
    virtual FT_STATUS Description(std::uint32_t index, std::string& text) = 0;
    virtual FT_STATUS Open(std::uint32_t index, TFtdiDeviceId& device) = 0;
    virtual FT_STATUS Reset(TFtdiDeviceId device) = 0;
    virtual FT_STATUS SetDataCharacteristics(TFtdiDeviceId device, std::uint8_t bits, std::uint8_t stop,
                                             std::uint8_t parity) = 0;
    virtual FT_STATUS SetBaudRate(TFtdiDeviceId device, std::uint32_t baud) = 0;
    // Hands all n bytes to the device; may block until the device has taken them.
    virtual FT_STATUS Write(TFtdiDeviceId device, const std::uint8_t* data, std::uint32_t n) = 0;
    // Up to max bytes that have arrived, waiting at most waitMs for more when fewer
    // than max are there. got < max after the wait is no error.
    virtual FT_STATUS Read(TFtdiDeviceId device, std::uint8_t* data, std::uint32_t max, std::uint32_t& got,
                           int waitMs) = 0;
    // The bytes waiting now; only asked of backends without I/O threads.
    virtual FT_STATUS Pending(TFtdiDeviceId device, std::uint32_t& count) = 0;
    virtual FT_STATUS Close(TFtdiDeviceId device) = 0;

    // True when Write and Read block on the wire, so each open device gets an I/O thread.
    virtual bool UsesIoThread() const = 0;
    // How long an idle I/O thread rests between reads that found nothing.
    virtual int IdleWaitMs() const { return 2; }
};

using TFtdiBackendPtr = std::shared_ptr<TFtdiBackend>;

// The longest a read waits for bytes that have not arrived (500 ms unless set).
void SetFtdiReadTimeout(int ms);
int FtdiReadTimeout();

// The most bytes an open device keeps waiting; older bytes make room for newer ones.
constexpr std::uint32_t FTDI_RX_BUFFER_SIZE = 65536;
// The most writes an I/O thread keeps queued; a newer frame makes an older one go.
constexpr int FTDI_MAX_QUEUED_WRITES = 8;

// Blocks until the device's I/O thread has written everything handed to it and has
// looked for replies once since (at most timeoutMs). At once for devices without a
// thread. Used where a caller must know the bytes have left, such as a close.
bool FtdiFlush(FT_HANDLE handle, int timeoutMs);

// ---- D2XX calls ----------------------------------------------------------------
// Opens device index of Backend; without a backend no device is found.
FT_STATUS FT_Open(const TFtdiBackendPtr& Backend, int index, FT_HANDLE* handle);
FT_STATUS FT_Close(FT_HANDLE handle);
FT_STATUS FT_ResetDevice(FT_HANDLE handle);
FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, std::uint8_t wordLength, std::uint8_t stopBits,
                                    std::uint8_t parity);
FT_STATUS FT_SetBaudRate(FT_HANDLE handle, std::uint32_t baudRate);
// Takes a copy of the bytes; *written is n when the layer accepted them.
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, std::uint32_t n, std::uint32_t* written);
// rx: the bytes waiting now; tx and events are always 0.
FT_STATUS FT_GetStatus(FT_HANDLE handle, std::uint32_t* rx, std::uint32_t* tx, std::uint32_t* events);
// Up to n bytes, waiting at most the read timeout for those not there yet.
FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, std::uint32_t n, std::uint32_t* got);

// ---- The program's binding ------------------------------------------------------
extern std::uint32_t FT_Device_Count;
// The description of the last successful listing by index; empty before the first.
extern QString FT_Device_String;
extern std::uint32_t FT_Device_Location;
extern FT_HANDLE FT_Handle;

// The listing calls ask Backend; without one they find no device.
FT_STATUS GetFTDeviceCount(const TFtdiBackendPtr& Backend);
FT_STATUS GetFTDeviceDescription(const TFtdiBackendPtr& Backend, int Index);
// Nothing calls the location calls; the layer does not offer locations.
FT_STATUS GetFTDeviceLocation(int Index);
FT_STATUS Open_USB_Device_By_Device_Location(std::uint32_t Location, FT_HANDLE& Handle);
FT_STATUS Reset_USB_Device(FT_HANDLE Handle);
FT_STATUS Close_USB_Device(FT_HANDLE Handle);
QString GetDeviceDescriptionByLocation(const TFtdiBackendPtr& Backend, std::uint32_t Location);
