// The developer image viewer: every image of the list it is loaded with on a
// page of its own, paged sideways by dragging and flicking. Its run waits for
// an event that nothing raises.
#include "common/libs/util.h"
#include "common/objects/camera.h"
#include "common/objects/group.h"
#include "common/objects/layer.h"
#include "common/objects/navState.h"
#include "common/objects/pageControl.h"
#include "common/objects/prop.h"
#include "common/objects/sandbox.h"

#include <nlohmann/json.hpp>

namespace nimbo {

NIMBO_SCRIPT("scenes/test/images") {
    auto context = sandbox.getContext();
    auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
    Json list = args.empty() ? Json::array() : std::any_cast<Json>(args.at(0));

    auto layer = newLayer(context);
    auto camera = newCamera(context);
    layer->setCamera(camera);
    scene->pushLayer(layer);
    auto pages = newPageControl(context);
    pages->setCamera(camera);
    for (const Json& entry : safe::unpack(list)) {
        auto page = newGroup(context);
        auto image = newProp(context);
        image->loadTexture(entry.at("file").get<std::string>(), entry.at("width").get<double>(),
                           entry.at("height").get<double>());
        image->setLayer(layer);
        page->insertChild(image);
        pages->pushGroup(page);
    }
    scene->run = [](NavState& nav, const ScriptArgs&) -> std::any { return nav.waitEvent(); };
}

} // namespace nimbo
