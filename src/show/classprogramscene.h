#pragma once
// Scenes, programs and the program list: the programs of a show, the clock that
// steps them once per engine tick and writes their scene values, their roles
// (start, stop and loop scene), the transition fade, the programs sequence with its
// parallel and continuous modes, and the links of program scenes to the scene library.

#include "common/classdoublelist.h"
#include "common/dmxpublic.h"
#include "common/sharedchannels.h"
#include "show/classdevice.h"
#include "show/classfilter.h"

#include <QSharedData>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class TGroups;

enum TSceneType : std::uint8_t { stValue = 0, stTransition = 1 };

// Run length in ticks of a scene time under a time factor (percent added to 100):
// time x (factor + 100) div 100 in exact integers, at least 1, at most INT32_MAX.
std::int32_t SceneRunLength(std::int32_t sceneTime, std::int32_t timeFactor);
// Ticks a fading channel waits after a step of one when it still has to cover
// difference (0 < difference < remaining) in remaining ticks: the integer part of
// 1 / step, where step is the double nearest to difference / remaining and the
// reciprocal is taken to a 64-bit significand. Computed in exact integers, so
// d = 1 over r = 10 waits 9 (the double 0.1 lies above one tenth) on every platform.
std::int32_t FadeWait(std::int32_t difference, std::int32_t remaining);

// Whether fades may run the pass in byte lanes of AVX-512 VBMI where the processor has
// it (it gives the same results as the other passes). Tests switch it off to run the
// 16-bit AVX-512 pass as well.
bool UseFadeBytePass();
void SetFadeBytePassAllowed(bool Allowed);

// A channel array that takes memory only once it is written: the running state of a
// fade, which only the transition scene that plays needs. Reading an array that was
// never written gives zeros.
template <typename T>
class TFadeChannels {
public:
    using TArray = TChannelArray<T, CHANNEL_COUNT>;

    TFadeChannels() = default;
    TFadeChannels(const TFadeChannels& Other) : FValues(Other.FValues ? std::make_unique<TArray>(*Other.FValues) : nullptr) {}
    TFadeChannels& operator=(const TFadeChannels& Other)
    {
        if (this != &Other)
            FValues = Other.FValues ? std::make_unique<TArray>(*Other.FValues) : nullptr;
        return *this;
    }
    TFadeChannels(TFadeChannels&&) noexcept = default;
    TFadeChannels& operator=(TFadeChannels&&) noexcept = default;
    TFadeChannels& operator=(const TArray& Values)
    {
        Array() = Values;
        return *this;
    }

    T& operator[](int Channel) { return Array()[Channel]; }
    T operator[](int Channel) const { return FValues ? (*FValues)[Channel] : T{}; }
    T* data() { return Array().data(); }
    void fill(const T& Value)
    {
        if (FValues || Value != T{})
            Array().fill(Value);
    }
    bool Allocated() const { return static_cast<bool>(FValues); }
    TArray& Array()
    {
        if (!FValues)
            FValues = std::make_unique<TArray>();
        return *FValues;
    }
    void Swap(TFadeChannels& Other) noexcept { FValues.swap(Other.FValues); }

private:
    std::unique_ptr<TArray> FValues;
};

// Ticks each channel of a fade waits before it moves again. A wait never exceeds the
// ticks left in the fade, so a fade of fewer than 256 ticks keeps its waits in 8 bits,
// and 16 bits hold them while fewer than 65536 ticks are left (over 21 minutes); a
// fade that grows longer widens the array until it is refilled. Like TFadeChannels it
// takes memory only once it is written.
//
// It also keeps which blocks of channels have settled (each on its target, with no
// wait), so that the fade passes over them; a fill, or a target that changes, forgets them.
class TFadeWaits {
public:
    using TByte = TChannelArray<std::uint8_t, CHANNEL_COUNT>;
    using TNarrow = TChannelArray<std::uint16_t, CHANNEL_COUNT>;
    using TWide = TChannelArray<std::int32_t, CHANNEL_COUNT>;
    static constexpr std::int32_t BYTE_MAX = 255;
    static constexpr std::int32_t NARROW_MAX = 65535;
    static constexpr int BLOCK = 64; // channels per settled block
    enum class TWidth : std::uint8_t { Byte, Narrow, Wide };

