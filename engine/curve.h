#pragma once
// An animation curve: keys of (time, value). A flat key holds its value
// unchanged until the next key's time; a linear key moves in a straight line
// to the next key's value.
#include <vector>

namespace engine {

class AnimCurve {
  public:
    struct Key {
        double time = 0;
        double value = 0;
        bool flat = true;
    };

    // Makes room for count keys (all flat at time 0 with value 0).
    void reserveKeys(int count) { mKeys.assign(std::size_t(count), Key{}); }
    // Sets key number index (from 1). Keys must be set in increasing time.
    void setKey(int index, double time, double value, bool flat = true);
    int keyCount() const { return int(mKeys.size()); }
    const Key& key(int index) const { return mKeys.at(std::size_t(index - 1)); }

    // The value at a time: the first key's value before it, the last key's after it.
    double valueAt(double time) const;
    // The time of the last key (0 with no keys).
    double length() const { return mKeys.empty() ? 0 : mKeys.back().time; }

  private:
    std::vector<Key> mKeys;
};

} // namespace engine
