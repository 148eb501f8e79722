/*
 * Simulates FTDI serial devices on a virtual millisecond clock for tests. TFtdiSimulator owns the
 * device list, open handles, the log of call names, injected faults and the clock, all guarded by
 * one recursive mutex; device methods take that same mutex through lock(). Write appends bytes to
 * a device's written log and passes them to its Received. Output interfaces assemble frames there,
 * and the stand-alone interface also runs a page-programming exchange. Replies are queued with
 * timestamps by SendLocked, and Pending and Read only expose bytes whose time has come; Read
 * advances the clock when asked to wait.
 */
#include "support/ftdisimulator.h"

#include <algorithm>
#include <stdexcept>

namespace {
using TGuard = std::lock_guard<std::recursive_mutex>;

// FeedFrame checks the end byte once a frame has collected this many bytes, counting both start
// bytes.
constexpr int kFrameSize = 515;
// The simulated devices send this byte in place of an acknowledgement.
constexpr std::uint8_t kNak = 0xEE;
} // namespace

// ---- TSimDevice -----------------------------------------------------------------

TSimDevice::TSimDevice(TFtdiSimulator& sim, std::string description)
    : sim_(sim), description_(std::move(description))
{
}

void TSimDevice::SetDescription(std::string description)
{
    TGuard g(lock());
    description_ = std::move(description);
}

bool TSimDevice::IsOpen() const
{
    TGuard g(lock());
    return open_;
}

std::uint32_t TSimDevice::Baud() const
{
    TGuard g(lock());
    return baud_;
}

std::uint8_t TSimDevice::Bits() const
{
    TGuard g(lock());
    return bits_;
}

std::uint8_t TSimDevice::Stop() const
{
    TGuard g(lock());
    return stop_;
}

std::uint8_t TSimDevice::Parity() const
{
    TGuard g(lock());
    return parity_;
}

int TSimDevice::ResetCount() const
{
    TGuard g(lock());
    return resets_;
}

TBytes TSimDevice::Written() const
{
    TGuard g(lock());
    return written_;
}

void TSimDevice::Send(const TBytes& bytes, int delayMs)
{
    TGuard g(lock());
    SendLocked(bytes, delayMs);
}

void TSimDevice::SetChunk(std::uint32_t k)
{
    TGuard g(lock());
    chunk_ = k;
    visible_ = 0;
}

std::size_t TSimDevice::Unread() const
{
    TGuard g(lock());
    return out_.size();
}

bool TSimDevice::LineIs(std::uint32_t baud, std::uint8_t bits, std::uint8_t stop, std::uint8_t parity) const
{
    return baud_ == baud && bits_ == bits && stop_ == stop && parity_ == parity;
}

void TSimDevice::SendLocked(const TBytes& bytes, int delayMs)
{
    // A negative delay counts as zero.
    std::int64_t at = sim_.now_ + std::max(0, delayMs);
    // Bytes leave the device in order: none comes before the one sent ahead of it.
    if (!out_.empty())
        at = std::max(at, out_.back().at);
    // Every byte of one call gets the same timestamp, so the whole reply becomes readable at once.
    for (const std::uint8_t b : bytes)
        out_.push_back({at, b});
}

std::int64_t TSimDevice::Now() const { return sim_.now_; }

std::recursive_mutex& TSimDevice::lock() const { return sim_.lock_; }

// Timestamps in out_ never decrease, so stopping at the first future byte gives the count of every
// byte that is ready.
std::uint32_t TSimDevice::available(std::int64_t now) const
{
    std::uint32_t n = 0;
    for (const TQueued& q : out_) {
        if (q.at > now)
            break;
        ++n;
    }
    return n;
}

// Ready bytes are consumed even when the line settings are wrong; in that case each byte is
// delivered as 0xFF. visible_ shrinks by the number taken and cannot drop below zero.
std::uint32_t TSimDevice::take(std::uint8_t* data, std::uint32_t n, std::int64_t now)
{
    const std::uint32_t count = std::min(n, available(now));
    const bool good = LineGood();
    for (std::uint32_t i = 0; i < count; ++i) {
        data[i] = good ? out_.front().byte : 0xFF;
        out_.pop_front();
    }
    // The remaining visible count stays in step with the queue for chunked Pending.
    visible_ = visible_ > count ? visible_ - count : 0;
    return count;
}