    TFadeWaits() = default;
    TFadeWaits(const TFadeWaits& Other);
    TFadeWaits& operator=(const TFadeWaits& Other);
    TFadeWaits(TFadeWaits&&) noexcept = default;
    TFadeWaits& operator=(TFadeWaits&&) noexcept = default;

    std::int32_t operator[](int Channel) const;
    // Every channel waits Value ticks (0 or more).
    void fill(std::int32_t Value);
    bool Allocated() const { return F && (F->Bytes || F->Narrow || F->Wide); }
    TWidth Width() const { return F ? F->Width : TWidth::Narrow; }
    bool Wide() const { return Width() == TWidth::Wide; }
    // Every wait is 0 (after fill(0)), whatever the arrays hold.
    bool Zeroed() const { return F && F->Zero; }
    // The 8-bit waits, for a fade starting with fewer than 256 ticks left: only while
    // Zeroed or already in 8 bits (when Zeroed, their old contents are not waits).
    std::uint8_t* Bytes();
    // The waits in 16 bits, converted from 8 bits the first time; only while not Wide.
    std::uint16_t* Narrow();
    // The waits in 32 bits, converted from the narrower ones the first time.
    std::int32_t* Widen();
    void Swap(TFadeWaits& Other) noexcept { F.swap(Other.F); }

    // Bit k set: channels k*64+1 .. k*64+64 have settled, for the target of that stamp.
    std::uint64_t& SettledBlocks(std::uint64_t TargetStamp);

private:
    // Everything in one block, so that a scene that holds no fade holds one pointer.
    struct TState {
        std::unique_ptr<TByte> Bytes;
        std::unique_ptr<TNarrow> Narrow;
        std::unique_ptr<TWide> Wide;
        std::uint64_t Settled = 0;
        std::uint64_t TargetStamp = 0;
        TWidth Width = TWidth::Narrow;
        bool Zero = false;
    };
    TState& state();

    std::unique_ptr<TState> F;
};

// A scene's name text in one pointer: copies of a scene (a program's copy takes one of
// each scene) share the text, and an empty text holds nothing. Writing gives the scene
// a text of its own.
class TSceneText {
public:
    TSceneText() = default;
    TSceneText(const QString& Text) { *this = Text; }
    TSceneText& operator=(const QString& Text)
    {
        if (Text.isEmpty())
            FData.reset();
        else
            FData = new TData(Text);
        return *this;
    }

    const QString& Text() const { return FData ? FData->Text : empty(); }
    operator const QString&() const { return Text(); }
    bool isEmpty() const { return !FData; }
    qsizetype size() const { return Text().size(); }
    void clear() { FData.reset(); }
    // Whether both read the very same text (an empty text counts as none).
    bool SharesWith(const TSceneText& Other) const { return FData && FData == Other.FData; }

    friend bool operator==(const TSceneText& A, const TSceneText& B) { return A.Text() == B.Text(); }
    friend bool operator==(const TSceneText& A, const QString& B) { return A.Text() == B; }
    friend bool operator==(const QString& A, const TSceneText& B) { return A == B.Text(); }
    friend bool operator!=(const TSceneText& A, const TSceneText& B) { return !(A == B); }
    friend bool operator!=(const TSceneText& A, const QString& B) { return !(A == B); }
    friend bool operator!=(const QString& A, const TSceneText& B) { return !(A == B); }

private:
    struct TData : QSharedData {
        explicit TData(const QString& T) : Text(T) {}
        QString Text;
    };
    static const QString& empty()
    {
        static const QString none;
        return none;
    }

    QExplicitlySharedDataPointer<TData> FData;
};

class TTamorinScene {
public:
    TTamorinScene() = default;

    // The running value of each channel during the fade. Only the transition scene
    // that plays holds these two arrays; a stored scene holds none.
    TFadeChannels<std::uint8_t> StartDMXValues;
    // The scene's values; for a transition the fade's target. Copies of the scene
    // (a program's copy, a playback's) share them until one side writes.
    TSharedDMXArray Channel;
    // Ticks each channel waits before it moves again during the fade.
    TFadeWaits ChannelDelay;
    // The type, the flags and the times sit together in as few bytes as they take: a
    // program's copy holds a copy of every scene.
    TSceneType SceneType = stValue;
    // Role flags, kept by the owning program.
    bool StopScene : 1 = false;
    bool LoopScene : 1 = false;
    bool StartScene : 1 = false;
    bool ActiveScene : 1 = false;
    std::int32_t RealTime = 50; // run length in ticks under the time factor
    TSceneText LibName;         // the linked scene of the scene library; empty = not linked
    TSceneText SceneName;

