#pragma once
// The configuration table: one mutable table of named switches and values,
// read from `config` (or `default.config` in a release build) at start-up.
// Only the JSON library's declarations: a source that reads or builds values
// includes <nlohmann/json.hpp> itself (it is the build's heaviest header).
#include <atomic>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace nimbo {

using Json = nlohmann::json;

// The global configuration table. Keys not in it read as absent. A change
// is made through a fresh call, not through a reference kept from an earlier
// one: a `ConfigSwitch` reads its key again only after the next call.
Json& config();

// A key read as a switch: true only when present and true.
bool configFlag(std::string_view key);
// A switch read very often (the log channels, for every object made and
// ended): its key is looked up once after each change of the table.
class ConfigSwitch {
  public:
    explicit constexpr ConfigSwitch(const char* key) : mKey(key) {}
    bool operator()() const;

  private:
    const char* mKey;
    // The count of changes it was read at, doubled, plus the value read.
    mutable std::atomic<std::uint64_t> mRead{0};
};
// A number key, or the fallback when it is absent or not a number.
double configNumber(std::string_view key, double fallback = 0);
// A text key, or the fallback.
std::string configString(std::string_view key, const std::string& fallback = "");
// Sets a key for the rest of the run.
void configSet(std::string_view key, Json value);
// Sets a switch (callers need not see the JSON library for it).
void configSet(std::string_view key, bool value);

} // namespace nimbo
