#pragma once
// A backend of the FTDI layer that simulates the maker's interfaces (output,
// stand-alone and input) and a foreign FTDI device. It records every call and every
// frame, fails any call on request and runs on a virtual clock, so tests script
// replies, faults and chunked delivery and never wait on a real one.
//
// Use: auto sim = std::make_shared<TFtdiSimulator>(); auto out = sim->AddOutputInterface();
// hand sim to the drivers or the interface list (TInterfaceIO); ... then look at
// out->Frames() and sim->Calls().

#include "interfaces/d2xx.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TFtdiSimulator;

using TBytes = std::vector<std::uint8_t>;

// One simulated device. Its state is guarded by the simulator's lock, so tests may
// look at it while an I/O thread talks to it.
class TSimDevice {
public:
    TSimDevice(TFtdiSimulator& sim, std::string description);
    virtual ~TSimDevice() = default;

    const std::string& Description() const { return description_; }
    void SetDescription(std::string description);
    bool IsOpen() const;
    std::uint32_t Baud() const;
    std::uint8_t Bits() const;
    std::uint8_t Stop() const;
    std::uint8_t Parity() const;
    int ResetCount() const;
    // Every byte the program wrote to the device since it was added.
    TBytes Written() const;

    // Bytes for the program, available after delayMs of virtual time.
    void Send(const TBytes& bytes, int delayMs = 0);
    // At most k bytes become visible per status query (0: no limit), so that
    // what the device sends straddles the program's reads.
    void SetChunk(std::uint32_t k);
    // Bytes sent but not yet read by the program.
    std::size_t Unread() const;

protected:
    friend class TFtdiSimulator;
    // Called with the simulator's lock held.
    virtual void Received(const std::uint8_t* data, std::uint32_t n) {}
    virtual void Polled() {}
    // Whether the line settings let the device's bytes through unharmed.
    virtual bool LineGood() const { return true; }
    bool LineIs(std::uint32_t baud, std::uint8_t bits, std::uint8_t stop, std::uint8_t parity) const;
    void SendLocked(const TBytes& bytes, int delayMs);
    std::int64_t Now() const;
    std::recursive_mutex& lock() const;

    TFtdiSimulator& sim_;

private:
    struct TQueued {
        std::int64_t at;
        std::uint8_t byte;
    };
    std::uint32_t available(std::int64_t now) const;
    std::uint32_t take(std::uint8_t* data, std::uint32_t n, std::int64_t now);

    std::string description_;
    bool open_ = false;
    std::uint32_t baud_ = 9600;
    std::uint8_t bits_ = 8;
    std::uint8_t stop_ = 0;
    std::uint8_t parity_ = 0;
    int resets_ = 0;
    std::uint32_t chunk_ = 0;
    std::uint32_t visible_ = 0; // bytes made visible by status queries while chunked
    TBytes written_;
    std::deque<TQueued> out_;
};

// The maker's output interface: 115200 baud, 8 data bits, 2 stop bits, no parity.
// It recognises each frame 6A B2 + 512 values + A6 in what it receives, whatever the
// write boundaries, and sends nothing back unless told to.
class TSimOutputInterface : public TSimDevice {
public:
    explicit TSimOutputInterface(TFtdiSimulator& sim, std::string description = "Korvane USB interface");

    // Each complete frame received at the right line settings, 515 bytes each.
    std::vector<TBytes> Frames() const;
    // Frames received at other line settings (the wire would have garbled them).
    int GarbledFrames() const;
    // Bytes sent back after every frame from now on / after the next frame only.
    void ReplyAfterEachFrame(const TBytes& bytes);
    void ReplyAfterNextFrame(const TBytes& bytes);

protected:
    void Received(const std::uint8_t* data, std::uint32_t n) override;
    bool LineGood() const override;
    // A byte outside any frame.
    virtual void Stray(std::uint8_t byte) {}
    virtual void FrameDone();
    bool InFrame() const { return !frame_.empty(); }
    void FeedFrame(std::uint8_t byte);

private:
    TBytes frame_;
    std::vector<TBytes> frames_;
    int garbled_ = 0;
    TBytes eachReply_;
    TBytes nextReply_;
};

// The maker's stand-alone interface: the output interface, its stand-alone mode reply
// and its program mode (C7 while Blackout and F1 are held, 82 -> 42, then pages).
class TSimStandAloneInterface : public TSimOutputInterface {
public:
    explicit TSimStandAloneInterface(TFtdiSimulator& sim, std::string description = "Korvane SA USB interface");

    // C8 after each frame while on.
    void SetStandAloneMode(bool on);
    // While held, the device offers C7 (at most every 50 ms) until it receives 82.
    void PressBlackoutAndF1(bool held = true);
    // Virtual time between 82 and its 42 (5 ms unless set); -1 never answers.
    void SetProgramModeDelay(int ms);
    // Virtual time before each one-byte reply in program mode (1 ms unless set).
    void SetReplyDelay(int ms);
    // The part (1, 2 or 3) of page k (counted from 0 in the order received) that
    // gets a wrong reply, or no reply at all.
    void NakAt(int page, int part);
    void SilentAt(int page, int part);
    void SilentOnExit(bool silent);