    std::int32_t SceneTime() const { return FSceneTime; }
    std::int32_t TimeFactor() const { return FTimeFactor; }
    void SetSceneTime(std::int32_t Value);
    void SetTimeFactor(std::int32_t Value);

    QString AsText() const;
    // Appends a "scene" element to Node.
    void GetXML(pugi::xml_node Node) const;
    // Reads a "scene" element; the time factor stays as it was.
    void Define(pugi::xml_node Node);
    // Copies the values, the type and the scene time into Dest, which keeps its own factor.
    void Duplicate(TTamorinScene* Dest) const;

    // One tick of the fade, then the running values through the filter into DMX.
    void ProcessTransitionDMX(TDMXArray& DMX, std::int32_t SceneTimeCount, const TFilter& Filter);
    // One tick of a value scene: through the filter, or all 4096 channels.
    void ProcessValueDMX(TDMXArray& DMX, const TFilter& Filter, bool PUseFilter) const;

private:
    std::int32_t FSceneTime = 50;
    std::int32_t FTimeFactor = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(TTamorinScene) <= 56,
              "a scene fits the 64-byte allocation step of the heap with its header");

class TTamorinProgram {
public:
    // The filter is given the show's fixtures and groups (either may be none).
    explicit TTamorinProgram(const TDeviceList* Devices = nullptr, const TGroups* Groups = nullptr);
    TTamorinProgram(const TTamorinProgram&) = delete;
    TTamorinProgram& operator=(const TTamorinProgram&) = delete;

    QString ProgramName;
    // In playing order; the program owns its scenes.
    std::vector<std::unique_ptr<TTamorinScene>> Scenes;
    // What a playback's copy keeps of each scene instead (its Scenes stay empty): the
    // values, shared with the stored scene until either side writes, the type and the
    // time as they were when the copy was taken. A playback takes thousands of scenes,
    // and playing reads nothing else of them.
    struct TPlayScene {
        TSharedDMXArray Channel;
        std::int32_t SceneTime = 50;
        TSceneType SceneType = stValue;
    };
    std::vector<TPlayScene> PlayScenes;
    TFilter Filter;
    std::int32_t SceneTimeCount = 0; // ticks counted in the active scene
    std::int32_t PlayCount = 0;      // passes in continuous sequence mode

    std::int32_t SceneCount() const { return static_cast<std::int32_t>(Scenes.size() + PlayScenes.size()); }
    // Whether this is a playback's copy, which plays from PlayScenes.
    bool PlayCopy() const { return !PlayScenes.empty(); }
    TTamorinScene* GetScene(std::int32_t Index) const;

    // Content.
    void Clear();
    TTamorinScene* AddScene(std::unique_ptr<TTamorinScene> Scene);
    // A negative position counts as 0; a position past the end appends.
    TTamorinScene* AddSceneAtPosition(std::unique_ptr<TTamorinScene> Scene, std::int32_t Pos);
    // Takes NewScene over only when Existing is a scene of this program; otherwise
    // NewScene stays with the caller and the result is none.
    TTamorinScene* AddSceneAfter(std::unique_ptr<TTamorinScene>&& NewScene, const TTamorinScene* Existing);
    void DeleteScene(const TTamorinScene* Scene);
    bool MoveSceneLeft(const TTamorinScene* Scene);
    bool MoveSceneRight(const TTamorinScene* Scene);
    std::int32_t GetSceneIndex(const TTamorinScene* Scene) const;
    bool HasScene(const TTamorinScene* Scene) const { return GetSceneIndex(Scene) != -1; }
    bool HasSceneWithLibName(const QString& Name) const { return GetSceneWithLibName(Name) != nullptr; }
    TTamorinScene* GetSceneWithLibName(const QString& Name) const;
    std::int32_t GetValueScenesCount() const;
    // Fills a new, empty Dest: name, play count, a copy of every scene (sharing its
    // values), and the filter text unless the caller sets the filter itself.
    void Duplicate(TTamorinProgram* Dest, bool CopyFilter = true) const;
    // Fills a new, empty Dest as a playback's copy: name, play count and PlayScenes; the
    // caller sets the filter. It plays as a copy made by Duplicate would, and no edit
    // or freeing of this program's scenes afterwards reaches it.
    void DuplicateForPlay(TTamorinProgram* Dest) const;
    // Reads a "program" element (after Clear); only element children are scenes.
    void Define(pugi::xml_node Node);
    // Appends a "program" element to Node.
    void GetXML(pugi::xml_node Node) const;

