/*
 * Runs an HTTP server on its own thread and answers requests from a script while recording what
 * arrived. A request is counted as in flight, split into decoded pairs and passed to the signature
 * check; then it is logged and given its reply under one lock. The signature functions return
 * closures that work on the raw query, since decoding would lose the text that was signed. Tests
 * call the public methods from their own thread, so the mutex guards the script and the log, and
 * the condition variable wakes both waiting tests and withheld replies.
 */
#include "tests/fakeServers.h"

#include "engine/digest.h"

#include <httplib.h>

namespace testing_support {

// Percent codes become single bytes, so "a%20b+c" gives "a b c". A percent sign with fewer than
// two characters after it is copied as it stands, and std::stoi throws if it finds no hex digit to
// convert.
std::string formDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// Splits before decoding, so an encoded "%26" inside a value does not start a new pair. Empty
// pieces are skipped and a key without "=" gets an empty value: "a=1&&b" gives (a, 1) and (b,
// empty).
std::vector<std::pair<std::string, std::string>> pairsOf(const std::string& raw) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start <= raw.size()) {
        std::size_t end = raw.find('&', start);
        if (end == std::string::npos) end = raw.size();
        std::string pair = raw.substr(start, end - start);
        std::size_t eq = pair.find('=');
        if (!pair.empty())
            pairs.emplace_back(formDecode(pair.substr(0, eq)),
                               eq == std::string::npos ? "" : formDecode(pair.substr(eq + 1)));
        start = end + 1;
    }
    return pairs;
}

} // namespace

SignatureCheck analyticsSignature(const std::string& secret) {
    return [secret](const std::string& raw) {
        std::size_t h = raw.find("&h=");
        // 43 is the 3 characters of "&h=" plus 40 digits. The npos test must come first, because
        // npos + 43 would wrap round to a small number.
        if (h == std::string::npos || raw.size() < h + 43) return false;
        std::string signedText = raw.substr(0, h);
        std::string digest = raw.substr(h + 3, 40);
        // The digest has to end the query or be followed by "&", so a 41st digit makes the check
        // fail.
        bool ends = raw.size() == h + 43 || raw[h + 43] == '&';
        return ends && engine::sha1Hex(secret + "?" + signedText) == digest;
    };
}

SignatureCheck registrationSignature(const std::string& signingKey) {
    return [signingKey](const std::string& raw) {
        auto pairs = pairsOf(raw);
        if (pairs.size() != 3 || pairs[0].first != "f" || pairs[1].first != "udid" ||
            pairs[2].first != "sig")
            return false;
        // The values are joined decoded and without "&": f=A and udid=B give "f=Audid=B" followed
        // by the key.
        std::string text = "f=" + pairs[0].second + "udid=" + pairs[1].second + signingKey;
        return engine::sha1Hex(text) == pairs[2].second;
    };
}

FakeServer::FakeServer(std::string prefix, SignatureCheck check)
    : mPrefix(std::move(prefix)), mCheck(std::move(check)),
      mServer(std::make_unique<httplib::Server>()) {
    mServer->Get(mPrefix + ".*", [this](const httplib::Request& req, httplib::Response& res) {
        int now = ++mInFlight;
        // Raises the maximum without a lock. A failed exchange reloads seen, and the loop ends
        // once this count is stored or another thread has recorded one at least as high.
        for (int seen = mMaxInFlight; now > seen && !mMaxInFlight.compare_exchange_weak(seen, now);)
            ;
        Arrival arrival;
        arrival.path = req.path;
        std::size_t q = req.target.find('?');
        arrival.rawQuery = q == std::string::npos ? "" : req.target.substr(q + 1);
        for (auto& [key, value] : pairsOf(arrival.rawQuery)) {
            arrival.keys.push_back(key);
            // A repeated key keeps its last value here, while keys lists it each time.
            arrival.query[key] = value;
        }
        arrival.signatureOk = mCheck(arrival.rawQuery);
        arrival.inFlight = now;
        Reply reply;
        {
            // Logging and choosing the reply share one lock, so the order of arrivals matches the
            // order of scripted replies even when requests come in parallel.
            std::lock_guard lock(mMutex);
            mArrivals.push_back(arrival);
            reply = mNextReply < mScript.size() ? mScript[mNextReply++] : mFallback;
        }
        mChanged.notify_all();
        if (reply.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        if (reply.kind == Reply::Kind::Never) {
            std::unique_lock lock(mMutex);
            // The flag is tested before sleeping, so a stop that came earlier is not missed.
            mChanged.wait(lock, [this] { return mStopping; });
            res.status = 503;
        } else if (reply.kind == Reply::Kind::Drop) {
            // Promises a body, then closes the connection before sending it.
            res.set_content_provider(
                reply.body.size() + 100, "application/json",
                [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        } else {
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        }
        // Runs before the library sends the reply, so a client that has its answer is no longer
        // counted.
        --mInFlight;
    });
    // One request per connection: no idle connection keeps a worker until the server stops.
    mServer->set_keep_alive_max_count(1);
    mPort = mServer->bind_to_any_port("127.0.0.1");
    mThread = std::thread([this] { mServer->listen_after_bind(); });
    // The constructor returns once the server is listening, so the destructor's stop() meets a
    // running server.
    while (!mServer->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
    {
        // The flag and the wake-up must come before the join. A handler holding back a reply would
        // otherwise keep its worker, and so the server thread, waiting for ever.
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mChanged.notify_all();
    mServer->stop();
    mThread.join();
}

std::string FakeServer::baseUri() const {
    return "http://127.0.0.1:" + std::to_string(mPort) + mPrefix;
}

// Restarts the script at its first reply but leaves the arrivals and the in-flight maximum as they
// are.
void FakeServer::script(std::vector<Reply> replies, Reply fallback) {
    std::lock_guard lock(mMutex);
    mScript = std::move(replies);
    mNextReply = 0;
    mFallback = std::move(fallback);
}

std::vector<Arrival> FakeServer::arrivals() const {
    std::lock_guard lock(mMutex);
    return mArrivals;
}

std::size_t FakeServer::arrivalCount() const {
    std::lock_guard lock(mMutex);
    return mArrivals.size();
}

bool FakeServer::waitForArrivals(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mMutex);
    // Counts all arrivals since construction, and returns true at once if there are already
    // enough.
    return mChanged.wait_for(lock, limit, [&] { return mArrivals.size() >= count; });
}

} // namespace testing_support
