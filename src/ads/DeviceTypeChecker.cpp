// DeviceTypeChecker: screen size in inches and the phone/tablet rule.
#include "ads/DeviceTypeChecker.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Screen.h"

float DeviceTypeChecker::DeviceDiagonalSizeInInches() {
  const float dpi = engine::Screen::Dpi();
  if (dpi <= 0) return 0;
  const float w = static_cast<float>(engine::Screen::Width()) / dpi;
  const float h = static_cast<float>(engine::Screen::Height()) / dpi;
  return std::sqrt(w * w + h * h);
}

ENUM_Device_Type DeviceTypeChecker::GetDeviceType() {
  const int w = engine::Screen::Width(), h = engine::Screen::Height();
  const int small = std::max(1, std::min(w, h));
  const int ratio = std::max(w, h) / small;  // whole numbers on purpose: 1 for anything below 2:1
  if (DeviceDiagonalSizeInInches() <= 6.5f || ratio > 1) return ENUM_Device_Type::Phone;
  return ENUM_Device_Type::Tablet;
}