    // Roles. The setters toggle: naming the scene that holds the role clears it (the
    // start then falls back to the first scene); a scene of another program counts as none.
    void SetStartScene(const TTamorinScene* Scene);
    void SetStopScene(const TTamorinScene* Scene);
    void SetLoopScene(const TTamorinScene* Scene);
    void SetStartSceneIndex(std::int32_t Index);
    void SetStopSceneIndex(std::int32_t Index);
    void SetLoopSceneIndex(std::int32_t Index);
    void SetActiveScene(const TTamorinScene* Scene);
    void SetActiveSceneIndex(std::int32_t Index);
    TTamorinScene* StartScene() const { return FStartScene; }
    TTamorinScene* StopScene() const { return FStopScene; }
    TTamorinScene* LoopScene() const { return FLoopScene; }
    TTamorinScene* ActiveScene() const { return FActiveScene; }
    std::int32_t StartSceneIndex() const { return FStartSceneIndex; }
    std::int32_t StopSceneIndex() const { return FStopSceneIndex; }
    std::int32_t LoopSceneIndex() const { return FLoopSceneIndex; }
    std::int32_t ActiveSceneIndex() const { return FActiveSceneIndex; }
    // The scene after the active one (past the last: the loop scene, else the first);
    // none in a playback's copy, which has no scene objects.
    TTamorinScene* NextScene() const;
    // The scene before the active one (before the first: the last); none in a playback's copy.
    TTamorinScene* PriorScene() const;
    void Reset();

    std::int32_t TimeFactor() const { return FTimeFactor; }
    void SetTimeFactor(std::int32_t Factor);

    // One engine tick. ChangeScene and EndedProgram are only ever set here; the caller clears them.
    void ClockCicle(TDMXArray& DMX, bool& ChangeScene, bool PUseFilter, bool& EndedProgram, bool CanChangeScene,
                    bool ChangeNow);

    // Channel blocks of the show setup wizards; channels outside 1..4096 are skipped.
    // Both return the number of scenes.
    std::int32_t ChangeSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count);
    std::int32_t DuplicateSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count);
    // The highest offset k (1..Count) with a non-zero value at StartChannel + k - 1 in some scene.
    std::int32_t MaxChannelUse(std::int32_t StartChannel, std::int32_t Count) const;

private:
    std::int32_t indexOf(const TTamorinScene* Scene) const;
    // Recomputes the role indexes from the role scenes and every scene's role flags.
    void refreshRoles();
    void insertScene(std::unique_ptr<TTamorinScene> Scene, std::size_t Pos);
    // A playback's copy: the roles by index, and the scene at Index (none: -1) made
    // active in FPlaying.
    void setPlayRole(std::int32_t& Role, std::int32_t Index, bool FallBackToFirst);
    void activatePlayScene(std::int32_t Index);
    std::int32_t nextPlayIndex() const;
    std::int32_t priorPlayIndex() const;

    TTamorinScene* FStartScene = nullptr;
    TTamorinScene* FStopScene = nullptr;
    TTamorinScene* FLoopScene = nullptr;
    std::int32_t FStartSceneIndex = -1;
    std::int32_t FStopSceneIndex = -1;
    std::int32_t FLoopSceneIndex = -1;
    std::int32_t FTimeFactor = 0;
    TTamorinScene* FActiveScene = nullptr;
    std::int32_t FActiveSceneIndex = -1;
    // The fade state while no transition of this program plays; lent to the active
    // transition scene, so the program holds one set however many scenes it has.
    TFadeChannels<std::uint8_t> FFadeRunning;
    TFadeWaits FFadeWait;
    // A playback's copy: the active scene, set up from its PlayScenes entry each time
    // one becomes active, so that it plays through the same scene code.
    TTamorinScene FPlaying;
};

// The progress window the library update shows; the windows implement it.
class TProgressSink {
public:
    virtual ~TProgressSink() = default;
    virtual void Start(const QString& Caption, std::int32_t Max) = 0;
    virtual void MoveNext(const QString& Text) = 0;
    virtual void Finish() = 0;
};

