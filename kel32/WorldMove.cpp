// Moving dynamic objects through the main plane's attributes: the platform
// rules (walls, ground, platforms, ladders, elevators) and the top-down
// rules (blocked in four directions, bumps between objects).
#include "kel32/Dynamic.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Plane.h"
#include "kel32/WorldMgr.h"

#include <cstdlib>

namespace
{

// The collision rectangle, relative to the position; none counts as the
// point itself.
RECT Box(CDynamic* obj)
{
    RECT rc = obj->GetBumpRect();
    // With all four edges zero, callers can add the offsets without testing for a missing
    // rectangle; every edge scan then shrinks to a single point.
    if (rc.left == KEL_UNSET)
        rc = {0, 0, 0, 0};
    return rc;
}

// The elevator rules' test: a left edge of -1 is no rectangle.
bool HasPlatform(CDynamic* obj)
{
    return obj->GetBumpRect().left != -1 && obj->GetBumpRect().left != KEL_UNSET;
}

// Ladders are left out because they hold an object only under extra conditions, such as
// IsLadderTop, which the callers test themselves.
bool Carries(DWORD attr)
{
    return attr == TROPATTR_SOLID || attr == TROPATTR_PLATFORM;
}

// A step below 1 would keep Scan from advancing to its end.
int Res(int res)
{
    return res < 1 ? 1 : res;
}

// Points scanned along one edge at most; a longer edge takes longer steps.
const long long kMaxScan = 1 << 16;

// Moves from toward to by at most step: with step 16, 10 toward 50 gives 26, while 10 toward 15
// gives 15 and does not overshoot.
int Toward(int from, int to, int step)
{
    int d = to - from;
    if (d > step)
        d = step;
    else if (d < -step)
        d = -step;
    return from + d;
}

} // namespace

// The callback may store what it found in captured variables, so the order from lo to hi matters:
// the first hit decides. With lo 0, hi 10 and res 4 the points are 0, 4, 8 and 10.
template <class Hit>
bool CWorldMgr::Scan(int lo, int hi, int res, Hit hit)
{
    res = Res(res);
    long long span = (long long)hi - lo;
    // A reversed range still tests one point, lo.
    if (span < 0)
        return hit(lo);
    // A span of 200000 at res 1 exceeds the limit, so res becomes 200000 / 65536 + 1 = 4 and about
    // 50000 points are tested.
    if (span / res > kMaxScan)
        res = (int)(span / kMaxScan + 1);
    // The 64-bit counter lets the last step run past hi without overflowing, even when hi is near
    // the int limit.
    long long v = lo;
    for (;;)
    {
        if (hit((int)v))
            return true;
        if (v >= hi)
            return false;
        v += res;
        // Pulling the last step back to hi makes sure that the far corner is tested when res does
        // not divide the span.
        if (v > hi)
            v = hi;
    }
}

// Splits a long move into steps of at most m_nStepX by m_nStepY. The wall tests look at the
// destination edge and not at the path, so one large step could pass over a wall. The returned
// bits are those of the last step taken.
DWORD CWorldMgr::MoveObject(CDynamic* obj, int x, int y, DWORD flags)
{
    if (!obj)
        return 0;
    long long dx = (long long)x - obj->GetX(), dy = (long long)y - obj->GetY();
    // Short moves, elevator riders and free objects go in one piece.
    if ((std::llabs(dx) <= m_nStepX && std::llabs(dy) <= m_nStepY) ||
        obj->IsFlagSet(OBJFLAG_ONELEVATOR) || obj->GetMoveState() == MOVESTATE_FREE)
        return MoveObjectEx(obj, x, y, flags);
    DWORD result = 0;
    // Each round aims from where the object now stands, so corrections made by the previous step
    // are taken into account. With steps of 8, a move of 20 goes 8, 8, 4. The guard bounds the
    // loop should the target not be reached.
    for (int guard = 0; guard < (1 << 20); ++guard)
    {
        int state = obj->GetMoveState();
        int tx = Toward(obj->GetX(), x, m_nStepX), ty = Toward(obj->GetY(), y, m_nStepY);
        result = MoveObjectEx(obj, tx, ty, flags);
        // A changed move state ends the move because the remaining distance was meant for the old
        // rules; a landed object, for example, must not go on falling.
        if (obj->GetMoveState() != state || (result & (MOVERESULT_COLLISION | MOVERESULT_NOMOVE)) ||
            (obj->GetX() == x && obj->GetY() == y))
            break;
    }
    return result;
}

