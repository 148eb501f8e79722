/*
 * Runs one worker thread per open FTDI device, and that thread does all of the device's backend
 * traffic. Callers queue control calls and write buffers under lock_ and wake the thread through
 * wake_. The thread serves them in priority order (calls, then writes, then one read), and each
 * read appends to received_, which Read and Pending drain. Each state change is signalled on
 * changed_, which Read and Flush wait on. The first failing status is kept in error_ and returned
 * by later calls.
 */
#include "interfaces/ftdiiothread.h"

#include <chrono>

namespace {
// Bytes asked of the backend per read round; also the cap on what one round appends.
constexpr std::uint32_t kReadChunk = 4096;
} // namespace

TFtdiIoThread::TFtdiIoThread(std::shared_ptr<TFtdiBackend> backend, TFtdiDeviceId device)
    : backend_(std::move(backend)), device_(device)
{
    // thread_ is the last member, so every other member is built before Run starts using it.
    thread_ = std::thread([this] { Run(); });
}

TFtdiIoThread::~TFtdiIoThread()
{
    {
        std::lock_guard<std::mutex> g(lock_);
        // Set under the lock so Run's checks and its waits on wake_ cannot miss it; join then
        // waits until the queued writes and calls are done, or the device has failed.
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

FT_STATUS TFtdiIoThread::Call(std::function<FT_STATUS()> call)
{
    {
        std::lock_guard<std::mutex> g(lock_);
        if (error_ != FT_OK)
            return error_;
        calls_.push_back(std::move(call));
    }
    wake_.notify_all();
    return FT_OK;
}

FT_STATUS TFtdiIoThread::Write(const std::uint8_t* data, std::uint32_t n)
{
    {
        std::lock_guard<std::mutex> g(lock_);
        if (error_ != FT_OK)
            return error_;
        writes_.emplace_back(data, data + n);
        ++queued_;
        // A device that cannot keep up loses its oldest frames, never the newest.
        while (writes_.size() > static_cast<std::size_t>(FTDI_MAX_QUEUED_WRITES)) {
            writes_.pop_front();
            // Dropped frames count as done, so a Flush waiting for queued_ is still reached. For
            // example, with a limit of 4 and six writes queued, the two oldest go and done_ rises
            // by 2.
            ++done_;
        }
    }
    wake_.notify_all();
    return FT_OK;
}

FT_STATUS TFtdiIoThread::Pending(std::uint32_t& count)
{
    std::lock_guard<std::mutex> g(lock_);
    count = 0;
    if (error_ != FT_OK)
        return error_;
    count = static_cast<std::uint32_t>(received_.size());
    return FT_OK;
}

FT_STATUS TFtdiIoThread::Read(std::uint8_t* data, std::uint32_t n, std::uint32_t& got, int timeoutMs)
{
    std::unique_lock<std::mutex> g(lock_);
    got = 0;
    changed_.wait_for(g, std::chrono::milliseconds(timeoutMs),
                      [&] { return received_.size() >= n || error_ != FT_OK || stop_; });
    if (error_ != FT_OK)
        return error_;
    const std::uint32_t take = std::min<std::uint32_t>(n, static_cast<std::uint32_t>(received_.size()));
    std::copy(received_.begin(), received_.begin() + take, data);
    received_.erase(received_.begin(), received_.begin() + take);
    got = take;
    return FT_OK;
}

bool TFtdiIoThread::Flush(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> g(lock_);
    const std::uint64_t target = queued_;
    if (!changed_.wait_until(g, until, [&] { return done_ >= target || error_ != FT_OK; }))
        return false;
    // Once the writes are done, waits for one read round that began after the last write finished,
    // so an answer the device has already sent is in received_.
    const std::uint64_t rounds = readRounds_;
    return changed_.wait_until(g, until, [&] { return readRounds_ > rounds || error_ != FT_OK; });
}

void TFtdiIoThread::Run()
{
    std::vector<std::uint8_t> buffer(kReadChunk);
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
        // A close still does what was handed over before it (the ping's settings and two frames).
        if (stop_ && ((writes_.empty() && calls_.empty()) || error_ != FT_OK))
            break;
        if (!calls_.empty()) {
            auto call = std::move(calls_.front());
            calls_.pop_front();
            g.unlock();
            const FT_STATUS st = call();
            g.lock();
            // A control call that fails leaves the device failed, like a failed write:
            // the next write or status query reports it.
            if (st != FT_OK && error_ == FT_OK)
                error_ = st;
            changed_.notify_all();
            continue;
        }
        if (error_ != FT_OK) {
            // A device that failed stays failed; only the stop remains.
            calls_.clear();
            wake_.wait(g, [&] { return stop_; });
            continue;
        }
        if (!writes_.empty()) {
            std::vector<std::uint8_t> bytes = std::move(writes_.front());
            writes_.pop_front();
            g.unlock();
            const FT_STATUS st = backend_->Write(device_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            g.lock();
            ++done_;
            if (st != FT_OK)
                error_ = st;
            changed_.notify_all();
            continue;
        }
        if (stop_)
            continue;
        std::uint32_t got = 0;
        g.unlock();
        const FT_STATUS st = backend_->Read(device_, buffer.data(), kReadChunk, got, 0);
        g.lock();
        if (st != FT_OK) {
            error_ = st;
        } else if (got > 0) {
            received_.insert(received_.end(), buffer.begin(), buffer.begin() + std::min(got, kReadChunk));
            // Like a chip buffer: the oldest bytes make room for the newest.
            if (received_.size() > FTDI_RX_BUFFER_SIZE)
                received_.erase(received_.begin(), received_.begin() + (received_.size() - FTDI_RX_BUFFER_SIZE));
        }
        ++readRounds_;
        changed_.notify_all();
        // Sleeps only after an empty round with nothing queued; a Call, a Write or a stop wakes it
        // early.
        if (got == 0 && error_ == FT_OK && !stop_ && writes_.empty() && calls_.empty())
            wake_.wait_for(g, std::chrono::milliseconds(backend_->IdleWaitMs()));
    }
    calls_.clear();
    changed_.notify_all();
}
