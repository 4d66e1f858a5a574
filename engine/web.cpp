/*
 * Runs HTTP GETs on one shared libcurl multi handle. A request becomes an easy handle and a
 * Transfer holding its task and buffers; the poll that start hooks into the loop moves them all
 * on, hands each result to its task and then runs the callbacks. A task counts as busy from a
 * successful get until poll or reset clears it.
 */
#include "engine/web.h"

#include "engine/inputGuard.h"
#include "engine/loop.h"

#include <curl/curl.h>

#include <cmath>
#include <stdexcept>

namespace engine {

// Held by unique_ptr because libcurl keeps the addresses of body and error, which must not move
// when mTransfers grows. The shared pointer keeps the task alive while its request is in flight.
struct WebService::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpTask> task;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
};

namespace {

// A return value other than the size received would make libcurl abort the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Rounds up so that a tiny positive limit does not become 0, which libcurl takes as its default:
// 0.0004 s gives 1 ms.
long milliseconds(double seconds) {
    return seconds > 0 ? long(std::ceil(seconds * 1000)) : 0;
}

} // namespace

void HttpTask::httpGet(const std::string& url) {
    WebService::instance().get(shared_from_this(), url);
}

WebService& WebService::instance() {
    static WebService service;
    return service;
}

WebService::WebService() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    mMulti = curl_multi_init();
    if (!mMulti) throw std::runtime_error("web: libcurl's multi interface could not be started");
}

WebService::~WebService() {
    reset();
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
}

void WebService::start() {
    Loop& loop = Loop::instance();
    // Without this a second start would poll twice per frame.
    if (mHook) loop.removeHook(mHook);
    mHook = loop.addHook(Phase::Input, [this](double) { poll(); });
}

void WebService::get(const std::shared_ptr<HttpTask>& task, const std::string& url) {
    if (!task) throw std::invalid_argument("web: a request needs a task");
    if (task->mBusy) throw std::logic_error("web: the task's previous request is still in flight");
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (!transfer->easy) throw std::runtime_error("web: a request could not be made");
    transfer->task = task;
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(mTimeouts.connectSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(mTimeouts.totalSeconds));
    // Lets poll find the Transfer again from the easy handle in a message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        throw std::runtime_error("web: a request could not be started");
    }
    // The task is changed only once its handle has joined, so a failed start leaves the previous
    // reply in place.
    task->mBusy = true;
    task->mResponseCode = 0;
    task->mBody.clear();
    task->mError.clear();
    mTransfers.push_back(std::move(transfer));
}

void WebService::poll() {
    if (mTransfers.empty()) return;
    auto* multi = static_cast<CURLM*>(mMulti);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Keeps the finished tasks alive after their transfers are erased, until their callbacks have
    // run.
    std::vector<std::shared_ptr<HttpTask>> done;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        HttpTask& task = *transfer->task;
        CURLcode result = message->data.result;
        if (result == CURLE_OK) {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &task.mResponseCode);
            task.mBody = std::move(transfer->body);
        } else {
            task.mError = transfer->error[0] ? transfer->error : curl_easy_strerror(result);
        }
        task.mBusy = false;
        done.push_back(transfer->task);
        // The handle must leave the multi handle before its cleanup. The message is no longer
        // valid after this, so it must not be read below.
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        std::erase_if(mTransfers, [&](const auto& t) { return t.get() == transfer; });
    }
    // Callbacks run once the bookkeeping is done, so they may issue new requests.
    for (const auto& task : done) {
        // Called through a copy, since the callback may replace itself through setCallback while
        // it runs.
        HttpTask::Callback callback = task->mCallback;
        if (callback) callGuarded([&] { callback(*task); });
    }
}

void WebService::reset() {
    auto* multi = static_cast<CURLM*>(mMulti);
    for (const auto& transfer : mTransfers) {
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->task->mBusy = false;
    }
    mTransfers.clear();
}

} // namespace engine
