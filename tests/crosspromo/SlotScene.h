// A scene of in-house slots whose apps and pictures are already in place (no network): the
// manager, an Icon slot and the slot under test, with the window, buttons and countdown parts
// the display relies on.
#pragma once

#include <string>
#include <vector>

#include "ads/AdSeams.h"

#include "crosspromo/CrossPromoController.h"
#include "crosspromo/CrossPromoFixture.h"
#include "crosspromo/IH_AdsManager.h"
#include "crosspromo/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/files/PersistentData.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "shell/PrefKeys.h"

namespace bctest {

struct RecordingSender : IAnalyticsSender {
  std::vector<std::string> labels;
  void LogScreen(const std::string& label) override { labels.push_back(label); }
};

inline std::string SlotObjects(const std::string& name, const std::string& format, const std::string& fields = "") {
  return R"(
    {"name": ")" + name + R"(Window", "id": ")" + name + R"(W", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"name": "Promo", "id": ")" + name + R"(P", "components": [{"type": "Image"}, {"type": "AspectRatioFitter"}], "children": [
        {"name": "Video", "id": ")" + name + R"(V", "components": [{"type": "RawImage"},
          {"type": "VideoPlayer", "playWhenPrepared": true, "targetTexture": ")" + name + R"(Video@32x32"}]}]},
      {"name": "Play", "id": ")" + name + R"(B", "components": [{"type": "Button"}]},
      {"name": "Ok", "id": ")" + name + R"(O", "components": [{"type": "Button"}], "children": [
        {"name": "Ring", "components": [{"type": "Image"}]},
        {"name": "Cancel", "components": [{"type": "Image"}]},
        {"name": "Count", "components": [{"type": "Text"}]}]},
      {"name": "TitlePanel", "id": ")" + name + R"(T", "children": [{"name": "Row", "children": [
        {"name": "Title", "id": ")" + name + R"(N", "components": [{"type": "Text"}]}]}]},
      {"name": "AppIcon", "id": ")" + name + R"(I", "components": [{"type": "Image"}]},
      {"name": "GameName", "id": ")" + name + R"(G", "components": [{"type": "Text"}]},
      {"name": "GameIcon", "id": ")" + name + R"(J", "components": [{"type": "Image"}]}]},
    {"name": ")" + name + R"(", "id": ")" + name + R"(S", "components": [{"type": "CrossPromoController", "LogOn": true,
      "inHouse": ")" + format + R"(",
      "PromoWindow": {"ref": ")" + name + R"(W"}, "PromoImage": {"ref": ")" + name + R"(P", "component": "Image"},
      "PlayBtn": {"ref": ")" + name + R"(B", "component": "Button"}, "OkBtn": {"ref": ")" + name + R"(O", "component": "Button"},
      "AppOpenAppName": {"ref": ")" + name + R"(N", "component": "Text"},
      "AppOpenAppIcon": {"ref": ")" + name + R"(I", "component": "Image"},
      "AppName": {"ref": ")" + name + R"(G", "component": "Text"},
      "AppIcon": {"ref": ")" + name + R"(J", "component": "Image"})" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

class SlotSceneFixture : public CrossPromoFixture {
 protected:
  // The manager with an Icon slot and one slot of `format` (named "Slot"); `extra` are more objects.
  void BuildSlots(const std::string& format, const std::string& extra = "") {
    const std::string field = format == "InhouseAd" ? "InHouseAd" : format;
    std::string manager = R"({"name": "Manager", "components": [{"type": "IH_AdsManager", "Icon": {"ref": "IconsS", "component": "CrossPromoController"})";
    if (format != "Icon" && format != "AppOpen" && format != "LevelAd") {
      manager += R"(, ")" + field + R"(": {"ref": "SlotS", "component": "CrossPromoController"})";
    }
    manager += "}]}";
    LoadSceneJson(R"({"scene": "Test", "objects": [)" + SlotObjects("Icons", "Icon") + "," +
                  SlotObjects("Slot", format) + (extra.empty() ? "" : "," + extra) + "," + manager + "]}");
  }
  CrossPromoController& Get(const std::string& name) { return *FindPath(name)->GetComponent<CrossPromoController>(); }

  // Apps of the slot with their pictures written as a download would have (and the Icon slot's too).
  void GiveApps(CrossPromoController& slot, int count) {
    CrossPromoController& icons = Get("Icons");
    for (int i = 0; i < count; ++i) {
      const std::string id = "com.pub.app" + std::to_string(i);
      slot.Apps.push_back({"App " + std::to_string(i), "", id});
      engine::PersistentData::WriteFileAtomically(Utils::GetImagePath(slot.inHouse, id), Png(2 + i, 2));
      if (&slot != &icons) {
        const std::string iconPath = Utils::GetImagePath(InHouse::Icon, id);
        engine::PersistentData::WriteFileAtomically(iconPath, Png(8 + i, 8));
        icons.downloadedFiles.push_back(iconPath);
      }
    }
  }
  // Width of the shown picture tells which app it is (app i is 2 + i pixels wide).
  int ShownApp(CrossPromoController& slot) {
    auto& sprite = slot.PromoImage->sprite;
    return sprite ? sprite->GetTexture()->Width() - 2 : -1;
  }
};

}  // namespace bctest
