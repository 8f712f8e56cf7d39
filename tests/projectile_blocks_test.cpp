// The projectile blocks in the forms that other skills give them: the
// impact emitter switched on and off again, the stone emitter on a skill root
// with "abs", the ring emitter on a skill root, and a wave unit of a volley
// (its own start time, start shift, arrival time and vanish point) or of
// qigongbo (no charge width asked).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/impact_emitter.h"
#include "blocks/ring_emitter.h"
#include "blocks/stone_emitter.h"
#include "blocks/wave_flight.h"
#include "tests/host_probe.h"

namespace bfx {
namespace {

using test::Probe;

// The probe catalogue with the particle files the blocks load.
const nlohmann::json particles = {{"particles", {"partical/par_pengzhuan.xml", "partical/par_shitou.xml"}}};

// Needed just for the interpolated scale at 700; the other values in these tests are compared
// exactly.
constexpr double eps = 1e-9;

// When an emitter goes on and off between two moments, as "on@t" / "off@t".
std::vector<std::string> switches(Probe& p, ObjId emitter, ref::Time from, ref::Time to) {
  // An emitter already on at `from` is listed as "on@from", because `on` starts false. One still
  // on at `to` gets no closing "off".
  std::vector<std::string> out;
  bool on = false;
  for (ref::Time t = from; t <= to; ++t) {
    // Stepping one millisecond at a time, both ends included, makes each listed time exact. The
    // walk leaves the probe at `to`, so whatever a test reads afterwards is the state at that
    // moment.
    p.at(t);
    const bool now = p.host().emitting(emitter);
    if (now != on) out.push_back((now ? "on@" : "off@") + std::to_string(t));
    on = now;
  }
  return out;
}

// The key times count from `.at`: with 1500, the keys at 0, 100 and 250 give on at 1500, off at
// 1600 and on again at 1750.
TEST(ProjectileBlocks, ImpactEmitterGoesOnAndOffByItsKeys) {
  Probe p({}, particles);
  constexpr Key combo[] = {{0, 0, {1.0}}, {100, 0, {0}}, {250, 0, {1}}, {350, 0, {0}}, {950, 0, {1}}, {1150, 0, {0}}};
  // Filled in by the launch callback through its reference capture, so it may be read only after
  // the launch.
  ObjId emitter;
  p.launch("skill/t", [&](UserData ud) {
    emitter = impact_emitter(ud, {.stage = api_mgr_root(ud), .x = 600, .y = 260, .at = 1500, .shoot = combo});
  });
  EXPECT_EQ(switches(p, emitter, 0, 3000),
            (std::vector<std::string>{"on@1500", "off@1600", "on@1750", "off@1850", "on@2450", "off@2650"}));
  // Read at 3000, after the last "off": the emitter has stopped but still has its parameters,
  // parent and content.
  EXPECT_EQ(p.p(emitter, "posx"), 600);
  EXPECT_EQ(p.p(emitter, "posy"), 260);
  EXPECT_EQ(p.p(emitter, "layer"), 4);
  EXPECT_EQ(p.host().info(emitter).parent, p.host().stage_root());
  // The file and layer 4 are the block's own choice; the call above passes neither.
  EXPECT_EQ(p.host().info(emitter).content.at(0), "partical/par_pengzhuan.xml");
}

// Under "abs" the parameters are stage coordinates. The stone emitter gets 0 and 600 as they are,
// not -300 and 400 to make up for the root standing at (300, 200).
TEST(ProjectileBlocks, StoneEmitterOnASkillRootStandsAtTheScreensCorner) {
  ref::HostConfig config;
  // The expected "posy" of the stone emitter comes from this height.
  config.screen_h = 600;
  Probe p(config, particles);
  ObjId root, stone, ring;
  p.launch("skill/t", [&](UserData ud) {
    root = api_my_skill_root(ud);
    set_params(ud, root, {{"posx", 300}, {"posy", 200}});
    stone = stone_emitter(ud, {.parent = root, .abs = true, .at = 200});
    ring = ring_emitter(ud, {.parent = root, .file = "partical/p.xml", .x = 0, .y = 0, .at = 600, .layer = 0});
  });
  // Parameters can be read at 0, though the stone emitter starts at 200 and the ring is attached
  // at 600.
  p.at(0);
  EXPECT_EQ(p.p(stone, "posx"), 0);
  EXPECT_EQ(p.p(stone, "posy"), 600);
  EXPECT_EQ(p.p(stone, "abs"), 1);
  EXPECT_EQ(p.p(ring, "abs"), 0);
  // On for 1000 ms from `.at`: 200 to 1200. The walk ends at 2000, past the ring's attachment,
  // which the checks below read.
  EXPECT_EQ(switches(p, stone, 0, 2000), (std::vector<std::string>{"on@200", "off@1200"}));
  EXPECT_EQ(p.host().info(stone).parent, root);
  EXPECT_EQ(p.p(stone, "layer"), 4);
  EXPECT_EQ(p.host().info(ring).attached_at, 600);
  EXPECT_EQ(p.p(ring, "layer"), 0);
  EXPECT_EQ(p.host().info(ring).parent, root);
}

TEST(ProjectileBlocks, RingEmitterSpraysForASecond) {
  Probe p;
  ObjId ring;
  p.launch("skill/t", [&](UserData ud) {
    ring = ring_emitter(ud, {.parent = api_mgr_root(ud), .file = "partical/p.xml", .x = 600, .y = 260, .at = 700,
                             .layer = 0});
  });
  EXPECT_EQ(switches(p, ring, 0, 2000), (std::vector<std::string>{"on@700", "off@1700"}));
}

// A volley unit: started at 300, its charge animation a whole width to the
// left for S = 1 and its wave starting there, 400 ms to an arrival 20 px
// before and above the vanish point. "burst" is 100 px wide.
struct Volley {
  int S;
  // 5 as given for S = 0; for S = 1 one shift of 100 px is taken off, giving -95.
  double charge_x;            // relative to the root
  // Same rule as the charge: 105, or 105 - 100 = 5 for S = 1.
  double start_x;             // the wave at 500
  // The arrival shift works on the opposite side: for S = 0 it takes off 0.5 * 100, so 580 becomes
  // 530, while S = 1 keeps 580. The vanish offset of 20 is added unmirrored on both sides.
  double arrival_x, vanish_x;  // at 900 and 950
};

TEST(ProjectileBlocks, VolleyWaveUnitFliesToItsOwnArrivalThenVanishes) {
  for (const Volley& v : {Volley{0, 5, 105, 530, 550}, Volley{1, -95, 5, 580, 600}}) {
    // A fresh probe for each side, so nothing of the first launch carries over to the second.
    Probe p;
    ObjId root;
    WaveUnit unit;
    p.launch("skill/t", [&](UserData ud) {
      root = api_my_skill_root(ud);
      // Off the origin on purpose: the expected positions are relative to this root and do not
      // include its 100 and 300.
      set_params(ud, root, {{"posx", 100}, {"posy", 300}});
      unit = wave_flight(ud, {.side = {.D = v.S == 1 ? -1 : 1, .S = v.S},
                              .charge_parent = root,
                              .charge = "burst",
                              .charge_x = 5,
                              .charge_y = -20,
                              .charge_shift = 1,
                              .charge_width = true,
                              .charge_scale = 0.9,
                              .charge_layer = 2,
                              .charge_at = 300,
                              .charge_life_first = false,
                              .wave_parent = root,
                              .wave = "burst",
                              .start = 300,
                              .wave_life_first = true,
                              .from_x = 105,
                              .from_y = 280,
                              .from_shift = 1,
                              .from_scale = 0.9,
                              .to_x = 580,
                              .to_y = 220,
                              .to_shift = 0.5,
                              .to_scale = 1.5,
                              .arrival = 400,
                              .vanish_dx = 20,
                              .vanish_dy = 20});
    });
    const std::string side = "S = " + std::to_string(v.S);
    p.at(299);
    EXPECT_FALSE(p.host().present(unit.charge)) << side;
    p.at(300);
    EXPECT_TRUE(p.host().shown(unit.charge)) << side;
    EXPECT_EQ(p.p(unit.charge, "posx"), v.charge_x) << side;
    EXPECT_EQ(p.p(unit.charge, "posy"), -20) << side;
    EXPECT_EQ(p.p(unit.charge, "scalex"), 0.9) << side;
    EXPECT_EQ(p.p(unit.charge, "mirror"), v.S) << side;
    // The wave appears 200 ms after `.start`, so it is still absent here.
    p.at(499);
    EXPECT_FALSE(p.host().present(unit.wave)) << side;
    p.at(500);
    EXPECT_EQ(p.p(unit.wave, "posx"), v.start_x) << side;
    EXPECT_EQ(p.p(unit.wave, "posy"), 280) << side;
    EXPECT_EQ(p.p(unit.wave, "scaley"), 0.9) << side;
    // Halfway through the 400 ms flight, the scale is halfway from 0.9 to 1.5.
    p.at(700);
    EXPECT_NEAR(p.p(unit.wave, "scalex"), 1.2, eps) << side;
    p.at(900);
    EXPECT_EQ(p.p(unit.wave, "posx"), v.arrival_x) << side;
    EXPECT_EQ(p.p(unit.wave, "posy"), 220) << side;
    EXPECT_EQ(p.p(unit.wave, "scalex"), 1.5) << side;
    // The vanish lasts 50 ms after the arrival: the wave moves on by (20, 20) while its scale
    // drops to 0.
    p.at(950);
    EXPECT_EQ(p.p(unit.wave, "posx"), v.vanish_x) << side;
    EXPECT_EQ(p.p(unit.wave, "posy"), 240) << side;
    EXPECT_EQ(p.p(unit.wave, "scalex"), 0) << side;
  }
}

TEST(ProjectileBlocks, QigongboUnitAsksOnlyTheWavesWidthAndSetsLifeFirst) {
  Probe p;
  ObjId stage;
  WaveUnit unit;
  p.launch("skill/t", [&](UserData ud) {
    stage = api_mgr_root(ud);
    unit = wave_flight(ud, {.side = {.D = -1, .S = 1},
                            .charge_parent = stage,
                            .charge = "burst",
                            .charge_x = 400,
                            .charge_y = 250,
                            .charge_shift = 0,
                            .charge_width = false,
                            .charge_scale = 1.2,
                            .charge_layer = 4,
                            .charge_at = 500,
                            .charge_life_first = true,
                            .wave_parent = stage,
                            .wave = "burst",
                            .start = 500,
                            .wave_life_first = true,
                            .from_x = 400,
                            .from_y = 250,
                            .from_shift = 0,
                            .from_scale = 1,
                            .to_x = 200,
                            .to_y = 260,
                            .to_shift = 1,
                            .to_scale = 2,
                            .arrival = 300,
                            .vanish_dx = 0,
                            .vanish_dy = 0});
  });
  // Collected before the clock is moved, so these are the calls of the launch itself.
  std::vector<std::string> calls;
  for (const auto& r : p.records({"call"})) {
    const std::string fn = r["fn"];
    // The second argument is looked at only once the call is known to set a parameter.
    if (fn == "api_scene_obj_get_width" || (fn == "api_scene_obj_set_param" && (r["args"][1] == "life" ||
                                                                                 r["args"][1] == "mirror"))) {
      calls.push_back(fn == "api_scene_obj_get_width" ? "width" : std::string(r["args"][1]));
    }
  }
  // The first "life" and "mirror" belong to the charge, the second pair to the wave. The single
  // "width" between them is the wave's; asking for the charge's too would add another.
  EXPECT_EQ(calls, (std::vector<std::string>{"life", "mirror", "width", "life", "mirror"}));
  // A width that is not asked for stays 0.
  EXPECT_EQ(unit.wc, 0);
  EXPECT_EQ(unit.ww, 100);
  p.at(500);
  EXPECT_EQ(p.p(unit.charge, "posx"), 400);
  EXPECT_EQ(p.p(unit.charge, "layer"), 4);
  // Arrival: 500 + 200 + 300. With S = 1 the arrival shift of a whole width has no effect, so the
  // wave stands at 200, not 100.
  p.at(1000);
  EXPECT_EQ(p.p(unit.wave, "posx"), 200);
  // The wave's layer is set by the block, while the charge's 4 was passed in.
  EXPECT_EQ(p.p(unit.wave, "layer"), 3);
}

}  // namespace
}  // namespace bfx
