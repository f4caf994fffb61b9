#pragma once
// A posable character rig: a pelvis, a torso, a head and four two-part limbs, drawn from
// angles. The hero and the humanoid enemies are poses of it with their own looks.
#include <cairo.h>

#include "Paint.h"

enum class View { Side, Front, Back };

// Limb angles are degrees away from hanging straight down; positive swings a limb forward
// (towards the facing direction) in the side view and outward in the front and back views.
// A knee bend folds the shin backwards, an elbow bend folds the forearm forwards.
struct Limb2 {
    double swing = 0;
    double bend = 0;
};

enum class Face { Smile, Grin, Closed, Surprised, Dizzy, Effort, Whistle, Yawn };

enum class Prop { None, Shell, Spyglass, CapInHand, Staff, Sword, Snowball };

// Whose head sits on the rig.
enum class HeadStyle { Sailor, Imp, Knight, Yeti };

struct Pose {
    View view = View::Side;
    double x = 30;       // pelvis centre
    double hipY = 53;
    double lean = 0;     // torso tilt in degrees, positive forward
    double headTilt = 0; // positive looks up
    double squash = 1;   // vertical scale of the torso (crouching, landing)
    Limb2 armNear, armFar, legNear, legFar;
    Face face = Face::Smile;
    Prop prop = Prop::None;  // held in the near hand
    bool capOff = false;
    double satchelSwing = 0;  // degrees
    bool farShield = false;   // a shield held in front by the far arm
    bool groundShadow = true; // off for poses off the ground: a shadow would float under them
};

// Colours and sizes of one character built on the rig.
struct RigLook {
    double scale = 1;  // 1 = the hero's 60 x 80 cell
    Rgba skin = Hex(0xf6c59a);
    Rgba shirt = Hex(0xf4f6fb);
    Rgba stripe = Hex(0x24418f);
    bool stripes = true;
    Rgba trousers = Hex(0x2b3f86);
    Rgba shoes = Hex(0x7a3b22);
    Rgba cap = Hex(0x22356f);
    Rgba capBand = Hex(0xf4f6fb);
    Rgba hair = Hex(0x8a4b22);
    Rgba scarf = Hex(0xe2392f);
    Rgba satchel = Hex(0xa8642c);
    bool satchelOn = true;
    bool capOn = true;
    bool scarfOn = true;
    HeadStyle head = HeadStyle::Sailor;
    Rgba glow = Hex(0xff8a2a);  // the tip of a staff
    double bulk = 1;            // torso width factor for big or furry characters
};

RigLook HeroLook();

// Draws a character facing right into the current cell; feet rest at the pose's hip plus the
// leg length (about y 78 for the hero).
void DrawRig(cairo_t* cr, const Pose& pose, const RigLook& look);

// The hip height at which the lower foot of the pose touches the ground line of the cell.
double GroundedHipY(const Pose& pose);

// A scallop shell, the hero's throwing shell, centred at (cx, cy), turned by `angle` radians.
void DrawShell(cairo_t* cr, double cx, double cy, double size, double angle, const Rgba& colour);
