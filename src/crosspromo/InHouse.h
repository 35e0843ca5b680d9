// The in-house ad formats; each in-house slot shows one. The name is also part of file names.
#pragma once

enum class InHouse { TopBanner = 0, SmartBanner = 1, Icon = 2, Big = 3, Native = 4, InhouseAd = 5, AppOpen = 6, LevelAd = 7 };

inline const char* InHouseName(InHouse type) {
  switch (type) {
    case InHouse::TopBanner: return "TopBanner";
    case InHouse::SmartBanner: return "SmartBanner";
    case InHouse::Icon: return "Icon";
    case InHouse::Big: return "Big";
    case InHouse::Native: return "Native";
    case InHouse::InhouseAd: return "InhouseAd";
    case InHouse::AppOpen: return "AppOpen";
    case InHouse::LevelAd: return "LevelAd";
  }
  return "?";
}
