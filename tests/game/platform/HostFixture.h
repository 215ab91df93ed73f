#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/java/HostMessages.h"
#include "engine/java/JavaClass.h"
#include "game/platform/SDKManager.h"

namespace pincut::testing {

// A game scene on a phone whose host activity is the Java stand-in: the bridge
// is made as the start scene makes it, on an object named "SDKManager".
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::platform = RuntimePlatform::Android;
    HostMessages::Clear();
    SDKManager::Instance = nullptr;
    host = JavaClass("com.pincut.test.HostActivity");
    calls = JavaClass("com.pincut.test.Calls");
    host.CallStatic("install");
    scene = std::make_unique<Scene>();
    bridge = scene->CreateObject("SDKManager")->AddComponent<SDKManager>();
  }

  void TearDown() override {
    host.CallStatic("awaitPosts");
    scene.reset();
    HostMessages::Clear();
    SDKManager::Instance = nullptr;
    Application::platform = RuntimePlatform::Desktop;
  }

  // What the host was asked since the last look, one call a line.
  std::vector<std::string> HostCalls() {
    std::vector<std::string> out;
    std::istringstream lines(calls.CallStatic<std::string>("take"));
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
  }

  // Lets the host's threads post their answers, then runs a frame to deliver them.
  void Frame() {
    host.CallStatic("awaitPosts");
    scene->Tick(1.0f / 60);
  }

  JavaClass host;
  JavaClass calls;
  std::unique_ptr<Scene> scene;
  SDKManager* bridge = nullptr;
};

}  // namespace pincut::testing
