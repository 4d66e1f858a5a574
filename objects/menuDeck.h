#pragma once
// MenuDeck: the options screen's sprite sheet with its named sprites, and
// the look and feel its three option buttons share.
#include "common/objects/button.h"
#include "common/objects/sound.h"
#include "common/objects/spriteDeck.h"

#include <functional>
#include <memory>

namespace nimbo {

class MenuDeck : public BaseObject {
  public:
    static constexpr int SOUND_ON = 1;
    static constexpr int SOUND_OFF = 2;
    static constexpr int FACEBOOK = 3;
    static constexpr int NQZ1 = 4; // the icon of the maker's first game

    // The sheet "resources/menus/menuOptions.fla" from the context's cache, so
    // every MenuDeck of one context shares one deck.
    explicit MenuDeck(Context& context);
    const std::shared_ptr<SpriteDeck>& getDeck() const { return mDeck; }

  private:
    std::shared_ptr<SpriteDeck> mDeck;
};

inline const FactoryMethod<MenuDeck> newMenuDeck{"newMenuDeck"};

// A button of the options screen: its own MenuDeck showing `sprite`, touch
// sharing on, a cancel radius of 125 and its own click sound. Greyed while
// pressed within the radius; the release restores the colour and calls
// `released`. Its destroy stops and drops the click.
class OptionButton : public Button {
  public:
    static void setUp(Context& context, OptionButton& button, const std::string& label, int sprite);
    // What the release does after restoring the colour.
    std::function<void()> released;
    void playClick() const {
        if (mClick) mClick->play();
    }

  private:
    std::shared_ptr<MenuDeck> mMenuDeck;
    std::shared_ptr<Sound> mClick;
};

} // namespace nimbo
