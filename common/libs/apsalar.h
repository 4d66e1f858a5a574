#pragma once
// The analytics client as the metrics recorder sees it: the global `apsalar`
// with `start`, `event` and `getQueue`, and its event queue with `send` and
// three callbacks. On the desktop the recorder installs the logging stub,
// which stores and sends nothing. The device client is loaded as the module
// "common.libs.apsalar"; until it is built, that module raises "apsalar is
// not supported on this platform." when the documents folder is "UNKNOWN"
// and otherwise installs the desktop stub.
#include "common/libs/config.h"

#include <functional>
#include <memory>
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

} // namespace nimbo::apsalar

namespace nimbo {
// The global `apsalar`: null until the recorder's init installs the stub
// (desktop) or loads the client (devices).
extern std::shared_ptr<apsalar::Client> apsalarClient;
} // namespace nimbo
