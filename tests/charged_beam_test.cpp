// The charged caster-anchored beams: a gather on the caster for 500 ms, then
// the beam from the shifted launch x to the target, with charge rings and
// emitters.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support.h"

namespace bfx {
namespace {

using test::World;
using test::caster_facing_minus_x;
using test::centre;
using test::WorldOptions;

// For positions that come out of interpolation or box arithmetic; values the skill sets directly
// are compared exactly.
constexpr double eps = 1e-9;

// --- skill_006 for a caster facing either way --------------------------------

struct Facing {
  // Expected values for one launch direction. The entries below are filled by position, so two
  // swapped doubles would still compile; keep the order in step with the table.
  const char* name;
  WorldOptions options;
  double src_x, dst_x;  // launch y 240, hurt point y 250
  // Where the skill's root stands: at the launch x for +x, but 50 px nearer the target for -x, 540
  // - 50 = 490.
  double x0;
  // The mirrored head is moved back by 128 and pivots at 128, which puts its right edge on the
  // root instead of its left one.
  double head_posx, head_centerx, mirror;
  // The body starts 15 px from x0 towards the target: its left edge at 260 + 15 = 275, or its
  // right edge at 490 - 15 = 475.
  double body_left_1000, body_right_1000, body_end_1400;  // the body's far end
  // The offsets from the target are +15, +25 and +9 for both directions, so this part isn't
  // reflected with the beam.
  double end_1000, end_1100, end_1200;                    // impact end, stage x
  std::vector<std::string> messages;                       // in delivery order
  // "until" is the first moment without spray, so 520-1201 still sprays at 1200.
  std::vector<std::string> emitters;                       // "file (x, y) layer from-until"
};

void PrintTo(const Facing& f, std::ostream* os) { *os << f.name; }

// The y values tell the two heights apart: the last two halos use the hurt point's 250, everything
// else the launch's 240. For -x the first two emitters use other files, "_right", and stand 10 px
// to the other side of x0.
const Facing facings[] = {
    {"faces_plus_x", WorldOptions{}, 260, 600, 260, 0, 0, 0, 275, 630, 930, 615, 625, 609,
     {"begin@0", "halo2 0.7 (260, 240) m0@700", "halo_b 0.5 (260, 240) m0@700", "halo2 0.8 (260, 240) m0@900",
      "halo_b 0.4 (260, 240) m0@900", "zhendong 3@900", "halo_b 0.3 (260, 240) m0@1000", "hit@1000",
      "zhendong 3@1300", "effect/eff_bo_05 1.4 (600, 240) m0@1300", "halo_b 1 (600, 250) m0@1500",
      "halo_b 0.9 (600, 250) m0@1700", "end@2500"},
     {"partical/par_bo1_shoot.xml (270, 240) 4 520-1201", "partical/par_bo1_shoot_shu.xml (270, 240) 4 520-1401",
      "partical/par_bo1_shoot_circle.xml (260, 240) 4 520-1201",
      "partical/par_bo1_shoot_circle1.xml (260, 240) 4 520-1401",
      "partical/par_blue_circle.xml (600, 240) 0 900-1900", "partical/par_yuanhuan .xml (600, 240) 0 900-1600",
      "partical/hurt_blue_circle.xml (600, 240) 4 900-1500",
      "partical/hurt_blue_circle1.xml (600, 240) 4 900-1500"}},
    {"faces_minus_x", caster_facing_minus_x(), 540, 200, 490, -128, 128, 1, 200, 475, -100, 215, 225, 209,
     {"begin@0", "halo2 0.7 (490, 240) m1@700", "halo_b 0.5 (490, 240) m1@700", "halo2 0.8 (490, 240) m1@900",
      "halo_b 0.4 (490, 240) m1@900", "zhendong 3@900", "halo_b 0.3 (490, 240) m1@1000", "hit@1000",
      "zhendong 3@1300", "effect/eff_bo_05 1.4 (200, 240) m1@1300", "halo_b 1 (200, 250) m1@1500",
      "halo_b 0.9 (200, 250) m1@1700", "end@2500"},
     {"partical/par_bo1_shoot_right.xml (480, 240) 4 520-1201",
      "partical/par_bo1_shoot_shu_right.xml (480, 240) 4 520-1401",
      "partical/par_bo1_shoot_circle.xml (490, 240) 4 520-1201",
      "partical/par_bo1_shoot_circle1.xml (490, 240) 4 520-1401",
      "partical/par_blue_circle.xml (200, 240) 0 900-1900", "partical/par_yuanhuan .xml (200, 240) 0 900-1600",
      "partical/hurt_blue_circle.xml (200, 240) 4 900-1500",
      "partical/hurt_blue_circle1.xml (200, 240) 4 900-1500"}},
};

class Skill006 : public testing::TestWithParam<Facing> {};

// Follows the beam on one clock, so the sample times have to rise; each block checks the state
// just reached.
TEST_P(Skill006, BeamFromTheShiftedLaunchX) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_006", f.src_x, 240, f.dst_x, 250, 0.8);
  const ObjId root = w.host().instance(inst).root;
  const ObjId head = w.one(inst, "chaojibo_1");
  const ObjId body = w.one(inst, "bo2");
  const ObjId end = w.one(inst, "bo1");
  const ObjId charge = w.one(inst, "skill_6");

