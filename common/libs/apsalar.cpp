// Sessions and signed requests of the analytics client, and its loading.
#include "common/libs/apsalarQueue.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/url.h"
#include "common/libs/util.h"
#include "common/platform/environment.h"
#include "engine/calendarClock.h"
#include "engine/database.h"
#include "engine/device.h"
#include "engine/digest.h"

#include <filesystem>

namespace nimbo::apsalar {

namespace {

// Replaced as a whole by start and read by event. An empty mApiKey means that no start has opened
// a session since loading or the last reset.
struct Session {
    std::optional<std::string> mApiKey;
    std::string mApiSecret; // only ever mixed into signatures
    std::string mSessionId;
    std::int64_t mSessionStartTime = 0;
};

Session sSession;
bool sOff = false; // no credentials or no service address: nothing is queued
std::shared_ptr<EventQueue> sQueue;

// BASE_API_URI: a whole base address, so the service may be reached over https.
std::string baseApiUri() {
    return configString("APSALAR_API_URI");
}

// Sets a key when the platform reports a value for it.
void put(Json& query, const char* key, const std::string& value) {
    if (!value.empty()) query[key] = value;
}

// Has to run before the query is signed, because the hash covers only what the query holds by
// then.
void addAndroidParams(Json& query) {
    if (!ANDROID) return;
    const engine::DeviceInfo& d = engine::device();
    put(query, "ab", d.abi);
    put(query, "br", d.brand);
    put(query, "de", d.deviceName);
    put(query, "ma", d.manufacturer);
    put(query, "mo", d.model);
    put(query, "pr", d.product);
}

std::string signedAddress(const std::string& endpoint, const Json& query) {
    // The secret comes from sSession, so the session must be set before this is called. The
    // endpoint is joined on without a separator, so the configured address has to bring its own
    // final slash. The query is encoded once, which keeps the signed text and the sent text
    // identical.
    return baseApiUri() + endpoint + "?" + addSecurityHash(url::encode(query), sSession.mApiSecret);
}

void logEvent(const std::string& name, const Json& data) {
    if (!log::apsalarOpen()) return;
    print();
    print(util::bar);
    log::apsalar(std::string("event called with name ") + util::quoted(name));
    if (data.is_object()) {
        log::apsalar("with data:");
        logDataLines(data);
    }
    print(util::bar);
    print();
}

} // namespace

std::string addSecurityHash(const std::string& query, const std::string& secret) {
    // The hash covers everything before it, so "&h=" must come last: query "a=k" with secret "s"
    // hashes "s?a=k" and gives "a=k&h=" plus the digits. The secret itself is not part of the
    // result.
    return query + "&h=" + engine::sha1Hex(secret + "?" + query);
}

void start(const std::optional<std::string>& apiKey, const std::optional<std::string>& apiSecret) {
    log::apsalar("start called");
    // A missing value throws, while an empty one only turns the client off below.
    if (!apiKey) throw Error("apsalar.start is missing required \"apiKey\" parameter");
    if (!apiSecret) throw Error("apsalar.start is missing required \"apiSecret\" parameter");
    if (apiKey->empty() || apiSecret->empty() || baseApiUri().empty()) {
        // Signing with an empty secret would only queue requests the service refuses.
        if (!sOff)
            print("apsalar: analytics is off: APSALAR_API_URI or the API key or secret is "
                  "not set");
        // Set after the test above, so repeated starts without credentials print the message once.
        // An earlier session stays in sSession, which is why event tests this flag as well as the
        // key.
        sOff = true;
        return;
    }
    sOff = false;
    const engine::DeviceInfo& d = engine::device();
    // Comes before the query is built: the session id, the start time and the signing secret are
    // all read back from here.
    sSession = Session{*apiKey, *apiSecret, engine::newGuid(), engine::calendarSeconds()};
    Json query = Json::object();
    query["a"] = *apiKey;
    put(query, "av", d.appVersion);
    put(query, "i", d.appId);
    put(query, "n", d.appName);
    put(query, "p", d.osBrand);
    query["rt"] = "json";
    query["s"] = sSession.mSessionId;
    put(query, "u", d.uniqueId);
    put(query, "v", d.osVersion);
    addAndroidParams(query);
    queueRequest("start", sSession.mSessionStartTime, "", sSession.mSessionId,
                 signedAddress("start", query));
}

bool event(const std::string& name, const Json& data) {
    logEvent(name, data);
    if (!sSession.mApiKey || sOff) {
        // The same line is logged when the client was turned off, not only before a first start.
        log::apsalar("WARNING: apsalar.event called before apsalar.start. aborting.");
        return false;
    }
    const engine::DeviceInfo& d = engine::device();
    std::int64_t now = engine::calendarSeconds();
    // Null data gives an empty text and leaves "e" out of the query; an empty object still dumps
    // as "{}" and is sent.
    std::string json = data.is_null() ? "" : data.dump();
    Json query = Json::object();
    query["a"] = *sSession.mApiKey;
    if (!json.empty()) query["e"] = json;
    put(query, "i", d.appId);
    query["n"] = name;
    put(query, "p", d.osBrand);
    query["rt"] = "json";
    query["s"] = sSession.mSessionId;
    // Seconds since the session began: a start at 1000 and an event at 1045 give 45.
    query["t"] = now - sSession.mSessionStartTime;
    put(query, "u", d.uniqueId);
    addAndroidParams(query);
    return queueRequest(name, now, json, sSession.mSessionId, signedAddress("event", query));
}

std::shared_ptr<EventQueue> getQueue() {
    // Made on first use and then shared, so callbacks set on it by one caller hold for the others.
    if (!sQueue) sQueue = std::make_shared<EventQueue>();
    return sQueue;
}

void load() {
    if (engine::device().documentsDir == "UNKNOWN")
        throw Error("apsalar is not supported on this platform.");
    // The table is made whenever it is missing, not only with a new file: a
    // run killed between making the file and its table leaves an empty file.
    try {
        engine::Database db(dbPath());
        eventsTable().create(db);
    } catch (const engine::DatabaseError& e) {
        // A database error is only printed, so loading goes on and the client is still installed;
        // an unsupported platform throws instead.
        print(std::string("ERROR: apsalar: ") + e.what());
    }
}

namespace {

// The global `apsalar` of the devices.
class DeviceClient : public Client {
  public:
    void start(const std::string& apiKey, const std::string& apiSecret) override {
        // The qualifier is needed: a bare start would find this method again. Plain strings always
        // fill the optionals, so the missing-parameter errors cannot arise on this path.
        apsalar::start(apiKey, apiSecret);
    }
    void event(const std::string& name, const Json& data) override { apsalar::event(name, data); }
    std::shared_ptr<Queue> getQueue() override { return apsalar::getQueue(); }
};

} // namespace

std::shared_ptr<Client> newDeviceClient() {
    return std::make_shared<DeviceClient>();
}

// Stored requests and the installed client are not touched, and a caller still holding the old
// queue keeps it alive.
void reset() {
    sSession = Session{};
    sOff = false;
    sQueue.reset();
}

} // namespace nimbo::apsalar

NIMBO_MODULE("common.libs.apsalar") {
    // Runs first so that a throw leaves apsalarClient as it was.
    nimbo::apsalar::load();
    nimbo::apsalarClient = nimbo::apsalar::newDeviceClient();
}
