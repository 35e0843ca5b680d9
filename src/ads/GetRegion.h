// The region check: asks an IP-echo service for the device's public address, then a geolocation
// service for its country, and stores "IsRussia". Both addresses are settings (config/ads.json).
#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"

class GetRegion : public engine::Behaviour {
  ENGINE_TYPE(GetRegion, engine::Behaviour)

 public:
  struct IpApiData {
    std::string country_name;
    // Null when the text is not a JSON object.
    static std::optional<IpApiData> CreateFromJSON(const std::string& jsonString);
  };

  void Start() override;
  engine::Routine SetCountry();

  static void Reflect(engine::TypeBuilder<GetRegion>& t);
};
