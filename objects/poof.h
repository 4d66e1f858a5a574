#pragma once
// A puff of smoke of the second episode: a group of four puff props that play
// the smoke animation of "resources/episode2/smokepuffs.fla" once while they
// fade out and drift apart. The white and the black poof differ only in
// their frames (1 to 13, 13 to 25).
#include "common/objects/anim.h"
#include "common/objects/group.h"
#include "common/objects/prop.h"

#include <array>
#include <memory>

namespace nimbo {

class Poof : public Group {
  public:
    static constexpr const char* kFile = "resources/episode2/smokepuffs.fla";

    Poof();

    // Plays the puff; may be called again and restarts all of it.
    void start();
    // Whether puff 1's animation of the last start still runs; false before the first start.
    bool isActive() const;
    // Applied to each of the four puffs.
    void setVisible(bool visible);
    void setLayer(const std::shared_ptr<Layer>& layer);
    void setPriority(int priority);
    const std::array<std::shared_ptr<Prop>, 4>& getPuffs() const { return mPuffs; }

    static std::shared_ptr<Poof> create(Context& context, const std::string& label, int firstFrame,
                                        int lastFrame);

  private:
    std::array<std::shared_ptr<Prop>, 4> mPuffs;
    std::shared_ptr<Anim> mAnim;
    std::shared_ptr<engine::Action> mAction;
};

inline const FactoryMethod<Poof> newWhitePoof{"newWhitePoof"};
inline const FactoryMethod<Poof> newBlackPoof{"newBlackPoof"};

} // namespace nimbo
