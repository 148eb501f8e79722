/*
 * Carries out the programs panel's commands on the show's program collection. It adds, renames,
 * removes and sequences programs, copies them to and from a prefixed XML clipboard text, and edits
 * scenes, marks, names, filters, play and the time factor. Every method reaches the programs
 * through Show.Programs; the caller passes in the selection lists, and nothing is kept between
 * calls. Adding, renaming or removing a program, and adding, setting or removing a scene, first
 * call StopPrograms. New and set scenes copy their channel values from Output.ValuesToProcess, and
 * changes set Show.Modified through MarkModified.
 */
#include "mainwindow/programcommands.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "common/names.h"
#include "common/reporter.h"
#include "show/classprocessoutput.h"
#include "show/classprogramscene.h"
#include "show/showfile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

// Prepended by CopyProgram and stripped by PasteProgram; IsProgramText compares it
// case-sensitively.
const QString ProgramClipboardPrefix = QStringLiteral("Korvaneprogram:");

bool IsProgramText(const QString& Text)
{
    // Strictly longer, so a text that is only the prefix, with no XML body to parse, is rejected
    // before PasteProgram strips it.
    return Text.size() > ProgramClipboardPrefix.size() && Text.startsWith(ProgramClipboardPrefix, Qt::CaseSensitive);
}

// Only references and the pointer are stored, so the show and the output must outlive this object;
// Library may be null, and NameScenes checks for that.
TProgramCommands::TProgramCommands(TShow& Show, TProcessOutput& Output, TTamorinProgram* Library)
    : Show(Show), Output(Output), Library(Library)
{
}

TPrograms& TProgramCommands::Programs() const { return Show.Programs; }

void TProgramCommands::MarkModified() const { Show.Modified = true; }

void TProgramCommands::StopPrograms() const
{
    // Playback is switched off before the reset, the same order MarkScenes uses.
    Programs().SetActive(false);
    Programs().Reset();
}

// ---------------------------------------------------------------------------
// Programs

TTamorinProgram* TProgramCommands::AddProgram(const QString& Name) const
{
    // Stopped before the name dialog, so playback is off even when the dialog is cancelled.
    StopPrograms();
    QString name = Name;
    if (name.isEmpty()) {
        QString value;
        if (AskInput(LMnuAddProgram, LProgramName, value) != mrOk)
            return nullptr;
        name = value;
    }
    // Checked again because the dialog can return OK with an empty field; a non-empty Name never
    // reaches this as empty.
    if (name.isEmpty()) {
        PErr(LErrProgramNameEmpty);
        return nullptr;
    }
    // The cleaned name is both the one checked for use and the one stored.
    name = Clear(name);
    if (Programs().ProgramNameInUse(name)) {
        PErr(LErrProgramAlreadyExists);
        return nullptr;
    }
    TTamorinProgram* program = Programs().Add(name);
    // The sequence entry is the stored name, so ChangeProgramFilter finds the program in the
    // sequence and records its all-channels filter.
    Programs().ProgramSequence.append(program->ProgramName);
    program->Filter.SetAllChannels(true);
    ChangeProgramFilter(*program);
    MarkModified();
    return program;
}

bool TProgramCommands::RenameProgram(const QString& OldNameRef) const
{
    // A copy: the caller may pass the program's own name, which changes below.
    const QString OldName = OldNameRef;
    if (OldName.isEmpty())
        return false;
    TTamorinProgram* program = Programs().GetProgram(OldName);
    if (!program)
        return false;
    StopPrograms();
    QString value = OldName;
    // value starts as the old name, so the dialog opens prefilled.
    if (AskInput(LMnuRenameProgram, LProgramName, value) != mrOk)
        return false;
    if (value.isEmpty()) {
        PErr(LErrProgramNameEmpty);
        return false;
    }
    const QString name = Clear(value);
    // An unchanged name, compared exactly, counts as nothing to do and returns false without
    // marking the show.
    if (name == OldName)
        return false;
    // The program itself does not count: only its letter case may change.
    const bool taken = std::any_of(Programs().Programs.begin(), Programs().Programs.end(), [&](const auto& p) {
        return p.get() != program && SameName(p->ProgramName, name);
    });
    if (taken) {
        PErr(LErrProgramAlreadyExists);
        return false;
    }
    // The program takes the new name first; Programs and Show.States then rename what they hold
    // under OldName, which is why OldName is a copy and not the reference.
    program->ProgramName = name;
    Programs().RenameProgram(OldName, name);
    Show.States.RenameProgram(OldName, name);
    MarkModified();
    return true;
}

