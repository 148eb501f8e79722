#pragma once
// Shared by the LED editor's tests: a main window stand-in (output processor,
// programs, the current program, AddProgram and AddLedScene) and a small GIF writer,
// since Qt reads GIF but cannot write it.

#include "common/dmxutils.h"
#include "led/classlededit.h"
#include "led/classlededitgui.h"
#include "led/lededithost.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"

#include <QApplication>
#include <QByteArray>
#include <QMouseEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class TTestLedHost : public TLedEditHost {
public:
    TPrograms Programs{nullptr, nullptr};
    TProcessOutput Output;
    TTamorinProgram* Current = nullptr;
    QStringList Asked;
    std::int32_t FaderTicks = 35;
    bool Refuse = false; // refuses every name

    TProcessOutput* LedOutput() override { return &Output; }
    // As the main window does: the name cleaned; empty or taken (ignoring case) refused.
    TTamorinProgram* AddProgram(const QString& progName) override
    {
        Asked << progName;
        if (Refuse)
            return nullptr;
        const QString name = Clear(progName);
        if (name.trimmed().isEmpty() || Programs.ProgramNameInUse(name))
            return nullptr;
        Current = Programs.Add(name);
        return Current;
    }
    void Bind(TLedEdit& editor)
    {
        editor.Host = this;
        editor.SetOnAddScene(
            [this](std::int32_t t) { RecordLedScene(Programs, Current, Output, t, FaderTicks); });
    }
};

// A GIF of equal-sized frames over a four-colour palette; each frame a full picture
// of palette indexes, row by row. Every pixel is its own LZW run after a clear
// code, so the codes stay three bits wide.
inline QByteArray MakeGif(int width, int height, const std::vector<std::vector<std::uint8_t>>& frames,
                          const std::vector<QRgb>& palette)
{
    QByteArray out("GIF89a");
    auto u16 = [&out](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    u16(width);
    u16(height);
    out.append(char(0x91)); // global palette of 4 colours
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const QRgb c = i < int(palette.size()) ? palette[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    for (const auto& pixels : frames) {
        out.append("\x21\xF9\x04\x04", 4); // graphic control: keep the frame
        u16(10);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        u16(0);
        u16(0);
        u16(width);
        u16(height);
        out.append(char(0));
        out.append(char(2)); // LZW minimum code size
        QByteArray data;
        std::uint32_t acc = 0;
        int bits = 0;
        auto code = [&](std::uint32_t c) {
            acc |= c << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        };
        for (std::uint8_t p : pixels) {
            code(4);
            code(p & 3);
        }
        code(5);
        if (bits > 0)
            data.append(char(acc & 0xFF));
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

// Mouse events with the buttons held, as the platform sends them.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, mods);
    QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, mods);
}
inline void Move(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, mods);
}
inline void Release(QWidget* w, QPoint pos)
{
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}
