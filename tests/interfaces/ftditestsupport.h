#pragma once
// Tests of the USB drivers run against the FTDI simulator, never a real device.

#include "support/testsupport.h"

#include "interfaces/d2xx.h"
#include "support/ftdisimulator.h"

#include <memory>

class FtdiTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        SetFtdiReadTimeout(500);
    }
    void TearDown() override
    {
        SetFtdiReadTimeout(500);
        KorvaneTest::TearDown();
    }

    // The drivers and lists of a test are given this backend; made with the
    // fixture, so members of a derived fixture can take it.
    std::shared_ptr<TFtdiSimulator> sim = std::make_shared<TFtdiSimulator>();
};

#include "common/dmxpublic.h"

#include <QFile>
#include <QStringList>

// The lines of a driver log without their date and time: "INFO: ..." or "ERROR: ...".
inline QStringList LogMessages(const QString& path)
{
    QFile f(path);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        qsizetype at = line.indexOf(QLatin1String(" INFO: "));
        const qsizetype err = line.indexOf(QLatin1String(" ERROR: "));
        if (at < 0 || (err >= 0 && err < at))
            at = err;
        out << (at < 0 ? line : line.mid(at + 1));
    }
    return out;
}

inline TBytes Bytes(std::initializer_list<int> values)
{
    TBytes b;
    for (const int v : values)
        b.push_back(static_cast<std::uint8_t>(v));
    return b;
}