// Picks the rules by the move state on entry, then derives the summary bits by comparing state,
// flags and position afterwards. The handlers report a landing or a head bump through the move
// state, not through their return value.
DWORD CWorldMgr::MoveObjectEx(CDynamic* obj, int x, int y, DWORD flags)
{
    if (!obj)
        return 0;
    if (IsFlagSet(WORLDFLAG_TOPDOWN))
        return TopDown_MoveObjectEx(obj, x, y, flags);
    const int ox = obj->GetX(), oy = obj->GetY();
    DWORD result = 0;
    switch (obj->GetMoveState())
    {
    case MOVESTATE_JUMP:
        result = MoveJumpingObject(obj, x, y, flags);
        // Within a jump step the fall state comes from CheckUpwardsObjectHead, so finding it here
        // means the head struck something.
        if (obj->GetMoveState() == MOVESTATE_FALL)
            result |= MOVERESULT_HEAD;
        break;
    case MOVESTATE_BALLISTIC:
        if (y < oy)
        {
            result = MoveJumpingObject(obj, x, y, flags);
            if (obj->GetMoveState() == MOVESTATE_FALL)
            {
                // The head test put the object into the fall state; a ballistic object has to stay
                // ballistic, and the bump survives in the result bit.
                obj->SetMoveState(MOVESTATE_BALLISTIC);
                result |= MOVERESULT_HEAD;
            }
            break;
        }
        // Not rising: it falls.
        [[fallthrough]];
    case MOVESTATE_FALL:
        result = MoveFallingObject(obj, x, y, flags);
        // Both ground and elevator landings set the walk state. If a ladder was grabbed in the
        // same step the state is climb, and no landing is reported.
        if (obj->GetMoveState() == MOVESTATE_WALK)
            result |= MOVERESULT_LANDED;
        break;
    case MOVESTATE_CLIMB: result = MoveClimbingObject(obj, x, y, flags); break;
    case MOVESTATE_FREE:
        obj->SetX(x);
        obj->SetY(y);
        break;
    case MOVESTATE_WALK:
    case 2:
    case 5: result = MoveWalkingObject(obj, x, y, flags); break;
    // Other states, MOVESTATE_NONE among them, leave the object where it is and end with the
    // no-move bit.
    default: break;
    }
    // The collision bit sums up the three causes, and it is what stops the stepping in MoveObject.
    if (result & (MOVERESULT_BLOCKED | MOVERESULT_HEAD | MOVERESULT_LANDED))
        result |= MOVERESULT_COLLISION;
    if (obj->IsFlagSet(OBJFLAG_FLOORMARK))
        result |= MOVERESULT_FLOORMARK;
    if (obj->IsFlagSet(OBJFLAG_ONELEVATOR))
        result |= MOVERESULT_ONELEVATOR;
    if (obj->GetX() == ox && obj->GetY() == oy)
        result |= MOVERESULT_NOMOVE;
    return result;
}

// Tests the right edge at the destination over the full body height. Platforms do not block
// sideways. A blocked object keeps its old x; it is not moved up against the wall.
DWORD CWorldMgr::MoveObjectRight(CDynamic* obj, int x, int y, int* outX)
{
    RECT rc = Box(obj);
    bool blocked = Scan(y + rc.top, y + rc.bottom, obj->GetMoveResY(),
                        [&](int row) { return Attr(x + rc.right, row) == TROPATTR_SOLID; });
    *outX = blocked ? obj->GetX() : x;
    return blocked ? (MOVERESULT_BLOCKED | MOVERESULT_RIGHT) : 0;
}

DWORD CWorldMgr::MoveObjectLeft(CDynamic* obj, int x, int y, int* outX)
{
    RECT rc = Box(obj);
    bool blocked = Scan(y + rc.top, y + rc.bottom, obj->GetMoveResY(),
                        [&](int row) { return Attr(x + rc.left, row) == TROPATTR_SOLID; });
    *outX = blocked ? obj->GetX() : x;
    return blocked ? (MOVERESULT_BLOCKED | MOVERESULT_LEFT) : 0;
}

namespace
{

// The sideways test toward x at height y.
template <class World>
DWORD Sideways(World* w, CDynamic* obj, int x, int y, int* outX)
{
    // Without horizontal movement no wall is tested, so an object already touching a wall can
    // still move vertically.
    if (x > obj->GetX())
        return w->MoveObjectRight(obj, x, y, outX);
    if (x < obj->GetX())
        return w->MoveObjectLeft(obj, x, y, outX);
    *outX = x;
    return 0;
}

} // namespace

