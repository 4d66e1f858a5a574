#pragma once
// A row of four numbered answer circles at x -300, -100, 100 and 300. Nothing
// in the game loads this module; the sheet it names, "resources/circle.fla",
// is not part of the art, so making one raises `file not found`.
#include "common/objects/group.h"
#include "common/objects/prop.h"
#include "common/objects/textbox.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace nimbo {

// One answer: a circle (sprite 8 at scale 0.8, priority 99) under its number
// (priority 100). A touch-down on the circle scales it to 0.9.
class Answer {
  public:
    Answer(Context& context, const std::shared_ptr<Group>& row, double x);
    // Called with the touch's window position when a release lands on the circle.
    void setTouchUp(std::function<void(double x, double y)> func);
    void setText(const std::string& text) { mNumber->setString(text); }
    void setScl(double x, double y) { mCircle->setScl(x, y); }
    const std::shared_ptr<Prop>& getCircle() const { return mCircle; }
    const std::shared_ptr<Textbox>& getNumber() const { return mNumber; }

  private:
    std::shared_ptr<Prop> mCircle;
    std::shared_ptr<Textbox> mNumber;
};

class AnswerCircle : public Group {
  public:
    static constexpr const char* kSheet = "resources/circle.fla";
    AnswerCircle();
    const std::array<std::shared_ptr<Answer>, 4>& getAnswers() const { return mAnswers; }
    static std::shared_ptr<AnswerCircle> create(Context& context);

  private:
    std::array<std::shared_ptr<Answer>, 4> mAnswers;
};

inline const FactoryMethod<AnswerCircle> newAnswerCircle{"newAnswerCircle"};

} // namespace nimbo
