/*
 * Sets up a Button, hangs a text box on it and keeps the two in step by overriding the button's
 * layer, priority and destroy hooks. A thread started during creation scales the text up and down
 * until the text box is gone. Joining a group is a separate step for the caller, since it inserts
 * the button and the text one after the other.
 */
#include "objects/playButton.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/font.h"
#include "common/objects/group.h"
#include "objects/menuDeck.h"

namespace nimbo {

PlayButton::PlayButton() = default;

void PlayButton::setGroup(const std::shared_ptr<Group>& group) {
    if (destroyed() || !group) return;
    group->insertChild(std::static_pointer_cast<Transform>(shared_from_this()));
    group->insertChild(mText);
}

std::shared_ptr<PlayButton> PlayButton::create(Context& context, std::optional<int> episode) {
    util::validate{episode};
    auto button = std::make_shared<PlayButton>();
    Button::setUpButton(context, *button);
    PlayButton* b = button.get();
    button->getClassName.override([](const auto&) { return std::string("play button"); });
    // The options sheet holds no play sprite for an episode
    // ("HUD_PLAY_EP_" and the number), so the button shows no picture.
    button->setDeck(newMenuDeck(context)->getDeck());
    button->setIndex(0);

    b->mText = newTextbox(context);
    b->mText->setFont(loadFont(context, "resources/TOONISH.ttf", 48));
    b->mText->setAlignment(engine::Align::Center);
    b->mText->setSize(300, 200);
    b->mText->setLoc(310, -225);
    b->mText->setColor(204.0 / 255, 23.0 / 255, 0, 1);
    b->mText->setString("PLAY!");

    button->setLayer.override([b](const auto& super, std::shared_ptr<Layer> layer) {
        super(layer);
        if (b->mText) b->mText->setLayer(layer);
    });
    button->setPriority.override([b](const auto& super, int priority) {
        super(priority);
        if (b->mText) b->mText->setPriority(priority + 1);
    });
    // Stops the pulse before the base teardown runs, and drops the thread and the text only after
    // it. The hook captures a raw pointer because a shared one, stored inside the button itself,
    // would keep the button alive for ever.
    button->destroy.override([b](const Op<void()>::Super& super) {
        if (b->mThread) b->mThread->stop();
        super();
        b->mThread.reset();
        b->mText.reset();
    });

    // The thread holds the text weakly and releases its strong reference before each wait, so a
    // sleeping pulse does not keep the text alive. A failed lock after waking ends the loop.
    std::weak_ptr<Textbox> text = b->mText;
    b->mThread = newThread(context);
    b->mThread->run([text] {
        for (;;) {
            auto t = text.lock();
            if (!t) return;
            auto shrink = t->seekScl(0.95, 0.95, 0.5, engine::Ease::SoftEaseOut);
            t.reset();
            util::wait(shrink);
            t = text.lock();
            if (!t) return;
            auto grow = t->seekScl(1.05, 1.05, 0.5, engine::Ease::SoftEaseIn);
            t.reset();
            util::wait(grow);
        }
    });
    return button;
}

NIMBO_MODULE("objects.playButton") {
    contextMgr.registerFactoryMethod(newPlayButton, PlayButton::create);
}

} // namespace nimbo
