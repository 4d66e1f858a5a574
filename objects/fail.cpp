/*
 * Creates a stamp prop that animates into place and plays a buzz shared by all stamps. The sound
 * sits in a function-local static, and affirmBuzz must run before create plays it, because the
 * pointer is null until then.
 */
#include "objects/fail.h"

#include "common/libs/config.h"
#include "common/objects/button.h"
#include "common/objects/contextMgr.h"
#include "objects/sounds.h"

namespace nimbo {

namespace {

std::shared_ptr<Sound>& buzz() {
    static std::shared_ptr<Sound> sBuzz;
    return sBuzz;
}

// The buzz is made outside the context's records, so emptying the context does
// not destroy it; a stop-only record makes emptying stop it.
void affirmBuzz(Context& context) {
    // DISABLE_SOUND is read only when the sound is made, so later stamps reuse that result until
    // resetBuzz.
    if (!buzz()) {
        buzz() = std::make_shared<Sound>(context, configFlag("DISABLE_SOUND"));
        buzz()->load(FAIL_BUZZ, true);
    }
    Sound* sound = buzz().get();
    // Added for every stamp, not just the first, since each may belong to a different context.
    context.addAction(
        buzz(), [sound] { sound->stop(); }, nullptr, "fail buzz");
}

} // namespace

Fail::Fail() = default;

std::shared_ptr<Sound> Fail::getBuzz() {
    return buzz();
}
void Fail::resetBuzz() {
    buzz().reset();
}

std::shared_ptr<Fail> Fail::create(Context& context) {
    affirmBuzz(context);
    auto stamp = std::make_shared<Fail>();
    setUpAsNewProp(context, *stamp, "fail");
    stamp->loadTexture(kImage, kWidth, kHeight);
    stamp->setLoc(kRestX, kRestY);
    // The start colour and scale must be set before the seeks, which run from them over the same
    // 0.2.
    stamp->setColor(0, 0, 0, 0);
    stamp->setScl(4, 4);
    stamp->seekColor(1, 1, 1, 1, 0.2, Ease::Linear);
    stamp->seekScl(kRestScale, kRestScale, 0.2, Ease::Linear);
    stamp->setPriority(200);
    buzz()->play();
    return stamp;
}

NIMBO_MODULE("objects.fail") {
    contextMgr.registerFactoryMethod(newFail, Fail::create);
}

} // namespace nimbo
