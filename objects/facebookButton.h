#pragma once
// FacebookButton: the product's page on the social network. Its release
// reports the click, plays it and, on devices only, opens the page (one web
// link for Android and iOS, from the configuration).
#include "objects/menuDeck.h"

namespace nimbo {

class FacebookButton : public OptionButton {
  public:
    static std::shared_ptr<FacebookButton> create(Context& context);
};

inline const FactoryMethod<FacebookButton> newFacebookButton{"newFacebookButton"};

} // namespace nimbo
