#pragma once
// Templates that play instantiates by path, named once: the game manager reads
// them all with the scene (see GameManager::Start), so a path spelt here and
// used at its site cannot drift from the one read ahead.

namespace pincut::templates {

inline constexpr const char* kWinEffect = "Effect/WinEffest";
inline constexpr const char* kCutEffect = "Effect/CutEffect";
inline constexpr const char* kHitEffect = "Effect/collisionEffect";
inline constexpr const char* kSoftHitEffect = "Effect/NormalCollisionEffect";
inline constexpr const char* kExplosionEffect = "Effect/ExplosionEffect";
inline constexpr const char* kCoin = "COIN";

inline constexpr const char* kPlayed[] = {kWinEffect, kCutEffect, kHitEffect, kSoftHitEffect, kExplosionEffect, kCoin};

}  // namespace pincut::templates
