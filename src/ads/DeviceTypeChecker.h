// Phone or tablet, from the screen's diagonal and shape.
#pragma once

enum class ENUM_Device_Type { Tablet = 0, Phone = 1, other = 2 };

class DeviceTypeChecker {
 public:
  static float DeviceDiagonalSizeInInches();
  // Phone when the diagonal is at most 6.5 inches or the screen is at least twice as long as wide.
  static ENUM_Device_Type GetDeviceType();
};