// Resolves x at the old height first, then the head, and then exactly one of ladder up, ladder
// down, elevator or ground. The position is stored last because the helpers read GetX and GetY as
// the starting point.
DWORD CWorldMgr::MoveWalkingObject(CDynamic* obj, int x, int y, DWORD flags)
{
    int nx = x;
    DWORD result = Sideways(this, obj, x, obj->GetY(), &nx);
    int ny = y;
    if (y < obj->GetY())
        ny = CheckUpwardsObjectHead(obj, nx, y, flags);
    int sx = nx;
    // Grabbing upwards takes precedence over climbing down. Both tests write sx on success, so nx
    // changes when the object really takes the ladder.
    if ((flags & MOVEFLAG_GRABLADDER) && CanObjectClimbUp(obj, nx, ny, &sx, flags))
    {
        obj->SetMoveState(MOVESTATE_CLIMB);
        nx = sx;
    }
    else if (!(flags & MOVEFLAG_GRABLADDER) && (flags & MOVEFLAG_CLIMBDOWN) &&
             CanObjectClimbDown(obj, nx, ny, &sx, flags))
    {
        obj->SetMoveState(MOVESTATE_CLIMB);
        nx = sx;
    }
    else if (obj->IsFlagSet(OBJFLAG_ONELEVATOR))
    {
        // An elevator is an object and does not show in the plane's attributes, so the ground test
        // would find nothing under a rider. Contact with the elevator is checked instead, and
        // losing it starts a fall.
        if (!IsObjectOnElevator(obj, obj->GetElevator(), nx, ny, flags))
            obj->SetMoveState(MOVESTATE_FALL);
    }
    else
        ny = CheckObjectGround(obj, nx, ny, flags);
    obj->SetX(nx);
    obj->SetY(ny);
    return result;
}

// Returns y as given; the outcome is the move state, which turns to falling when no column under
// the box gives support.
int CWorldMgr::CheckObjectGround(CDynamic* obj, int x, int y, DWORD flags)
{
    RECT rc = Box(obj);
    const int feet = y + rc.bottom + 1;
    bool stands = Scan(x + rc.left, x + rc.right, obj->GetMoveResX(),
                       [&](int c)
                       {
                           DWORD below = Attr(c, feet);
                           // The row at the feet must itself be free, so the object stands on a
                           // surface and does not count as standing while inside solid ground.
                           if (Carries(below) && !Carries(Attr(c, feet - 1)))
                               return true;
                           // The middle of a ladder gives no footing, just its top row.
                           return below == TROPATTR_LADDER &&
                                  obj->GetMoveState() != MOVESTATE_CLIMB && IsLadderTop(c, feet);
                       });
    if (!stands)
        obj->SetMoveState(MOVESTATE_FALL);
    return y;
}

// Tries elevators first, then the ground, then a ladder. Finding an elevator sets the walk state,
// which in turn skips the ground test so that the elevator's height is kept.
DWORD CWorldMgr::MoveFallingObject(CDynamic* obj, int x, int y, DWORD flags)
{
    const int wanted = x;
    int nx = x;
    DWORD result = Sideways(this, obj, x, obj->GetY(), &nx);
    int ny = y;
    int ey = 0;
    if ((flags & MOVEFLAG_ELEVATORS) && IsFallingObjectOnElevator(obj, nx, y, &ey, flags))
        ny = ey;
    if (obj->GetMoveState() != MOVESTATE_WALK)
        ny = CheckDownwardsObjectGround(obj, nx, y, flags);
    int sx = nx;
    if ((flags & MOVEFLAG_GRABLADDER) && CanObjectClimbUp(obj, nx, ny, &sx, flags))
    {
        obj->SetMoveState(MOVESTATE_CLIMB);
        nx = sx;
    }
    // The wall was tested at the height before the fall. Once the object has landed, the wanted x
    // is tried again at the landing height, and the old block bits are cleared so that the second
    // test alone decides.
    if (obj->GetMoveState() == MOVESTATE_WALK && (result & MOVERESULT_BLOCKED) && nx != wanted)
    {
        result &= ~(DWORD)(MOVERESULT_BLOCKED | MOVERESULT_RIGHT | MOVERESULT_LEFT);
        // From the landing height the way may be open.
        int oy = obj->GetY();
        obj->SetY(ny);
        result |= Sideways(this, obj, wanted, ny, &nx);
        obj->SetY(oy);
    }
    obj->SetX(nx);
    obj->SetY(ny);
    return result;
}

// Looks for support across the box at the new height and returns the y to stand at, or y unchanged
// when the fall goes on. The leftmost column that gives support decides the height.
int CWorldMgr::CheckDownwardsObjectGround(CDynamic* obj, int x, int y, DWORD flags)
{
    RECT rc = Box(obj);
    const int feet = y + rc.bottom + 1;
    // The floor mark is looked for under the position's own column, not across the box.
    if (Attr(x, feet) == TROPATTR_FLOORMARK)
        obj->SetFlag(OBJFLAG_FLOORMARK);
    int result = y;
    Scan(x + rc.left, x + rc.right, obj->GetMoveResX(),
         [&](int c)
         {
             DWORD a = Attr(c, feet);
             int top = 0;
             if (Carries(a) && GetSupportGroundTop(obj, c, feet, &top))
             {
                 obj->SetMoveState(MOVESTATE_WALK);
                 result = top;
                 return true;
             }
             // A climbing object must be able to go down through the ladder, so ladder tops do not
             // stop it. For others the top has to lie below the old feet, which the limit ensures.
             if (a == TROPATTR_LADDER && obj->GetMoveState() != MOVESTATE_CLIMB &&
                 FindLadderTop(c, feet, obj->GetY() + rc.bottom + 1, &top))
             {
                 obj->SetMoveState(MOVESTATE_WALK);
                 // FindLadderTop gives a row, whereas GetSupportGroundTop gives a finished y. With
                 // bottom 15 and the top at row 100, y becomes 84 and the box ends at row 99.
                 result = top - (rc.bottom + 1);
                 return true;
             }
             return false;
         });
    return result;
}

