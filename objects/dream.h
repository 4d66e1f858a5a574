#pragma once
// The dream effect of the second episode: a prop looping every frame of
// "resources/episode2/DreamEffectFinal.fla" from its creation to its end.
#include "common/objects/anim.h"
#include "common/objects/prop.h"

namespace nimbo {

class Dream : public Prop {
  public:
    static constexpr const char* kFile = "resources/episode2/DreamEffectFinal.fla";
    Dream();
    const std::shared_ptr<Anim>& getAnim() const { return mAnim; }
    static std::shared_ptr<Dream> create(Context& context);

  private:
    std::shared_ptr<Anim> mAnim;
};

inline const FactoryMethod<Dream> newDream{"newDream"};

} // namespace nimbo
