#pragma once
// The I/O thread of one open FTDI device: it writes copies of what the program hands
// it, reads continuously into a bounded buffer and runs the device's control calls,
// so the device is only ever used from this thread.

#include "interfaces/d2xx.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TFtdiIoThread {
public:
    TFtdiIoThread(std::shared_ptr<TFtdiBackend> backend, TFtdiDeviceId device);
    // Stops the thread once the writes handed over have left (unless the device failed).
    ~TFtdiIoThread();
    TFtdiIoThread(const TFtdiIoThread&) = delete;
    TFtdiIoThread& operator=(const TFtdiIoThread&) = delete;

    // Hands a control call (reset, line settings) to the thread, in order with the
    // writes, and returns at once: FT_OK, or the status of a device that failed
    // before. A call that fails makes the device failed with its status.
    FT_STATUS Call(std::function<FT_STATUS()> call);
    FT_STATUS Write(const std::uint8_t* data, std::uint32_t n);
    FT_STATUS Pending(std::uint32_t& count);
    FT_STATUS Read(std::uint8_t* data, std::uint32_t n, std::uint32_t& got, int timeoutMs);
    bool Flush(int timeoutMs);

private:
    void Run();

    std::shared_ptr<TFtdiBackend> backend_;
    TFtdiDeviceId device_;
    std::mutex lock_;
    std::condition_variable wake_;    // the thread: work queued or stop
    std::condition_variable changed_; // callers: bytes arrived, writes done, errors
    std::deque<std::vector<std::uint8_t>> writes_;
    std::deque<std::function<FT_STATUS()>> calls_;
    std::deque<std::uint8_t> received_;
    FT_STATUS error_ = FT_OK;
    bool stop_ = false;
    std::uint64_t queued_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t readRounds_ = 0;
    std::thread thread_;
};
