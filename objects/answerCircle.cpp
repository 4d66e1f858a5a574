/*
 * Builds a group of four circles, each with a number at the same spot, all joined to the row. The
 * touch-down reaction is fixed at construction, while the release handler is supplied later
 * through setTouchUp.
 */
#include "objects/answerCircle.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/font.h"
#include "common/objects/spriteDeck.h"

namespace nimbo {

Answer::Answer(Context& context, const std::shared_ptr<Group>& row, double x) {
    mCircle = newProp(context);
    mCircle->setDeck(loadSpriteDeck(context, AnswerCircle::kSheet));
    mCircle->setIndex(8);
    mCircle->setScl(0.8, 0.8);
    mCircle->setPriority(99);
    mCircle->setLoc(x, 0);
    mCircle->setGroup(row);
    // The handler is stored in the circle itself, so it captures a plain pointer; a shared one
    // would keep the circle alive forever.
    Prop* circle = mCircle.get();
    mCircle->onTouchDown = [circle](double, double, int) { circle->setScl(0.9, 0.9); };

    mNumber = newTextbox(context);
    mNumber->setFont(loadFont(context, "resources/TOONISH.ttf", 18));
    mNumber->setAlignment(engine::Align::Center);
    mNumber->setSize(55, 60);
    mNumber->setColor(209 / 255.0, 209 / 255.0, 209 / 255.0, 1);
    mNumber->setPriority(100);
    mNumber->setLoc(x, 0);
    mNumber->setString("X");
    mNumber->setGroup(row);
}

void Answer::setTouchUp(std::function<void(double x, double y)> func) {
    // An empty function removes the handler; wrapped in the lambda below, it would throw on the
    // next release.
    if (!func) {
        mCircle->onTouchUp = nullptr;
        return;
    }
    mCircle->onTouchUp = [func](double x, double y, int) { func(x, y); };
}

AnswerCircle::AnswerCircle() {
    getClassName.override([](const auto&) { return std::string("answer circle"); });
}

std::shared_ptr<AnswerCircle> AnswerCircle::create(Context& context) {
    // Checked before the row exists, so a missing sheet raises before anything is built in the
    // context.
    util::affirmFile(kSheet);
    auto row = std::make_shared<AnswerCircle>();
    setUpGroup(context, *row);
    const double xs[] = {-300, -100, 100, 300};
    for (int i = 0; i < 4; ++i) {
        row->mAnswers[i] = std::make_shared<Answer>(context, row, xs[i]);
        // Replaces the constructor's "X". The index starts at 0 and the labels at 1, so the circle
        // at x -300 reads 1 and the one at 300 reads 4.
        row->mAnswers[i]->setText(std::to_string(i + 1));
    }
    AnswerCircle* r = row.get();
    row->destroy.override([r](const Op<void()>::Super& super) {
        super();
        r->mAnswers = {};
    });
    return row;
}

NIMBO_MODULE("objects.answerCircle") {
    contextMgr.registerFactoryMethod(newAnswerCircle, AnswerCircle::create);
}

} // namespace nimbo