// Climbs from row through the ground to the first free row and rests the box's bottom edge there.
// With bottom 15, row 106 and ground from row 100 on, row 99 is free and y becomes 84. The search
// ends at the old bottom edge, so an object is not lifted above where it started.
BOOL CWorldMgr::GetSupportGroundTop(CDynamic* obj, int column, int row, int* y)
{
    RECT rc = Box(obj);
    const int limit = obj->GetY() + rc.bottom;
    for (long long r = row; r >= limit; --r)
        if (!Carries(Attr(column, (int)r)))
        {
            *y = (int)r - rc.bottom;
            return TRUE;
        }
    return FALSE;
}

// Searches upwards from the row above row; row itself is not tested. The top found lies between
// limit + 1 and row, and a ladder that reaches up through limit gives FALSE.
BOOL CWorldMgr::FindLadderTop(int column, int row, int limit, int* top)
{
    if (limit >= row)
        return FALSE;
    for (long long r = (long long)row - 1; r >= limit; --r)
        if (Attr(column, (int)r) != TROPATTR_LADDER)
        {
            *top = (int)r + 1;
            return TRUE;
        }
    return FALSE;
}

// Tests the row just above the box at the new height. On a hit the object starts to fall and the
// returned y puts its top edge right below the ceiling.
int CWorldMgr::CheckUpwardsObjectHead(CDynamic* obj, int x, int y, DWORD flags)
{
    RECT rc = Box(obj);
    const int head = y + rc.top - 1;
    int result = y;
    Scan(x + rc.left, x + rc.right, obj->GetMoveResX(),
         [&](int c)
         {
             int bottom = 0;
             if (Attr(c, head) == TROPATTR_SOLID && GetHeadBumpBottom(obj, c, head, &bottom))
             {
                 obj->SetMoveState(MOVESTATE_FALL);
                 result = bottom;
                 return true;
             }
             return false;
         });
    return result;
}

// Unlike CheckUpwardsObjectHead this tests the top edge itself, falls back to the old height and
// leaves the move state alone.
int CWorldMgr::CheckObjectHead(CDynamic* obj, int x, int y, DWORD flags)
{
    RECT rc = Box(obj);
    bool solid = Scan(x + rc.left, x + rc.right, obj->GetMoveResX(),
                      [&](int c) { return Attr(c, y + rc.top) == TROPATTR_SOLID; });
    return solid ? obj->GetY() : y;
}

// Searches down from row to the row above the old head. With top -15, an old y of 100 and a new y
// of 90, it covers rows 74 to 84; if row 80 is the first that is not solid, y becomes 95.
BOOL CWorldMgr::GetHeadBumpBottom(CDynamic* obj, int column, int row, int* y)
{
    RECT rc = Box(obj);
    const int limit = obj->GetY() + rc.top - 1;
    for (long long r = row; r <= limit; ++r)
        if (Attr(column, (int)r) != TROPATTR_SOLID)
        {
            *y = (int)r - rc.top;
            return TRUE;
        }
    return FALSE;
}

DWORD CWorldMgr::MoveJumpingObject(CDynamic* obj, int x, int y, DWORD flags)
{
    int nx = x;
    DWORD result = Sideways(this, obj, x, obj->GetY(), &nx);
    int ny = CheckUpwardsObjectHead(obj, nx, y, flags);
    int sx = nx;
    // A ladder grabbed here replaces a fall state just set by the head test, so MoveObjectEx then
    // reports no head bump.
    if ((flags & MOVEFLAG_GRABLADDER) && CanObjectClimbUp(obj, nx, ny, &sx, flags))
    {
        obj->SetMoveState(MOVESTATE_CLIMB);
        nx = sx;
    }
    obj->SetX(nx);
    obj->SetY(ny);
    return result;
}

// The vertical part comes first, in the current column, because the ladder is looked for there;
// the sideways test then uses the height that came out of it.
DWORD CWorldMgr::MoveClimbingObject(CDynamic* obj, int x, int y, DWORD flags)
{
    int ny = y > obj->GetY() ? MoveClimbingObjectDown(obj, obj->GetX(), y, flags)
                             : MoveClimbingObjectUp(obj, obj->GetX(), y, flags);
    int nx = x;
    DWORD result = Sideways(this, obj, x, ny, &nx);
    obj->SetX(nx);
    obj->SetY(ny);
    return result;
}