bool TProgramCommands::RemoveProgram(const QString& NameRef) const
{
    // A copy, since deleting the program could leave a reference to its own name dangling.
    const QString Name = NameRef;
    // Playback stops even when the name is empty or unknown and nothing is removed.
    StopPrograms();
    if (Name.isEmpty() || !Programs().GetProgram(Name))
        return false;
    Programs().DeleteProgram(Name);
    MarkModified();
    return true;
}

bool TProgramCommands::AddToSequence(const QString& Name) const
{
    // No duplicate check: adding the same program again appends a second entry, and its filter is
    // reset to all channels each time.
    TTamorinProgram* program = Name.isEmpty() ? nullptr : Programs().GetProgram(Name);
    if (!program)
        return false;
    Programs().ProgramSequence.append(program->ProgramName);
    program->Filter.SetAllChannels(true);
    ChangeProgramFilter(*program);
    MarkModified();
    return true;
}

bool TProgramCommands::RemoveFromSequence(int Entry) const
{
    // Entry is a row index; the program itself stays in the show.
    if (Entry < 0 || Entry >= Programs().ProgramSequence.size())
        return false;
    Programs().ProgramSequence.removeAt(Entry);
    MarkModified();
    return true;
}

QString TProgramCommands::CopyProgram(const QString& Name) const
{
    const TTamorinProgram* program = Name.isEmpty() ? nullptr : Programs().GetProgram(Name);
    if (!program)
        return {};
    // The program writes itself under this root element; the document is saved as indented UTF-8
    // and prefixed so that IsProgramText accepts it.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Korvaneprogram");
    program->GetXML(root);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return ProgramClipboardPrefix + QString::fromStdString(out.str());
}

TTamorinProgram* TProgramCommands::PasteProgram(const QString& Text) const
{
    if (!IsProgramText(Text))
        return nullptr;
    // Only the text after the prefix is parsed; a parse failure returns null with the show
    // unchanged.
    const QByteArray body = Text.mid(ProgramClipboardPrefix.size()).toUtf8();
    pugi::xml_document doc;
    if (!doc.load_buffer(body.constData(), static_cast<size_t>(body.size())))
        return nullptr;
    pugi::xml_node root = doc.document_element();
    // The first element inside the root element is taken as the program node; text or comment
    // nodes before it are skipped.
    pugi::xml_node node = root ? root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })
                               : pugi::xml_node();
    if (!node)
        return nullptr;
    std::unique_ptr<TTamorinProgram> program = Programs().CreateProgram();
    // If Define throws, the unique_ptr frees the half-built program, and nothing has been added to
    // the show.
    try {
        program->Define(node);
    } catch (...) {
        return nullptr;
    }
    // The name comes from outside: cleaned like a typed one, then always numbered.
    program->ProgramName = Programs().NewName(Clear(program->ProgramName));
    TTamorinProgram* added = Programs().Add(std::move(program));
    MarkModified();
    return added;
}

void TProgramCommands::ChangePlayCount(TTamorinProgram& Program, int Delta) const
{
    // Example: a count of 998 with Delta +5 becomes 999; a count of 0 with Delta -1 stays 0,
    // returns early and leaves the show unmarked.
    const int count = std::clamp(Program.PlayCount + Delta, 0, 999);
    if (count == Program.PlayCount)
        return;
    Program.PlayCount = count;
    MarkModified();
}

// ---------------------------------------------------------------------------
// Scenes

TTamorinScene* TProgramCommands::AddScene(TTamorinProgram& Program, int Position, std::int32_t SceneTime) const
{
    StopPrograms();
    auto scene = std::make_unique<TTamorinScene>();
    scene->SetSceneTime(SceneTime);
    scene->Channel = Output.ValuesToProcess;
    // A negative Position is clamped to 0, which inserts at the front.
    TTamorinScene* added = Program.AddSceneAtPosition(std::move(scene), std::max(0, Position));
    MarkModified();
    return added;
}

