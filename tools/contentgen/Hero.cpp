// The hero's sheets: a young sailor in every state the game shows, 60 x 80 cells five a row.
#include "Hero.h"

#include <cmath>
#include <functional>

#include "Rig.h"

namespace {

// One hero cell. Sheets are 300 wide, so five cells fit in a row.
constexpr int kW = 60;
constexpr int kH = 80;
constexpr double kTau = 2 * M_PI;

using PoseFor = std::function<Pose(int frame)>;

// Draws cells first..first+count-1 of a hero sheet, each frame posed by `poseFor`; cells meant
// for the left are the right-facing pose mirrored.
void Cells(Canvas& sheet, int first, int count, bool faceLeft, const PoseFor& poseFor,
           const std::function<void(cairo_t*, int)>& extra = nullptr) {
    // The look is fetched once per call and shared by every cell drawn.
    const RigLook look = HeroLook();
    ForCells(sheet, kW, kH, 5, first, count, [&](int i) {
        cairo_t* cr = sheet.cr();
        // Left-facing cells flip the right-facing pose across the 60-pixel cell width.
        if (faceLeft) MirrorX(cr, kW);
        const Pose pose = poseFor(i);
        DrawRig(cr, pose, look);
        if (extra) extra(cr, i);
    });
}

// Replaces hipY with GroundedHipY for this leg pose, throwing away any earlier hip height. Callers
// that adjust the hip do it after this call, as Walk does.
Pose Grounded(Pose p) {
    p.hipY = GroundedHipY(p);
    return p;
}

Pose Walk(int i) {
    // One stride cycle every ten frames.
    const double t = kTau * i / 10.0;
    Pose p;
    p.lean = 7;
    // The legs swing in opposite phase. A foot lifts only while its cosine term is positive, so
    // while one leg rises from 6 to 48 the other keeps its lift at 6.
    p.legNear = {30 * std::sin(t), 6 + 42 * std::max(0.0, std::cos(t))};
    p.legFar = {-30 * std::sin(t), 6 + 42 * std::max(0.0, -std::cos(t))};
    // The arms swing against the legs to counter the stride.
    p.armNear = {-34 * std::sin(t), 30 + 10 * std::cos(t)};
    p.armFar = {34 * std::sin(t), 30 - 10 * std::cos(t)};
    p.headTilt = 2;
    p.satchelSwing = 10 * std::sin(t);
    p = Grounded(p);
    // After grounding, the hip dips by up to 1.2 px at frames 0 and 5, where one foot is highest.
    // It dips least near frames 2-3 and 7-8.
    p.hipY -= 1.2 * std::fabs(std::cos(t));
    return p;
}

Pose Stand(int i) {
    const double t = kTau * i / 10.0;
    Pose p;
    p.legNear = {4, 4};
    p.legFar = {-5, 4};
    p.armNear = {-10 + 3 * std::sin(t), 22};
    p.armFar = {10 - 3 * std::sin(t), 20};
    // Breathing: the body squashes by up to 2.5% either way.
    p.squash = 1.0 + 0.025 * std::sin(t);
    p.headTilt = 1.5 * std::sin(t);
    // Only frame 6 has its eyes shut.
    if (i == 6) p.face = Face::Closed;  // a blink
    return Grounded(p);
}

// Twenty cells from the take-off through the rise and the apex into a long fall.
Pose Airborne(int i) {
    Pose p;
    // Airborne cells set hipY directly instead of grounding and drop the shadow.
    p.groundShadow = false;
    p.hipY = 50;
    p.face = Face::Grin;
    // Phases by cell: 0-1 take-off, 2-4 rising, 5-6 apex, 7-19 falling.
    if (i <= 1) {  // take-off: stretched, arms up
        p.lean = 4;
        p.legNear = {10, 10};
        p.legFar = {-12, 30};
        p.armNear = {150.0 - 10 * i, 10};
        p.armFar = {-40, 20};
        p.hipY = 51 - i;
    } else if (i <= 4) {  // rising: the near knee comes up
        // k is 0, 0.5 and 1 for cells 2, 3 and 4.
        const double k = (i - 2) / 2.0;
        p.lean = 6;
        p.legNear = {55 + 10 * k, 95};
        p.legFar = {-15, 45 + 10 * k};
        p.armNear = {140, -10};
        p.armFar = {-45 - 10 * k, 25};
        p.hipY = 48;
    } else if (i <= 6) {  // apex: tucked
        p.lean = 3;
        p.legNear = {60, 105};
        p.legFar = {25, 95};
        p.armNear = {110, 20};
        p.armFar = {100, 25};
        p.hipY = 46;
    } else {  // falling: legs reach for the ground, arms out for balance
        // Balancing wiggle with a six-cell period over cells 7-19. The face turns surprised from
        // cell 13.
        const double t = kTau * (i - 7) / 6.0;
        p.lean = 0;
        p.legNear = {18 + 4 * std::sin(t), 20};
        p.legFar = {-14 + 4 * std::sin(t), 35};
        p.armNear = {120 + 12 * std::sin(t), 25};
        p.armFar = {-120 + 12 * std::cos(t), -25};
        p.hipY = 50;
        p.face = i >= 13 ? Face::Surprised : Face::Smile;
    }
    return p;
}

Pose Duck(int level) {
    Pose p;
    // Levels above 4 clamp to fully down: levels 0-4 give d = 0, 0.25, 0.5, 0.75 and 1.
    const double d = std::min(level, 4) / 4.0;
    p.lean = 12 * d;
    p.squash = 1 - 0.18 * d;
    p.legNear = {25 + 55 * d, 30 + 100 * d};
    p.legFar = {10 + 50 * d, 35 + 100 * d};
    p.armNear = {10 + 35 * d, 30 + 40 * d};
    p.armFar = {-5 + 30 * d, 30 + 30 * d};
    p.headTilt = -4 * d;
    return Grounded(p);
}

Pose Falling(int i) {
    const double t = kTau * i / 10.0;
    Pose p;
    p.groundShadow = false;
    // Front view with both arms flung up in opposite phase while the legs kick.
    p.view = View::Front;
    p.face = Face::Surprised;
    p.armNear = {135 + 20 * std::sin(t), 20};
    p.armFar = {135 + 20 * std::sin(t + M_PI), 20};
    p.legNear = {15 + 12 * std::sin(t + 1), 25 + 15 * std::cos(t)};
    p.legFar = {15 + 12 * std::sin(t + 1 + M_PI), 25 - 15 * std::cos(t)};
    p.hipY = 52;
    return p;
}

// Knocked out: sitting with stars circling the head. The same ten frames serve both facings
// and the airborne counter, so every cell of the thirty belongs to one loop.
Pose Dazed(int i) {
    // Taking i % 10 makes 30 cells repeat the same ten-frame loop three times. The body sways 1.2
    // px either side of x = 30.
    const double t = kTau * (i % 10) / 10.0;
    Pose p;
    p.view = View::Front;
    p.face = Face::Dizzy;
    p.capOff = true;
    p.legNear = {80, 20};
    p.legFar = {80, 20};
    p.armNear = {35, -20};
    p.armFar = {35, -20};
    p.hipY = 70;
    p.squash = 0.95;
    p.headTilt = 0;
    p.x = 30 + 1.2 * std::sin(t);
    return p;
}

// Drawn after the rig in each cell, so the cap and stars lie on top of the hero.
void DazedExtras(cairo_t* cr, int i) {
    const double t = kTau * (i % 10) / 10.0;
    // The cap lies beside the hero.
    EllipsePath(cr, 49, 75, 7, 3.5);
    PaintPath(cr, MakeLook(Hex(0x22356f), 1.8), 71, 79);
    EllipsePath(cr, 49, 73.5, 2, 2);
    PaintPath(cr, MakeLook(Hex(0xe2392f), 1.2), 71, 76);
    // Three stars circle the head on a flat 13 x 4 ellipse at 120 degrees apart, one turn per ten
    // frames.
    for (int s = 0; s < 3; ++s) {
        const double a = t + s * kTau / 3;
        const double sx = 30 + 13 * std::cos(a);
        const double sy = 28 + 4 * std::sin(a);
        StarPath(cr, sx, sy, 5, 4.2, 1.8, a);
        PaintPath(cr, MakeLook(Hex(0xffd23f), 1.2), sy - 4, sy + 4);
    }
}

// Level 0 returns Stand(0) unchanged, so it gets no effort face, fixed far leg or kick hip. Levels
// 1-3 set their own pose, and any level above 3 takes the default follow-through.
Pose Kick(int level) {
    Pose p;
    p.face = Face::Effort;
    switch (level) {
        case 0:
            return Stand(0);
        case 1:
            p.lean = -3;
            p.legNear = {40, 75};
            p.armNear = {-20, 40};
            p.armFar = {30, 40};
            break;
        case 2:
            p.lean = -8;
            p.legNear = {65, 110};
            p.armNear = {-35, 40};
            p.armFar = {45, 40};
            break;
        case 3:
            p.lean = -16;
            p.legNear = {88, 4};
            p.armNear = {-55, 20};
            p.armFar = {60, 25};
            p.face = Face::Grin;
            break;
        default:
            p.lean = -12;
            p.legNear = {72, 18};
            p.armNear = {-45, 25};
            p.armFar = {50, 30};
            break;
    }
    p.legFar = {-8, 8};
    // A fixed hip for every kick level, about 75.5 - 21.79 = 53.71, used in place of Grounded.
    p.hipY = 75.5 - 22 * std::cos(8 * M_PI / 180);
    return p;
}

// The throwing move: reach into the satchel, wind back, over the head, release, follow through.
void ThrowArms(Pose& p, int level) {
    // Levels 0-2 hold the shell prop. Level 3 lets it go with an effort face, and level 4 and
    // above follow through.
    switch (level) {
        case 0:
            p.armNear = {-35, 70};
            p.prop = Prop::Shell;
            p.lean = 2;
            break;
        case 1:
            p.armNear = {-100, 40};
            p.prop = Prop::Shell;
            p.lean = -6;
            break;
        case 2:
            p.armNear = {-170, 30};
            p.prop = Prop::Shell;
            p.lean = -3;
            break;
        case 3:
            p.armNear = {95, -5};
            p.lean = 10;
            p.face = Face::Effort;
            break;
        default:
            p.armNear = {55, 15};
            p.lean = 12;
            break;
    }
    // From release onward the far arm swings back to -30.
    p.armFar = {level >= 3 ? -30.0 : 25.0, 30};
}

Pose Throw(int level) {
    Pose p;
    p.legNear = {18, 8};
    p.legFar = {-18, 12};
    ThrowArms(p, level);
    return Grounded(p);
}

Pose ThrowDucked(int level) {
    Pose p = Duck(4);
    const double hip = p.hipY;
    ThrowArms(p, level);
    // Keeps the body stooped: the wind-back leans of 2, -6 and -3 become 6, while levels 3 and
    // above keep 10 and 12.
    p.lean = std::max(p.lean, 6.0);
    p.hipY = hip;
    return p;
}

Pose Climb(int i) {
    const double t = kTau * i / 10.0;
    Pose p;
    p.groundShadow = false;
    p.view = View::Back;
    // Seen from the back, the hands reach alternately. Each arm and leg pulls only in its half of
    // the cycle, through max(0, ±sin).
    p.armNear = {160 + 16 * std::sin(t), -20 + 25 * std::max(0.0, -std::sin(t))};
    p.armFar = {160 - 16 * std::sin(t), -20 + 25 * std::max(0.0, std::sin(t))};
    p.legNear = {10, 20 + 60 * std::max(0.0, std::sin(t))};
    p.legFar = {10, 20 + 60 * std::max(0.0, -std::sin(t))};
    // The hip bobs twice per climbing cycle.
    p.hipY = 52 + 1.5 * std::sin(2 * t);
    return p;
}

// ---- the five idle animations (front view, facing not shown) ----

Pose IdleBase() {
    // The grounded front-view stance each idle pose starts from and then overrides.
    Pose p;
    p.view = View::Front;
    p.legNear = {6, 2};
    p.legFar = {6, 2};
    p.armNear = {12, 15};
    p.armFar = {12, 15};
    return Grounded(p);
}

Pose IdleYawn(int i) {
    Pose p = IdleBase();
    // up rises from 0 to 1 at frame 4 and back to 0 at frame 8, then stays 0. With the 0.4
    // threshold, frames 2-6 yawn (sin(pi / 4) = 0.71). Frames 1, 7 and 8 are shut (0.38, 0.38, 0),
    // and frames 0 and 9 are forced to a smile.
    const double up = std::sin(M_PI * std::min(i, 8) / 8.0);
    p.armNear = {12 + 150 * up, 15 - 10 * up};
    p.armFar = {12 + 150 * up, 15 - 10 * up};
    p.squash = 1 + 0.06 * up;
    p.face = up > 0.4 ? Face::Yawn : Face::Closed;
    if (i == 0 || i == 9) p.face = Face::Smile;
    return p;
}

Pose IdleSpyglass(int i) {
    Pose p = IdleBase();
    p.prop = Prop::Spyglass;
    // The hand at the eye, the glass sweeping the horizon.
    p.armNear = {160, 89 + 4 * std::sin(kTau * i / 10.0)};
    p.armFar = {20, 20};
    p.headTilt = 6;
    // Blinks at frames 4 and 9.
    p.face = i % 5 == 4 ? Face::Closed : Face::Smile;
    return p;
}

Pose IdleToss(int i) {
    Pose p = IdleBase();
    const double phase = i / 10.0;
    // lift is 0 at frame 0 and 1 at frame 5. It passes 0.5 only for frames 2-8 (sin(0.2 pi) =
    // 0.59), which get the surprised face.
    const double lift = std::sin(M_PI * phase);
    p.armNear = {40 + 50 * lift, 70 - 30 * lift};
    p.face = lift > 0.5 ? Face::Surprised : Face::Grin;
    return p;
}

void IdleTossExtras(cairo_t* cr, int i) {
    const double phase = i / 10.0;
    // The shell rises up to 38 px at frame 5 and spins two full turns over the ten frames.
    const double height = 38 * std::sin(M_PI * phase);
    DrawShell(cr, 42, 38 - height, 9, phase * 4 * M_PI, Hex(0xffb27a));
}

Pose IdleWhistle(int i) {
    Pose p = IdleBase();
    p.face = Face::Whistle;
    p.armNear = {-20, 60};
    p.armFar = {-20, 60};
    // The foot taps on frames 0-1, 4-5 and 8-9.
    const bool tap = i % 4 < 2;
    p.legNear = tap ? Limb2{25, 45} : Limb2{6, 2};
    // A fixed hip of 53.5 overrides the grounded hip from IdleBase.
    p.hipY = 75.5 - 22;
    p.headTilt = tap ? 3 : 0;
    return p;
}

void IdleWhistleExtras(cairo_t* cr, int i) {
    for (int n = 0; n < 2; ++n) {
        // Two notes half a loop apart. age wraps from 1 back to 0, so each note rises 24 px,
        // drifts right with a wobble and fades to alpha 0.2 before starting again.
        const double age = std::fmod(i / 10.0 + n * 0.5, 1.0);
        const double x = 40 + 10 * age + 3 * std::sin(age * kTau);
        const double y = 26 - 24 * age;
        const double a = 1 - age * 0.8;
        // The stem and flag are stroked, then the note head is filled.
        cairo_move_to(cr, x + 3, y);
        cairo_line_to(cr, x + 3, y - 8);
        cairo_line_to(cr, x + 7, y - 6.5);
        StrokePath(cr, Alpha(kInk, a), 1.6);
        EllipsePath(cr, x + 1.2, y, 2.6, 2);
        SetColour(cr, Alpha(kInk, a));
        cairo_fill(cr);
    }
}

Pose IdleCapWave(int i) {
    Pose p = IdleBase();
    const double t = kTau * i / 10.0;
    // The cap is taken off the head and shown in the waving hand instead.
    p.capOff = true;
    p.prop = Prop::CapInHand;
    p.armNear = {150 + 20 * std::sin(t), -20};
    p.armFar = {15, 20};
    p.face = Face::Grin;
    return p;
}

}  // namespace

