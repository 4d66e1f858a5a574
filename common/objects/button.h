#pragma once
// A Button: a prop that takes a touch landing inside it, follows whether the
// finger has gone beyond its cancel radius, and turns the release into a
// click (onTouchUp) or a cancel (onTouchCancel).
#include "common/objects/prop.h"

#include <optional>
#include <string>

namespace nimbo {

class Button : public Prop {
  public:
    Button();

    bool isDown() const { return mDown; }
    bool isUp() const { return !mDown; }
    bool isPendingCancel() const { return mPendingCancel; }
    // World units from the button's origin beyond which a release cancels;
    // none (the default) makes every release a click.
    void setCancelRadius(std::optional<double> radius) { mCancelRadius = radius; }
    std::optional<double> getCancelRadius() const { return mCancelRadius; }

    // Hooks a script may assign, called with the window position and finger.
    Op<void(double x, double y, int index)> onTouchCancel{this};
    Op<void(double x, double y, int index)> onTouchCancelRadiusExit{this};
    Op<void(double x, double y, int index)> onTouchCancelRadiusEnter{this};

    // What newButton makes: a prop as newProp makes it, plus the button's
    // touch handlers.
    static std::shared_ptr<Button> create(Context& context);
    // Gives a button of a derived kind what create gives a new button.
    static void setUpButton(Context& context, Button& button);

  private:
    int touchDown(double x, double y, int index);
    void touchMove(double x, double y, int index);
    void touchUp(double x, double y, int index);

    std::optional<double> mCancelRadius;
    bool mDown = false;
    bool mPendingCancel = false;
};

inline const FactoryMethod<Button> newButton{"newButton"};

// Gives a prop of a derived kind what newProp gives a new prop: the prop
// decoration, the prop's destroy (stopping its animation first), the class
// label, setSize and the animation operations.
void setUpAsNewProp(Context& context, Prop& prop, const std::string& label);

} // namespace nimbo