TTamorinScene* TProgramCommands::SetScene(TTamorinProgram& Program, TTamorinScene* Scene,
                                          std::int32_t SceneTime) const
{
    StopPrograms();
    TTamorinScene* result = Scene;
    // A null scene, or one this program does not own, is not written to; a fresh scene with
    // SceneTime is appended instead.
    if (Scene && Program.HasScene(Scene)) {
        // An existing scene keeps its time; only its channel values are replaced.
        Scene->Channel = Output.ValuesToProcess;
    } else {
        auto scene = std::make_unique<TTamorinScene>();
        scene->SetSceneTime(SceneTime);
        scene->Channel = Output.ValuesToProcess;
        result = Program.AddScene(std::move(scene));
    }
    MarkModified();
    return result;
}

void TProgramCommands::RemoveScenes(const QList<TTamorinProgram*>& Programs,
                                    const QList<TTamorinScene*>& Scenes) const
{
    StopPrograms();
    bool removed = false;
    // Every selected scene is tried against every selected program; HasScene keeps a scene from
    // being deleted from a program that does not own it.
    for (TTamorinProgram* p : Programs)
        for (TTamorinScene* s : Scenes)
            if (p->HasScene(s)) {
                p->DeleteScene(s);
                removed = true;
            }
    if (removed)
        MarkModified();
}

void TProgramCommands::ToggleTransition(const QList<TTamorinScene*>& Scenes) const
{
    // Marked before the loop, so even an empty list marks the show.
    MarkModified();
    for (TTamorinScene* s : Scenes)
        s->SceneType = s->SceneType == stValue ? stTransition : stValue;
}

TTamorinScene* TProgramCommands::AddTransition(const QList<TTamorinProgram*>& Programs,
                                               const QList<TTamorinScene*>& Scenes, std::int32_t SceneTime) const
{
    // Marked even when the selection is rejected and nothing is added.
    MarkModified();
    if (Scenes.size() != 1 || Programs.size() != 1)
        return nullptr;
    auto scene = std::make_unique<TTamorinScene>();
    scene->SceneType = stTransition;
    scene->SetSceneTime(SceneTime);
    // Unlike AddScene, the transition takes no channel values from the output.
    return Programs.first()->AddSceneAfter(std::move(scene), Scenes.first());
}

bool TProgramCommands::MoveScene(const QList<TTamorinProgram*>& Programs, const QList<TTamorinScene*>& Scenes,
                                 bool Right) const
{
    if (Scenes.size() != 1 || Programs.size() != 1)
        return false;
    TTamorinProgram* p = Programs.first();
    const bool moved = Right ? p->MoveSceneRight(Scenes.first()) : p->MoveSceneLeft(Scenes.first());
    if (moved)
        MarkModified();
    return moved;
}

void TProgramCommands::MarkScenes(const QList<TTamorinProgram*>& Programs, const QList<TTamorinScene*>& Scenes,
                                  TSceneMark Mark) const
{
    // Playback is off while the marks move; the Reset at the end puts the programs back at their
    // possibly new start scenes.
    Show.Programs.SetActive(false);
    for (TTamorinProgram* p : Programs)
        for (TTamorinScene* s : Scenes) {
            if (!p->HasScene(s))
                continue;
            switch (Mark) {
            case TSceneMark::Start:
                p->SetStartScene(s);
                break;
            case TSceneMark::Loop:
                p->SetLoopScene(s);
                break;
            case TSceneMark::Stop:
                p->SetStopScene(s);
                break;
            }
            // Marked once for each owned pair, so a selection with no owned scenes leaves the show
            // unmarked.
            MarkModified();
        }
    Show.Programs.Reset();
}

