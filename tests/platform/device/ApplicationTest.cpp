// Application settings from config/app.json and the address check of OpenURL.
#include "platform/core/Log.h"
#include "platform/device/Application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Checks how Application takes its identifier and product name from a JSON file, and which
// addresses OpenURL accepts. Tests read the shipped settings or point Application at a file of
// their own, then compare the results with the captured log. The config path, the opened addresses
// and the log capture are shared by the whole process, so the fixture starts the capture before
// each test and resets all three afterwards.
class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() { Log::StartCapture(); }
  ~ApplicationTest() override {
    Application::SetConfigFile({});
    Application::ClearOpenedURLs();
    Log::StopCapture();
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, and an exception leaving a
    // destructor would end the process. A test that wrote no file passes through here too.
    std::filesystem::remove(file_, ec);
  }
  void UseConfig(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // Application is given the path.
    std::ofstream(file_) << text;
    Application::SetConfigFile(file_);
  }
  // One file per test process: ctest runs these tests side by side.
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("bc-app-test-" + std::to_string(::getpid()) + ".json");
};

TEST_F(ApplicationTest, TheShippedSettingsNameTheGame) {
  EXPECT_EQ(Application::Identifier(), "com.burgercorner.game");
  EXPECT_EQ(Application::ProductName(), "Burger Corner");
  // The shipped values equal the built-in defaults, so only the silent log tells a file that was
  // read from one that fell back.
  EXPECT_FALSE(Log::Contains("app.json")) << "the shipped file reads cleanly";
}

TEST_F(ApplicationTest, SettingsFallBackToDefaultsValueByValueAndSayWhy) {
  struct Case {
    const char* text;  // null: no file
    const char* identifier;
    const char* productName;
    // Text the log must contain; null means that nothing at all may be logged. A missing
    // identifier falls back silently, while 42 or an empty string falls back with a message naming
    // the key, and "Named" is still used.
    const char* logged;
  };
  const Case cases[] = {
      {R"({"identifier": "com.test.app", "productName": "Test Diner"})", "com.test.app", "Test Diner",
       nullptr},
      {R"({"productName": "Only Name"})", "com.burgercorner.game", "Only Name", nullptr},
      {R"({"identifier": 42, "productName": "Named"})", "com.burgercorner.game", "Named", "\"identifier\""},
      {R"({"identifier": "", "productName": "Named"})", "com.burgercorner.game", "Named", "\"identifier\""},
      {"{ not json", "com.burgercorner.game", "Burger Corner", "not a JSON object"},
      {"[1, 2]", "com.burgercorner.game", "Burger Corner", "not a JSON object"},
      {nullptr, "com.burgercorner.game", "Burger Corner", "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(no file)");
    Log::StopCapture();
    // A fresh capture for each case, so that a message from one cannot satisfy or spoil the next.
    Log::StartCapture();
    if (c.text) {
      UseConfig(c.text);
    } else {
      // This name is never written, whereas file_ itself already exists from the earlier cases.
      Application::SetConfigFile(file_.string() + ".missing");
    }
    EXPECT_EQ(Application::Identifier(), c.identifier);
    EXPECT_EQ(Application::ProductName(), c.productName);
    if (c.logged) {
      EXPECT_TRUE(Log::Contains(c.logged));
      EXPECT_TRUE(Log::Contains(c.text ? file_.string() : file_.string() + ".missing")) << "names the file";
    } else {
      EXPECT_TRUE(Log::Captured().empty());
    }
  }
}

TEST_F(ApplicationTest, OnlyWebMailAndStoreAddressesOpenAndEachOpenedOneIsRecorded) {
  const char* accepted[] = {"https://example.com/privacy", "http://a.b", "HTTPS://EXAMPLE.COM/x?y=1",
                            "mailto:help@example.com", "market://details?id=com.burgercorner.game"};
  const char* refused[] = {"",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "/usr/bin/xterm",
                           "xterm -e sh",
                           "ftp://example.com/a",
                           "https://",
                           "http:///etc/passwd",
                           "https://example.com/a b",
                           "https://example.com/\n--help",
                           ":nothing",
                           "mailto:",
                           "-https://example.com"};
  for (const char* url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
  for (const char* url : refused) EXPECT_FALSE(Application::OpenURL(url)) << url;
  // Comparing the whole list checks order and exact text, upper case included, and shows that the
  // refused addresses left no entry.
  EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
  // One message per refusal, 13 in all, and none for the accepted addresses.
  EXPECT_EQ(Log::Count("OpenURL refused"), static_cast<int>(std::size(refused)));
}

}  // namespace