// ---- TSimOutputInterface ------------------------------------------------------------

TSimOutputInterface::TSimOutputInterface(TFtdiSimulator& sim, std::string description)
    : TSimDevice(sim, std::move(description))
{
}

std::vector<TBytes> TSimOutputInterface::Frames() const
{
    TGuard g(lock());
    return frames_;
}

int TSimOutputInterface::GarbledFrames() const
{
    TGuard g(lock());
    return garbled_;
}

void TSimOutputInterface::ReplyAfterEachFrame(const TBytes& bytes)
{
    TGuard g(lock());
    eachReply_ = bytes;
}

void TSimOutputInterface::ReplyAfterNextFrame(const TBytes& bytes)
{
    TGuard g(lock());
    nextReply_ = bytes;
}

// Only 115200 baud, 8 bits, two stop bits and parity 0 count as good; frames received under other
// settings are counted as garbled.
bool TSimOutputInterface::LineGood() const { return LineIs(115200, 8, FT_STOP_BITS_2, 0); }

void TSimOutputInterface::Received(const std::uint8_t* data, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        FeedFrame(data[i]);
}

// Builds frames byte by byte. A frame must start with 0x6A followed by 0xB2. If the second byte is
// anything else, the 0x6A is passed to Stray and that byte is fed again as a possible new start.
// So 0x6A 0x6A 0xB2 reports one stray byte and keeps the second frame going.
void TSimOutputInterface::FeedFrame(std::uint8_t b)
{
    const std::size_t at = frame_.size();
    if (at == 0) {
        if (b == 0x6A)
            frame_.push_back(b);
        else
            Stray(b);
        return;
    }
    if (at == 1 && b != 0xB2) {
        frame_.clear();
        Stray(0x6A);
        FeedFrame(b);
        return;
    }
    frame_.push_back(b);
    if (frame_.size() < static_cast<std::size_t>(kFrameSize))
        return;
    // A full-length frame that does not end in 0xA6 is dropped without a reply and without
    // counting as garbled.
    if (b == 0xA6) {
        if (LineGood())
            frames_.push_back(frame_);
        else
            ++garbled_;
        frame_.clear();
        FrameDone();
    } else {
        frame_.clear();
    }
}

void TSimOutputInterface::FrameDone()
{
    // A one-shot reply takes the place of the per-frame reply for that frame; it does not come in
    // addition to it.
    if (!nextReply_.empty()) {
        SendLocked(nextReply_, 0);
        nextReply_.clear();
    } else if (!eachReply_.empty()) {
        SendLocked(eachReply_, 0);
    }
}

// ---- TSimStandAloneInterface --------------------------------------------------------

TSimStandAloneInterface::TSimStandAloneInterface(TFtdiSimulator& sim, std::string description)
    : TSimOutputInterface(sim, std::move(description))
{
}

void TSimStandAloneInterface::SetStandAloneMode(bool on)
{
    TGuard g(lock());
    standAlone_ = on;
}

void TSimStandAloneInterface::PressBlackoutAndF1(bool held)
{
    // Resetting lastC7_ to -1 makes the next poll send 0xC7 at once.
    TGuard g(lock());
    held_ = held;
    lastC7_ = -1;
    // A new press starts over, as after a power cycle of the interface.
    if (held)
        programMode_ = false;
}

void TSimStandAloneInterface::SetProgramModeDelay(int ms)
{
    TGuard g(lock());
    modeDelay_ = ms;
}

void TSimStandAloneInterface::SetReplyDelay(int ms)
{
    TGuard g(lock());
    replyDelay_ = ms;
}

void TSimStandAloneInterface::NakAt(int page, int part)
{
    TGuard g(lock());
    nakPage_ = page;
    nakPart_ = part;
}

void TSimStandAloneInterface::SilentAt(int page, int part)
{
    TGuard g(lock());
    silentPage_ = page;
    silentPart_ = part;
}

void TSimStandAloneInterface::SilentOnExit(bool silent)
{
    TGuard g(lock());
    silentExit_ = silent;
}

bool TSimStandAloneInterface::InProgramMode() const
{
    TGuard g(lock());
    return programMode_;
}

