// The rate prompt: nothing on the first start of a new install, the rate dialog 3 s into every later
// start (and on the façade's request), the store link by store, one "No Internet!" box per run, and
// the buttons' log lines.
#include "ads/PopupView.h"

#include "ads/AdsFixture.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/device/NativeDialog.h"

namespace {

using engine::NativeDialog;
using engine::ShownDialog;

class PopupViewTest : public bctest::AdsFixture {
 protected:
  PopupViewTest() {
    NativeDialog::Clear();
    PopupView::internet = true;
    engine::Device::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  ~PopupViewTest() override {
    engine::Device::SetReachabilityOverride(std::nullopt);
    NativeDialog::Clear();
    PopupView::internet = true;
  }
  void Build() {
    BuildAdsLayer();
    LoadSceneJson(R"({"scene": "Test", "objects": [{"name": "Rate", "components": [{"type": "PopupView"}]}]})");
  }
  int Shown(ShownDialog::Kind kind) const {
    int n = 0;
    for (const auto& d : NativeDialog::Shown()) n += d.kind == kind;
    return n;
  }
};

TEST_F(PopupViewTest, TheFirstStartShowsNothingAndEveryLaterStartRatesAfterThreeSeconds) {
  Build();
  StepSeconds(3.5);
  EXPECT_EQ(Shown(ShownDialog::Kind::Rate), 0) << "first start of a new install";
  EXPECT_EQ(PrefKeys::Read(PrefKeys::CanShowRate), 1);

  Restart();
  Build();
  StepSeconds(2.8);
  EXPECT_EQ(Shown(ShownDialog::Kind::Rate), 0);
  StepSeconds(0.4);
  ASSERT_EQ(Shown(ShownDialog::Kind::Rate), 1);
  const ShownDialog& d = NativeDialog::Shown().back();
  EXPECT_EQ(d.title, "Like this game?");
  EXPECT_EQ(d.message, "Please take a moment to rate it. Thanks for your support!");
  EXPECT_EQ(d.link, "https://play.example.com/store/apps/details?id=" + engine::Application::Identifier());

  engine::Application::ClearOpenedURLs();
  ASSERT_TRUE(NativeDialog::AnswerRate(engine::RateDialogResult::Rate));
  EXPECT_TRUE(Logged("Rate Button pressed"));
  EXPECT_EQ(engine::Application::OpenedURLs(), std::vector<std::string>{d.link});

  // The façade's rating request; the alternative store's link when its ads are on.
  PrefKeys::Write(PrefKeys::AmazonAds, 1);
  Facade().ShowNativeRating();
  ASSERT_EQ(Shown(ShownDialog::Kind::Rate), 2);
  EXPECT_EQ(NativeDialog::Shown().back().link, "https://apps.example.com/store/app?id=" + engine::Application::Identifier());
  NativeDialog::AnswerRate(engine::RateDialogResult::Declined);
  EXPECT_TRUE(Logged("Declined Button pressed"));
}

TEST_F(PopupViewTest, OfflineTheNoInternetBoxOpensOncePerRun) {
  engine::Device::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  Build();
  Step(5);
  ASSERT_EQ(Shown(ShownDialog::Kind::Message), 1);
  const ShownDialog& d = NativeDialog::Shown().front();
  EXPECT_EQ(d.title, "No Internet!");
  EXPECT_EQ(d.message, "Please connect to internet and try again.");
  EXPECT_EQ(d.button, "Retry");
  ASSERT_TRUE(NativeDialog::AnswerMessage());
  EXPECT_TRUE(Logged("Ok button Clicked"));
  Restart();  // a new scene of the same run
  Build();
  Step(5);
  EXPECT_EQ(Shown(ShownDialog::Kind::Message), 1);
}

TEST_F(PopupViewTest, WithTheSubscriptionTheNoInternetBoxNeverOpens) {
  engine::Device::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  PrefKeys::Write(PrefKeys::SubscriptionOffer, 1);
  Build();
  Step(5);
  EXPECT_EQ(Shown(ShownDialog::Kind::Message), 0);
}

}  // namespace