class TPrograms {
public:
    TPrograms(const TDeviceList* Devices, const TGroups* Groups);
    virtual ~TPrograms() = default;
    TPrograms(const TPrograms&) = delete;
    TPrograms& operator=(const TPrograms&) = delete;

    // In the order of the programs panel; the list owns them. Two programs may share a name.
    std::vector<std::unique_ptr<TTamorinProgram>> Programs;
    // Names of the programs that play, in playing order.
    QStringList ProgramSequence;
    // Filter text per program name, kept for the owner, which applies it.
    TDoubleStringList ProgramFilter;

    std::int32_t Count() const { return static_cast<std::int32_t>(Programs.size()); }
    // A new program over the list's fixtures and groups, not yet added.
    std::unique_ptr<TTamorinProgram> CreateProgram() const;
    TTamorinProgram* Add(std::unique_ptr<TTamorinProgram> Program);
    TTamorinProgram* Add(const QString& Name);
    // The first program named exactly Name.
    TTamorinProgram* GetProgram(const QString& Name) const;
    // Whether a program has this name ignoring letter case: new names that clash so
    // are refused, since the per-program settings match names ignoring case.
    bool ProgramNameInUse(const QString& Name) const;
    void DeleteProgram(const QString& Name);
    void RenameProgram(const QString& OldName, const QString& NewName);
    QString NewName(const QString& Name) const;
    void Clear();
    // Dest becomes a copy of the programs named in Names (ignoring case), or of all;
    // the copies share the scenes' values. CopyFilters false leaves their filters empty.
    // ForPlay makes playback copies (DuplicateForPlay), whose filters stay empty.
    void Duplicate(TPrograms* Dest, const QStringList* Names = nullptr, bool CopyFilters = true,
                   bool ForPlay = false) const;
    // Appends one "program" element per program to Node.
    void GetXML(pugi::xml_node Node) const;
    // Appends one program per element child of Node, as the show file reads its section.
    void Define(pugi::xml_node Node);

    // Playing.
    bool Active() const { return FActive; }
    bool Cont() const { return FCont; }
    std::int32_t TimeFactor() const { return FTimeFactor; }
    std::int32_t CurrentProgIndex() const { return FCurrentProgIndex; }
    std::int32_t CurrentProgCount() const { return FCurrentProgCount; }
    void SetActive(bool Value);
    void SetCont(bool Value);
    void SetTimeFactor(std::int32_t Factor);
    void Reset();
    void CompleteProgramsList();
    // One engine tick of the whole list into DMX (an output processor's scene values).
    void ClockCicle(TDMXArray& DMX, bool& ChangeScene, bool CanChangeScene, bool ChangeNow);
    std::int32_t GetMaxSceneCount() const;

    std::int32_t ChangeSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count);
    std::int32_t DuplicateSceneChannel(std::int32_t Origin, std::int32_t Dest, std::int32_t Count);

    // Scene library links: a program scene is linked when its LibName equals a library scene's.
    void RenameLibName(const QString& OldName, const QString& NewName);
    void RemoveLibName(const QString& LibName, const TTamorinProgram& Library);
    void UpdateScenesWithLibrary(const TTamorinProgram& Library, TProgressSink* Progress = nullptr);
    // One line per program with linked scenes: name/first/next..., e.g. "Intro/0/3".
    QStringList ProgramsUsingLib(const QString& LibName) const;

private:
    void clockContinuous(TDMXArray& DMX, bool& ChangeScene, bool CanChangeScene, bool ChangeNow);
    void nextInSequence();
    // The program each sequence entry names (GetProgram of it), looked up again only
    // when the sequence, the list or a program's name has changed since the last time.
    const std::vector<TTamorinProgram*>& sequencePrograms();

    struct TSequenceLookup {
        QStringList Sequence;
        std::vector<const TTamorinProgram*> Programs;
        QStringList Names;
        std::vector<TTamorinProgram*> Resolved;
    };
    TSequenceLookup FLookup;

    std::int32_t FCurrentProgIndex = 0;
    std::int32_t FCurrentProgCount = 0;
    const TDeviceList* FDeviceList = nullptr;
    const TGroups* FGroups = nullptr;
    std::int32_t FTimeFactor = 0;
    bool FActive = false;
    bool FCont = false;
};
