#pragma once
// Local stand-ins for the analytics service and the device registration
// servers: HTTP on loopback at an ephemeral port. Each checks the signature of
// every request from its raw query text, records the order of arrival and how
// many requests were in flight, and answers as the test scripts it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testing_support {

// One scripted answer.
struct Reply {
    enum class Kind {
        Answer, // status code and body
        Never,  // no reply until the server stops
        Drop,   // the connection closes in the middle of the reply
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    int delayMs = 0; // waited before answering

    static Reply ok(int delayMs = 0) { return {Kind::Answer, 200, R"({"status":"ok"})", delayMs}; }
    static Reply status_(const std::string& s) {
        return {Kind::Answer, 200, R"({"status":")" + s + R"("})"};
    }
    static Reply body_(const std::string& b, int code = 200) { return {Kind::Answer, code, b}; }
    static Reply never() { return {Kind::Never, 0, ""}; }
    static Reply drop() { return {Kind::Drop, 200, R"({"status":"ok"})"}; }
};

// A request as it arrived.
struct Arrival {
    std::string path;                         // "/api/v1/event"
    std::string rawQuery;                     // the query text exactly as sent
    std::map<std::string, std::string> query; // its pairs, decoded
    std::vector<std::string> keys;            // its keys in the order sent
    bool signatureOk = false;
    int inFlight = 0; // requests being answered when this one arrived, itself included
};

// Checks a raw query text's signature.
using SignatureCheck = std::function<bool(const std::string& rawQuery)>;

// The analytics service's check: SHA-1 over the secret, "?" and the text
// before "&h=" is the 40 digits after it.
SignatureCheck analyticsSignature(const std::string& secret);
// The registration server's check: SHA-1 over "f=" value, "udid=" value and
// the signing key is the value of "sig", the last pair.
SignatureCheck registrationSignature(const std::string& signingKey);

// Decodes one form-encoded text ("%XX" and "+").
std::string formDecode(const std::string& text);

class FakeServer {
  public:
    // Serves every GET under `prefix` ("/api/v1/", "/android/nimboquiz2/").
    FakeServer(std::string prefix, SignatureCheck check);
    ~FakeServer();

    // "http://127.0.0.1:PORT" followed by the prefix.
    std::string baseUri() const;
    // The answers to the next requests, in order; after them every request gets `fallback`.
    void script(std::vector<Reply> replies, Reply fallback = Reply::ok());

    std::vector<Arrival> arrivals() const;
    std::size_t arrivalCount() const;
    int maxInFlight() const { return mMaxInFlight; }
    // Waits (up to the limit) until `count` requests have arrived.
    bool waitForArrivals(std::size_t count, std::chrono::milliseconds limit) const;

  private:
    std::string mPrefix;
    SignatureCheck mCheck;
    std::unique_ptr<httplib::Server> mServer;
    std::thread mThread;
    int mPort = 0;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::vector<Reply> mScript;
    std::size_t mNextReply = 0;
    Reply mFallback = Reply::ok();
    std::vector<Arrival> mArrivals;
    std::atomic<int> mInFlight{0};
    std::atomic<int> mMaxInFlight{0};
    bool mStopping = false;
};

} // namespace testing_support