int TSimStandAloneInterface::ProgramModeEntries() const
{
    TGuard g(lock());
    return entries_;
}

int TSimStandAloneInterface::ProgramModeExits() const
{
    TGuard g(lock());
    return exits_;
}

std::vector<int> TSimStandAloneInterface::PageNumbers() const
{
    TGuard g(lock());
    return pageNumbers_;
}

std::map<int, TBytes> TSimStandAloneInterface::Pages() const
{
    TGuard g(lock());
    return pages_;
}

void TSimStandAloneInterface::Polled()
{
    // While the buttons are held outside program mode, each poll queues 0xC7, but at most once per
    // 50 ms of virtual time.
    if (held_ && !programMode_ && (lastC7_ < 0 || Now() - lastC7_ >= 50)) {
        SendLocked({0xC7}, 0);
        lastC7_ = Now();
    }
}

void TSimStandAloneInterface::FrameDone()
{
    TSimOutputInterface::FrameDone();
    // In stand-alone mode, each completed frame is followed by 0xC8, queued after any frame reply.
    if (standAlone_)
        SendLocked({0xC8}, 0);
}

void TSimStandAloneInterface::Received(const std::uint8_t* data, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t b = data[i];
        // Once program mode is entered, every byte goes to ProgramByte and none reaches the frame
        // parser.
        if (programMode_) {
            ProgramByte(b);
        } else if (!InFrame() && b == 0x82 && held_) {
            programMode_ = true;
            ++entries_;
            step_ = TStep::Idle;
            if (modeDelay_ >= 0)
                SendLocked({0x42}, modeDelay_);
        } else {
            FeedFrame(b);
        }
    }
}

void TSimStandAloneInterface::Reply(int part, std::uint8_t ack)
{
    // pagesSeen_ counts finished data parts. Parts are numbered 1 for the start byte, 2 for the
    // address and 3 for the data. A silent match sends nothing, and a NAK match sends kNak in
    // place of the acknowledgement.
    if (pagesSeen_ == silentPage_ && part == silentPart_)
        return;
    SendLocked({pagesSeen_ == nakPage_ && part == nakPart_ ? kNak : ack}, replyDelay_);
}

void TSimStandAloneInterface::ProgramByte(std::uint8_t b)
{
    // Each page runs through three steps. It starts with 0x3C, then three address bytes: a
    // big-endian page number and 0x50. Then come 129 bytes: 128 bytes of data and 0x50. For
    // example, the address bytes 0x01 0x02 0x50 record page 258. In the Idle step, 0x3D leaves
    // program mode and also releases the held buttons.
    switch (step_) {
    case TStep::Idle:
        if (b == 0x3C) {
            Reply(1, 0x3C);
            step_ = TStep::Address;
            part_.clear();
        } else if (b == 0x3D) {
            programMode_ = false;
            held_ = false;
            ++exits_;
            if (!silentExit_)
                SendLocked({0x3C}, replyDelay_);
        } else {
            SendLocked({kNak}, replyDelay_);
        }
        break;
    case TStep::Address:
        part_.push_back(b);
        if (part_.size() == 3) {
            if (part_[2] == 0x50) {
                Reply(2, 0x3C);
                step_ = TStep::Data;
                pageNumbers_.push_back(part_[0] * 256 + part_[1]);
            } else {
                // A bad address terminator sends kNak and goes back to Idle without advancing
                // pagesSeen_.
                SendLocked({kNak}, replyDelay_);
                step_ = TStep::Idle;
            }
            part_.clear();
        }
        break;
    case TStep::Data:
        part_.push_back(b);
        if (part_.size() == 129) {
            if (part_[128] == 0x50) {
                pages_[pageNumbers_.back()] = TBytes(part_.begin(), part_.begin() + 128);
                Reply(3, 0x3C);
            } else {
                // A bad data terminator removes the page number recorded at the address step.
                // pagesSeen_ still advances, so later NakAt and SilentAt positions count this
                // page.
                pageNumbers_.pop_back();
                SendLocked({kNak}, replyDelay_);
            }
            ++pagesSeen_;
            part_.clear();
            step_ = TStep::Idle;
        }
        break;
    }
}

// ---- TSimInputInterface -------------------------------------------------------------

