// The registry of state behaviour types and the reading of their fields from controller files.
#include "platform/anim/StateMachineBehaviour.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>>& Factories() {
  static std::map<std::string, std::function<std::unique_ptr<StateMachineBehaviour>()>> factories;
  return factories;
}

// Controller files carry plain values only: no references to resolve.
class FieldReader final : public ReadContext {
 public:
  FieldReader(std::string where, std::vector<std::string>& problems) : where_(std::move(where)), problems_(problems) {}
  void Report(const std::string& message) override { problems_.push_back(where_ + ": " + message); }
  void Defer(std::function<void()> fixup) override { fixup(); }
  Object* Resolve(const Json&) override {
    Report("state behaviours cannot reference scene objects");
    return nullptr;
  }

 private:
  std::string where_;
  std::vector<std::string>& problems_;
};

}  // namespace

void StateMachineBehaviour::RegisterFactory(const std::string& type,
                                            std::function<std::unique_ptr<StateMachineBehaviour>()> make) {
  Factories()[type] = std::move(make);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& type, const Json& fields,
                                                                     std::vector<std::string>& problems) {
  auto it = Factories().find(type);
  if (it == Factories().end()) {
    problems.push_back("unknown state behaviour \"" + type + "\"");
    return nullptr;
  }
  std::unique_ptr<StateMachineBehaviour> b = it->second();
  FieldReader reader("state behaviour " + type, problems);
  const TypeInfo& info = b->Type();
  if (fields.is_object()) {
    for (auto f = fields.begin(); f != fields.end(); ++f) {
      const FieldInfo* field = info.FindField(f.key());
      if (!field) {
        reader.Report("unknown field \"" + f.key() + "\"");
        continue;
      }
      // Single inheritance with the behaviour base first: the object's address is each type's.
      field->read(b.get(), f.value(), reader);
    }
  }
  return b;
}

}  // namespace engine
