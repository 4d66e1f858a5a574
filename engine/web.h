#pragma once
// Web requests: HTTP GETs run by libcurl's multi interface, polled once per
// frame in the loop's Input phase, so the game never waits for the network.
// Each request's callback runs between frames, outside every coroutine.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Time limits of every request. A request that runs past one ends as a
// failure (no response code) through its normal callback.
struct WebTimeouts {
    double connectSeconds = 10; // to open the connection
    double totalSeconds = 30;   // for the whole request, the reply included
};

// One HTTP GET and its reply.
class HttpTask : public std::enable_shared_from_this<HttpTask> {
  public:
    using Callback = std::function<void(HttpTask& task)>;

    // Sets the function called once when a request completes, replied or
    // not; replaces the previous one. The default calls nothing.
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    // Issues an HTTP GET of the address through the web service and returns
    // at once. Throws when this task's previous request is still in flight.
    void httpGet(const std::string& url);
    // Whether a request of this task is in flight.
    bool busy() const { return mBusy; }

    // The reply's HTTP status code; 0 when no reply came.
    long getResponseCode() const { return mResponseCode; }
    // The reply's body; empty when none came.
    const std::string& getString() const { return mBody; }
    // Empty when a reply came; otherwise why none did (libcurl's text).
    const std::string& getError() const { return mError; }

    // Whatever the owner attaches to the request (the record it carries).
    std::any userData;

  private:
    friend class WebService;
    Callback mCallback;
    bool mBusy = false;
    long mResponseCode = 0;
    std::string mBody;
    std::string mError;
};

class WebService {
  public:
    static WebService& instance();

    // Hooks the poll into the loop's Input phase (again after a loop reset).
    void start();
    // The limits of requests issued from now on. Values of 0 or less leave
    // that limit to libcurl (none for the total, 300 s to connect).
    void setTimeouts(const WebTimeouts& timeouts) { mTimeouts = timeouts; }
    const WebTimeouts& timeouts() const { return mTimeouts; }

    // Issues an HTTP GET for the task (see HttpTask::httpGet). Only http and
    // https addresses are fetched; redirects are not followed.
    void get(const std::shared_ptr<HttpTask>& task, const std::string& url);
    // Moves every transfer on without waiting, then calls the callback of
    // each request that completed. A callback may issue new requests; an
    // error it raises is logged and the next callback still runs.
    void poll();
    // Requests in flight.
    std::size_t inFlight() const { return mTransfers.size(); }

    // Drops every request in flight without calling its callback (tests, shutdown).
    void reset();

    ~WebService();

  private:
    WebService();
    struct Transfer;
    void* mMulti = nullptr;
    std::vector<std::unique_ptr<Transfer>> mTransfers;
    WebTimeouts mTimeouts;
    int mHook = 0;
};

} // namespace engine
