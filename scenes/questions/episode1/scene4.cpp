/*
 * Places the skip control and leaves it hidden and deaf to touches unless the flag stored for
 * `skipId` is true; no flag counts as false.
 */
#include "scenes/questions/episode1/scene4.h"

#include "objects/stateMgr.h"

namespace nimbo {

std::shared_ptr<Skip> placeSkip(Question& q, const std::string& skipId) {
    auto skip = newSkip(q.context);
    skip->setLoc(420, -275);
    skip->setPriority(100);
    skip->setLayer(q.layer);
    bool offered = stateMgr.getShowSkipButton(skipId).value_or(false);
    skip->setVisible(offered);
    skip->setTouchEnabled(offered);
    return skip;
}

} // namespace nimbo
