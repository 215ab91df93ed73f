#pragma once
// A component that writes every hook it receives into one shared event list,
// as "<object name>.<hook>", so a test can compare whole call sequences.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace pincut::test {

inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

struct Probe : Component {
  std::function<void(Probe&)> onUpdate, onFixedUpdate;

  void Record(const char* hook) { Events().push_back(gameObject()->name + "." + hook); }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void OnDisable() override { Record("OnDisable"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override {
    Record("FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void Update() override {
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDestroy() override { Record("OnDestroy"); }
};

// One frame holding exactly one fixed step, marked "|" in the event list.
inline void Frame(Scene& scene) {
  Events().push_back("|");
  scene.Tick(0.02f);
}

inline void Mark(const char* text) { Events().push_back(text); }

}  // namespace pincut::test