TSimInputInterface::TSimInputInterface(TFtdiSimulator& sim, std::string description)
    : TSimDevice(sim, std::move(description))
{
}

void TSimInputInterface::PushFrame(const TBytes& values)
{
    // The header is 0xBE 0xBF followed by a big-endian 16-bit count; for example, 513 values give
    // the bytes 0x02 0x01.
    TBytes bytes{0xBE, 0xBF, static_cast<std::uint8_t>(values.size() >> 8),
                 static_cast<std::uint8_t>(values.size() & 0xFF)};
    bytes.insert(bytes.end(), values.begin(), values.end());
    Send(bytes);
}

void TSimInputInterface::PushRaw(const TBytes& bytes) { Send(bytes); }

// Input devices only deliver real bytes at 250000 baud, 8 bits, one stop bit and parity 0.
bool TSimInputInterface::LineGood() const { return LineIs(250000, 8, FT_STOP_BITS_1, 0); }

// ---- TFtdiSimulator -----------------------------------------------------------------

TFtdiSimulator::TFtdiSimulator() = default;

template <class T, class... A>
std::shared_ptr<T> TFtdiSimulator::add(A&&... args)
{
    // The device is built before the lock is taken; its constructor only stores the simulator
    // reference and the description.
    auto device = std::make_shared<T>(*this, std::forward<A>(args)...);
    TGuard g(lock_);
    devices_.push_back(device);
    return device;
}

std::shared_ptr<TSimOutputInterface> TFtdiSimulator::AddOutputInterface(std::string description)
{
    return add<TSimOutputInterface>(std::move(description));
}

std::shared_ptr<TSimStandAloneInterface> TFtdiSimulator::AddStandAloneInterface()
{
    return add<TSimStandAloneInterface>();
}

std::shared_ptr<TSimInputInterface> TFtdiSimulator::AddInputInterface() { return add<TSimInputInterface>(); }

std::shared_ptr<TSimDevice> TFtdiSimulator::AddForeignDevice(std::string description)
{
    return add<TSimDevice>(std::move(description));
}

void TFtdiSimulator::Unplug(std::uint32_t index)
{
    TGuard g(lock_);
    // An index out of range is ignored. After an erase, later devices move down by one, so Count,
    // Description and Open all see the new order.
    if (index >= devices_.size())
        return;
    const auto device = devices_[index];
    devices_.erase(devices_.begin() + index);
    // Handles of an unplugged device fail from now on.
    for (auto it = open_.begin(); it != open_.end();) {
        if (it->second.device == device)
            it = open_.erase(it);
        else
            ++it;
    }
    // Clearing open_ lets a test still holding the pointer see the device as closed.
    device->open_ = false;
}

std::shared_ptr<TSimDevice> TFtdiSimulator::Device(std::uint32_t index) const
{
    TGuard g(lock_);
    return index < devices_.size() ? devices_[index] : nullptr;
}

std::vector<std::string> TFtdiSimulator::Calls() const
{
    TGuard g(lock_);
    return calls_;
}

void TFtdiSimulator::ClearCalls()
{
    TGuard g(lock_);
    calls_.clear();
}

void TFtdiSimulator::InjectFault(const std::string& kind, FT_STATUS status, int after, int times)
{
    TGuard g(lock_);
    faults_.push_back({kind, status, after, times});
}

void TFtdiSimulator::ClearFaults()
{
    TGuard g(lock_);
    faults_.clear();
}

std::int64_t TFtdiSimulator::NowMs() const
{
    TGuard g(lock_);
    return now_;
}

void TFtdiSimulator::Advance(int ms)
{
    TGuard g(lock_);
    now_ += std::max(0, ms);
}

std::function<void(int)> TFtdiSimulator::Sleeper()
{
    return [this](int ms) { Advance(ms); };
}

void TFtdiSimulator::SetUseIoThread(bool on)
{
    TGuard g(lock_);
    useIoThread_ = on;
}

bool TFtdiSimulator::UsesIoThread() const
{
    TGuard g(lock_);
    return useIoThread_;
}

