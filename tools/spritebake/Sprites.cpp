/*
 * Describes the game's interface pictures as a list of sprite definitions, each a name, a size and
 * a function that draws on a canvas. Small helpers compose Shapes out of circles, boxes, capsules
 * and polygons, and painter functions lay them down from back to front: soft shadow, dark rim,
 * body gradient, then gloss. That order matters, because FillInside recolours only pixels that
 * earlier calls have covered. Coordinates are pixels with y pointing down and mostly hang on the
 * canvas centre, so a size given in AllSprites and the numbers in its painter have to change
 * together. Nothing is drawn until the caller runs a definition's draw function.
 */
#include "Sprites.h"

#include <cmath>

namespace spritebake {
namespace {

constexpr float kPi = 3.14159265f;

// `top` and `bottom` are the ends of the body gradient, `lip` fills the copy of the body shifted
// down, and `outline` is the line around both.
struct Tone {
  vec4 top, bottom, lip, outline;
};

// The button colours of the screens: light top, saturated bottom, a darker lip
// that reads as the button's thickness, and an outline darker still.
const Tone kGreen{Hex(0x7BE67E), Hex(0x35B84A), Hex(0x1F8A3A), Hex(0x176B2C)};
const Tone kYellow{Hex(0xFFE761), Hex(0xFFB81C), Hex(0xD07D00), Hex(0x9E5C00)};
const Tone kOrange{Hex(0xFFB86B), Hex(0xFF7A1A), Hex(0xC8520A), Hex(0x963B05)};
const Tone kBlue{Hex(0x7AD3FF), Hex(0x2C8EF0), Hex(0x1A5FBF), Hex(0x134690)};
const Tone kRed{Hex(0xFF8A80), Hex(0xF0413C), Hex(0xB52424), Hex(0x861818)};
const Tone kPurple{Hex(0xC7A2FF), Hex(0x8A5CF6), Hex(0x5E37C2), Hex(0x45268F)};
const Tone kGrey{Hex(0xF2F4F7), Hex(0xC5CBD3), Hex(0x8E96A3), Hex(0x68707C)};
const Tone kWhite{Hex(0xFFFFFF), Hex(0xE9EDF2), Hex(0xB9C1CC), Hex(0x8F98A6)};

// The alpha is the darkest the shadow gets; Soft fades it out towards the edge.
const vec4 kShadow = Hex(0x000000, 0.28f);
const vec4 kIconShadow = Hex(0x0B2540, 0.35f);

// For a 128 px canvas this is 64, the border between pixels 63 and 64. Since Canvas samples at
// half pixels, shapes around it come out symmetrical.
vec2 Centre(const Canvas& c) { return vec2(float(c.width()), float(c.height())) * 0.5f; }

// A raised, glossy body: drop shadow, lip, body gradient, outline, top gloss.
void RaisedBody(Canvas& c, const Shape& body, float top, float bottom, const Tone& tone, float lip, float glossTop,
                float glossBottom, const Shape& gloss) {
  // The shadow drops 3 px further than the lip so that it shows below it. The canvas needs lip + 3
  // + 6 px of room under the body.
  c.Soft(Offset(body, vec2(0, lip + 3)), kShadow, 6);
  c.Fill(Offset(body, vec2(0, lip)), tone.lip);
  c.Fill(body, Vertical(tone.top, tone.bottom, top, bottom));
  // Outlining the union draws one line around body and lip together, with none along the body's
  // lower edge where the two meet.
  c.Fill(Outline(Union(body, Offset(body, vec2(0, lip))), 3.5f), tone.outline);
  // The gloss comes last and adds no alpha, so it cannot widen the silhouette.
  c.FillInside(gloss, Vertical(Hex(0xFFFFFF, 0.55f), Hex(0xFFFFFF, 0.08f), glossTop, glossBottom));
}

// The vertical numbers are fixed for the 176 px height: the body runs from 10 to 150, the lip to
// 162 and the shadow to 171. Only the width follows the canvas.
void SlicedButton(Canvas& c, const Tone& tone) {
  const float w = float(c.width());
  const Shape body = RoundRect(vec2(w / 2, 80), vec2(w / 2 - 8, 70), 44);
  const Shape gloss = RoundRect(vec2(w / 2, 36), vec2(w / 2 - 28, 20), 20);
  RaisedBody(c, body, 10, 150, tone, 12, 16, 56, gloss);
}

// Body and gradient both run from y = 8 to 128. With a lip of 10 the shadow ends at 128 + 13 + 6 =
// 147, inside the 150 px canvas.
void RoundButton(Canvas& c, const Tone& tone) {
  const vec2 m(float(c.width()) / 2, 68);
  const Shape body = Circle(m, 60);
  const Shape gloss = Ellipse(m + vec2(0, -30), vec2(40, 22));
  RaisedBody(c, body, 8, 128, tone, 10, 8, 52, gloss);
}

// A symbol drawn white with a soft shadow below, to sit on a coloured button.
void WhiteSymbol(Canvas& c, const Shape& s) {
  // Order matters here: the shadow and the faint dark rim, 3 px wider than the symbol, have to lie
  // under the white fill. The gradient spans the whole canvas, so a symbol's shade depends on its
  // height in the picture and not on its own size.
  c.Soft(Offset(s, vec2(0, 4)), kIconShadow, 4);
  c.Fill(Grow(s, 3), Hex(0x000000, 0.12f));
  c.Fill(s, Vertical(Hex(0xFFFFFF), Hex(0xEAF0F7), 0, float(c.height())));
}

// Outer and inner corners alternate, so the step is half the spacing of the tips: 36 degrees for 5
// points. As y points down, the default rotation of -90 puts the first tip at the top.
Shape Star(vec2 centre, float outer, float inner, int points, float rotation = -90) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float a = glm::radians(rotation) + float(i) * kPi / float(points);
    const float r = i % 2 == 0 ? outer : inner;
    v.push_back(centre + r * vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(v);
}

// The teeth are one rounded box turned in steps of 45 degrees. With body 34 and tooth 22 the box
// reaches from 26.3 to 57.1 px from the centre, so its root is buried in the body and leaves no
// seam.
Shape Gear(vec2 m, float body, float tooth, float hole) {
  Shape s = Circle(m, body);
  for (int i = 0; i < 8; ++i) {
    const float angle = float(i) * 45.0f;
    // Union keeps a copy of the previous `s`, so assigning the result back to `s` does not make
    // the shape refer to itself.
    s = Union(s, Rotate(RoundRect(m + vec2(0, -body - tooth * 0.35f), vec2(tooth * 0.42f, tooth * 0.7f), 4), m, angle));
  }
  return Subtract(s, Circle(m, hole));
}

Shape RestartArrow(vec2 m, float r, float thickness) {
  // An open ring with the head at its upper end, turning clockwise into the gap.
  const float endDegrees = 70;
  // The ring covers 270 degrees, from 70 counter-clockwise to 340, and leaves a quarter turn open
  // for the head.
  const Shape arc = Arc(m, r, thickness, endDegrees, 340);
  const float a = glm::radians(endDegrees);
  // Must match the end point Arc computes for the same angle, minus sign included, or the head
  // comes off the ring.
  const vec2 end = m + r * vec2(std::cos(a), -std::sin(a));
  const vec2 along(std::sin(a), std::cos(a));  // clockwise tangent, y down
  const vec2 across(-along.y, along.x);
  // For thickness 15, h is 18: the head is 36 px wide at its base and its tip lies 21.6 px ahead,
  // before Grow rounds the corners.
  const float h = thickness * 1.2f;
  const Shape head = Polygon({end + across * h, end - across * h, end + along * h * 1.2f});
  return Union(arc, Grow(head, 1.5f));
}

// The cone starts at x = -18 while the box reaches -14; the overlap hides the joint. The opening
// faces right, where SoundWaves puts its arcs.
Shape Speaker(vec2 m) {
  const Shape box = RoundRect(m + vec2(-24, 0), vec2(10, 12), 3);
  const Shape cone = Polygon({m + vec2(-18, -11), m + vec2(2, -28), m + vec2(2, 28), m + vec2(-18, 11)});
  return Union(box, Grow(cone, 2));
}

// Both arcs share one centre. Their bands cover 12.75 to 19.25 and 25.75 to 32.25 px, so the gap
// between them equals the stroke of 6.5.
Shape SoundWaves(vec2 m) {
  return Union(Arc(m + vec2(4, 0), 16, 6.5f, -45, 45), Arc(m + vec2(4, 0), 29, 6.5f, -50, 50));
}

// `half` runs to the end points of the strokes; the round ends add thickness / 2. With 11 and 8
// the cross reaches 15 px from its centre on either axis.
Shape Cross(vec2 m, float half, float thickness) {
  return Union(Capsule(m + vec2(-half, -half), m + vec2(half, half), thickness / 2),
               Capsule(m + vec2(-half, half), m + vec2(half, -half), thickness / 2));
}

// The screen is a hole, moved up by 2, which leaves a border of 7 px at the top, 6 at the sides
// and 11 at the bottom.
Shape Phone(vec2 m) { return Subtract(RoundRect(m, vec2(16, 27), 6), RoundRect(m + vec2(0, -2), vec2(10, 18), 2)); }

// `side` is 1 for the right and -1 for the left and mirrors the x offsets. Consecutive strokes
// share an end point, so their round ends form the joints.
Shape Buzz(vec2 m, float side) {
  // Two short zig-zags beside the phone.
  Shape s = Capsule(m + vec2(side * 26, -16), m + vec2(side * 34, -8), 3);
  s = Union(s, Capsule(m + vec2(side * 34, -8), m + vec2(side * 26, 0), 3));
  s = Union(s, Capsule(m + vec2(side * 26, 0), m + vec2(side * 34, 8), 3));
  return Union(s, Capsule(m + vec2(side * 34, 8), m + vec2(side * 26, 16), 3));
}

Shape Vibration(vec2 m) { return Union(Phone(m), Union(Buzz(m, 1), Buzz(m, -1))); }

// Runs from upper left to lower right. The crossed-out vibration pictures use it twice with the
// same ends: a thick one to cut a gap and a thin one to fill its middle.
Shape Slash(vec2 m, float half, float thickness) {
  return Capsule(m + vec2(-half, -half), m + vec2(half, half), thickness / 2);
}

// A white disc with the symbol cut out of it: the sound and vibration switches
// are tinted as a whole (green on, black off), so the symbol has to stay
// readable whatever the tint.
void SwitchDisc(Canvas& c, const Shape& symbol) {
  // The callers place their symbols around (64, 66) by hand, so this centre and the 128 px width
  // have to agree with them.
  const vec2 m(float(c.width()) / 2, 66);
  const Shape disc = Circle(m, 58);
  const Shape face = Subtract(disc, symbol);
  c.Soft(Offset(disc, vec2(0, 12)), kShadow, 6);
  // This disc is filled whole and only the face above it has the symbol cut out, so the symbol
  // shows in this grey and not as a transparent hole.
  c.Fill(Offset(disc, vec2(0, 8)), Hex(0xB8BEC7));
  c.Fill(face, Vertical(Hex(0xFFFFFF), Hex(0xE4E8EE), 8, 124));
  c.FillInside(Ellipse(m + vec2(0, -30), vec2(38, 20)), Vertical(Hex(0xFFFFFF, 0.7f), Hex(0xFFFFFF, 0), 10, 50));
}

void Coin(Canvas& c) {
  // Moved up by 3 px to make room for the coin's edge and shadow below.
  const vec2 m = Centre(c) + vec2(0, -3);
  c.Soft(Circle(m + vec2(0, 6), 58), kShadow, 6);
  c.Fill(Circle(m + vec2(0, 4), 58), Hex(0xB86B00));
  c.Fill(Circle(m, 58), Vertical(Hex(0xFFD54A), Hex(0xE08E00), m.y - 58, m.y + 58));
  c.Fill(Circle(m, 46), Vertical(Hex(0xFFF07A), Hex(0xFFB300), m.y - 46, m.y + 46));
  // The two lines come after both faces because they straddle the edges: this one covers radii 44
  // to 48, the next one 56 to 60.
  c.Fill(Outline(Circle(m, 46), 4), Hex(0xC97A00, 0.85f));
  c.Fill(Outline(Circle(m, 58), 4), Hex(0x8A5200));
  const Shape star = Grow(Star(m, 27, 12, 5), 2);
  // A darker copy 3 px lower, left visible under the star, makes it look raised.
  c.Fill(Offset(star, vec2(0, 3)), Hex(0xC27400));
  c.Fill(star, Vertical(Hex(0xFFFBE0), Hex(0xFFE27A), m.y - 27, m.y + 27));
  c.FillInside(Ellipse(m + vec2(-18, -26), vec2(26, 14)), Solid(Hex(0xFFFFFF, 0.45f)));
}

void Key(Canvas& c) {
  const vec2 m = Centre(c);
  // The key is assembled lying flat, with the ring at the left and the bit hanging below the
  // shaft, and is turned as one piece at the end.
  Shape key = Union(Circle(m + vec2(-30, 0), 24), RoundRect(m + vec2(16, 0), vec2(34, 8), 4));
  key = Union(key, RoundRect(m + vec2(34, 14), vec2(6, 10), 2));
  key = Union(key, RoundRect(m + vec2(46, 12), vec2(5, 8), 2));
  key = Subtract(key, Circle(m + vec2(-30, 0), 10));
  key = Rotate(key, m, -40);
  c.Soft(Offset(key, vec2(0, 5)), kShadow, 4);
  c.Fill(Grow(key, 4), Hex(0x8A5200));
  c.Fill(key, Vertical(Hex(0xFFF07A), Hex(0xF0A000), m.y - 40, m.y + 40));
  // The highlight is placed in the flat key's coordinates too and needs the same turn around the
  // same centre to stay on the ring.
  c.FillInside(Rotate(Ellipse(m + vec2(-36, -10), vec2(12, 6)), m, -40), Solid(Hex(0xFFFFFF, 0.6f)));
}

void LuckyBox(Canvas& c) {
  // Moved down by 10 px because the bow stands above the lid. Body and lid share the rows from -18
  // to -8, where the lid, drawn later, covers the body.
  const vec2 m = Centre(c) + vec2(0, 10);
  const Shape body = RoundRect(m + vec2(0, 22), vec2(54, 40), 8);
  const Shape lid = RoundRect(m + vec2(0, -24), vec2(62, 16), 8);
  const Shape box = Union(body, lid);
  c.Soft(Offset(box, vec2(0, 8)), kShadow, 7);
  c.Fill(Grow(box, 4), Hex(0x3A1A8A));
  c.Fill(body, Vertical(Hex(0xA77BFF), Hex(0x6A3DE8), m.y - 18, m.y + 62));
  c.Fill(lid, Vertical(Hex(0xC4A3FF), Hex(0x8B5CF6), m.y - 40, m.y - 8));
  const Paint gold = Vertical(Hex(0xFFF07A), Hex(0xF0A000), m.y - 60, m.y + 62);
  // The ribbon runs from -50 to 70 around m, past the box's -40 to 62; FillInside makes it vanish
  // where nothing has been drawn.
  c.FillInside(RoundRect(m + vec2(0, 10), vec2(11, 60), 2), gold);
  // The bow: two loops and a knot.
  const Shape loopL = Subtract(Rotate(Ellipse(m + vec2(-22, -52), vec2(22, 13)), m + vec2(-22, -52), -25),
                               Rotate(Ellipse(m + vec2(-22, -52), vec2(11, 5)), m + vec2(-22, -52), -25));
  // Mirror image of the left loop, so x offset and angle both change sign. The hole gets the same
  // pivot and angle as the outer ellipse to keep the band even.
  const Shape loopR = Subtract(Rotate(Ellipse(m + vec2(22, -52), vec2(22, 13)), m + vec2(22, -52), 25),
                               Rotate(Ellipse(m + vec2(22, -52), vec2(11, 5)), m + vec2(22, -52), 25));
  const Shape bow = Union(Union(loopL, loopR), Circle(m + vec2(0, -44), 10));
  c.Fill(Grow(bow, 3.5f), Hex(0x8A5200));
  c.Fill(bow, gold);
  // A question mark on the front.
  const vec2 q = m + vec2(0, 22);
  // The hook sweeps 270 degrees and ends at the bottom, at q + (0, -10 + 12), exactly where the
  // stem starts. The stem's radius of 3.5 is half the hook's thickness, so they join without a
  // step.
  const Shape mark = Union(Arc(q + vec2(0, -10), 12, 7, -90, 180), Capsule(q + vec2(0, 2), q + vec2(0, 8), 3.5f));
  c.Fill(Grow(Union(mark, Circle(q + vec2(0, 22), 5)), 3), Hex(0x3A1A8A, 0.8f));
  c.Fill(Union(mark, Circle(q + vec2(0, 22), 5)), Hex(0xFFFFFF));
  c.FillInside(RoundRect(m + vec2(-30, -28), vec2(20, 5), 5), Solid(Hex(0xFFFFFF, 0.5f)));
}

void StoreBag(Canvas& c) {
  const vec2 m = Centre(c) + vec2(0, 8);
  // The upper half of a ring. Its ends at y = -30 lie behind the bag, whose grown top edge is at
  // -34, so the handle has to be drawn before the bag.
  const Shape handle = Arc(m + vec2(0, -30), 22, 8, 0, 180);
  // Grow rounds the corners and moves the edges out by 6 px, which gives the span of -34 to 52
  // used by the gradient below.
  const Shape bag = Grow(Polygon({m + vec2(-40, -28), m + vec2(40, -28), m + vec2(48, 46), m + vec2(-48, 46)}), 6);
  c.Soft(Offset(bag, vec2(0, 6)), kShadow, 6);
  c.Fill(Grow(handle, 3.5f), Hex(0x7A2440));
  c.Fill(handle, Hex(0xFFD54A));
  c.Fill(Grow(bag, 3.5f), Hex(0x7A2440));
  c.Fill(bag, Vertical(Hex(0xFF8FB1), Hex(0xE83E74), m.y - 34, m.y + 52));
  c.FillInside(RoundRect(m + vec2(0, -22), vec2(44, 6), 6), Solid(Hex(0xFFFFFF, 0.35f)));
  c.Fill(Star(m + vec2(0, 12), 20, 9, 5), Hex(0xFFFFFF));
}

// Points right. The corners are cut for a triangle smaller than the result, since Grow adds size *
// 0.12 on every side while rounding them: for size 40 it reaches from -26.8 to 34.8 in x.
Shape RoundedTriangle(vec2 m, float size) {
  return Grow(Polygon({m + vec2(-size * 0.55f, -size * 0.75f), m + vec2(size * 0.75f, 0),
                       m + vec2(-size * 0.55f, size * 0.75f)}),
              size * 0.12f);
}

void Hand(Canvas& c) {
  // A pointing hand: the fingertip is at the top left, where the touch lands.
  const vec2 m = Centre(c);
  // The hand is built upright from overlapping pieces that Union melts into one outline, then
  // tilted by 12 degrees to the left.
  Shape hand = Capsule(m + vec2(-22, -56), m + vec2(-22, 6), 13);         // index finger
  hand = Union(hand, RoundRect(m + vec2(4, 28), vec2(34, 30), 18));       // palm
  hand = Union(hand, Capsule(m + vec2(0, 0), m + vec2(0, 14), 12));       // middle
  hand = Union(hand, Capsule(m + vec2(20, 4), m + vec2(20, 16), 11));     // ring
  hand = Union(hand, Capsule(m + vec2(37, 10), m + vec2(37, 20), 10));    // little
  hand = Union(hand, Capsule(m + vec2(-30, 34), m + vec2(-46, 14), 11));  // thumb
  const Shape cuff = RoundRect(m + vec2(6, 66), vec2(30, 12), 5);
  hand = Rotate(hand, m, -12);
  // The cuff stays a separate shape because it has its own colour, but takes the same turn around
  // the same centre to remain attached.
  const Shape cuffR = Rotate(cuff, m, -12);
  c.Soft(Offset(Union(hand, cuffR), vec2(4, 8)), Hex(0x000000, 0.3f), 7);
  // Shadow and rim use hand and cuff together, so the rim runs around both instead of being
  // painted over one of them.
  c.Fill(Grow(Union(hand, cuffR), 4), Hex(0x2B2B38));
  c.Fill(hand, Vertical(Hex(0xFFFFFF), Hex(0xE6E9EF), m.y - 70, m.y + 60));
  c.Fill(cuffR, Vertical(Hex(0x7AD3FF), Hex(0x2C8EF0), m.y + 52, m.y + 80));
  // Knuckle lines between the folded fingers.
  c.Fill(Rotate(Capsule(m + vec2(10, 8), m + vec2(10, 20), 1.6f), m, -12), Hex(0x9AA3B0));
  // Lies between the ring finger at x = 20 and the little finger at 37. Like the hand, the line is
  // placed upright and then turned by -12.
  c.Fill(Rotate(Capsule(m + vec2(29, 12), m + vec2(29, 24), 1.6f), m, -12), Hex(0x9AA3B0));
}

void Lock(Canvas& c) {
  const vec2 m = Centre(c) + vec2(0, 2);
  const Shape shackle = Arc(m + vec2(0, -12), 20, 9, 0, 180);
  // The legs carry the arc down from its ends, with a radius of 4.5 to match half its thickness of
  // 9. They stop at y = 0, inside the body that starts at -8 and is drawn over them.
  const Shape shackleFull = Union(shackle, Union(Capsule(m + vec2(-20, -12), m + vec2(-20, 0), 4.5f),
                                                 Capsule(m + vec2(20, -12), m + vec2(20, 0), 4.5f)));
  const Shape body = RoundRect(m + vec2(0, 18), vec2(32, 26), 8);
  const Shape hole = Union(Circle(m + vec2(0, 12), 7), Capsule(m + vec2(0, 12), m + vec2(0, 28), 3.5f));
  c.Soft(Offset(Union(body, shackleFull), vec2(0, 5)), kShadow, 5);
  c.Fill(Grow(shackleFull, 3.5f), Hex(0x3D4450));
  c.Fill(shackleFull, Vertical(Hex(0xE8ECF2), Hex(0x9AA3B0), m.y - 34, m.y));
  c.Fill(Grow(body, 3.5f), Hex(0x8A5200));
  c.Fill(Subtract(body, hole), Vertical(Hex(0xFFE066), Hex(0xF0A000), m.y - 8, m.y + 44));
  // Fills the keyhole that the line above left open, so the dark colour meets the gold along the
  // same edge.
  c.Fill(hole, Hex(0x6B3F00));
}

void Pin(Canvas& c) {
  // A bowling pin seen from the side, white with two red neck stripes.
  const vec2 m = Centre(c);
  // The profile pairs hold half the width as a fraction of 48 px and the height as a fraction of
  // h, measured from the base. The widest one, 0.46 at 0.28, lies 22 px from the axis.
  const float top = m.y - 56, h = 112;
  std::vector<vec2> right, left;
  const vec2 profile[] = {{0.30f, 0.00f}, {0.40f, 0.10f}, {0.46f, 0.28f}, {0.42f, 0.45f}, {0.26f, 0.62f},
                          {0.20f, 0.72f}, {0.24f, 0.84f}, {0.22f, 0.94f}, {0.10f, 1.00f}};
  for (const vec2& p : profile) right.push_back(vec2(m.x + p.x * 48, top + h - p.y * h));
  // Walks the right side backwards, from the head to the base, and mirrors it about m.x. Joined to
  // the right side this gives one closed loop; in the same direction the two sides would cross.
  for (auto it = right.rbegin(); it != right.rend(); ++it) left.push_back(vec2(2 * m.x - it->x, it->y));
  std::vector<vec2> outline = right;
  outline.insert(outline.end(), left.begin(), left.end());
  const Shape pin = Grow(Polygon(outline), 2);
  c.Soft(Offset(pin, vec2(0, 5)), kShadow, 5);
  c.Fill(Grow(pin, 3.5f), Hex(0x5A6270));
  // Shades by distance from the axis. The grown pin is about 24 px wide to either side, so
  // dividing by 26 almost reaches the grey at its widest part.
  c.Fill(pin, [m](vec2 p) { return Mix(Hex(0xFFFFFF), Hex(0xC9D0DA), std::abs(p.x - m.x) / 26.0f); });
  // The stripes are measured from the top: 0.30 and 0.38 correspond to 0.70 and 0.62 in the
  // profile, the neck. They are wider than the pin and rely on FillInside to be trimmed.
  c.FillInside(RoundRect(vec2(m.x, top + h * 0.30f), vec2(40, 3.5f), 1), Solid(Hex(0xE53935)));
  c.FillInside(RoundRect(vec2(m.x, top + h * 0.38f), vec2(40, 3.5f), 1), Solid(Hex(0xE53935)));
}

void Ball(Canvas& c) {
  const vec2 m = Centre(c);
  c.Soft(Circle(m + vec2(0, 6), 54), kShadow, 6);
  // The gradient's centre sits up and to the left as the light. The far rim is about 81 px away
  // from it, so with a radius of 90 the darkest grey is not quite reached.
  c.Fill(Circle(m, 54), Radial(m + vec2(-18, -20), 90, Hex(0xFFFFFF), Hex(0x8D96A3)));
  c.FillInside(Ellipse(m + vec2(-16, -26), vec2(20, 12)), Solid(Hex(0xFFFFFF, 0.8f)));
}

void Marker(Canvas& c, bool lit) {
  const vec2 m = Centre(c);
  if (lit) {
    // The glow ends at 22 + 9 = 31 px, just inside the 32 px half of the canvas.
    c.Soft(Circle(m, 22), Hex(0xFFE066, 0.7f), 9);
    c.Fill(Circle(m, 21), Hex(0x9E5C00));
    c.Fill(Circle(m, 18), Vertical(Hex(0xFFF59D), Hex(0xFFB300), m.y - 18, m.y + 18));
    c.FillInside(Ellipse(m + vec2(-5, -8), vec2(8, 5)), Solid(Hex(0xFFFFFF, 0.8f)));
  } else {
    c.Fill(Circle(m + vec2(0, 2), 20), Hex(0x000000, 0.2f));
    c.Fill(Circle(m, 20), Hex(0x5E6B7A));
    c.Fill(Circle(m, 16), Vertical(Hex(0xC9D0DA), Hex(0xA3ADB9), m.y - 16, m.y + 16));
  }
}

// Three peaks with two notches between them, listed once around. The middle peak is the highest,
// and Grow takes the sharpness off the tips.
Shape Crown(vec2 m) {
  return Grow(Polygon({m + vec2(-26, 16), m + vec2(-30, -14), m + vec2(-14, 0), m + vec2(0, -22), m + vec2(14, 0),
                       m + vec2(30, -14), m + vec2(26, 16)}),
              2);
}

void BossMarker(Canvas& c, bool lit) {
  const vec2 m = Centre(c) + vec2(0, 2);
  const Shape crown = Crown(m);
  // The glow goes down before the crown. Both states share the same geometry, so switching between
  // them changes colours and glow but moves nothing.
  if (lit) c.Soft(crown, Hex(0xFF5252, 0.6f), 10);
  c.Fill(Grow(crown, 3.5f), lit ? Hex(0x7A1010) : Hex(0x5E6B7A));
  c.Fill(crown, lit ? Vertical(Hex(0xFF8A80), Hex(0xE53935), m.y - 22, m.y + 16)
                    : Vertical(Hex(0xC9D0DA), Hex(0xA3ADB9), m.y - 22, m.y + 16));
  if (lit) c.FillInside(RoundRect(m + vec2(0, -2), vec2(18, 3), 3), Solid(Hex(0xFFFFFF, 0.5f)));
}

void Panel(Canvas& c) {
  const vec2 m = Centre(c) + vec2(0, -4);
  // On the 192 px canvas the frame spans 10 to 182 across and 10 to 174 down. Its corners end at
  // 54, within the border of 64 that AllSprites gives it.
  const vec2 half = vec2(float(c.width()) / 2 - 10, float(c.height()) / 2 - 14);
  const Shape frame = RoundRect(m, half, 44);
  c.Soft(Offset(frame, vec2(0, 8)), Hex(0x000000, 0.35f), 8);
  c.Fill(Offset(frame, vec2(0, 6)), Hex(0x2D5AA8));
  c.Fill(frame, Vertical(Hex(0x7FB2FF), Hex(0x4F86E8), m.y - half.y, m.y + half.y));
  c.Fill(Outline(Union(frame, Offset(frame, vec2(0, 6))), 3.5f), Hex(0x1D3F7A));
  // The pale inner face is 12 px smaller on each side, which leaves that much of the blue frame
  // visible.
  c.Fill(RoundRect(m, half - vec2(12), 34), Vertical(Hex(0xFFFFFF), Hex(0xEAF1FB), 24, float(c.height()) - 24));
}

void Header(Canvas& c) {
  const float w = float(c.width());
  // The rows from 10 to 78 are fixed for the 96 px height; only the width follows the canvas.
  const Shape body = RoundRect(vec2(w / 2, 44), vec2(w / 2 - 8, 34), 28);
  RaisedBody(c, body, 10, 78, kOrange, 10, 14, 40, RoundRect(vec2(w / 2, 26), vec2(w / 2 - 26, 10), 10));
}

void DarkPanel(Canvas& c, float radius, float alpha) {
  const vec2 m = Centre(c);
  // Centre is also half the canvas size, so this fills the canvas but for a margin of 2 px. For
  // the 80 px high pill the half height is 38, equal to its radius, which makes the ends full half
  // circles.
  const Shape s = RoundRect(m, m - vec2(2), radius);
  c.Fill(s, Hex(0x0B1A2E, alpha));
  // Shrinking by 1.5 before outlining with 3 keeps the whole line inside the panel's edge.
  c.Fill(Outline(Grow(s, -1.5f), 3), Hex(0xFFFFFF, 0.18f));
}

void Cell(Canvas& c, bool selected) {
  const vec2 m = Centre(c) + vec2(0, -3);
  // At 160x160, m is (80, 77), so both half sizes come to 72 and the cell is square despite the
  // upward shift.
  const Shape s = RoundRect(m, m - vec2(8, 5), 26);
  if (selected) c.Soft(s, Hex(0xFFD54A, 0.9f), 8);
  c.Fill(Offset(s, vec2(0, 5)), selected ? Hex(0xD08A00) : Hex(0xA8BBD8));
  c.Fill(s, Vertical(Hex(0xF4F8FF), Hex(0xDCE7F7), m.y - 70, m.y + 70));
  // As in DarkPanel, the shape shrinks by half the line width, so the 4 px line stays inside the
  // cell.
  c.Fill(Outline(Grow(s, -2), 4), selected ? Hex(0xFFB300) : Hex(0xB9CDEB));
}

void Highlight(Canvas& c) {
  const vec2 m = Centre(c);
  // The 14 px margin holds the glow: half its band, 3 px, plus the blur of 10 leaves 1 px free.
  const Shape s = RoundRect(m, m - vec2(14), 30);
  c.Soft(Outline(s, 6), Hex(0xFFE066, 0.8f), 10);
  // Only outlines are drawn, so the middle stays transparent and whatever lies under the frame
  // remains visible.
  c.Fill(Outline(s, 8), Vertical(Hex(0xFFF59D), Hex(0xFFB300), 10, float(c.height()) - 10));
  c.Fill(Outline(s, 2), Hex(0xFFFFFF, 0.8f));
}

void Rays(Canvas& c) {
  const vec2 m = Centre(c);
  // A wedge opens about 15 degrees and the copies are 30 apart, so rays and gaps are nearly equal.
  // The wedges run past the circle and are cut off by Intersect.
  Shape rays = Polygon({m, m + vec2(200, -26), m + vec2(200, 26)});
  for (int i = 1; i < 12; ++i)
    rays = Union(rays, Rotate(Polygon({m, m + vec2(200, -26), m + vec2(200, 26)}), m, float(i) * 30));
  // The paint fades to nothing at m.x and the circle ends 2 px earlier, where the alpha is only
  // about 0.01, so no hard rim shows.
  c.Fill(Intersect(rays, Circle(m, m.x - 2)), Radial(m, m.x, Hex(0xFFFFFF, 0.85f), Hex(0xFFFFFF, 0)));
}

void SoftDot(Canvas& c, float hardness) {
  const vec2 m = Centre(c);
  c.Fill(Circle(m, m.x - 1), [m, hardness](vec2 p) {
    const float t = std::clamp(glm::length(p - m) / (m.x - 1), 0.0f, 1.0f);
    // A higher `hardness` makes the dot fade sooner. Halfway out, alpha is 0.22 for 2.2, 0.38 for
    // 1.4 and 0.78 for 0.35. The clamp above keeps the base of the power from going negative.
    const float a = std::pow(1 - t, hardness);
    return vec4(1, 1, 1, a);
  });
}

void Spark(Canvas& c) {
  const vec2 m = Centre(c);
  c.Fill(Circle(m, m.x - 1), Radial(m, m.x, Hex(0xFFFFFF, 0.5f), Hex(0xFFFFFF, 0)));
  // Four long thin tips over the faint round glow; the inner radius of 5 against an outer one of
  // m.x - 2 makes them needle-like.
  c.Fill(Star(m, m.x - 2, 5, 4), Radial(m, m.x, Hex(0xFFFFFF), Hex(0xFFFFFF, 0.1f)));
}

void Blade(Canvas& c) {
  // One blade of the scissors: the pivot is at 25% of the width, the tip to the
  // right, the finger ring to the left.
  const float h = float(c.height());
  // The 64 is a quarter of the 256 px width set in AllSprites and does not follow the canvas. A
  // different width needs a new pivot and blade length: the rim now ends at 254.5.
  const vec2 pivot(64, h / 2);
  const Shape blade = Grow(Polygon({pivot + vec2(-6, -10), pivot + vec2(184, -4), pivot + vec2(186, 2),
                                    pivot + vec2(8, 12), pivot + vec2(-6, 8)}),
                           2);
  const Shape ring = Subtract(Ellipse(vec2(30, h / 2 + 4), vec2(26, 20)), Ellipse(vec2(30, h / 2 + 4), vec2(15, 10)));
  const Shape arm = Capsule(vec2(48, h / 2 + 2), pivot, 7);
  c.Soft(Offset(Union(blade, Union(ring, arm)), vec2(0, 4)), kShadow, 4);
  c.Fill(Grow(blade, 2.5f), Hex(0x4A5260));
  c.Fill(blade, Vertical(Hex(0xFFFFFF), Hex(0xA7B0BE), pivot.y - 10, pivot.y + 12));
  // Ring and arm come after the blade and cover its root; the two rivet circles go on last, at the
  // pivot.
  c.Fill(Grow(Union(ring, arm), 2.5f), Hex(0x8A1A1A));
  c.Fill(Union(ring, arm), Vertical(Hex(0xFF8A80), Hex(0xD32F2F), h / 2 - 16, h / 2 + 24));
  c.Fill(Circle(pivot, 6), Hex(0x5A6270));
  c.Fill(Circle(pivot, 3.5f), Hex(0xDDE3EA));
}

SpriteDef Def(std::string name, int w, int h, std::function<void(Canvas&)> draw) {
  SpriteDef d;
  d.name = std::move(name);
  d.width = w;
  d.height = h;
  d.draw = std::move(draw);
  return d;
}

// The border order is left, bottom, right, top, the same as the field names SpriteBake writes to
// the JSON table.
SpriteDef Sliced(std::string name, int w, int h, int l, int b, int r, int t, std::function<void(Canvas&)> draw) {
  SpriteDef d = Def(std::move(name), w, h, std::move(draw));
  d.border[0] = l;
  d.border[1] = b;
  d.border[2] = r;
  d.border[3] = t;
  return d;
}

}  // namespace

// The names become file paths and JSON keys in SpriteBake, so they have to be unique and need no
// escaping; a repeated name would overwrite the earlier sprite file.
std::vector<SpriteDef> AllSprites() {
  std::vector<SpriteDef> s;
  const std::pair<const char*, Tone> tones[] = {{"Green", kGreen}, {"Yellow", kYellow}, {"Orange", kOrange},
                                                {"Blue", kBlue},   {"Red", kRed},       {"Purple", kPurple},
                                                {"Grey", kGrey},   {"White", kWhite}};
  for (const auto& [name, tone] : tones) {
    // A plain copy, since structured bindings cannot be captured portably before C++20. The
    // lambdas hold it by value because they run after `tones` is gone.
    const Tone t = tone;
    // The body starts 8 px in and has corners of 44, so they end at 52, inside the side borders of
    // 56.
    s.push_back(
        Sliced(std::string("Button/") + name, 160, 176, 56, 64, 56, 60, [t](Canvas& c) { SlicedButton(c, t); }));
    s.push_back(Def(std::string("Button/Round") + name, 136, 150, [t](Canvas& c) { RoundButton(c, t); }));
  }
  s.push_back(Sliced("Panel/Window", 192, 192, 64, 64, 64, 64, Panel));
  s.push_back(Sliced("Panel/Header", 192, 96, 56, 40, 56, 40, Header));
  s.push_back(Sliced("Panel/Dark", 112, 112, 44, 44, 44, 44, [](Canvas& c) { DarkPanel(c, 36, 0.65f); }));
  s.push_back(Sliced("Panel/Pill", 176, 80, 40, 36, 40, 36, [](Canvas& c) { DarkPanel(c, 38, 0.6f); }));
  s.push_back(Sliced("Panel/Cell", 160, 160, 40, 40, 40, 40, [](Canvas& c) { Cell(c, false); }));
  s.push_back(Sliced("Panel/CellSelected", 160, 160, 44, 44, 44, 44, [](Canvas& c) { Cell(c, true); }));
  s.push_back(Sliced("Frame/Highlight", 128, 128, 48, 48, 48, 48, Highlight));
  // The box reaches 2 px past the canvas on every side, so even the outermost pixels get full
  // coverage and no soft edge appears.
  s.push_back(
      Sliced("White", 16, 16, 4, 4, 4, 4, [](Canvas& c) { c.Fill(RoundRect(Centre(c), vec2(10), 0), Hex(0xFFFFFF)); }));

  s.push_back(Def("Coin", 128, 128, Coin));
  s.push_back(Def("Icon/Settings", 128, 128, [](Canvas& c) { WhiteSymbol(c, Gear(Centre(c), 34, 22, 14)); }));
  s.push_back(Def("Icon/Restart", 128, 128, [](Canvas& c) { WhiteSymbol(c, RestartArrow(Centre(c), 34, 15)); }));
  s.push_back(Def("Icon/SoundOn", 128, 128, [](Canvas& c) {
    WhiteSymbol(c, Union(Speaker(Centre(c) + vec2(-6, 0)), SoundWaves(Centre(c) + vec2(-6, 0))));
  }));
  s.push_back(Def("Icon/SoundOff", 128, 128, [](Canvas& c) {
    // The speaker's left edge lands at -44 and the cross ends at 43, which balances the pair
    // around the centre.
    WhiteSymbol(c, Union(Speaker(Centre(c) + vec2(-10, 0)), Cross(Centre(c) + vec2(28, 0), 11, 8)));
  }));
  s.push_back(Def("Icon/VibrateOn", 128, 128, [](Canvas& c) { WhiteSymbol(c, Vibration(Centre(c))); }));
  s.push_back(Def("Icon/VibrateOff", 128, 128, [](Canvas& c) {
    // The cut is 16 wide and the bar 8, leaving a gap of 4 px on either side that sets the bar off
    // from the phone.
    WhiteSymbol(c, Union(Subtract(Vibration(Centre(c)), Slash(Centre(c), 36, 16)), Slash(Centre(c), 36, 8)));
  }));
  s.push_back(Def("Switch/SoundOn", 128, 136, [](Canvas& c) {
    const vec2 m(64, 66);
    SwitchDisc(c, Union(Speaker(m + vec2(-6, 0)), SoundWaves(m + vec2(-6, 0))));
  }));
  s.push_back(Def("Switch/SoundOff", 128, 136, [](Canvas& c) {
    const vec2 m(64, 66);
    SwitchDisc(c, Union(Speaker(m + vec2(-10, 0)), Cross(m + vec2(28, 0), 11, 8)));
  }));
  s.push_back(Def("Switch/VibrateOn", 128, 136, [](Canvas& c) { SwitchDisc(c, Vibration(vec2(64, 66))); }));
  s.push_back(Def("Switch/VibrateOff", 128, 136, [](Canvas& c) {
    const vec2 m(64, 66);
    SwitchDisc(c, Union(Subtract(Vibration(m), Slash(m, 36, 16)), Slash(m, 36, 8)));
  }));
  s.push_back(Def("Icon/Key", 128, 128, Key));
  s.push_back(Def("Icon/KeyEmpty", 128, 128, [](Canvas& c) {
    Canvas k(128, 128);
    Key(k);
    // The same key as a dim silhouette, for slots not yet filled.
    const auto px = k.Rgba8();
    c.Fill(
        [&px](vec2 p) {
          // Turns a pixel centre back into its index and reads the alpha byte; 128 must match the
          // size of both canvases. Fill computes 0.5 minus this result, so the coverage comes out
          // as the key's own alpha, shadow included.
          const int i = (int(p.y) * 128 + int(p.x)) * 4 + 3;
          return 0.5f - float(px[size_t(i)]) / 255.0f;
        },
        Hex(0x2A3442, 0.45f));
  }));
  s.push_back(Def("Icon/LuckyBox", 160, 160, LuckyBox));
  s.push_back(Def("Icon/Store", 128, 128, StoreBag));
  // The triangle's centre of mass lies about 4.7 px left of its origin, which the shift of 4
  // nearly cancels.
  s.push_back(
      Def("Icon/Play", 128, 128, [](Canvas& c) { WhiteSymbol(c, RoundedTriangle(Centre(c) + vec2(4, 0), 40)); }));
  s.push_back(Def("Icon/Next", 128, 128, [](Canvas& c) {
    const vec2 m = Centre(c);
    WhiteSymbol(
        c, Union(Capsule(m + vec2(-14, -30), m + vec2(16, 0), 10), Capsule(m + vec2(16, 0), m + vec2(-14, 30), 10)));
  }));
  s.push_back(Def("Icon/Skip", 128, 128, [](Canvas& c) {
    const vec2 m = Centre(c);
    // The triangles overlap by about 12 px, and Union merges them into one symbol with a single
    // rim and shadow.
    WhiteSymbol(c, Union(RoundedTriangle(m + vec2(-16, 0), 30), RoundedTriangle(m + vec2(18, 0), 30)));
  }));
  s.push_back(Def("Icon/Video", 128, 128, [](Canvas& c) {
    const vec2 m = Centre(c);
    WhiteSymbol(c, Subtract(RoundRect(m, vec2(42, 30), 10), RoundedTriangle(m + vec2(3, 0), 18)));
  }));
  s.push_back(Def("Icon/Close", 96, 104, [](Canvas& c) {
    const vec2 m(48, 48);
    const Shape disc = Circle(m, 40);
    // The button has to be drawn before the symbol. Its shadow ends at 88 + 10 + 6 = 104, exactly
    // the height of the canvas.
    RaisedBody(c, disc, 8, 88, kRed, 7, 8, 40, Ellipse(m + vec2(0, -20), vec2(26, 14)));
    WhiteSymbol(c, Cross(m, 14, 12));
  }));
  s.push_back(Def("Icon/Check", 96, 104, [](Canvas& c) {
    const vec2 m(48, 48);
    RaisedBody(c, Circle(m, 40), 8, 88, kGreen, 7, 8, 40, Ellipse(m + vec2(0, -20), vec2(26, 14)));
    // Both strokes share the point (-5, 14), whose round ends make the corner of the tick.
    WhiteSymbol(c,
                Union(Capsule(m + vec2(-18, 0), m + vec2(-5, 14), 6), Capsule(m + vec2(-5, 14), m + vec2(20, -14), 6)));
  }));
  s.push_back(Def("Icon/Star", 96, 96, [](Canvas& c) {
    const vec2 m = Centre(c) + vec2(0, 2);
    const Shape star = Grow(Star(m, 40, 18, 5), 3);
    c.Soft(Offset(star, vec2(0, 4)), kShadow, 4);
    c.Fill(Grow(star, 3.5f), Hex(0x9E5C00));
    c.Fill(star, Vertical(Hex(0xFFF59D), Hex(0xFFB300), m.y - 40, m.y + 34));
  }));
  s.push_back(Def("Icon/Dot", 32, 32, [](Canvas& c) { c.Fill(Circle(Centre(c), 12), Hex(0xFFFFFF)); }));
  s.push_back(Def("Icon/Lock", 96, 96, Lock));
  s.push_back(Def("Icon/Hand", 160, 176, Hand));
  s.push_back(Def("Icon/Ball", 128, 128, Ball));
  s.push_back(Def("Icon/Pin", 128, 128, Pin));
  s.push_back(Def("Marker/Lit", 64, 64, [](Canvas& c) { Marker(c, true); }));
  s.push_back(Def("Marker/Unlit", 64, 64, [](Canvas& c) { Marker(c, false); }));
  s.push_back(Def("Marker/BossLit", 80, 72, [](Canvas& c) { BossMarker(c, true); }));
  s.push_back(Def("Marker/BossUnlit", 80, 72, [](Canvas& c) { BossMarker(c, false); }));
  s.push_back(Def("Fx/Rays", 256, 256, Rays));
  s.push_back(Def("Fx/Soft", 64, 64, [](Canvas& c) { SoftDot(c, 2.2f); }));
  s.push_back(Def("Fx/Round", 32, 32, [](Canvas& c) { SoftDot(c, 0.35f); }));
  s.push_back(Def("Fx/Spark", 64, 64, Spark));
  s.push_back(Def("Fx/Blob", 64, 64, [](Canvas& c) { SoftDot(c, 1.4f); }));
  s.push_back(Def("Scissor/Blade", 256, 48, Blade));
  return s;
}

}  // namespace spritebake
