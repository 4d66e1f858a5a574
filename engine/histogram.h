#pragma once
// The engine's object histogram: how many scene-graph objects of each kind
// are alive. A `Counted` member counts its owner from construction to destruction.
#include <map>
#include <string>
#include <vector>

namespace engine {

class Counted {
  public:
    explicit Counted(const char* kind);
    Counted(const Counted& other);
    Counted& operator=(const Counted&) { return *this; }
    ~Counted();

  private:
    const char* mKind;
};

// Live objects by kind, in name order.
std::map<std::string, long> objectHistogram();
// The histogram as report lines ("kind<TAB>count").
std::vector<std::string> histogramReport();

} // namespace engine