// Picks the first entry of this kind whose times is not zero. after skips that many matching calls
// before the entry fires. A negative times never runs out, because times only decreases while it
// is positive. For example, after 1 and times 2 make the second and third calls fail. SIM_THROWS
// throws in place of returning a status.
bool TFtdiSimulator::fault(const std::string& kind, FT_STATUS& status)
{
    for (TFault& f : faults_) {
        if (f.kind != kind || f.times == 0)
            continue;
        if (f.after > 0) {
            --f.after;
            continue;
        }
        if (f.times > 0)
            --f.times;
        if (f.status == SIM_THROWS)
            throw std::runtime_error("Simulated failure of " + kind);
        status = f.status;
        return true;
    }
    return false;
}

void TFtdiSimulator::record(std::string call) { calls_.push_back(std::move(call)); }

TFtdiSimulator::TOpen* TFtdiSimulator::find(TFtdiDeviceId device)
{
    const auto it = open_.find(device);
    return it == open_.end() ? nullptr : &it->second;
}

FT_STATUS TFtdiSimulator::Count(std::uint32_t& count)
{
    TGuard g(lock_);
    // The call is logged before the fault check, so failed calls still appear in Calls.
    record("count");
    count = 0;
    FT_STATUS st = FT_OK;
    if (fault("count", st))
        return st;
    count = static_cast<std::uint32_t>(devices_.size());
    return FT_OK;
}

FT_STATUS TFtdiSimulator::Description(std::uint32_t index, std::string& text)
{
    TGuard g(lock_);
    record("description(" + std::to_string(index) + ")");
    FT_STATUS st = FT_OK;
    if (fault("description", st))
        return st;
    if (index >= devices_.size())
        return FT_DEVICE_NOT_FOUND;
    text = devices_[index]->description_;
    return FT_OK;
}

FT_STATUS TFtdiSimulator::Open(std::uint32_t index, TFtdiDeviceId& device)
{
    TGuard g(lock_);
    record("open(" + std::to_string(index) + ")");
    device = 0;
    FT_STATUS st = FT_OK;
    // On failure, device stays 0.
    if (fault("open", st))
        return st;
    if (index >= devices_.size())
        return FT_DEVICE_NOT_FOUND;
    const auto& d = devices_[index];
    // A second open of the same device fails until it is closed or unplugged.
    if (d->open_)
        return FT_DEVICE_NOT_OPENED;
    d->open_ = true;
    // Handles come from an increasing counter, so a closed handle is not handed out again.
    device = next_++;
    open_[device] = {d, index};
    return FT_OK;
}

FT_STATUS TFtdiSimulator::Reset(TFtdiDeviceId device)
{
    TGuard g(lock_);
    TOpen* o = find(device);
    // Calls on unknown handles are logged with ? in place of the index.
    record("reset[" + (o ? std::to_string(o->index) : std::string("?")) + "]");
    if (!o)
        return FT_INVALID_HANDLE;
    FT_STATUS st = FT_OK;
    if (fault("reset", st))
        return st;
    ++o->device->resets_;
    return FT_OK;
}

FT_STATUS TFtdiSimulator::SetDataCharacteristics(TFtdiDeviceId device, std::uint8_t bits, std::uint8_t stop,
                                                 std::uint8_t parity)
{
    TGuard g(lock_);
    TOpen* o = find(device);
    record("data[" + (o ? std::to_string(o->index) : std::string("?")) + "](" + std::to_string(bits) + ","
           + std::to_string(stop) + "," + std::to_string(parity) + ")");
    if (!o)
        return FT_INVALID_HANDLE;
    FT_STATUS st = FT_OK;
    if (fault("data", st))
        return st;
    // Parameters are checked only after the fault check, and a rejected call changes none of the
    // stored line settings.
    if ((bits != 7 && bits != 8) || (stop != FT_STOP_BITS_1 && stop != FT_STOP_BITS_2) || parity > 4)
        return FT_INVALID_PARAMETER;
    o->device->bits_ = bits;
    o->device->stop_ = stop;
    o->device->parity_ = parity;
    return FT_OK;
}

FT_STATUS TFtdiSimulator::SetBaudRate(TFtdiDeviceId device, std::uint32_t baud)
{
    TGuard g(lock_);
    TOpen* o = find(device);
    record("baud[" + (o ? std::to_string(o->index) : std::string("?")) + "](" + std::to_string(baud) + ")");
    if (!o)
        return FT_INVALID_HANDLE;
    FT_STATUS st = FT_OK;
    if (fault("baud", st))
        return st;
    // The rate is stored as given, with no rounding to rates a real chip could produce.
    if (baud == 0 || baud > 3000000)
        return FT_INVALID_BAUD_RATE;
    o->device->baud_ = baud;
    return FT_OK;
}

