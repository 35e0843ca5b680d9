// Records the ad SDK stand-ins hand to their callbacks, shared by both SDKs.
#pragma once

#include <string>

#include "platform/core/SceneEvent.h"

namespace engine::adsdk {

enum class AdFormat { Interstitial, Rewarded, Banner };
const char* AdFormatName(AdFormat format);

enum class BannerPosition { TopCenter, BottomCenter };

// What a filled ad reports; `latencyMillis` is the load time.
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  double revenue = 0;
  long latencyMillis = 0;
  std::string ToString() const;
};

struct ErrorInfo {
  int code = 0;
  std::string message;
  long latencyMillis = 0;
  std::string ToString() const;
};

struct Reward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
  std::string countryCode;
};

struct ImpressionData {
  std::string adNetwork;
  std::string adUnit;
  double revenue = 0;
  std::string ToString() const;
  std::string allData() const;
};

// An SDK's callback list: listeners run in the order they were added, on the main thread.
template <class... Args>
using SdkEvent = RuntimeListeners<Args...>;

}  // namespace engine::adsdk
