#pragma once
// A stand-in driver for tests of the interface list and the pump: it records every
// call it gets, in one journal shared by all stubs, and can be told to fail.

#include "interfaces/classinterfacebase.h"
#include "interfaces/classinterfaceinfo.h"

#include <QStringList>

#include <functional>
#include <stdexcept>

class TStubDriver : public TInterfaceBase {
public:
    TStubDriver(const QString& Port, QStringList* Journal) : TInterfaceBase(Port), journal_(Journal)
    {
        note("create");
    }
    ~TStubDriver() override { note("destroy"); }

    QString GetFileName() const override { return QStringLiteral("LOG_") + Port; }
    void Connect() override
    {
        note(QStringLiteral("connect %1 %2 %3 %4").arg(StartChannel).arg(ChannelCount).arg(ArtNetUniverse).arg(ArtNetIP));
        if (FailConnect)
            throw std::runtime_error("device gone");
        if (FailConnectWithoutReason)
            throw 7; // not a std::exception
        State = isWriting;
    }
    void Disconnect() override
    {
        note("disconnect");
        State = isClosed;
    }
    void Process() override
    {
        note("process");
        if (FailProcess)
            throw std::runtime_error("process failed");
        if (OnProcess)
            OnProcess();
    }

    bool FailConnect = false;
    bool FailConnectWithoutReason = false;
    bool FailProcess = false;
    std::function<void()> OnProcess;

private:
    void note(const QString& what)
    {
        if (journal_)
            journal_->append(Port + QStringLiteral(": ") + what);
    }
    QStringList* journal_;
};

// Installs a factory of stubs for every type that has a driver (0, 1, 2, 5, 6, 7)
// while it lives; Created lists them in creation order.
class TStubFactory {
public:
    TStubFactory()
    {
        previous_ = SetInterfaceDriverFactory([this](std::uint16_t type, const QString& port, bool isInput)
                                                  -> std::unique_ptr<TInterfaceBase> {
            if (type >= 8 || type == 3 || type == 4)
                return nullptr;
            auto d = TInterfaceBase::CreateWithPort<TStubDriver>(port, &Journal);
            Created.push_back(d.get());
            Inputs.push_back(isInput);
            return d;
        });
    }
    ~TStubFactory() { SetInterfaceDriverFactory(std::move(previous_)); }

    QStringList Journal;
    std::vector<TStubDriver*> Created;
    std::vector<bool> Inputs;

private:
    TInterfaceDriverFactory previous_;
};