FT_STATUS TFtdiSimulator::Write(TFtdiDeviceId device, const std::uint8_t* data, std::uint32_t n)
{
    TGuard g(lock_);
    TOpen* o = find(device);
    record("write[" + (o ? std::to_string(o->index) : std::string("?")) + "](" + std::to_string(n) + ")");
    if (!o)
        return FT_INVALID_HANDLE;
    FT_STATUS st = FT_OK;
    if (fault("write", st))
        return st;
    TSimDevice& d = *o->device;
    d.written_.insert(d.written_.end(), data, data + n);
    // The bytes are logged before the device reacts, so Written includes bytes that started
    // program mode or landed as stray.
    d.Received(data, n);
    return FT_OK;
}

FT_STATUS TFtdiSimulator::Pending(TFtdiDeviceId device, std::uint32_t& count)
{
    TGuard g(lock_);
    count = 0;
    TOpen* o = find(device);
    // With the I/O thread in use, status and read polls are left out of the log to keep it
    // deterministic.
    if (!useIoThread_)
        record("status[" + (o ? std::to_string(o->index) : std::string("?")) + "]");
    if (!o)
        return FT_INVALID_HANDLE;
    FT_STATUS st = FT_OK;
    if (fault("status", st))
        return st;
    TSimDevice& d = *o->device;
    // Polling first lets a held stand-alone interface queue 0xC7 with the current time, so that
    // byte is counted by this same query.
    d.Polled();
    const std::uint32_t ready = d.available(now_);
    // With a chunk of 4 and 10 bytes ready, three queries report 4, 8 and 10.
    if (d.chunk_ == 0) {
        count = ready;
    } else {
        // Each query lets one more chunk through, as a device that sends slowly would.
        d.visible_ = std::min(ready, d.visible_ + d.chunk_);
        count = d.visible_;
    }
    return FT_OK;
}

FT_STATUS TFtdiSimulator::Read(TFtdiDeviceId device, std::uint8_t* data, std::uint32_t max, std::uint32_t& got,
                               int waitMs)
{
    TGuard g(lock_);
    got = 0;
    TOpen* o = find(device);
    if (!useIoThread_)
        record("read[" + (o ? std::to_string(o->index) : std::string("?")) + "](" + std::to_string(max) + ")");
    if (!o)
        return FT_INVALID_HANDLE;
    FT_STATUS st = FT_OK;
    if (fault("read", st))
        return st;
    TSimDevice& d = *o->device;
    if (useIoThread_)
        d.Polled();
    // With fewer than max bytes ready and a positive wait, the clock jumps forward. It moves to
    // the arrival of the max-th queued byte if that falls within the wait, and otherwise to the
    // end of the wait. For example, at time 100 with a wait of 20 and max 3, a third byte at 105
    // moves the clock to 105; a third byte at 130 moves it to 120 and returns what is ready. A max
    // of 0 never enters this branch, so out_[max - 1] is not reached.
    if (d.available(now_) < max && waitMs > 0) {
        // Wait, on the virtual clock, until max bytes are there or the wait is over.
        const std::int64_t until = now_ + waitMs;
        std::int64_t when = until;
        if (d.out_.size() >= max && d.out_[max - 1].at <= until)
            when = std::max(now_, d.out_[max - 1].at);
        now_ = when;
    }
    got = d.take(data, max, now_);
    return FT_OK;
}

FT_STATUS TFtdiSimulator::Close(TFtdiDeviceId device)
{
    TGuard g(lock_);
    TOpen* o = find(device);
    record("close[" + (o ? std::to_string(o->index) : std::string("?")) + "]");
    if (!o)
        return FT_INVALID_HANDLE;
    // The handle is released before the fault check, so an injected close failure still leaves the
    // device closed.
    o->device->open_ = false;
    open_.erase(device);
    FT_STATUS st = FT_OK;
    if (fault("close", st))
        return st;
    return FT_OK;
}
