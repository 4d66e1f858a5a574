// The desktop logging stub of the analytics client, and the global `apsalar`.
#include "common/libs/apsalar.h"

#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"

namespace nimbo {

// Starts out null. newDesktopStub returns its client without storing it here, so its caller has to
// assign it.
std::shared_ptr<apsalar::Client> apsalarClient;

namespace apsalar {
namespace {

// Prints the bars around a stub line only when the channel is open.
void barred(const std::function<void()>& body) {
    // Read once, before the body runs, so the closing bar matches the opening one.
    bool open = log::apsalarOpen();
    if (open) {
        print();
        print(util::bar);
    }
    body();
    if (open) {
        print(util::bar);
        print();
    }
}

class StubQueue : public Queue {
  public:
    void send(std::optional<int>) override {
        barred([] { log::apsalar("queue send called"); });
    }
};

class Stub : public Client {
  public:
    void start(const std::string&, const std::string&) override {
        barred([] { log::apsalar("start called"); });
    }
    void event(const std::string& name, const Json& data) override {
        barred([&] {
            log::apsalar(std::string("apsalar event called ") + util::quoted(name));
            // Leaves only this lambda: barred still prints the closing bar, and the entry is just
            // the event's name.
            if (data.is_null()) return;
            log::apsalar("with data:");
            logDataLines(data);
        });
    }
    std::shared_ptr<Queue> getQueue() override { return std::make_shared<StubQueue>(); }
};

} // namespace

// Data that is not an object logs no lines. Text values are quoted and other values are written as
// JSON, so {"level": 3} gives a tab and then level = 3.
void logDataLines(const Json& data) {
    if (!data.is_object()) return;
    for (const auto& [key, value] : data.items()) {
        std::string line(1, '\t');
        line += key;
        line += " = ";
        line += value.is_string() ? util::quoted(value.get<std::string>()) : value.dump();
        log::apsalar(line);
    }
}

std::shared_ptr<Client> newDesktopStub() {
    return std::make_shared<Stub>();
}

} // namespace apsalar

} // namespace nimbo
