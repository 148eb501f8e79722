#pragma once
// A channel array shared between copies until one of them writes: copying it shares
// the block, and writing through a copy that shares it first gives that copy a block
// of its own. So a playback can take a stored scene's values without copying them,
// and an edit of the stored scene afterwards, or freeing it, leaves the playback's
// values as they were. An array that was never written (or was filled with the zero
// value) holds no block and reads as zeros.
//
// Reading never copies, whatever the constness of the holder; writing goes through
// Edit(), fill() or an assignment, each of which takes a block of its own first.

#include "common/dmxpublic.h"

#include <atomic>
#include <cstdint>
#include <utility>

// The stamps that tell one content of a block from every other, for the whole run.
std::uint64_t NextChannelsStamp();

template <typename T, int N = CHANNEL_COUNT>
class TSharedChannels {
public:
    using TArray = TChannelArray<T, N>;
    static constexpr int Count = N;

    TSharedChannels() = default;
    TSharedChannels(const TArray& Values) : FBlock(new TBlock(Values)) {}
    TSharedChannels(const TSharedChannels& Other) : FBlock(hold(Other.FBlock)) {}
    TSharedChannels& operator=(const TSharedChannels& Other)
    {
        reset(hold(Other.FBlock));
        return *this;
    }
    TSharedChannels(TSharedChannels&& Other) noexcept : FBlock(std::exchange(Other.FBlock, nullptr)) {}
    TSharedChannels& operator=(TSharedChannels&& Other) noexcept
    {
        if (this != &Other)
            reset(std::exchange(Other.FBlock, nullptr));
        return *this;
    }
    ~TSharedChannels() { release(FBlock); }
    TSharedChannels& operator=(const TArray& Values)
    {
        if (FBlock && owned()) {
            FBlock->Values = Values;
            FBlock->Stamp = NextChannelsStamp();
        } else {
            reset(new TBlock(Values));
        }
        return *this;
    }

    // Reading.
    const TArray& Get() const { return FBlock ? FBlock->Values : zeros(); }
    operator const TArray&() const { return Get(); }
    const T& operator[](int Channel) const { return Get()[Channel]; }
    const T* data() const { return Get().data(); }
    bool operator==(const TSharedChannels& Other) const { return FBlock == Other.FBlock || Get() == Other.Get(); }
    bool operator==(const TArray& Other) const { return Get() == Other; }
    // Whether both read the very same block (none counts as none).
    bool SharesWith(const TSharedChannels& Other) const { return FBlock && FBlock == Other.FBlock; }
    // Changes whenever the values may have changed: equal stamps, equal values (0: zeros).
    std::uint64_t Stamp() const { return FBlock ? FBlock->Stamp : 0; }

    // Writing: the block becomes this array's own first.
    TArray& Edit()
    {
        if (!FBlock)
            FBlock = new TBlock();
        else if (!owned())
            reset(new TBlock(FBlock->Values));
        else
            FBlock->Stamp = NextChannelsStamp();
        return FBlock->Values;
    }
    void fill(const T& Value)
    {
        if (Value == T{}) {
            reset(nullptr);
            return;
        }
        if (!FBlock || !owned())
            reset(new TBlock());
        else
            FBlock->Stamp = NextChannelsStamp();
        FBlock->Values.fill(Value);
    }

private:
    // The count of holders lives in the block, so that an array costs one pointer:
    // a playback holds one for each scene of each program it took.
    struct TBlock {
        TBlock() = default;
        explicit TBlock(const TArray& V) : Values(V) {}
        TArray Values{};
        std::uint64_t Stamp = NextChannelsStamp();
        std::atomic<std::int32_t> Holders{1};
    };

    static TBlock* hold(TBlock* Block)
    {
        if (Block)
            Block->Holders.fetch_add(1, std::memory_order_relaxed);
        return Block;
    }
    static void release(TBlock* Block)
    {
        if (Block && Block->Holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete Block;
    }
    bool owned() const { return FBlock->Holders.load(std::memory_order_acquire) == 1; }
    // Holds Block (already counted) instead of the present one.
    void reset(TBlock* Block)
    {
        TBlock* old = FBlock;
        FBlock = Block;
        release(old);
    }

    static const TArray& zeros()
    {
        static const TArray none{};
        return none;
    }

    TBlock* FBlock = nullptr;
};

using TSharedDMXArray = TSharedChannels<std::uint8_t>;
using TSharedChannelFlags = TSharedChannels<bool>;
