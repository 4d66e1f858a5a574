#pragma once
// AppStoreButton: "More Games", the store page of the maker's first game.
// Its release reports the click, plays it and, on devices only, opens the
// page: Amazon's store on Amazon devices, the Android store on other Android
// devices, an affiliate web link on iOS (links from the configuration).
#include "objects/menuDeck.h"

namespace nimbo {

class AppStoreButton : public OptionButton {
  public:
    static std::shared_ptr<AppStoreButton> create(Context& context);
};

inline const FactoryMethod<AppStoreButton> newAppStoreButton{"newAppStoreButton"};

// Opens a link on a device: on iOS at once, on Android on a Thread of the
// context (the link opener waits there until the game is in front again).
// Desktop builds open nothing.
void openDeviceLink(Context& context, const std::string& url);

} // namespace nimbo
