/*
 * Makes a prop that starts one animation as it is created and holds that animation until its own
 * destroy has run.
 */
#include "objects/dream.h"

#include "common/objects/button.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

Dream::Dream() = default;

std::shared_ptr<Dream> Dream::create(Context& context) {
    auto dream = std::make_shared<Dream>();
    setUpAsNewProp(context, *dream, "dream");
    Dream* d = dream.get();
    d->mAnim = newAnim(context);
    d->mAnim->load(kFile);
    playAnim(*d, d->mAnim, true, 1);
    // Captures a raw pointer, since a shared one kept in the prop's own destroy would form an
    // ownership cycle.
    d->destroy.override([d](const Op<void()>::Super& super) {
        super();
        d->mAnim.reset();
    });
    return dream;
}

NIMBO_MODULE("objects.dream") {
    contextMgr.registerFactoryMethod(newDream, Dream::create);
}

} // namespace nimbo