  w.at(0);
  // The root carries the shift, so the parts below it are placed relative to x0 and not to the
  // launch x.
  EXPECT_EQ(w.p(root, "posx"), f.x0);
  EXPECT_EQ(w.p(root, "posy"), 240);
  EXPECT_EQ(w.p(head, "posx"), f.head_posx);
  EXPECT_EQ(w.p(head, "centerx"), f.head_centerx);
  EXPECT_EQ(w.p(head, "mirror"), f.mirror);
  EXPECT_EQ(w.p(body, "mirror"), f.mirror);
  // Not mirrored for either direction, unlike head and body.
  EXPECT_EQ(w.p(end, "mirror"), 0);
  EXPECT_TRUE(w.host().shown(charge));
  EXPECT_EQ(w.host().info(charge).parent, root);
  EXPECT_EQ(w.p(charge, "layer"), 3);
  EXPECT_EQ(w.p(charge, "scalex"), 1.6);
  // The three parts are attached at once, body first, on layer 2.
  std::vector<ObjId> parts;
  // The root has other children too, such as the charge animation, so the three parts are picked
  // out while their order is kept.
  for (ObjId child : w.host().children(root)) {
    if (child == head || child == body || child == end) parts.push_back(child);
  }
  EXPECT_EQ(parts, (std::vector<ObjId>{body, head, end}));

  // Before 500 the head and the impact end are hidden and the body is at
  // length 0.
  w.at(499);
  // Both are already attached but not shown, which is why this asks for shown and not for present.
  EXPECT_FALSE(w.host().shown(head));
  EXPECT_FALSE(w.host().shown(end));
  EXPECT_EQ(w.p(body, "length"), 0);
  w.at(500);
  EXPECT_TRUE(w.host().shown(head));
  EXPECT_TRUE(w.host().shown(end));
  // The head pulses about its edge at the launch point.
  const ref::Box hb = w.host().box(head);
  // The edge that has to stay on x0 depends on the mirroring: left at 260, right at 490.
  EXPECT_NEAR(f.mirror == 0 ? hb.left : hb.right, f.x0, eps);

