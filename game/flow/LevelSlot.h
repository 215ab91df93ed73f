#pragma once

namespace pincut {

// Where a level stands. The record puts the level of TotalCount n at world
// x = 50·n − 50; the scene keeps the level in play at its own zero and moves
// its origin along instead, so that a level plays at every slot exactly as at
// the first, where its walkthrough and the level checker play it. Far out a
// float no longer resolves the millimetres the ropes and the bodies move by,
// and even 50 units out its rounding differs from that at zero enough for a
// level that passes at zero to fail. Reports and scripts speak world
// coordinates (Scene::origin() added).
namespace LevelSlot {

// World x of slot n: exact for every n (in doubles, computed in integers).
double WorldX(int totalCount);

// Scene x of slot n under the active scene's origin.
float SceneX(int totalCount);

// Moves the active scene's origin, and with it every object in the world (not
// the screen-space UI), so that slot n stands at the scene's zero. Called
// before a level of slot n is created: the level before it, still on show
// during the camera's slide, moves to x = −50 and the camera with it, and the
// level about to be played never moves.
void Center(int totalCount);

}  // namespace LevelSlot
}  // namespace pincut
