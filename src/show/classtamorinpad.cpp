/*
 * Holds the pad's point programs and plays the active one as a pan/tilt cursor. Each program is a
 * list of points in units 0..PAD_MAX. Programs are read and written as points files and as the
 * show's pad element. The mouse sets the cursor and places, drags, moves or removes points. On
 * each timer tick, GoNextPoint moves PP/PT toward the next point and reports coarse and fine bytes
 * through OnChangePosition. ActivePointsProgram, Sequence, CanChange and LastPoint are shared by
 * the editing, playing and loading paths, so each path resets the ones it invalidates. A Sequence
 * of -1 means the next tick starts at the first point.
 */
#include "show/classtamorinpad.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/xmlutil.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

// Our XML files never nest deeper than this; a deeper document is refused.
constexpr int MAX_XML_DEPTH = 64;

// Walks the tree depth-first without recursion, using first_child, next_sibling and parent. Depth
// counts the levels below Root, so an element nested 65 levels deep makes the result true.
bool tooDeep(const pugi::xml_node& Root)
{
    // Walked without recursion, so a hostile document cannot exhaust the stack here.
    int depth = 0;
    pugi::xml_node n = Root;
    while (n) {
        if (n.first_child()) {
            n = n.first_child();
            if (++depth > MAX_XML_DEPTH)
                return true;
            continue;
        }
        // Climbs until it reaches a node with a next sibling or gets back to Root, undoing one
        // level of depth per step up.
        while (n && !n.next_sibling() && n != Root) {
            n = n.parent();
            --depth;
        }
        // Reaching Root again means the whole subtree has been visited.
        if (!n || n == Root)
            break;
        n = n.next_sibling();
    }
    return false;
}

// Accepts leading spaces or tabs, one optional sign, then at least one digit and nothing else. "
// -12" passes, while "12a", "12 " and "" fail.
bool looksLikeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

// An attribute of a point: a malformed text reads 0 as everywhere, but a number
// outside 0..Max is a broken file.
std::int32_t pointValue(pugi::xml_node Node, const char* Name, std::int32_t Max)
{
    const QString text = GetAttributeString(Node, QString::fromLatin1(Name));
    const std::optional<std::int32_t> v = StrToIntStrict(text);
    // Text that is all digits but gives no value counts as out of range rather than as malformed,
    // so only non-numeric text falls back to 0.
    if ((v && (*v < 0 || *v > Max)) || (!v && looksLikeNumber(text)))
        throw TPadReadError(std::string("point attribute ") + Name + " out of range: " + text.toStdString());
    return v.value_or(0);
}

// Clamps in 64 bits, so a sum such as RealX plus a large drag delta cannot wrap around the 16-bit
// field.
std::uint16_t clampUnit(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, PAD_MAX)); }

} // namespace

// Scales in 64 bits, so Unit equal to PAD_MAX gives exactly Size. A zero or negative size gives 0
// rather than dividing by zero.
std::int32_t PadUnitToPixel(std::int32_t Unit, std::int32_t Size)
{
    if (Size <= 0)
        return 0;
    return static_cast<std::int32_t>(std::int64_t(Unit) * Size / PAD_MAX);
}

std::int32_t PadPixelToUnit(std::int32_t Pixel, std::int32_t Size)
{
    if (Size <= 0)
        return 0;
    return static_cast<std::int32_t>(std::int64_t(Pixel) * PAD_MAX / Size);
}

// Precision is clamped to 0..100. Precision 100 gives a step of 1, 50 gives 1275+1=1276, and 0
// gives 2551.
std::int32_t PadStepLength(std::int32_t Precision)
{
    Precision = std::clamp(Precision, 0, 100);
    return (100 - Precision) * 2550 / 100 + 1;
}

// --- points ------------------------------------------------------------------

void TTamorinPoint::Define(pugi::xml_node Node)
{
    // Binds each attribute name to a member reference, so one loop per format fills the fields.
    struct TField {
        const char* name;
        std::uint16_t& field;
    };
    // Older files use 0..257 steps that are scaled by 255; 257*255 = 65535 still fits the field.
    const TField older[] = {{"rx", RealX}, {"ry", RealY}, {"x", X}, {"y", Y}};
    // Read after the older names, so a node that carries both formats keeps the current values.
    const TField current[] = {{"rp", RealX}, {"rt", RealY}, {"p", X}, {"t", Y}};
    for (const auto& a : older)
        if (HasAttribute(Node, QString::fromLatin1(a.name)))
            a.field = static_cast<std::uint16_t>(pointValue(Node, a.name, 257) * 255);
    for (const auto& a : current)
        if (HasAttribute(Node, QString::fromLatin1(a.name)))
            a.field = static_cast<std::uint16_t>(pointValue(Node, a.name, PAD_MAX));
}

