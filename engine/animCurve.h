#pragma once
// An animation curve: keys of (time, value, ease) in time order; between two
// keys the value eases from the first to the second with the first key's
// ease (a flat key holds its value until the next key).
#include "engine/ease.h"

#include <vector>

namespace engine {

class AnimCurve {
  public:
    struct Key {
        double time = 0;
        double value = 0;
        Ease mode = kDefaultEase;
    };
    // Makes room for n keys (all at time 0, value 0), dropping the old ones.
    void reserveKeys(int n) { mKeys.assign(std::size_t(n), Key{}); }
    // Sets key i (from 1). Keys must be set in ascending time.
    void setKey(int i, double time, double value, Ease mode = kDefaultEase);
    int size() const { return int(mKeys.size()); }
    const Key& key(int i) const { return mKeys.at(std::size_t(i - 1)); }
    // Time of the last key (0 without keys).
    double length() const { return mKeys.empty() ? 0 : mKeys.back().time; }
    // The value at a time; before the first key its value, after the last its value.
    double valueAt(double time) const;

  private:
    std::vector<Key> mKeys;
};

} // namespace engine