int CWorldMgr::MoveClimbingObjectDown(CDynamic* obj, int x, int y, DWORD flags)
{
    int ny = CheckDownwardsObjectGround(obj, x, y, flags);
    // After the ground test, an object that did not land and has no ladder above or below it has
    // left the ladder and falls.
    if (obj->GetMoveState() != MOVESTATE_WALK && !CheckObjectClimb(obj, x, ny))
        obj->SetMoveState(MOVESTATE_FALL);
    return ny;
}

int CWorldMgr::MoveClimbingObjectUp(CDynamic* obj, int x, int y, DWORD flags)
{
    RECT rc = Box(obj);
    int ny = CheckUpwardsObjectHead(obj, x, y, flags);
    if (CheckObjectClimb(obj, x, ny))
        return ny;
    int top = 0;
    // With no ladder left at head or feet, the object has climbed past the top. With bottom 15, a
    // move from y 90 to 80 searches rows 105 to 96; a ladder starting at row 100 puts the object
    // at y 84, walking on top of it.
    if (FindLadderTop(x, obj->GetY() + rc.bottom + 1, ny + rc.bottom + 1, &top) && ny < top)
    {
        obj->SetMoveState(MOVESTATE_WALK);
        return top - rc.bottom - 1;
    }
    return ny;
}

BOOL CWorldMgr::IsLadderTop(int x, int y)
{
    return Attr(x, y) == TROPATTR_LADDER && Attr(x, y - 1) != TROPATTR_LADDER;
}

// Looks one row above and one row below the box in a single column; either one keeps the object
// climbing.
BOOL CWorldMgr::CheckObjectClimb(CDynamic* obj, int x, int y)
{
    RECT rc = Box(obj);
    return Attr(x, y + rc.top - 1) == TROPATTR_LADDER ||
           Attr(x, y + rc.bottom + 1) == TROPATTR_LADDER;
}

namespace
{

int LadderMiddle(CWorldMgr* w, int x, int y, DWORD flags)
{
    int left = 0, right = 0;
    // Borders of 32 and 63 give 47. Without the snap flag, or when no borders are found, x stays
    // as it is.
    if ((flags & MOVEFLAG_SNAPLADDER) && w->GetTropLeftRightBorderFromCoord(x, y, &left, &right))
        return left + (right - left) / 2;
    return x;
}

} // namespace

BOOL CWorldMgr::CanObjectClimbUp(CDynamic* obj, int x, int y, int* outX, DWORD flags)
{
    RECT rc = Box(obj);
    int row = y + rc.top - 1;
    if (Attr(x, row) != TROPATTR_LADDER)
        return FALSE;
    if (outX)
        *outX = LadderMiddle(this, x, row, flags);
    return TRUE;
}

BOOL CWorldMgr::CanObjectClimbDown(CDynamic* obj, int x, int y, int* outX, DWORD flags)
{
    RECT rc = Box(obj);
    // An object standing on a ladder has its top row at bottom + 1. Looking one row further
    // requires the ladder to continue downwards.
    int row = y + rc.bottom + 2;
    if (Attr(x, row) != TROPATTR_LADDER)
        return FALSE;
    if (outX)
        *outX = LadderMiddle(this, x, row, flags);
    return TRUE;
}

BOOL CWorldMgr::IsObjectOnElevator(CDynamic* obj, CDynamic* elevator, int x, int y, DWORD flags)
{
    if (!(flags & MOVEFLAG_ELEVATORS) || !obj || !elevator ||
        elevator->GetHitType() != HITTYPE_ELEVATOR || !HasPlatform(obj) || !HasPlatform(elevator))
        return FALSE;
    const RECT& rc = obj->GetBumpRect();
    const RECT& pl = elevator->GetBumpRect();
    // The columns need to share at least one pixel, but the height must match exactly: with y 84
    // and bottom 15 the platform's top has to be at row 100.
    return x + rc.right >= elevator->GetX() + pl.left &&
           elevator->GetX() + pl.right >= x + rc.left &&
           elevator->GetY() + pl.top == y + rc.bottom + 1;
}