// Only the current names are written, so an older file is converted when it is saved again.
void TTamorinPoint::GetXML(pugi::xml_node Node) const
{
    // A pad program may hold a hundred thousand points: each is written straight,
    // without converting its names from QString.
    pugi::xml_node p = Node.append_child("point");
    AppendAttributeInteger(p, "rp", RealX);
    AppendAttributeInteger(p, "rt", RealY);
    AppendAttributeInteger(p, "p", X);
    AppendAttributeInteger(p, "t", Y);
}

// The returned pointer is owned by Points and stays valid until the point is removed or the list
// is cleared.
TTamorinPoint* TTamorinPoints::AddPoint(std::uint16_t X, std::uint16_t Y, std::uint16_t RealX, std::uint16_t RealY)
{
    auto p = std::make_unique<TTamorinPoint>();
    p->X = X;
    p->Y = Y;
    p->RealX = RealX;
    p->RealY = RealY;
    Points.push_back(std::move(p));
    return Points.back().get();
}

// Returns the first point in list order whose real position lies strictly inside a square of
// PAD_POINT_CATCH on each side of (X,Y).
TTamorinPoint* TTamorinPoints::GetPoint(std::int32_t X, std::int32_t Y) const
{
    for (const auto& p : Points)
        if (p->RealX > X - PAD_POINT_CATCH && p->RealX < X + PAD_POINT_CATCH && p->RealY > Y - PAD_POINT_CATCH
            && p->RealY < Y + PAD_POINT_CATCH)
            return p.get();
    return nullptr;
}

// Matches by identity; any pointer kept to the removed point dangles afterwards, which is why
// callers reset LastPoint.
void TTamorinPoints::RemovePoint(const TTamorinPoint* Point)
{
    std::erase_if(Points, [Point](const auto& p) { return p.get() == Point; });
}

// A null pointer gives false. This check tells whether LastPoint still belongs to this program.
bool TTamorinPoints::HasPoint(const TTamorinPoint* Point) const
{
    return Point && std::any_of(Points.begin(), Points.end(), [Point](const auto& p) { return p.get() == Point; });
}

// A deep copy; copying onto itself is skipped, since Clear would otherwise empty the source first.
void TTamorinPoints::Duplicate(TTamorinPoints& Target) const
{
    if (&Target == this)
        return;
    Target.Clear();
    for (const auto& p : Points)
        Target.Points.push_back(std::make_unique<TTamorinPoint>(*p));
}

void TTamorinPoints::Define(pugi::xml_node Node)
{
    Clear();
    // Every element child becomes a point whatever its name, and the first bad point attribute
    // aborts the read by exception.
    for (pugi::xml_node child : ElementChildren(Node)) {
        auto p = std::make_unique<TTamorinPoint>();
        p->Define(child);
        Points.push_back(std::move(p));
    }
}

void TTamorinPoints::GetXML(pugi::xml_node Node) const
{
    // One "points" element holds one "point" per point, so TTamorinPoints::Define reads it back in
    // the same order.
    pugi::xml_node points = AddChild(Node, QStringLiteral("points"));
    for (const auto& p : Points)
        p->GetXML(points);
}

// --- points files --------------------------------------------------------------

TPointsFile ReadPointsFile(const QByteArray& Bytes)
{
    // Parse failures and over-deep documents throw TPadReadError, and so do out-of-range point
    // values. A well-formed document with another root is not an error: it returns OtherRoot set
    // and an empty program.
    TPointsFile file;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(Bytes.constData(), static_cast<size_t>(Bytes.size()));
    if (!parsed)
        throw TPadReadError(std::string("not a points file: ") + parsed.description());
    if (tooDeep(doc))
        throw TPadReadError("not a points file: nested too deep");
    const pugi::xml_node root = doc.document_element();
    if (!root || std::string(root.name()) != "pointsdef") {
        file.OtherRoot = true;
        return file;
    }
    file.AutoLoad = GetAttributeBoolean(root, QStringLiteral("autoload"));
    // A file without a points element holds an empty program.
    if (pugi::xml_node points = FindNode(root, QStringLiteral("points")))
        file.Points.Define(points);
    return file;
}

