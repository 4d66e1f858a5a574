#pragma once
// The analytics client as the metrics recorder sees it: the global `apsalar`
// with `start`, `event` and `getQueue`, and its event queue with `send` and
// three callbacks. On the desktop the recorder installs the logging stub,
// which stores and sends nothing. On the devices the module
// "common.libs.apsalar" loads the client of apsalarQueue.h, which stores every
// request signed in "apsalar.sqlite3" and sends the store when asked.
#include "common/libs/config.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp> // default event data
#include <optional>
#include <string>

namespace nimbo::apsalar {

class Queue {
  public:
    virtual ~Queue() = default;
    // record: the stored row; result: the decoded reply or a text;
    // responseCode: the HTTP status, nothing when there was no request.
    using FailureCallback = std::function<void(const Json& record, const Json& result,
                                               std::optional<long> responseCode)>;
    using FinishCallback = std::function<void()>;
    using ProgressCallback = std::function<void(const Json& record)>;

    // Starts sending up to `count` stored events (all when nothing) and returns at once.
    virtual void send(std::optional<int> count = std::nullopt) = 0;
    void setFailureCallback(FailureCallback f) { mFailure = std::move(f); }
    void setFinishCallback(FinishCallback f) { mFinish = std::move(f); }
    void setProgressCallback(ProgressCallback f) { mProgress = std::move(f); }

  protected:
    FailureCallback mFailure;
    FinishCallback mFinish;
    ProgressCallback mProgress;
};

class Client {
  public:
    virtual ~Client() = default;
    // Begins a session with the credentials.
    virtual void start(const std::string& apiKey, const std::string& apiSecret) = 0;
    // One event: a name and optional data (an object of text keys with
    // number or text values; null for none).
    virtual void event(const std::string& name, const Json& data = Json()) = 0;
    virtual std::shared_ptr<Queue> getQueue() = 0;
};

// The desktop logging stub: writes "apslr:" lines only, stores and sends nothing.
std::shared_ptr<Client> newDesktopStub();
// One "apslr:" line per entry of an event's data: a tab, the key, " = " and
// the value (texts in double quotes). Nothing for data that is not a table.
void logDataLines(const Json& data);

// ---- the device client ------------------------------------------------------

// Opens a new session (a new GUID, the clock's seconds) and queues its signed
// session-start request. Raises naming a missing key or secret. An empty key,
// secret or service address (APSALAR_API_URI) turns the client off, with one
// log line: nothing is queued and later events are dropped.
void start(const std::optional<std::string>& apiKey, const std::optional<std::string>& apiSecret);
// Queues one signed event request of the current session; `data` is null or
// an object of texts and numbers. Before the first start the event is
// dropped. Returns whether the request was stored.
bool event(const std::string& name, const Json& data = nullptr);

// The signed query: SHA-1 of "secret?query" appended as "&h=" and 40 hex digits.
std::string addSecurityHash(const std::string& query, const std::string& secret);

// Loads the client: fails with "apsalar is not supported on this platform."
// when the documents folder is "UNKNOWN", else makes sure the store and its
// table exist. Run by the module "common.libs.apsalar", which then installs
// the device client as the global `apsalar`.
void load();
// The device client: start, event and the send queue above.
std::shared_ptr<Client> newDeviceClient();

// Forgets the session and the queue (tests).
void reset();

} // namespace nimbo::apsalar

namespace nimbo {
// The global `apsalar`: null until the recorder's init installs the stub
// (desktop) or loads the client (devices).
extern std::shared_ptr<apsalar::Client> apsalarClient;
} // namespace nimbo