// Takes the first elevator in walk order that catches the object, and sets the walk state, the
// elevator and its flag together, since MoveWalkingObject relies on all three in later steps.
BOOL CWorldMgr::IsFallingObjectOnElevator(CDynamic* obj, int x, int y, int* outY, DWORD flags)
{
    CDynamicMgr* mgr = m_pKel ? m_pKel->GetDynamicMgr() : nullptr;
    if (!(flags & MOVEFLAG_ELEVATORS) || !obj || !mgr)
        return FALSE;
    CDynamicWalk walk(mgr);
    while (CDynamic* elevator = walk.Next())
    {
        if (elevator == obj || elevator->GetHitType() != HITTYPE_ELEVATOR)
            continue;
        if (IsFallingObjectOnElevator(obj, elevator, x, y, outY))
        {
            obj->SetMoveState(MOVESTATE_WALK);
            obj->SetElevator(elevator);
            obj->SetFlag(OBJFLAG_ONELEVATOR);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWorldMgr::IsFallingObjectOnElevator(CDynamic* obj, CDynamic* elevator, int x, int y,
                                          int* outY)
{
    if (!obj || !elevator || !HasPlatform(obj) || !HasPlatform(elevator) || y < obj->GetY())
        return FALSE;
    const RECT& rc = obj->GetBumpRect();
    const RECT& pl = elevator->GetBumpRect();
    const int p = elevator->GetY() + pl.top;
    const int d = elevator->GetDeltaY() <= 0 ? elevator->GetDeltaY() : 0;
    // The object must come from above. A negative delta is added back to the platform's top: at
    // row 100 with a delta of -4 it counts as 104, so old feet at 103 are accepted and at 110
    // refused.
    if (p - d < obj->GetY() + rc.bottom)
        return FALSE;
    if (!(x + rc.right >= elevator->GetX() + pl.left && elevator->GetX() + pl.right >= x + rc.left))
        return FALSE;
    // Without vertical movement exact contact is needed; otherwise the feet must have reached the
    // row above the platform. Going further is fine, so a fast fall is caught too.
    if (y == obj->GetY())
    {
        if (p != y + rc.bottom + 1)
            return FALSE;
    }
    else if (y + rc.bottom < p - 1)
        return FALSE;
    if (outY)
        *outY = p - rc.bottom - 1;
    return TRUE;
}

// Tests one column, dx away from the position, and does not ask for a free row above as
// CheckObjectGround does.
BOOL CWorldMgr::IsObjectOnFloor(CDynamic* obj, int dx)
{
    return Carries(Attr(obj->GetX() + dx, obj->GetY() + Box(obj).bottom + 1));
}

BOOL CWorldMgr::IsObjectOnFloorOrLadder(CDynamic* obj, int dx)
{
    DWORD a = Attr(obj->GetX() + dx, obj->GetY() + Box(obj).bottom + 1);
    return Carries(a) || a == TROPATTR_LADDER;
}

BOOL CWorldMgr::IsObjectUnderSolid(CDynamic* obj, int dy)
{
    // A dy of -1 looks at the row right above the head.
    return Attr(obj->GetX(), obj->GetY() + Box(obj).top + dy) == TROPATTR_SOLID;
}

DWORD CWorldMgr::GetTropAtBottom(CDynamic* obj, int dx)
{
    return Attr(obj->GetX() + dx, obj->GetY() + Box(obj).bottom);
}

DWORD CWorldMgr::GetTropAtTop(CDynamic* obj, int dx)
{
    return Attr(obj->GetX() + dx, obj->GetY() + Box(obj).top);
}

// Drops the object to the first ground or ladder row at or below its bottom edge, without touching
// its move state. Objects without a rectangle are refused here, not treated as points.
BOOL CWorldMgr::MoveObjectToGround(CDynamic* obj)
{
    if (!obj || obj->GetBumpRect().left == KEL_UNSET || !m_pMainPlane)
        return FALSE;
    const int feet = obj->GetY() + obj->GetBumpRect().bottom;
    for (long long r = feet; r < m_pMainPlane->GetHeight(); ++r)
    {
        DWORD a = Attr(obj->GetX(), (int)r);
        if (Carries(a) || a == TROPATTR_LADDER)
        {
            // The bottom edge ends one row above the ground: feet at 95 and ground at 100 give a
            // move of 4, to row 99.
            obj->AddY((int)(r - feet - 1));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWorldMgr::IsPointInHorizontalLineOfSight(int x1, int y, int x2, DWORD step)
{
    long long s = step < 1 ? 1 : (long long)step;
    if (x2 < x1)
        s = -s;
    for (long long x = x1; x2 >= x1 ? x < x2 : x > x2; x += s)
        if (Attr((int)x, y) == TROPATTR_SOLID)
            return FALSE;
    // The loop stops short of x2, so the end point is tested here whatever the step.
    return Attr(x2, y) != TROPATTR_SOLID;
}

// ---------------------------------------------------------------------------
// Top-down rules

DWORD CWorldMgr::TopDown_MoveObjectEx(CDynamic* obj, int x, int y, DWORD flags)
{
    if (!obj)
        return 0;
    const int ox = obj->GetX(), oy = obj->GetY();
    DWORD result = 0;
    switch (obj->GetMoveState())
    {
    case MOVESTATE_WALK:
    case 2: result = TopDown_MoveWalkingObject(obj, x, y, flags); break;
    case MOVESTATE_FREE:
        obj->SetX(x);
        obj->SetY(y);
        break;
    // The jump, fall and climb states have no top-down rules; such objects stay in place.
    default: break;
    }
    // A bump against another object sets no collision bit, so MoveObject may go on with the other
    // axis.
    if (result & MOVERESULT_BLOCKED)
        result |= MOVERESULT_COLLISION;
    if (obj->IsFlagSet(OBJFLAG_FLOORMARK))
        result |= MOVERESULT_FLOORMARK;
    if (obj->IsFlagSet(OBJFLAG_ONELEVATOR))
        result |= MOVERESULT_ONELEVATOR;
    if (obj->GetX() == ox && obj->GetY() == oy)
        result |= MOVERESULT_NOMOVE;
    return result;
}

// Each axis is resolved on its own, so an object pushed diagonally against a wall slides along it.
DWORD CWorldMgr::TopDown_MoveWalkingObject(CDynamic* obj, int x, int y, DWORD flags)
{
    DWORD result = 0;
    int nx = obj->GetX(), ny = obj->GetY();
    if (x > obj->GetX())
        result |= TopDown_MoveObjectEast(obj, x, obj->GetY(), &nx, flags);
    else if (x < obj->GetX())
        result |= TopDown_MoveObjectWest(obj, x, obj->GetY(), &nx, flags);
    // The vertical move starts where the horizontal one ended.
    obj->SetX(nx);
    if (y > obj->GetY())
        result |= TopDown_MoveObjectSouth(obj, nx, y, &ny, flags);
    else if (y < obj->GetY())
        result |= TopDown_MoveObjectNorth(obj, nx, y, &ny, flags);
    obj->SetY(ny);
    return result;
}

namespace
{

// Platforms block from all four sides here unless the object carries the pass flag; ladders and
// floor marks do not block.
bool BlocksTopDown(DWORD a, CDynamic* obj)
{
    return a == TROPATTR_SOLID ||
           (a == TROPATTR_PLATFORM && !obj->IsFlagSet(OBJFLAG_PASSPLATFORMS));
}

} // namespace

// Tests the leading edge at the wanted place, backs off to a clear spot if it is blocked, and then
// tests that spot for bumps with other objects. A bump cancels this axis altogether.
DWORD CWorldMgr::TopDown_MoveAxis(CDynamic* obj, int x, int y, int* out, int direction)
{
    // North, south, west, east: the edge tested, the bits of a block and of
    // a bump.
    static const DWORD s_block[4] = {
        MOVERESULT_BLOCKED | MOVERESULT_HEAD, MOVERESULT_BLOCKED | MOVERESULT_LANDED,
        MOVERESULT_BLOCKED | MOVERESULT_LEFT, MOVERESULT_BLOCKED | MOVERESULT_RIGHT};
    static const DWORD s_bump[4] = {MOVERESULT_BUMPNORTH, MOVERESULT_BUMPSOUTH, MOVERESULT_BUMPWEST,
                                    MOVERESULT_BUMPEAST};
    RECT rc = Box(obj);
    const bool vertical = direction < 2;
    const int edge = direction == 0   ? y + rc.top
                     : direction == 1 ? y + rc.bottom
                     : direction == 2 ? x + rc.left
                                      : x + rc.right;
    const int current = vertical ? obj->GetY() : obj->GetX();
    int moved = vertical ? y : x;
    DWORD result = 0;
    int blockedAt = 0;
    auto blocks = [&](int v)
    {
        DWORD a = vertical ? Attr(v, edge) : Attr(edge, v);
        // Remembers the column or row that blocked, because the search for a clear spot follows
        // that one line.
        return BlocksTopDown(a, obj) && (blockedAt = v, true);
    };
    bool blocked = vertical ? Scan(x + rc.left, x + rc.right, obj->GetMoveResX(), blocks)
                            : Scan(y + rc.top, y + rc.bottom, obj->GetMoveResY(), blocks);
    if (blocked)
    {
        // The search runs back against the movement, so a block in the north looks southwards. The
        // helpers take column before row, which is why edge and blockedAt change places for west
        // and east.
        moved = direction == 0   ? TopDown_FindClearSouthY(obj, blockedAt, edge)
                : direction == 1 ? TopDown_FindClearNorthY(obj, blockedAt, edge)
                : direction == 2 ? TopDown_FindClearEastX(obj, edge, blockedAt)
                                 : TopDown_FindClearWestX(obj, edge, blockedAt);
        result |= s_block[direction];
        // Pushed back to its start, the object has not moved on this axis, so no bump is looked
        // for.
        if (moved == current)
        {
            *out = moved;
            return result;
        }
    }
    if (TopDown_IsBumping(obj, vertical ? x : moved, vertical ? moved : y))
    {
        *out = current;
        return result | MOVERESULT_BUMP | s_bump[direction];
    }
    *out = moved;
    return result;
}

DWORD CWorldMgr::TopDown_MoveObjectNorth(CDynamic* obj, int x, int y, int* out, DWORD)
{
    return TopDown_MoveAxis(obj, x, y, out, 0);
}

DWORD CWorldMgr::TopDown_MoveObjectSouth(CDynamic* obj, int x, int y, int* out, DWORD)
{
    return TopDown_MoveAxis(obj, x, y, out, 1);
}

DWORD CWorldMgr::TopDown_MoveObjectWest(CDynamic* obj, int x, int y, int* out, DWORD)
{
    return TopDown_MoveAxis(obj, x, y, out, 2);
}

DWORD CWorldMgr::TopDown_MoveObjectEast(CDynamic* obj, int x, int y, int* out, DWORD)
{
    return TopDown_MoveAxis(obj, x, y, out, 3);
}

// Searches from the blocked row back towards the old head. With top -16, an old y of 100 and row
// 74 blocked, rows 75 to 83 are tried; if row 80 is the first empty one, y becomes 96. A ladder
// row does not count as empty, and with no empty row the old y is kept.
int CWorldMgr::TopDown_FindClearSouthY(CDynamic* obj, int x, int y)
{
    RECT rc = Box(obj);
    const int head = obj->GetY() + rc.top;
    for (long long r = (long long)y + 1; r < head; ++r)
        if (Attr(x, (int)r) == TROPATTR_EMPTY)
            return (int)r - rc.top;
    return obj->GetY();
}

// The search stops short of the old bottom edge, so the result lies between the start and the
// wanted place.
int CWorldMgr::TopDown_FindClearNorthY(CDynamic* obj, int x, int y)
{
    RECT rc = Box(obj);
    const int feet = obj->GetY() + rc.bottom;
    for (long long r = (long long)y - 1; r > feet; --r)
        if (Attr(x, (int)r) == TROPATTR_EMPTY)
            return (int)r - rc.bottom;
    return obj->GetY();
}

int CWorldMgr::TopDown_FindClearEastX(CDynamic* obj, int x, int y)
{
    RECT rc = Box(obj);
    const int left = obj->GetX() + rc.left;
    for (long long c = (long long)x + 1; c < left; ++c)
        if (Attr((int)c, y) == TROPATTR_EMPTY)
            return (int)c - rc.left;
    return obj->GetX();
}

int CWorldMgr::TopDown_FindClearWestX(CDynamic* obj, int x, int y)
{
    RECT rc = Box(obj);
    const int right = obj->GetX() + rc.right;
    // Columns are tried from the wall back to the old right edge, so the object ends as close to
    // the wall as the empty cells allow.
    for (long long c = (long long)x - 1; c > right; --c)
        if (Attr((int)c, y) == TROPATTR_EMPTY)
            return (int)c - rc.right;
    return obj->GetX();
}

BOOL CWorldMgr::TopDown_IsBumping(CDynamic* obj, int x, int y)
{
    CDynamicMgr* mgr = m_pKel ? m_pKel->GetDynamicMgr() : nullptr;
    if (!obj || !mgr || !obj->IsFlagSet(OBJFLAG_TOPDOWNBUMP))
        return FALSE;
    // Bump logics run here: the walk survives what they remove.
    mgr->LockRemovals();
    BOOL bumped = FALSE;
    {
        // The inner block ends the walk before the removals are unlocked.
        CDynamicWalk walk(mgr);
        while (CDynamic* other = walk.Next())
        {
            if (other == obj || !other->IsFlagSet(OBJFLAG_TOPDOWNBUMP))
                continue;
            // DoBump comes last since it has effects of its own: it runs just for objects that
            // match in type and really meet. An answer of 0 means the bump does not count, and the
            // search goes on.
            if (!(obj->GetBumpTypeFlags() & other->GetHitType()) ||
                !TopDown_IsBumpIntersecting(obj, other, x, y) || obj->DoBump(other) == 0)
                continue;
            // The other object gets its turn if it reacts to this one's type; its answer does not
            // change the outcome.
            if (other->GetBumpTypeFlags() & obj->GetHitType())
                other->DoBump(obj);
            bumped = TRUE;
            break;
        }
    }
    mgr->UnlockRemovals();
    return bumped;
}

BOOL CWorldMgr::TopDown_IsBumpIntersecting(CDynamic* mover, CDynamic* other, int x, int y)
{
    const RECT& a = mover->GetBumpRect();
    const RECT& b = other->GetBumpRect();
    if (a.left == KEL_UNSET || b.left == KEL_UNSET)
        return FALSE;
    auto overlap = [&](int mx, int my)
    {
        return mx + a.left <= other->GetX() + b.right && other->GetX() + b.left <= mx + a.right &&
               my + a.top <= other->GetY() + b.bottom && other->GetY() + b.top <= my + a.bottom;
    };
    // Objects that already overlap do not bump, which lets them move apart again.
    if (overlap(mover->GetX(), mover->GetY()))
        return FALSE;
    // Edges are inclusive: a right edge at 15 meets a left edge at 15, but not one at 16.
    return overlap(x, y);
}
