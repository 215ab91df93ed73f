#pragma once

namespace pincut {

struct LevelStruct;

// A pass of a level and what it pays, as the store keeps them. The game
// accepts a pass at one moment (the last pin falls) and finishes it later (the
// record advances after the short slide, or at the level-complete screen's
// Next); the coins land at the end of a flight that may still be in the air
// when Next is pressed. So that no kill or quit between those moments can
// lose a pass's rewards or let a replay pay them twice, the acceptance is one
// commit: the keys and lucky boxes are credited, the level's coins are written
// down as owed and the pass is marked pending. What a later moment does with
// them is one commit again, and the next start finishes whatever a session
// left pending (the record advances, owed coins are paid).
class PassRecord {
 public:
  // The pass is accepted: keys and lucky boxes credited, `coins` owed, pending.
  static void Accept(int keys, int luckyBoxes, int coins);
  // The record advances past the accepted level; the pass is no longer pending.
  static void Advance(LevelStruct& record);
  // Coins whose flight has started but not landed: owed until Pay.
  static void Owe(int coins);
  // A flight has landed: `coins` go to the player, off what is owed.
  static void Pay(int coins);
  // The keys have opened the lucky box: it takes the place of the level's coins.
  static void SpendKeysForBox(int levelCoins);
  // At start: a pass left pending is finished and owed coins are paid.
  // True when there was anything to finish.
  static bool Settle(LevelStruct& record);

  static bool IsPending();
  static int OwedCoins();
};

}  // namespace pincut
