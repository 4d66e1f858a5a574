/*
 * Signs the device's id and sends it in a GET request. init chooses the platform's configuration
 * keys, and sendUdid reads them, builds the pairs and joins getSig and newRequest. Both pass
 * values through formatValue, so the hashed and the sent text agree. The answer arrives later in
 * the task's callback, which records acceptance in stateMgr.
 */
#include "objects/udidMgr.h"

#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "common/objects/context.h"
#include "common/platform/environment.h"
#include "engine/device.h"
#include "engine/digest.h"
#include "engine/web.h"
#include "objects/stateMgr.h"

#include <algorithm>

namespace nimbo {

UdidMgr udidMgr;

std::string UdidMgr::formatValue(const std::string& value) {
    std::string out = util::trim(value);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string UdidMgr::getSig(const Pairs& pairs, const std::string& signingKey) {
    // Pairs are joined with no separator: f = "x y" and udid = "12" hash as "f=x_yudid=12"
    // followed by the key.
    std::string text;
    for (const auto& [key, value] : pairs)
        text += key + "=" + formatValue(value);
    return engine::sha1Hex(text + signingKey);
}

std::string UdidMgr::newRequest(const std::string& endpoint, const Pairs& pairs,
                                const std::string& sig) {
    std::string url = endpoint + "?";
    for (const auto& [key, value] : pairs)
        url += key + "=" + formatValue(value) + "&";
    // The "&" left after the last pair separates it from the signature.
    return url + "sig=" + sig;
}

void UdidMgr::init(const std::shared_ptr<Context>& context) {
    // Checked before the early return, so a missing context is reported even when nothing is due.
    util::validate{context};
    if (!DEVICE || stateMgr.getUdidSent()) return;
    if (ANDROID) sendUdid(*context, "UDID_ANDROID_URI", "UDID_ANDROID_SIGNING_KEY");
    if (IOS) sendUdid(*context, "UDID_IOS_URI", "UDID_IOS_SIGNING_KEY");
}

void UdidMgr::sendUdid(Context& context, const std::string& uriKey,
                       const std::string& signingKeyKey) {
    // The endpoint is a whole address (http or https); without it, or without
    // a signing key, nothing is sent rather than a request signed with nothing.
    std::string endpoint = configString(uriKey);
    std::string signingKey = configString(signingKeyKey);
    if (endpoint.empty() || signingKey.empty()) {
        print("udidMgr: device registration is off: " + uriKey + " or " + signingKeyKey +
              " is not set");
        return;
    }
    const std::string& udid = engine::device().uniqueId;
    if (udid.empty()) {
        print("WARNING: udidMgr did not find a valid UDID.");
        return;
    }
    Pairs pairs = {{"f", "capture_user_data"}, {"udid", udid}};
    // Signed in the order listed above; "f" and "udid" are already sorted, so the sent order is
    // the same.
    std::string sig = getSig(pairs, signingKey);
    std::sort(pairs.begin(), pairs.end());
    auto task = context.newRaw<engine::HttpTask>("http task");
    task->setCallback([](engine::HttpTask& done) {
        // The reply must be exactly "1"; anything else leaves the flag unset. The callback
        // captures nothing, so it needs no local of this method.
        if (done.getString() == "1") stateMgr.setUdidSent(true);
    });
    task->httpGet(newRequest(endpoint, pairs, sig));
}

} // namespace nimbo

NIMBO_MODULE("objects.udidMgr") {
    nimbo::safe::require("objects.stateMgr");
}
