#pragma once
// A balloon of the first episode's questions: a prop showing one of six
// balloons of "resources/balloons.fla" that pops on its own state machine
// (sound, tint, the pop animation, then hidden). Its class name is "prop".
#include "common/objects/anim.h"
#include "common/objects/fsm.h"
#include "common/objects/prop.h"
#include "common/objects/sound.h"

#include <array>
#include <memory>
#include <optional>

namespace nimbo {

class Balloon : public Prop {
  public:
    static constexpr const char* kSheet = "resources/balloons.fla";
    // Styles: also the sprite shown.
    static constexpr int STYLE_RED = 1;
    static constexpr int STYLE_GREEN = 2;
    static constexpr int STYLE_BLUE = 3;
    static constexpr int STYLE_YELLOW = 4;
    static constexpr int STYLE_ORANGE = 5;
    static constexpr int STYLE_WHITE = 6;

    Balloon();

    // Remembers the style, shows its sprite and takes its pop tint; a style
    // without a tint (white, or any other number) keeps the tint it had.
    void setStyle(int style);
    std::optional<int> getStyle() const { return mStyle; }
    // The red, green, blue and alpha multipliers set when it pops; (0, 0, 0, 1) at first.
    const std::array<double, 4>& getPopTint() const { return mPopTint; }
    // True from the moment pop is called.
    bool isPopped() const { return mPopped; }
    // Starts the pop on the balloon's own state machine and returns at once.
    void pop();

    const std::shared_ptr<Anim>& getPopAnim() const { return mPopAnim; }
    const std::shared_ptr<Sound>& getPopSound() const { return mPopSound; }

    static std::shared_ptr<Balloon> create(Context& context);

  private:
    void popScript();

    std::shared_ptr<Anim> mPopAnim;
    std::shared_ptr<Sound> mPopSound;
    std::shared_ptr<Fsm> mFsm;
    std::shared_ptr<State> mPopState;
    std::optional<int> mStyle;
    std::array<double, 4> mPopTint{0, 0, 0, 1};
    bool mPopped = false;
};

inline const FactoryMethod<Balloon> newBalloon{"newBalloon"};

} // namespace nimbo
