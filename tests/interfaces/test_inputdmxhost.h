#pragma once
// A stand-in for the main window in DMX-input tests: it owns the show's programs
// and the DMX-input action tables, creates the recorder's program, appends the
// pump's recorded scenes to it and runs input actions on a recording dispatcher.

#include "common/dmxutils.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/inputdmxmodel.h"
#include "interfaces/interfacepump.h"
#include "show/classaction.h"
#include "show/classprogramscene.h"
#include "test_interfaceinfostub.h"

#include <QStringList>

#include <memory>
#include <vector>

struct TInputCommand {
    QString Code;
    int Value = 0;
    int Channel = 0;
    bool operator==(const TInputCommand&) const = default;
};

class TInputDispatcher : public TActionDispatcher {
public:
    void ExternalCommand(const QString& pCommand, std::int32_t pValue1, std::int32_t pValueChannel) override
    {
        Commands.push_back({pCommand, pValue1, pValueChannel});
    }
    std::vector<TInputCommand> Commands;
};

class TInputHost : public TInterfacePumpHost, public TInputDMXRecordHost {
public:
    TInputDispatcher Dispatcher;
    TActionsHandler DMXInAction{&Dispatcher};
    TPrograms Programs{nullptr, nullptr};
    TTamorinProgram* RecordDMXProgram = nullptr;

    bool HasRecordDMXProgram() override { return RecordDMXProgram != nullptr; }
    int AppendRecordedScene(const TDMXArray& Values, std::int32_t SceneTime) override
    {
        auto scene = std::make_unique<TTamorinScene>();
        scene->Channel = Values;
        scene->SetSceneTime(SceneTime);
        RecordDMXProgram->AddScene(std::move(scene));
        return RecordDMXProgram->SceneCount();
    }
    void DoInputAction(int Channel, std::uint8_t Value) override
    {
        DMXInAction.DoAction(static_cast<std::uint16_t>(Channel), Value);
    }

    bool ProgramNameInUse(const QString& Name) override { return Programs.ProgramNameInUse(Name); }
    // As the main window: the name cleaned, refused when empty or taken.
    TTamorinProgram* AddRecordProgram(const QString& Name) override
    {
        const QString name = ClearSpaces(Name);
        if (name.isEmpty() || Programs.ProgramNameInUse(name)) {
            PErr(QStringLiteral("Choose another program name"));
            return nullptr;
        }
        RecordDMXProgram = Programs.Add(name);
        return RecordDMXProgram;
    }
};

// An input driver behind a real interface pump: each frame given is brought in
// by the driver at the next pump run, as the USB and Art-Net inputs do.
class TInputRig {
public:
    explicit TInputRig(TInputHost& Host) : pump(list, &Host)
    {
        list.AddUSB(NAME_INTERFACE_USB_INPUT, 1);
        list.ConnectAllInterfaces();
        input = stubs.Created[0];
        input->OnProcess = [this] {
            if (!frame_)
                return;
            for (auto [c, v] : pending_)
                WPInputDMX[c] = static_cast<std::uint8_t>(v);
            WPProcessInput = true;
            frame_ = false;
        };
    }
    // Channel/value pairs that arrive with the next run's frame (a frame may
    // repeat the values already there).
    void Frame(std::vector<std::pair<int, int>> values)
    {
        pending_ = std::move(values);
        frame_ = true;
    }
    // One pump run with the frame given, or with no frame arriving.
    void Run(std::vector<std::pair<int, int>> values = {})
    {
        if (!values.empty())
            Frame(std::move(values));
        pump.Run();
    }

    TStubFactory stubs;
    TInterfacesInfo list;
    TStubDriver* input = nullptr;
    TInterfacePump pump;

private:
    std::vector<std::pair<int, int>> pending_;
    bool frame_ = false;
};
