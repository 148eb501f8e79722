// The LED image string and the mapping of the image through LED frames of any
// placement, size, wiring and colour format (as show files and states can give them),
// with a few drags and strokes of the editor's tools on the way.
//
// Input: one byte for the frame count (0..7), 32 bytes per frame, one byte per mouse
// step (up to 8, ended by a zero byte), then the image string.
#include "led/classlededit.h"
#include "show/classledframe.h"
#include "show/classprocessoutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::int32_t int32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(byte()) << (8 * i);
        std::int32_t r;
        std::memcpy(&r, &v, sizeof r);
        return r;
    }
    // Small values most of the time, any value now and then.
    std::int32_t value()
    {
        const std::uint8_t kind = byte();
        const std::int32_t raw = int32();
        return (kind & 3) == 0 ? raw : raw % 70;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    TLedFrames frames;
    const int count = in.byte() % 8;
    for (int i = 0; i < count; ++i) {
        auto f = std::make_unique<TLedFrame>();
        f->LedFrameName = QString::number(i);
        f->Rows = in.value();
        f->Cols = in.value();
        f->ColorMode = in.value();
        f->FillMode = in.value();
        f->PosX = in.value();
        f->PosY = in.value();
        f->StartChannel = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t(in.value()) * 64 + in.byte(), INT32_MIN, INT32_MAX));
        const std::uint8_t flags = in.byte();
        f->InvertHorizontal = flags & 1;
        f->InvertVertical = flags & 2;
        f->Active = !(flags & 4);
        if (flags & 8)
            f->Fit();
        frames.LedFrames.push_back(std::move(f));
    }
    frames.SetDimmer(in.byte());

    auto out = std::make_unique<TProcessOutput>();
    TLedEditModel model;
    model.LedFrames = &frames;
    model.Output = out.get();
    int scenes = 0;
    model.SetOnAddScene([&scenes](std::int32_t) { ++scenes; });
    for (int step = 0; step < 8; ++step) {
        const std::uint8_t op = in.byte();
        if (op == 0)
            break;
        const std::int32_t x = static_cast<std::int8_t>(in.byte());
        const std::int32_t y = static_cast<std::int8_t>(in.byte());
        if ((op & 3) == 0)
            model.MouseDown(x, y, true, op >> 2 & 7);
        else if ((op & 3) == 1)
            model.MouseMove(x, y, true, op & 4);
        else
            model.MouseUp();
    }

    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + in.at),
                                             static_cast<qsizetype>(size - std::min(size, in.at)));
    model.SetImageFromString(text);
    model.Process();
    frames.Process(out.get(), &model.Image);

    // Whatever was read writes back to a string that reads as the same image.
    const QString back = model.GetImageAsString();
    if (back.size() != 15000)
        __builtin_trap();
    const QImage before = model.Image;
    model.SetImageFromString(back);
    if (model.Image != before)
        __builtin_trap();
    return 0;
}
