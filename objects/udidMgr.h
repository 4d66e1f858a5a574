#pragma once
// Device registration: once per installation a device build registers its
// unique id with the maker's server of its platform (Android or iOS), one
// signed GET per start-up until the server has accepted it once; the
// acceptance is the progress store's `udidSent`, saved by its next save.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nimbo {

class Context;

class UdidMgr {
  public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Starts the registration when one is due: a device build whose saved
    // flag is false. The request object is made in `context`; a missing
    // context raises the validation error. Call once at start-up, after the
    // progress store's init, with the global context.
    void init(const std::shared_ptr<Context>& context);

    // A value as sent and hashed: trimmed, every inner space as "_".
    static std::string formatValue(const std::string& value);
    // SHA-1 over each pair's key, "=" and formatted value, then the signing key.
    static std::string getSig(const Pairs& pairs, const std::string& signingKey);
    // endpoint "?" then "key=value&" for each pair, then "sig=" and the signature.
    static std::string newRequest(const std::string& endpoint, const Pairs& pairs,
                                  const std::string& sig);

  private:
    void sendUdid(Context& context, const std::string& uriKey, const std::string& signingKeyKey);
};

extern UdidMgr udidMgr;

} // namespace nimbo
