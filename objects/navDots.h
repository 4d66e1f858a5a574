#pragma once
// A row of page dots: grey dots spaced evenly and centred on the group, with a
// white dot on the current one. Nothing in the game makes one yet.
#include "common/objects/group.h"
#include "common/objects/prop.h"

#include <memory>
#include <vector>

namespace nimbo {

class NavDots : public Group {
  public:
    static constexpr const char* kGreyDot = "resources/grey-dot.png";
    static constexpr const char* kWhiteDot = "resources/white-dot.png";

    NavDots();

    // Makes the missing grey dots up to n (at least 1), destroys those above
    // n, and lays the row out anew.
    void setCount(int n);
    // Puts the white dot on grey dot i (1 to the count).
    void setCursor(int i);
    // The distance between dots (40 at first); lays the row out anew.
    void setSpacing(double spacing);
    // Puts every dot on the layer.
    void setLayer(const std::shared_ptr<Layer>& layer);

    int getCursor() const { return mCursor; }
    const std::vector<std::shared_ptr<Prop>>& getGreyDots() const { return mGrey; }
    const std::shared_ptr<Prop>& getWhiteDot() const { return mWhite; }

    static std::shared_ptr<NavDots> create(Context& context);

  private:
    void layOut();
    std::shared_ptr<Prop> makeDot(const char* image);

    Context* mOwner = nullptr;
    int mCursor = 1;
    double mSpacing = 40;
    std::vector<std::shared_ptr<Prop>> mGrey;
    std::shared_ptr<Prop> mWhite;
    std::shared_ptr<Layer> mLayer;
};

inline const FactoryMethod<NavDots> newNavDots{"newNavDots"};

} // namespace nimbo
