/*
 * Turns touches into button hooks and sets up the shared basis of new props. setUpButton adds its
 * handlers on top of setUpAsNewProp; touchDown does the hit test and sets mDown, touchMove keeps
 * mPendingCancel in step with the cancel radius, and touchUp reads that flag to choose
 * onTouchCancel or onTouchUp. Both flags follow the finger even while touches are disabled, when
 * the hooks stay silent.
 */
#include "common/objects/button.h"

#include "common/libs/line.h"
#include "common/objects/anim.h"
#include "common/objects/contextMgr.h"
#include "common/objects/layer.h"
#include "common/objects/navMgr.h"

namespace nimbo {

void setUpAsNewProp(Context& context, Prop& prop, const std::string& label) {
    decorateProp(context, prop);
    Prop* p = &prop;
    prop.destroy.override([p](const Op<void()>::Super& super) {
        p->stopAnim(); // the chain clears every operation
        super();
        p->mAnim.reset();
        p->mAnimPlayer.reset();
        p->mPushAnim = false;
        p->mSavedDeck.reset();
    });
    prop.getClassName.override([label](const auto&) { return label; });
    // Bounds are centred on the origin: 100 by 40 gives (-50, -20) to (50, 20).
    prop.setSize = [p](double w, double h) { p->setBounds(-w / 2, -h / 2, w / 2, h / 2); };
    prop.stopAnim = [p] { nimbo::stopAnim(*p); };
}

Button::Button() = default;

std::shared_ptr<Button> Button::create(Context& context) {
    auto button = std::make_shared<Button>();
    setUpButton(context, *button);
    return button;
}

void Button::setUpButton(Context& context, Button& button) {
    setUpAsNewProp(context, button, "button");
    Button* b = &button;
    // Wraps the destroy set by setUpAsNewProp, so that call must come first; the button's own
    // state is cleared after the chain.
    button.destroy.override([b](const Op<void()>::Super& super) {
        super();
        b->mCancelRadius.reset();
        b->mDown = b->mPendingCancel = false;
    });
    button.handleTouchDown = [b](double x, double y, int i) { return b->touchDown(x, y, i); };
    button.handleTouchMove = [b](double x, double y, int i) {
        b->touchMove(x, y, i);
        return 0;
    };
    button.handleTouchUp = [b](double x, double y, int i) {
        b->touchUp(x, y, i);
        return 0;
    };
}

int Button::touchDown(double x, double y, int index) {
    std::shared_ptr<Layer> layer = getLayer();
    if (!layer) return 0;
    engine::Vec2 world = layer->wndToWorld(x, y);
    if (!inside(world.x, world.y, getHitPadding())) return 0;
    // Touches switched off still take the touch and go down; they only call no hooks.
    if (!mDown) {
        mDown = true;
        if (getTouchEnabled()) onTouchDown(x, y, index);
    }
    return getShareTouch() ? NavMgr::TOUCH_SHARE : NavMgr::TOUCH_CAPTURE;
}

void Button::touchMove(double x, double y, int index) {
    std::shared_ptr<Layer> layer = getLayer();
    if (mCancelRadius && layer && mDown) {
        engine::Vec2 world = layer->wndToWorld(x, y);
        engine::Vec2 origin = getWorldLoc();
        // Strictly beyond counts: with a radius of 50, a release at distance 50 is still a click
        // and at 51 a cancel. The comparison with the old flag below makes the hooks fire on
        // crossings only.
        bool pending = line::length(origin.x, origin.y, world.x, world.y) > *mCancelRadius;
        if (pending != mPendingCancel) {
            mPendingCancel = pending;
            if (getTouchEnabled()) {
                if (pending)
                    onTouchCancelRadiusExit(x, y, index);
                else
                    onTouchCancelRadiusEnter(x, y, index);
            }
        }
    }
    if (getTouchEnabled()) onTouchMove(x, y, index);
}

void Button::touchUp(double x, double y, int index) {
    mDown = false;
    if (mPendingCancel) {
        // Cleared before the hook, so a hook asking isPendingCancel or isDown already sees the
        // button at rest.
        mPendingCancel = false;
        if (getTouchEnabled()) onTouchCancel(x, y, index);
    } else if (getTouchEnabled()) {
        onTouchUp(x, y, index);
    }
}

NIMBO_MODULE("common.objects.button") {
    contextMgr.registerFactoryMethod(newButton, Button::create);
}

} // namespace nimbo
