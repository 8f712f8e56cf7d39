// The target swap: the target's figure is hidden from 1500 to 4000 while an
// animation plays on the target hero root, and the hurt reaction that "hit"
// starts finds the figure shown again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/track.h"
#include "battlefx/refhost/ref_host.h"
#include "battlefx/scripts/registration.h"

namespace bfx {
namespace {

// A fighter script for the test: its figure "body", and a hurt callback that
// notes when it was called and whether the figure was shown then.
ref::RefHost* g_host = nullptr;

struct HurtSeen {
  ref::Time t = 0;
  bool body_shown = false;
};
std::vector<HurtSeen> g_hurts;

void figure_init(UserData ud) {
  const ObjId body = api_scene_obj_create(ud, kind::smart_obj);
  api_scene_smart_obj_default_init(ud, body);
  api_scene_obj_set_name(ud, body, "body");
  api_obj_addto_obj(ud, -1, body, api_my_root(ud), 2);
}

void figure_hurt(UserData ud, int, double, double, double) {
  const ObjId body = api_scene_obj_find_child(ud, api_my_root(ud), "body");
  g_hurts.push_back({g_host->now(), g_host->shown(body)});
  api_post_msg(ud, 0, msg::begin);
  api_post_msg(ud, 0, msg::end);
}

const ActorScript figure{.obj_init = figure_init, .obj_hurt = figure_hurt};

struct Swap {
  const char* key;
  const char* animation;
  ref::Time hit;
};

struct Case {
  Swap swap;
  int caster_side;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.swap.key << " side " << c.caster_side; }

std::string case_name(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.swap.key).substr(6) + (info.param.caster_side > 0 ? "_plus_x" : "_minus_x");
}

class TargetSwap : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    registry_.add("hero/test_figure", figure);
    registry_.add(GetParam().swap.key, *builtin_scripts().find(GetParam().swap.key)->skill);
    host_ = std::make_unique<ref::RefHost>(registry_, ref::Catalogue::builtin());
    g_host = host_.get();
    g_hurts.clear();
    const int side = GetParam().caster_side;
    ref::FighterSetup caster;
    caster.x = side > 0 ? 200 : 600;
    caster.y = 400;
    caster.side = side;
    caster.actor_key = "hero/test_figure";
    ref::FighterSetup target = caster;
    target.x = side > 0 ? 600 : 200;
    target.side = -side;
    target.figure_set = "hero_b";
    host_->add_fighter(caster);
    host_->add_fighter(target);
  }
  void TearDown() override { g_host = nullptr; }

  Registry registry_;
  std::unique_ptr<ref::RefHost> host_;
};

TEST_P(TargetSwap, FigureHiddenWhileTheAnimationStandsInAndBackForTheHit) {
  const Case& c = GetParam();
  ref::RefHost& h = *host_;
  const double src_x = c.caster_side > 0 ? 240 : 560;
  const double dst_x = c.caster_side > 0 ? 600 : 200;
  const InstanceId inst = h.start_skill(c.swap.key, 0, 1, 1, src_x, 300, dst_x, 250, 0.8);
  ASSERT_NE(inst, 0u);
  const ObjId body = h.fighter_body(1);
  const ObjId target_root = h.fighter_root(1);
  ASSERT_TRUE(body);
  const auto swaps = h.objects_with_content(c.swap.animation);
  ASSERT_EQ(swaps.size(), 1u);
  const ObjId swap = swaps[0];

  h.advance_to(1499);
  EXPECT_TRUE(h.shown(body));
  EXPECT_FALSE(h.present(swap));
  h.advance_to(1500);
  EXPECT_FALSE(h.shown(body));
  EXPECT_TRUE(h.shown(swap));
  EXPECT_EQ(h.info(swap).parent, target_root);
  EXPECT_EQ(h.param(swap, "layer"), 3);
  EXPECT_EQ(h.param(swap, "posx"), 0);
  EXPECT_EQ(h.param(swap, "posy"), 0);
  EXPECT_EQ(h.param(swap, "scalex"), 4);
  EXPECT_EQ(h.param(swap, "scaley"), 4);
  EXPECT_EQ(h.param(swap, "abs"), 0);
  h.advance_to(3999);
  EXPECT_FALSE(h.shown(body));
  h.advance_to(4000);
  EXPECT_TRUE(h.shown(body));

  h.run_until_quiet(10000);
  // One hurt reaction, at the skill's "hit", on a shown figure: at 4000 the
  // figure's "visible" track is bound before the "hit" of that moment.
  ASSERT_EQ(g_hurts.size(), 1u);
  EXPECT_EQ(g_hurts[0].t, c.swap.hit);
  EXPECT_TRUE(g_hurts[0].body_shown);
  // The swap leaves the target's root where it stood.
  EXPECT_EQ(h.param(target_root, "posx"), dst_x);
}

const Swap swaps[] = {
    {"skill/skill_037", "skill_37", 4200},
    {"skill/skill_070", "skill_70", 4000},
    {"skill/skill_068", "skill_68", 4000},
};

std::vector<Case> cases() {
  std::vector<Case> out;
  for (const Swap& s : swaps) {
    for (int side : {1, -1}) out.push_back({s, side});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Link, TargetSwap, testing::ValuesIn(cases()), case_name);

}  // namespace
}  // namespace bfx
