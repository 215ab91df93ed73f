#pragma once

namespace pincut {

// Where a level stands. The record puts the level of TotalCount n at world
// x = 50·n − 50; the scene keeps the level in play near its own origin (scene
// x 0 for the first slot, 50 for every later one) and moves its origin along
// instead, so that a level plays alike at slot 2 and at slot 2,000,000: far
// out, a float no longer resolves the millimetres the ropes and the bodies
// move by. Reports and scripts speak world coordinates (Scene::origin() added).
namespace LevelSlot {

// World x of slot n: exact for every n (in doubles, computed in integers).
double WorldX(int totalCount);

// Scene x of slot n under the active scene's origin.
float SceneX(int totalCount);

// Moves the active scene's origin, and with it every object in the world (not
// the screen-space UI), so that slot n stands at its scene x. Called before a
// level of slot n is created; the level slot before it, still on show during
// the camera's slide, stays 50 to its left.
void Center(int totalCount);

}  // namespace LevelSlot
}  // namespace pincut