  w.at(1000);
  EXPECT_NEAR(w.host().box(body).left, f.body_left_1000, eps);
  EXPECT_NEAR(w.host().box(body).right, f.body_right_1000, eps);
  EXPECT_NEAR(centre(w, end).x, f.end_1000, eps);
  w.at(1100);
  EXPECT_NEAR(centre(w, end).x, f.end_1100, eps);
  w.at(1200);
  EXPECT_NEAR(centre(w, end).x, f.end_1200, eps);
  w.at(1400);
  const ref::Box far_body = w.host().box(body);
  // Here the far side is wanted, the opposite edge to the one checked for the head.
  EXPECT_NEAR(f.mirror == 0 ? far_body.right : far_body.left, f.body_end_1400, eps);
  // The impact end rests at E - 6 from 2600.
  w.at(2600);
  // posx is relative to the root while the table holds stage coordinates, hence the subtraction:
  // 609 - 260 = 349, and 209 - 490 = -281.
  EXPECT_NEAR(w.p(end, "posx"), f.end_1200 - f.x0, eps);
}

// Compares the same messages twice: in the order the skill posts them and in the order they are
// delivered.
TEST_P(Skill006, ChargeRingsBigBeforeSmallAndMessagesInOrder) {
  const Facing& f = GetParam();
  World w(f.options);
  const InstanceId inst = w.launch("skill/skill_006", f.src_x, 240, f.dst_x, 250, 0.8);
  w.host().run_until_quiet(5000);
  // Posting order isn't time order, as the rings of 900 are posted before the small one of 700. It
  // matters where times are equal: the large halo2 is posted first and so arrives before the small
  // halo_b.
  EXPECT_EQ(test::timeline(w.posted_by(inst)),
            (std::vector<std::string>{"begin@0", "effect@700", "effect@900", "effect@900", "effect@700", "effect@1000",
                                      "effect@1500", "effect@1700", "hit@1000", "zhendong@900", "zhendong@1300",
                                      "effect@1300", "end@2500"}));
  EXPECT_EQ(test::described(w.delivered_from(inst), test::Shown::effect), f.messages);
}

TEST_P(Skill006, EmittersAtBothEnds) {
  const Facing& f = GetParam();
  World w(f.options);
  // The windows are sampled up to 2500, well after the last emitter has stopped at 1900.
  const InstanceId inst = w.launch("skill/skill_006", f.src_x, 240, f.dst_x, 250, 0.8);
  // Each emitter's first moment of spraying and the first after it stops.
  EXPECT_EQ(test::emitter_windows(w, inst, 2500), f.emitters);
  for (ObjId e : w.created_by(inst)) {
    if (w.host().info(e).kind == "partical") {
      // Attached to the stage root and not to the skill's, so the positions in the table are stage
      // coordinates without the shift of x0.
      EXPECT_EQ(w.host().info(e).parent, w.host().stage_root());
    }
  }
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Charged, Skill006, testing::ValuesIn(facings),
                         [](const auto& info) { return std::string(info.param.name); });

// --- What skill_082 changes ---------------------------------------------------

struct Member {
  const char* key;
  const char* mote;
  bool charge_animation;
  const char* head_first;
  const char* head_second;
  const char* body;
  const char* end;
  // skill_082 sets its head back by 50 px, away from the target: -50 for +x, and for -x the 50 is
  // added to the mirrored offset, -128 + 50 = -78.
  double head_posx_plus, head_posx_minus;  // caster facing +x / -x (w = 128)
  std::vector<std::string> messages;       // caster facing +x, launch (260, 240), in posting order
  std::vector<std::string> particles;      // caster facing +x, in creation order
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.key; }

// Compared with skill_006, skill_082 has no charge animation, none of the five halo_b rings and
// half the emitters; the times of the messages they share are the same.
const Member members[] = {
    {"skill/skill_006", "vollimsar1", true, "chaojibo_1", "chaojibo_2", "bo2", "bo1", 0, -128,
     {"begin@0", "halo2 0.7 (260, 240) m0@700", "halo2 0.8 (260, 240) m0@900", "halo_b 0.4 (260, 240) m0@900",
      "halo_b 0.5 (260, 240) m0@700", "halo_b 0.3 (260, 240) m0@1000", "halo_b 1 (600, 250) m0@1500",
      "halo_b 0.9 (600, 250) m0@1700", "hit@1000", "zhendong 3@900", "zhendong 3@1300",
      "effect/eff_bo_05 1.4 (600, 240) m0@1300", "end@2500"},
     {"partical/par_bo1_shoot.xml", "partical/par_bo1_shoot_shu.xml", "partical/par_bo1_shoot_circle.xml",
      "partical/par_bo1_shoot_circle1.xml", "partical/par_blue_circle.xml", "partical/par_yuanhuan .xml",
      "partical/hurt_blue_circle.xml", "partical/hurt_blue_circle1.xml"}},
    {"skill/skill_082", "dibao", false, "pohuaiguangxian3", "pohuaiguangxian5", "shenti", "pohuaiguangxian1", -50, -78,
     {"begin@0", "halo2hit_zi 0.7 (260, 240) m0@700", "halo2hit_zi 0.8 (260, 240) m0@900", "hit@1000",
      "zhendong 3@900", "zhendong 3@1300", "effect/eff_bo_03 1.4 (600, 240) m0@1300", "end@2500"},
     {"partical/par_bo2_shoot.xml", "partical/par_bo2_shoot_shu.xml", "partical/par_bo2_shoot_circle.xml",
      "partical/par_bo_shoot_circle1_zi.xml"}},
};

class ChargedMember : public testing::TestWithParam<Member> {};

// The default world has the caster facing +x, which is what most of the table describes; a second
// world checks the head for the other direction.
TEST_P(ChargedMember, WhatTheMembersChange) {
  const Member& m = GetParam();
  World w;
  const InstanceId inst = w.launch(m.key, 260, 240, 600, 250, 0.8);
  // The number of motes is the same for both members, only their image changes.
  EXPECT_EQ(w.created_by(inst, m.mote).size(), 42u);
  EXPECT_EQ(w.created_by(inst, "skill_6").size(), m.charge_animation ? 1u : 0u);
  const ObjId head = w.one(inst, m.head_first);
  // The head is one object with two images, found by the first of them; the list also checks their
  // order.
  EXPECT_EQ(w.host().info(head).content, (std::vector<std::string>{m.head_first, m.head_second}));
  EXPECT_EQ(w.host().info(head).kind, "changeimage");
  EXPECT_EQ(w.p(head, "posx"), m.head_posx_plus);
  EXPECT_EQ(w.host().info(w.one(inst, m.body)).kind, "imageex");
  EXPECT_EQ(w.host().info(w.one(inst, m.end)).kind, "image");
  EXPECT_EQ(test::described(w.posted_by(inst), test::Shown::effect), m.messages);
  std::vector<std::string> particles;
  for (ObjId obj : w.created_by(inst)) {
    // Collected in creation order, with the file name as the first content entry.
    if (w.host().info(obj).kind == "partical") particles.push_back(w.host().info(obj).content.at(0));
  }
  EXPECT_EQ(particles, m.particles);

  // Needs its own launch, from 540 towards 200, as the direction is a property of the world.
  World mirrored(caster_facing_minus_x());
  const InstanceId inst2 = mirrored.launch(m.key, 540, 240, 200, 250, 0.8);
  const ObjId head2 = mirrored.one(inst2, m.head_first);
  EXPECT_EQ(mirrored.p(head2, "posx"), m.head_posx_minus);
  // The pivot is the same for both members although posx isn't: the 50 px belong to the position
  // alone.
  EXPECT_EQ(mirrored.p(head2, "centerx"), 128);
}

// Cuts "skill/" from the key, as a slash isn't allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Charged, ChargedMember, testing::ValuesIn(members),
                         [](const auto& info) { return std::string(info.param.key).substr(6); });

}  // namespace
}  // namespace bfx