QByteArray WritePointsFile(const TTamorinPoints* Points, bool AutoLoad)
{
    pugi::xml_document doc;
    pugi::xml_node root = AddChild(doc, QStringLiteral("pointsdef"));
    SetAttributeBoolean(root, QStringLiteral("autoload"), AutoLoad);
    // Without a program an empty "points" element is still written, so the file reads back as an
    // empty program.
    if (Points)
        Points->GetXML(root);
    else
        AddChild(root, QStringLiteral("points"));
    std::ostringstream out;
    // Written as UTF-8 with two-space indentation.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// --- the pad -------------------------------------------------------------------

TTamorinPad::TTamorinPad()
{
    // 1000 is clamped to precision 100, which gives step length 1. ResetPoints leaves one empty
    // active program.
    SetPrecision(1000);
    ResetPoints();
    QObject::connect(&FTimer, &QTimer::timeout, [this] { OnTimer(); });
    // Disabling here also leaves Sequence at -1, and the next line confirms it for the first play.
    SetTimerEnabled(false);
    SetTimerInterval(10);
    FTrajectory = true;
    Sequence = -1;
    CanChange = false;
}

// Stopping the timer keeps the timeout lambda, which captures this, from running during
// destruction.
TTamorinPad::~TTamorinPad() { FTimer.stop(); }

// Splits each 16-bit position into coarse and fine bytes; for example, PP 4660 is sent as 18 and
// 52.
void TTamorinPad::fire()
{
    if (OnChangePosition)
        OnChangePosition(static_cast<std::uint8_t>(PP >> 8), static_cast<std::uint8_t>(PT >> 8),
                         static_cast<std::uint8_t>(PP & 255), static_cast<std::uint8_t>(PT & 255));
}

void TTamorinPad::repaint()
{
    if (OnRepaint)
        OnRepaint();
}

void TTamorinPad::modified()
{
    if (OnModified)
        OnModified();
}

void TTamorinPad::clampActive()
{
    // Keeps the index in 0..count-1, or at 0 when there is no program.
    ActivePointsProgram = PointsProgramList.empty() ? 0 : std::clamp(ActivePointsProgram, 0, ProgramCount() - 1);
}

// Clamps only for the lookup and leaves ActivePointsProgram unchanged; returns null when there is
// no program.
TTamorinPoints* TTamorinPad::ActiveProgram() const
{
    if (PointsProgramList.empty())
        return nullptr;
    return PointsProgramList[static_cast<std::size_t>(std::clamp(ActivePointsProgram, 0, ProgramCount() - 1))].get();
}

void TTamorinPad::SetDrawGrid(bool Value)
{
    FDrawGrid = Value;
    repaint();
}

void TTamorinPad::SetGridSize(std::int32_t Value)
{
    FGridSize = Value;
    repaint();
}

std::unique_ptr<TPadService> TTamorinPad::CreatePad() const { return std::make_unique<TTamorinPad>(); }

void TTamorinPad::SetTimerEnabled(bool Value)
{
    // Enabling sets Sequence to -1 so that the first tick jumps to the first point.
    if (Value) {
        Sequence = -1;
        FTimer.start();
    } else {
        FTimer.stop();
    }
    FTimerEnabled = Value;
}

void TTamorinPad::SetTimerInterval(std::int32_t Value)
{
    // Clamped to 1..100000 ticks; QTimer receives that count times CLOCK_TIME as its millisecond
    // interval.
    FTimerInterval = std::clamp(Value, 1, 100000);
    FTimer.setInterval(FTimerInterval * CLOCK_TIME);
}

void TTamorinPad::SetTrajectory(bool Value)
{
    if (FTrajectory == Value)
        return;
    FTrajectory = Value;
    repaint();
}

void TTamorinPad::SetPrecision(std::int32_t Value) { FPrecision = std::clamp(Value, 0, 100); }

void TTamorinPad::SetActivePointsProgram(std::int32_t Index)
{
    ActivePointsProgram = Index;
    clampActive();
    repaint();
}

void TTamorinPad::Duplicate(TPadService* Target, std::int32_t PadIndex) const
{
    // Targets that are not a TTamorinPad, and copying onto itself, are ignored.
    auto* target = dynamic_cast<TTamorinPad*>(Target);
    if (!target || target == this)
        return;
    target->LastPoint = nullptr;
    target->PointsProgramList.clear();
    // The target keeps only a copy of program PadIndex; an index out of range leaves it with no
    // program at all.
    if (PadIndex >= 0 && PadIndex < ProgramCount()) {
        auto copy = std::make_unique<TTamorinPoints>();
        PointsProgramList[static_cast<std::size_t>(PadIndex)]->Duplicate(*copy);
        target->PointsProgramList.push_back(std::move(copy));
    }
    target->Sequence = 0;
    target->clampActive();
    target->repaint();
}

// --- point programs ------------------------------------------------------------

void TTamorinPad::ResetPoints()
{
    // LastPoint points into the list, so it is dropped before the list is cleared.
    LastPoint = nullptr;
    PointsProgramList.clear();
    Add();
}

void TTamorinPad::Add()
{
    Sequence = 0;
    PointsProgramList.push_back(std::make_unique<TTamorinPoints>());
    // The new empty program becomes the active one.
    ActivePointsProgram = ProgramCount() - 1;
    repaint();
}

bool TTamorinPad::Delete()
{
    if (!PointsProgramList.empty()) {
        clampActive();
        LastPoint = nullptr;
        // Removes the active program and selects the one before it. Deleting the last remaining
        // program leaves the list empty, and ActiveProgram then returns null.
        PointsProgramList.erase(PointsProgramList.begin() + ActivePointsProgram);
        ActivePointsProgram = std::max(0, ActivePointsProgram - 1);
        clampActive();
        Sequence = 0;
        repaint();
    }
    return true;
}

void TTamorinPad::Next()
{
    if (PointsProgramList.empty())
        return;
    clampActive();
    // Wraps around: with three programs, index 2 moves to 0, and Prior moves 0 back to 2.
    ActivePointsProgram = (ActivePointsProgram + 1) % ProgramCount();
    Sequence = 0;
    repaint();
}

void TTamorinPad::Prior()
{
    if (PointsProgramList.empty())
        return;
    clampActive();
    ActivePointsProgram = ActivePointsProgram == 0 ? ProgramCount() - 1 : ActivePointsProgram - 1;
    Sequence = 0;
    repaint();
}

void TTamorinPad::ClearPoints()
{
    if (TTamorinPoints* p = ActiveProgram()) {
        LastPoint = nullptr;
        p->Clear();
    }
    Sequence = 0;
    repaint();
}

void TTamorinPad::ChangePoints(std::int32_t I)
{
    if (PointsProgramList.empty())
        return;
    I = std::clamp(I, 0, 255);
    const std::int32_t count = ProgramCount();
    // Maps 0..255 across the programs. With 4 programs, 128 gives 512/255 = 2 and 254 gives 3; 255
    // always selects the last one.
    ActivePointsProgram = I == 255 ? count - 1 : I * count / 255;
    clampActive();
    Sequence = 0;
    repaint();
}

// --- cursor --------------------------------------------------------------------

void TTamorinPad::NewPosition(std::int32_t X, std::int32_t Y, bool ProportionalToSize, bool ChangePosition,
                              std::int32_t Width, std::int32_t Height)
{
    // Without a listener the cursor is not moved at all.
    if (!OnChangePosition)
        return;
    // In proportional mode, pixels clamped to the widget size are converted to units; otherwise X
    // and Y are taken as units already. With ChangePosition false the cursor moves and repaints
    // but nothing is sent.
    if (ProportionalToSize) {
        PP = clampUnit(PadPixelToUnit(std::clamp(X, 0, std::max(0, Width)), Width));
        PT = clampUnit(PadPixelToUnit(std::clamp(Y, 0, std::max(0, Height)), Height));
    } else {
        PP = clampUnit(X);
        PT = clampUnit(Y);
    }
    if (ChangePosition)
        fire();
    repaint();
}

void TTamorinPad::RefreshPosition()
{
    fire();
    repaint();
}

void TTamorinPad::SetPan(std::int32_t I)
{
    if (!OnChangePosition || I < 0 || I > 255)
        return;
    // Replaces the coarse byte and keeps the fine one; with PP 4660, SetPan(1) gives 256+52 = 308.
    // Values outside 0..255 are ignored.
    PP = static_cast<std::uint16_t>(I * 256 + (PP & 255));
    RefreshPosition();
}

void TTamorinPad::SetFinePan(std::int32_t I)
{
    if (!OnChangePosition || I < 0 || I > 255)
        return;
    PP = static_cast<std::uint16_t>((PP >> 8) * 256 + I);
    RefreshPosition();
}

void TTamorinPad::SetTilt(std::int32_t I)
{
    if (!OnChangePosition || I < 0 || I > 255)
        return;
    PT = static_cast<std::uint16_t>(I * 256 + (PT & 255));
    RefreshPosition();
}

void TTamorinPad::SetFineTilt(std::int32_t I)
{
    if (!OnChangePosition || I < 0 || I > 255)
        return;
    PT = static_cast<std::uint16_t>((PT >> 8) * 256 + I);
    RefreshPosition();
}

// --- mouse ---------------------------------------------------------------------

void TTamorinPad::MouseDown(const TPadMouse& Mouse, std::int32_t X, std::int32_t Y, std::int32_t Width,
                            std::int32_t Height)
{
    // Stores the anchor that a Ctrl drag measures from, then handles the press as a move.
    XI = X;
    YI = Y;
    MouseMove(Mouse, X, Y, Width, Height);
}

void TTamorinPad::MouseMove(const TPadMouse& Mouse, std::int32_t X, std::int32_t Y, std::int32_t Width,
                            std::int32_t Height)
{
    if (Mouse.Ctrl && Mouse.Left) {
        // The whole program moves by the mouse's way in pixels times 255; each point
        // stops at the edge rather than wrapping to the other side.
        if (TTamorinPoints* program = ActiveProgram()) {
            const std::int64_t dx = (std::int64_t(X) - XI) * 255;
            const std::int64_t dy = (std::int64_t(Y) - YI) * 255;
            for (const auto& p : program->Points) {
                p->RealX = clampUnit(p->RealX + dx);
                p->RealY = clampUnit(p->RealY + dy);
            }
            if (dx != 0 || dy != 0)
                modified();
        }
        // The anchor follows the mouse, so each move shifts the points only by the distance since
        // the last event.
        XI = X;
        YI = Y;
        repaint();
        return;
    }
    // A left drag sets the cursor and sends it.
    if (Mouse.Left)
        NewPosition(X, Y, true, true, Width, Height);
    // A right drag edits the active program at the cursor position, whether or not the cursor is
    // sent afterwards.
    if (Mouse.Right && OnChangePosition) {
        PP = clampUnit(PadPixelToUnit(std::clamp(X, 0, std::max(0, Width)), Width));
        PT = clampUnit(PadPixelToUnit(std::clamp(Y, 0, std::max(0, Height)), Height));
        if (TTamorinPoints* program = ActiveProgram()) {
            // LastPoint may have been removed or may belong to a program that is no longer active.
            if (!program->HasPoint(LastPoint))
                LastPoint = nullptr;
            // A point already being dragged keeps following the mouse even when it leaves the
            // catch square.
            TTamorinPoint* point = LastPoint ? LastPoint : program->GetPoint(PP, PT);
            // Shift with the right button removes the dragged point, or the one under the cursor.
            if (Mouse.Shift) {
                LastPoint = nullptr;
                if (point) {
                    program->RemovePoint(point);
                    modified();
                }
            } else {
                // With no point there, a new point is created at the cursor; its X and Y start at
                // 0.
                if (!point)
                    point = program->AddPoint(0, 0, PP, PT);
                point->RealX = PP;
                point->RealY = PT;
                LastPoint = point;
                modified();
            }
        }
        RefreshPosition();
    }
    // Releasing the right button ends the point drag.
    if (!Mouse.Right)
        LastPoint = nullptr;
}

// --- play ----------------------------------------------------------------------

void TTamorinPad::stepToward(std::uint16_t& Pos, std::int32_t Target, std::int32_t Factor)
{
    // Moves at most Factor toward Target and never past it or out of 0..PAD_MAX; Pos 100, Target
    // 105 and Factor 10 give 105.
    if (Pos < Target)
        Pos = static_cast<std::uint16_t>(std::min<std::int64_t>({std::int64_t(Pos) + Factor, PAD_MAX, Target}));
    else if (Pos > Target)
        Pos = static_cast<std::uint16_t>(std::max<std::int64_t>({std::int64_t(Pos) - Factor, 0, Target}));
}

// Returns false when there is no program or it has fewer than two points, and true otherwise. In
// trajectory mode Sequence advances only once CanChange shows the cursor has reached its target;
// step mode jumps one point per call. ZeroCross reports a wrap back to the first point.
bool TTamorinPad::GoNextPoint(bool& ZeroCross)
{
    ZeroCross = false;
    try {
        const TTamorinPoints* program = ActiveProgram();
        if (!program || program->Count() < 2)
            return false;
        const std::int32_t F = PadStepLength(FPrecision);
        const std::int32_t count = program->Count();
        const auto point = [program](std::int32_t i) -> const TTamorinPoint& {
            return *program->Points[static_cast<std::size_t>(i)];
        };
        // On a fresh start the cursor is put on the first point and CanChange is set, so this tick
        // heads toward point 1.
        if (Sequence == -1) {
            PP = point(0).RealX;
            PT = point(0).RealY;
            CanChange = true;
        }
        std::int32_t nextX = 0;
        std::int32_t nextY = 0;
        if (FTrajectory) {
            if (CanChange) {
                ++Sequence;
                CanChange = false;
                if (Sequence >= count) {
                    Sequence = 0;
                    ZeroCross = true;
                }
            }
        } else {
            ++Sequence;
            if (Sequence >= count) {
                Sequence = 0;
                ZeroCross = true;
            }
        }
        // A sequence left past the end (points removed during play, a hand-edited
        // file) starts again at the first point.
        if (Sequence < 0 || Sequence >= count)
            Sequence = 0;
        if (FTrajectory) {
            // The target is the point after Sequence, wrapping to the first point after the last
            // one.
            const std::int32_t next = Sequence + 1 >= count ? 0 : Sequence + 1;
            nextX = point(next).RealX;
            nextY = point(next).RealY;
        }
        const std::int32_t X = point(Sequence).RealX;
        const std::int32_t Y = point(Sequence).RealY;
        if (!OnChangePosition)
            return true;
        if (FTrajectory) {
            const std::int64_t dX = std::abs(X - nextX);
            const std::int64_t dY = std::abs(Y - nextY);
            if (dX == 0 && dY == 0) {
                // Two points at one place: the segment is reached at once.
                PP = static_cast<std::uint16_t>(nextX);
                PT = static_cast<std::uint16_t>(nextY);
            } else {
                // The longer axis moves F per tick and the shorter one moves proportionally, plus
                // 1, so both arrive together. With F 1276, dX 1000 and dY 4000, X moves
                // 1276000/4000+1 = 320 per tick. The distances are taken between the two points,
                // not from the cursor.
                std::int64_t factorX = F;
                std::int64_t factorY = F;
                if (dX <= dY)
                    factorX = dX * F / dY + 1;
                else
                    factorY = dY * F / dX + 1;
                stepToward(PP, nextX, static_cast<std::int32_t>(factorX));
                stepToward(PT, nextY, static_cast<std::int32_t>(factorY));
            }
            fire();
            // The segment ends only when the cursor sits exactly on the next point.
            CanChange = PP == nextX && PT == nextY;
        } else {
            PP = static_cast<std::uint16_t>(X);
            PT = static_cast<std::uint16_t>(Y);
            fire();
        }
        repaint();
    } catch (...) {
        // A failing listener must not stop the play; the next step tries again.
    }
    return true;
}

void TTamorinPad::OnTimer()
{
    bool zeroCross = false;
    // The wrap flag and the result are not used by the timer.
    GoNextPoint(zeroCross);
}

// --- files ---------------------------------------------------------------------

QString TTamorinPad::PointsFileName(const QString& FileName)
{
    // Any extension, even a bare dot, is the operator's choice and stays.
    return QFileInfo(FileName).fileName().contains(QLatin1Char('.')) ? FileName : FileName + QStringLiteral(".points");
}

// QSaveFile replaces the target only after every byte has been written and committed. Any failure
// throws runtime_error with the name and the error text. When there is no program, an empty points
// element is written.
void TTamorinPad::SavePoints(const QString& FileName, bool AutoLoad) const
{
    const QString name = PointsFileName(FileName);
    QSaveFile file(name);
    const QByteArray bytes = WritePointsFile(ActiveProgram(), AutoLoad);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error((name + QStringLiteral(": ") + file.errorString()).toStdString());
}

void TTamorinPad::LoadPoints(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error((FileName + QStringLiteral(": ") + file.errorString()).toStdString());
    // Read errors from ReadPointsFile propagate, and the pad is left as it was.
    LoadPointsBytes(file.readAll());
}

// A points file is appended as a new active program. A file with another root adds nothing but
// still repaints.
void TTamorinPad::LoadPointsBytes(const QByteArray& Bytes)
{
    TPointsFile read = ReadPointsFile(Bytes);
    if (!read.OtherRoot) {
        Sequence = 0;
        auto program = std::make_unique<TTamorinPoints>();
        read.Points.Duplicate(*program);
        PointsProgramList.push_back(std::move(program));
        ActivePointsProgram = ProgramCount() - 1;
    }
    repaint();
}

void TTamorinPad::AutoLoad(const QString& Path)
{
    // Starts from a single empty program; every autoload file found under Path joined directly to
    // "points" is then appended after it.
    ResetPoints();
    QStringList files;
    GetFiles(Path + QStringLiteral("points"), QStringLiteral("points"), files);
    try {
        for (const QString& name : files) {
            QFile file(name);
            // The first file that cannot be opened ends the load, and no repaint follows.
            if (!file.open(QIODevice::ReadOnly))
                return;
            const TPointsFile read = ReadPointsFile(file.readAll());
            if (!read.OtherRoot && read.AutoLoad) {
                Sequence = 0;
                auto program = std::make_unique<TTamorinPoints>();
                read.Points.Duplicate(*program);
                PointsProgramList.push_back(std::move(program));
                ActivePointsProgram = ProgramCount() - 1;
            }
        }
    } catch (const std::exception&) {
        // The programs loaded before the unreadable file stay.
    }
    repaint();
}

void TTamorinPad::NewShow()
{
    // ClearPoints is followed by AutoLoad, whose ResetPoints replaces every program anyway.
    ClearPoints();
    AutoLoad(WPBaseDir);
}

void TTamorinPad::GetXML(pugi::xml_node Node) const
{
    // Pad settings are stored as attributes, followed by one "points" element per program, which
    // Define reads back in the same order.
    SetAttributeBoolean(Node, QStringLiteral("trajectory"), FTrajectory);
    SetAttributeInteger(Node, QStringLiteral("sequence"), Sequence);
    SetAttributeInteger(Node, QStringLiteral("activeIndex"), ActivePointsProgram);
    SetAttributeBoolean(Node, QStringLiteral("enabled"), FTimerEnabled);
    SetAttributeInteger(Node, QStringLiteral("interval"), FTimerInterval);
    for (const auto& program : PointsProgramList)
        program->GetXML(Node);
}

void TTamorinPad::Define(pugi::xml_node Node)
{
    // A null node keeps the current programs, apart from the clamp and repaint below.
    if (Node) {
        LastPoint = nullptr;
        PointsProgramList.clear();
        try {
            for (pugi::xml_node child : ElementChildren(Node)) {
                PointsProgramList.push_back(std::make_unique<TTamorinPoints>());
                PointsProgramList.back()->Define(child);
            }
            SetTrajectory(GetAttributeBoolean(Node, QStringLiteral("trajectory")));
            // Sequence is not checked here; GoNextPoint restarts a value outside the program at
            // the first point.
            Sequence = GetAttributeInteger(Node, QStringLiteral("sequence"));
            ActivePointsProgram = GetAttributeInteger(Node, QStringLiteral("activeIndex"));
            // Runs after Sequence is read, so an enabled pad resets Sequence to -1 and plays again
            // from the first point.
            SetTimerEnabled(GetAttributeBoolean(Node, QStringLiteral("enabled")));
            // The interval is clamped to 1..100000, so 0 or a missing value becomes 1.
            SetTimerInterval(GetAttributeInteger(Node, QStringLiteral("interval")));
        } catch (const std::exception&) {
            // A broken pad element keeps what was read before the fault.
        }
    }
    // A pad always ends with at least one program and an active index inside the list.
    if (PointsProgramList.empty())
        Add();
    clampActive();
    repaint();
}