void DrawHeroSheets(Output& out) {
    // Builds "tex%05d.vmg", so id 2 becomes tex00002.vmg. If Output doesn't want that name,
    // nothing is drawn. The canvas is five cells wide and rows * 80 tall; 4 rows give 300 x 320.
    auto sheet = [&](int id, int rows, const std::function<void(Canvas&)>& draw) {
        char name[64];
        std::snprintf(name, sizeof name, "tex%05d.vmg", id);
        if (!out.Wants(name)) return;
        Canvas c(300, rows * kH);
        draw(c);
        out.Write(name, c);
    };
    // Cells 0-9 face left and 10-19 face right.
    sheet(2, 4, [](Canvas& c) {
        Cells(c, 0, 10, true, Walk);
        Cells(c, 10, 10, false, Walk);
    });
    sheet(3, 4, [](Canvas& c) {
        Cells(c, 0, 10, true, Stand);
        Cells(c, 10, 10, false, Stand);
    });
    // Sheets 4 and 5 hold the same twenty airborne cells, mirrored for the left on sheet 4.
    sheet(4, 4, [](Canvas& c) { Cells(c, 0, 20, true, Airborne); });
    sheet(5, 4, [](Canvas& c) { Cells(c, 0, 20, false, Airborne); });
    // Ducking: the level 0-4 in cells 0-4 (left) and 10-14 (right); the rest fully down.
    sheet(6, 4, [](Canvas& c) {
        Cells(c, 0, 10, true, [](int i) { return Duck(i); });
        Cells(c, 10, 10, false, [](int i) { return Duck(i); });
    });
    // Sheets whose state uses ten cells repeat them in the lower half, so every sheet has the
    // same 300 x 320 layout.
    sheet(7, 4, [](Canvas& c) { Cells(c, 0, 20, false, [](int i) { return Falling(i % 10); }); });
    // Six rows give room for thirty cells.
    sheet(8, 6, [](Canvas& c) { Cells(c, 0, 30, false, Dazed, DazedExtras); });
    // Each half of the sheet gets five left-facing cells then five right-facing ones: 0-4 left,
    // 5-9 right, 10-14 left, 15-19 right.
    auto pairs = [](Canvas& c, const PoseFor& pose) {
        for (int half = 0; half < 20; half += 10) {
            Cells(c, half, 5, true, pose);
            Cells(c, half + 5, 5, false, pose);
        }
    };
    sheet(9, 4, [&](Canvas& c) { pairs(c, Kick); });
    sheet(10, 4, [&](Canvas& c) { pairs(c, Throw); });
    sheet(11, 4, [&](Canvas& c) { pairs(c, ThrowDucked); });
    // Climbing fills the sheet's twenty cells with the loop twice.
    sheet(12, 4, [](Canvas& c) { Cells(c, 0, 20, false, [](int i) { return Climb(i % 10); }); });
    // The idle sheets are two rows, ten cells.
    sheet(20, 2, [](Canvas& c) { Cells(c, 0, 10, false, IdleYawn); });
    sheet(21, 2, [](Canvas& c) { Cells(c, 0, 10, false, IdleSpyglass); });
    sheet(22, 2, [](Canvas& c) { Cells(c, 0, 10, false, IdleToss, IdleTossExtras); });
    sheet(23, 2, [](Canvas& c) { Cells(c, 0, 10, false, IdleWhistle, IdleWhistleExtras); });
    sheet(24, 2, [](Canvas& c) { Cells(c, 0, 10, false, IdleCapWave); });
}

// Maps a pose name to its pose function and passes frame through unchanged. Any other name falls
// back to Stand(0). The save and restore keep the mirroring out of the caller's drawing.
void DrawHeroPose(cairo_t* cr, const std::string& pose, int frame, bool faceLeft) {
    Pose p;
    if (pose == "walk") p = Walk(frame);
    else if (pose == "stand") p = Stand(frame);
    else if (pose == "jump") p = Airborne(frame);
    else if (pose == "throw") p = Throw(frame);
    else if (pose == "wave") p = IdleCapWave(frame);
    else if (pose == "spyglass") p = IdleSpyglass(frame);
    else if (pose == "climb") p = Climb(frame);
    else if (pose == "dazed") p = Dazed(frame);
    else p = Stand(0);
    cairo_save(cr);
    if (faceLeft) MirrorX(cr, kW);
    DrawRig(cr, p, HeroLook());
    cairo_restore(cr);
}
