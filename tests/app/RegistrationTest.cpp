// Every type and field a shipped scene or prefab names is registered: the files are read as plain
// JSON, so objects a load never reaches (inactive branches, scenes outside the build list,
// overrides) are checked too, and a class whose BC_REGISTER line went missing fails here by name.
#include "app/Registration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Problems are collected as text instead of asserted on the spot, so one walk reports each bad
// name it meets and a test can inspect the messages. Object recurses through the tree, Component
// checks one entry against the type registry, and References follows the values of its fields.
class NameCheck {
 public:
  explicit NameCheck(std::string file) : file_(std::move(file)) {}

  // The path grows with the recursion and serves only the messages: a child of Root reads
  // "Root/Child", and an object without a name shows as "?".
  void Object(const Json& object, const std::string& path) {
    if (!object.is_object()) return;
    const std::string here = path.empty() ? object.value("name", "?") : path + "/" + object.value("name", "?");
    if (auto it = object.find("components"); it != object.end() && it->is_array()) {
      for (const Json& c : *it) Component(c, here, {"type", "fields"});
    }
    if (auto it = object.find("overrides"); it != object.end() && it->is_array()) {
      for (const Json& o : *it) {
        // An override names its target by a path below this object, so the path joins the location
        // in the message and is reserved, not looked up as a field. Overrides without a type name
        // no component and are passed over.
        if (o.is_object() && o.contains("type")) Component(o, here + "/" + o.value("path", ""), {"type", "path", "fields"});
      }
    }
    if (auto it = object.find("children"); it != object.end() && it->is_array()) {
      for (const Json& child : *it) Object(child, here);
    }
  }

  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  // Fields may stand beside "type" or inside a nested "fields" object, and both layouts are
  // checked. The reserved keys belong to the format itself.
  void Component(const Json& c, const std::string& where, std::initializer_list<const char*> reserved) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return;
    const std::string typeName = c["type"].get<std::string>();
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
    if (!type) {
      problems_.push_back(file_ + ": " + where + ": unregistered type \"" + typeName + "\"");
      // Without a type there is no field list to compare with, so an unknown type gives one
      // problem, not one more for each of its fields.
      return;
    }
    auto fields = [&](const Json& list, bool skipReserved) {
      for (auto it = list.begin(); it != list.end(); ++it) {
        bool skip = false;
        for (const char* r : reserved) skip = skip || (skipReserved && it.key() == r);
        if (skip) continue;
        if (!type->FindField(it.key())) {
          problems_.push_back(file_ + ": " + where + ": " + typeName + " has no registered field \"" + it.key() + "\"");
        }
        // The value is searched even when its field is unknown, so a bad reference inside is
        // reported as well.
        References(it.value(), where);
      }
    };
    // Reserved keys are skipped at this level only; inside "fields" a key called "type" has to be
    // a real field.
    fields(c, true);
    if (auto it = c.find("fields"); it != c.end() && it->is_object()) fields(*it, false);
  }

  // {"path": ..., "component": "Type"} names a type too.
  void References(const Json& value, const std::string& where) {
    if (value.is_array()) {
      for (const Json& v : value) References(v, where);
    } else if (value.is_object()) {
      if (auto it = value.find("component"); it != value.end() && it->is_string()) {
        const std::string name = it->get<std::string>();
        if (!engine::TypeRegistry::Instance().Find(name)) {
          problems_.push_back(file_ + ": " + where + ": a reference names the unregistered type \"" + name + "\"");
        }
      }
      for (const Json& v : value) References(v, where);
    }
  }

  std::string file_;
  std::vector<std::string> problems_;
};

std::vector<fs::path> ShippedFiles() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(BC_SOURCE_DIR) / "assets")) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".scene" || ext == ".prefab")) out.push_back(entry.path());
  }
  return out;
}

TEST(Registration, EveryTypeAndFieldAShippedFileNamesIsRegistered) {
  bc::RegisterEverything();
  const std::vector<fs::path> files = ShippedFiles();
  // With no files the loop below would check nothing and still pass.
  ASSERT_FALSE(files.empty());
  int filesWithComponents = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Exceptions are off, so bad JSON comes back as a discarded value and the next line can name
    // the file. The last argument lets the files contain comments.
    const Json doc = Json::parse(text.str(), nullptr, false, true);
    ASSERT_FALSE(doc.is_discarded()) << file << " is not JSON";
    NameCheck check(fs::relative(file, BC_SOURCE_DIR).string());
    if (auto it = doc.find("objects"); it != doc.end() && it->is_array()) {
      for (const Json& object : *it) check.Object(object, "");
    }
    // ADD_FAILURE does not end the test, so the remaining files are still checked.
    for (const std::string& p : check.Problems()) ADD_FAILURE() << p;
    filesWithComponents += static_cast<int>(text.str().find("\"type\"") != std::string::npos);
  }
  EXPECT_GT(filesWithComponents, 0) << "no file named a component at all: is the walk still reading the format?";
}

TEST(Registration, TheCheckCatchesAnUnregisteredTypeAndAMisspelledField) {
  bc::RegisterEverything();
  const Json object = Json::parse(R"({
    "name": "Root",
    "components": [{"type": "NoSuchComponent"}, {"type": "Align", "notAField": 1}],
    "children": [{"name": "Child", "overrides": [{"type": "Align", "path": "A", "fields": {"alsoNot": 2}}]}]
  })");
  NameCheck check("inline");
  check.Object(object, "");
  // Components are visited before children, which fixes the order: the unknown type, then
  // notAField, then alsoNot on the child.
  ASSERT_EQ(check.Problems().size(), 3u);
  EXPECT_NE(check.Problems()[0].find("unregistered type \"NoSuchComponent\""), std::string::npos);
  EXPECT_NE(check.Problems()[1].find("Align has no registered field \"notAField\""), std::string::npos);
  EXPECT_NE(check.Problems()[2].find("Root/Child/A"), std::string::npos);
}

}  // namespace