    bool InProgramMode() const;
    int ProgramModeEntries() const;
    int ProgramModeExits() const;
    // Page numbers in the order the pages were stored, and the last data of each.
    std::vector<int> PageNumbers() const;
    std::map<int, TBytes> Pages() const;

protected:
    void Received(const std::uint8_t* data, std::uint32_t n) override;
    void Polled() override;
    void FrameDone() override;

private:
    void ProgramByte(std::uint8_t b);
    void Reply(int part, std::uint8_t ack);

    bool standAlone_ = false;
    bool held_ = false;
    std::int64_t lastC7_ = -1;
    int modeDelay_ = 5;
    int replyDelay_ = 1;
    bool programMode_ = false;
    int entries_ = 0;
    int exits_ = 0;
    enum class TStep { Idle, Address, Data } step_ = TStep::Idle;
    TBytes part_;
    int pagesSeen_ = 0;
    int nakPage_ = -1, nakPart_ = 0;
    int silentPage_ = -1, silentPart_ = 0;
    bool silentExit_ = false;
    std::vector<int> pageNumbers_;
    std::map<int, TBytes> pages_;
};

// The maker's input interface: it streams BE BF hi lo + values for every DMX frame it
// receives; meaningful only at 250000 baud, 8 data bits, 1 stop bit, no parity.
class TSimInputInterface : public TSimDevice {
public:
    explicit TSimInputInterface(TFtdiSimulator& sim, std::string description = "Korvane INPUT USB interface");
    void PushFrame(const TBytes& values);
    void PushRaw(const TBytes& bytes);

protected:
    bool LineGood() const override;
};

class TFtdiSimulator : public TFtdiBackend {
public:
    TFtdiSimulator();

    std::shared_ptr<TSimOutputInterface> AddOutputInterface(std::string description = "Korvane USB interface");
    std::shared_ptr<TSimStandAloneInterface> AddStandAloneInterface();
    std::shared_ptr<TSimInputInterface> AddInputInterface();
    // An FTDI device of someone else's: it lists and opens, and ignores what it gets.
    std::shared_ptr<TSimDevice> AddForeignDevice(std::string description = "FT232R USB UART");
    // Unplugs the device at a listing index; the later devices move down one index.
    void Unplug(std::uint32_t index);
    std::shared_ptr<TSimDevice> Device(std::uint32_t index) const;

    // Every call in order: "count", "description(i)", "open(i)", "reset[i]",
    // "data[i](bits,stop,parity)", "baud[i](rate)", "write[i](n)", "status[i]",
    // "read[i](n)", "close[i]" (i the device's listing index when opened). Reads and
    // status queries made by an I/O thread are not recorded.
    std::vector<std::string> Calls() const;
    void ClearCalls();

    // Fails calls of one kind ("count", "description", "open", "reset", "data",
    // "baud", "write", "status", "read", "close") with status: the first `after`
    // calls still pass, then `times` calls fail (times < 0: every later call).
    // SIM_THROWS as status makes the call throw std::runtime_error instead (only
    // for devices without an I/O thread, whose calls come from the caller's thread).
    void InjectFault(const std::string& kind, FT_STATUS status, int after = 0, int times = 1);
    static constexpr FT_STATUS SIM_THROWS = -1;
    void ClearFaults();

    // Virtual time in ms. A read that waits for bytes moves it on; so does the sleeper.
    std::int64_t NowMs() const;
    void Advance(int ms);
    // A sleeper for code that pauses: it moves the virtual clock instead of waiting.
    std::function<void(int)> Sleeper();

    // Open devices get an I/O thread in the layer, as on real hardware (off unless set).
    void SetUseIoThread(bool on);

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
    bool UsesIoThread() const override;
    int IdleWaitMs() const override { return 1; }

private:
    friend class TSimDevice;
    struct TOpen {
        std::shared_ptr<TSimDevice> device;
        std::uint32_t index;
    };
    struct TFault {
        std::string kind;
        FT_STATUS status;
        int after;
        int times;
    };
    template <class T, class... A>
    std::shared_ptr<T> add(A&&... args);
    bool fault(const std::string& kind, FT_STATUS& status);
    void record(std::string call);
    TOpen* find(TFtdiDeviceId device);

    mutable std::recursive_mutex lock_;
    std::vector<std::shared_ptr<TSimDevice>> devices_;
    std::map<TFtdiDeviceId, TOpen> open_;
    TFtdiDeviceId next_ = 1;
    std::vector<std::string> calls_;
    std::vector<TFault> faults_;
    std::int64_t now_ = 0;
    bool useIoThread_ = false;
};
