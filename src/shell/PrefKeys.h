// Every key of the preference store, with the value a reader gets when the key is absent. This is
// the one place the game names its keys, apart from the player's settings, whose "Settings." keys
// GameSettings keeps beside their ranges; readers go through Read() so defaults cannot drift.
#pragma once

#include <cstdint>
#include <string>

namespace PrefKeys {

inline constexpr const char* FirstInGame = "FirstInGame";
inline constexpr const char* Volume = "Volume";
inline constexpr const char* Cash = "Cash";
inline constexpr const char* UnlockLevel = "UnlockLevel";
inline constexpr const char* Activity = "Activity";
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* PizzaTask = "PizzaTask";
inline constexpr const char* Show_Ads = "Show_Ads";
inline constexpr const char* adspur = "adspur";
inline constexpr const char* SubscriptionOffer = "SubscriptionOffer";
inline constexpr const char* IsRussia = "IsRussia";
inline constexpr const char* CanShowRate = "CanShowRate";
inline constexpr const char* AmazonAds = "AmazonAds";

// The default of a key of the table ("Volume" reads 1, everything else 0).
int32_t DefaultOf(const std::string& key);
// The stored value, or the key's default.
int32_t Read(const std::string& key);
void Write(const std::string& key, int32_t value);
// Read, add, write back within one call.
int32_t Add(const std::string& key, int32_t delta);

}  // namespace PrefKeys
