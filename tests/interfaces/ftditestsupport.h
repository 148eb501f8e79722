#pragma once
// Tests of the USB drivers run against the FTDI simulator, never a real device.

#include "support/testsupport.h"

#include "interfaces/d2xx.h"
#include "interfaces/ftdisimulator.h"

#include <memory>

class FtdiTest : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        sim = std::make_shared<TFtdiSimulator>();
        previous_ = SetFtdiBackend(sim);
        SetFtdiReadTimeout(500);
    }
    void TearDown() override
    {
        SetFtdiBackend(previous_);
        SetFtdiReadTimeout(500);
        KorvaneTest::TearDown();
    }

    std::shared_ptr<TFtdiSimulator> sim;

private:
    std::shared_ptr<TFtdiBackend> previous_;
};
