#pragma once
// A stage registered with the phone layer, on the desktop or on a simulated phone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mobile/AneGlobal.h"
#include "runtime/device/Device.h"
#include "runtime/device/SimulatedBanner.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"

namespace testphone {

struct PhoneFixture : ::testing::Test {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();

  PhoneFixture() {
    rt::setTraceToStderr(false);
    rt::Device::current().attachStage(stage);
    AneGlobal::getIns().registerStage(stage);
  }

  /// Turns the device into the simulated phone of that profile name.
  static void usePhone(const std::string& name) {
    auto p = rt::findSimulatedProfile(name);
    ASSERT_TRUE(p) << name;
    rt::Device::current().useSimulatedPhone(*p);
  }
  /// A simulated phone with made-up facts.
  static void usePhone(const std::string& os, int w, int h, double dpi, const std::string& language = "en") {
    rt::Device::current().useSimulatedPhone({"test", os, w, h, dpi, language});
  }

  AneGlobal& ane() { return AneGlobal::getIns(); }
};

}  // namespace testphone