bool TProgramCommands::NameScenes(const QList<TTamorinScene*>& Scenes) const
{
    if (Scenes.isEmpty())
        return false;
    QString value;
    // The dialog is prefilled with the first non-empty scene name in selection order, or is left
    // empty.
    for (const TTamorinScene* s : Scenes)
        if (!s->SceneName.isEmpty()) {
            value = s->SceneName;
            break;
        }
    if (AskInput(LMnuRenameScene, LSceneName, value) != mrOk)
        return false;
    const QString name = Clear(value);
    bool libraryChanged = false;
    for (TTamorinScene* s : Scenes) {
        // Unlinked scenes take the name themselves. Linked scenes, those with a LibName, rename
        // their library scene instead, and are skipped when there is no library or no scene of
        // that LibName.
        if (s->LibName.isEmpty()) {
            s->SceneName = name;
        } else if (Library) {
            if (TTamorinScene* lib = Library->GetSceneWithLibName(s->LibName)) {
                lib->SceneName = name;
                libraryChanged = true;
            }
        }
    }
    // Done once after the loop, so the programs pick up all renamed library scenes together.
    if (libraryChanged && Library)
        Programs().UpdateScenesWithLibrary(*Library);
    // Marked even when no scene could be named.
    MarkModified();
    return true;
}

void TProgramCommands::SetSceneTime(const QList<TTamorinScene*>& Scenes, std::int32_t SceneTime) const
{
    MarkModified();
    for (TTamorinScene* s : Scenes)
        s->SetSceneTime(SceneTime);
}

TSceneMenuState TProgramCommands::SceneMenuState(const QList<TTamorinProgram*>& Programs,
                                                 const QList<TTamorinScene*>& Scenes, bool ShowSceneNames) const
{
    TSceneMenuState m;
    m.SceneCommands = !Scenes.isEmpty();
    m.SceneName = !Scenes.isEmpty() && ShowSceneNames;
    // The transition and move items need exactly one program and one scene; otherwise they stay
    // false.
    if (Scenes.size() == 1 && Programs.size() == 1) {
        const TTamorinProgram* p = Programs.first();
        const int i = p->GetSceneIndex(Scenes.first());
        const int n = p->SceneCount();
        if (i >= 0) {
            const TTamorinScene* s = p->GetScene(i);
            const TTamorinScene* next = i + 1 < n ? p->GetScene(i + 1) : nullptr;
            // Example with scenes [value, value, transition]: at index 0 the next scene is a
            // value, so the item is offered; at index 1 the next is a transition, so it is not; at
            // the last index next is null.
            m.AddTransition = s->SceneType == stValue && (!next || next->SceneType == stValue);
            m.MoveRight = i < n - 1;
            m.MoveLeft = i > 0;
        }
    }
    return m;
}

// ---------------------------------------------------------------------------
// Filters

void TProgramCommands::FilterAll(TTamorinProgram& Program) const
{
    // Toggles from the current flag, then records the filter text again if the program is in the
    // sequence.
    Program.Filter.SetAllChannels(!Program.Filter.FAllChannels);
    ChangeProgramFilter(Program);
    MarkModified();
}

void TProgramCommands::FilterGreaterThan0(TTamorinProgram& Program) const
{
    Program.Filter.SetGreaterThan0(!Program.Filter.FGreaterThan0);
    ChangeProgramFilter(Program);
    MarkModified();
}

void TProgramCommands::FilterClear(TTamorinProgram& Program) const
{
    Program.Filter.ClearFilter();
    ChangeProgramFilter(Program);
    MarkModified();
}

void TProgramCommands::ChangeProgramFilter(const TTamorinProgram& Program) const
{
    const QStringList& sequence = Programs().ProgramSequence;
    // Any matching entry is enough, so the filter is recorded once even when the program appears
    // several times; programs outside the sequence record nothing.
    if (std::any_of(sequence.begin(), sequence.end(), [&](const QString& n) { return SameName(n, Program.ProgramName); }))
        Programs().ProgramFilter.Add(Program.ProgramName, Program.Filter.AsText());
}

// ---------------------------------------------------------------------------
// Play and faders

void TProgramCommands::Play(bool Continuous) const
{
    // Reset runs on every press, so a start always begins from the start scenes; flipping Active
    // means that either button stops a running show.
    Programs().Reset();
    Programs().SetCont(Continuous);
    Programs().SetActive(!Programs().Active());
}

QString TProgramCommands::SetTimeFactor(int Position) const
{
    MarkModified();
    // The fader is offset by 100. Example: position 150 sets 50 and returns "50%"; 100 sets 0; 0
    // sets -100.
    Programs().SetTimeFactor(Position - 100);
    return QString::number(Position - 100) + QStringLiteral("%");
}
