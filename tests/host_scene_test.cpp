// The objects part on its own: what the scene tells its listener of
// attachments, removals and finished animations, with the clock's time, in
// the order they happen.
#include "refhost/objects.h"

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace bfx::ref {
namespace {

// Writes down what it is told as "time: what".
class Listener final : public SceneListener {
 public:
  explicit Listener(const Clock& clock) : clock_(clock) {}
  void attached(std::uint32_t child, std::uint32_t parent, int layer) override {
    told.push_back(fmt::format("{}: obj{} attached to obj{} on layer {}", clock_.now(), child, parent, layer));
  }
  void removed(std::uint32_t index, Departure why) override {
    told.push_back(fmt::format("{}: obj{} removed ({})", clock_.now(), index, name_of(why)));
  }
  void finished(std::uint32_t animation, std::uint32_t body) override {
    told.push_back(fmt::format("{}: obj{} finished, showing obj{}", clock_.now(), animation, body));
  }
  std::vector<std::string> told;

 private:
  const Clock& clock_;
};

// A scene with its stage root (obj0) and an animation of 50 ms a play.
struct World {
  World() : catalogue(Catalogue::from_json(nlohmann::ordered_json::parse(R"({"animations": {"spin": {"play_ms": 50}}})"))) {
    scene.create(ObjKind::root, 0);
    scene.at(0).attached_at = 0;
  }
  ObjId make(ObjKind kind = ObjKind::image) { return scene.create(kind, 1); }
  void attach(ObjId child, ObjId parent, int layer = 0) { scene.attach(child, parent, layer); }
  // Runs the clock to t, carrying out the removals that fall due.
  void run_to(Time t) {
    while (auto ev = clock.pop_due(t)) {
      clock.set_now(ev->t);
      if (const auto* r = std::get_if<Remove>(&ev->event)) scene.expire(r->obj, ev->t);
    }
    clock.set_now(t);
  }
  ObjId root() const { return scene.handle(0); }

  Clock clock;
  Catalogue catalogue;
  Listener listener{clock};
  Scene scene{clock, catalogue, listener};
};

struct Case {
  std::string name;
  std::function<void(World&)> act;
  std::vector<std::string> told;
};

std::vector<Case> cases() {
  return {
      {"an attachment tells the child, the parent and the layer",
       [](World& w) {
         w.clock.set_now(40);
         w.attach(w.make(), w.root(), 3);
       },
       {"40: obj1 attached to obj0 on layer 3"}},
      {"a removal tells the object, then what it takes with it, depth first in attach order",
       [](World& w) {
         const ObjId a = w.make(), b = w.make(), c = w.make(), d = w.make();
         w.attach(a, w.root());
         w.attach(c, a);
         w.attach(b, a);
         w.attach(d, c);
         w.clock.set_now(10);
         w.scene.remove(a.index, Departure::life);
       },
       {"0: obj1 attached to obj0 on layer 0", "0: obj3 attached to obj1 on layer 0",
        "0: obj2 attached to obj1 on layer 0", "0: obj4 attached to obj3 on layer 0", "10: obj1 removed (life)",
        "10: obj3 removed (parent)", "10: obj4 removed (parent)", "10: obj2 removed (parent)"}},
      {"what has left already is not told again",
       [](World& w) {
         const ObjId a = w.make();
         w.attach(a, w.root());
         w.scene.remove(a.index, Departure::life);
         w.scene.remove(a.index, Departure::life);
       },
       {"0: obj1 attached to obj0 on layer 0", "0: obj1 removed (life)"}},
      {"a life that runs out removes the object at its attachment plus its life",
       [](World& w) {
         const ObjId a = w.make();
         w.clock.set_now(20);
         w.attach(a, w.root());
         w.scene.store(a.index, Param::life, 100);
         w.run_to(500);
       },
       {"20: obj1 attached to obj0 on layer 0", "120: obj1 removed (life)"}},
      {"an animation whose plays are done leaves, then its finish binding shows the body",
       [](World& w) {
         const ObjId body = w.make();
         const ObjId anim = w.make(ObjKind::animation);
         w.attach(body, w.root());
         EXPECT_TRUE(w.scene.load(anim.index, LoadRequest{.keys = {"spin"}, .plays = 2}).empty());
         w.scene.bind_finish(anim.index, body);
         w.attach(anim, w.root());
         w.run_to(500);
       },
       {"0: obj1 attached to obj0 on layer 0", "0: obj2 attached to obj0 on layer 0", "100: obj2 removed (plays)",
        "100: obj2 finished, showing obj1"}},
      {"a clone tells the attachments among its copies, the deepest first, and not its own",
       [](World& w) {
         const ObjId a = w.make(), b = w.make(), c = w.make();
         w.attach(a, w.root());
         w.attach(b, a, 2);
         w.attach(c, b, 5);
         w.clock.set_now(30);
         w.scene.clone(a.index, 1);
       },
       {"0: obj1 attached to obj0 on layer 0", "0: obj2 attached to obj1 on layer 2",
        "0: obj3 attached to obj2 on layer 5", "30: obj6 attached to obj5 on layer 5",
        "30: obj5 attached to obj4 on layer 2"}},
  };
}

TEST(SceneListener, TellsWhatHappensInOrder) {
  for (const Case& c : cases()) {
    World w;
    c.act(w);
    EXPECT_EQ(w.listener.told, c.told) << c.name;
  }
}

// Children attached to obj0 with these layers (obj1, obj2, ...), then
// removed, or attached, in turn; what obj0 draws from front to back after
// (the draw order, obj0 first, read backwards).
struct DrawCase {
  std::string name;
  std::vector<double> layers;
  std::vector<int> steps;  // k > 0: obj k leaves; k < 0: obj -k (made beforehand) is attached on layer 1
  std::vector<std::uint32_t> front_to_back;
};

std::vector<DrawCase> draw_cases() {
  return {
      {"two of five siblings left: the others in layer order", {2, 0, 1, 0, 2}, {2, 5}, {1, 3, 4}},
      {"three of four left: the one still there", {0, 1, 2, 3}, {4, 1, 3}, {2}},
      {"a child attached after siblings left draws by its layer", {0, 1, 2, 9}, {2, -4}, {3, 4, 1}},
  };
}

TEST(SceneDrawOrder, ChildrenThatLeftAreNotDrawn) {
  for (const DrawCase& c : draw_cases()) {
    World w;
    for (double layer : c.layers) {
      const ObjId k = w.make();
      if (layer == 9) continue;  // attached by a step
      w.attach(k, w.root());
      w.scene.store(k.index, Param::layer, layer);
    }
    for (int k : c.steps) {
      if (k > 0) w.scene.remove(static_cast<std::uint32_t>(k), Departure::life);
      if (k < 0) w.attach(w.scene.handle(static_cast<std::uint32_t>(-k)), w.root(), 1);
    }
    std::vector<ObjId> drawn;
    w.scene.draw_order(drawn);
    ASSERT_FALSE(drawn.empty()) << c.name;
    EXPECT_EQ(drawn[0], w.root()) << c.name;
    std::vector<std::uint32_t> front_to_back;
    for (auto k = drawn.rbegin(); k + 1 != drawn.rend(); ++k) front_to_back.push_back(k->index);
    EXPECT_EQ(front_to_back, c.front_to_back) << c.name;
  }
}

// Thousands of siblings, so that the parent's lists span many blocks: most
// leave one at a time while others enter and change layer, and the stage
// root still draws those left by layer, then in the order they came.
TEST(SceneDrawOrder, ThousandsOfSiblingsLeavingAndEntering) {
  World w;
  struct Sibling {
    std::uint32_t index;
    double layer;
    int came;  // its place in attach order
  };
  std::vector<Sibling> there;
  int came = 0;
  const auto enter = [&](double layer) {
    const ObjId k = w.make();
    w.attach(k, w.root(), static_cast<int>(layer));
    w.scene.store(k.index, Param::layer, layer);  // a fractional layer
    there.push_back({k.index, layer, came++});
  };
  const auto leave = [&](std::size_t i) {
    w.scene.remove(there[i].index, Departure::life);
    there.erase(there.begin() + static_cast<std::ptrdiff_t>(i));
  };
  const auto check = [&](const char* after) {
    std::vector<Sibling> want = there;
    std::stable_sort(want.begin(), want.end(), [](const Sibling& x, const Sibling& y) {
      return x.layer != y.layer ? x.layer < y.layer : x.came < y.came;
    });
    std::vector<ObjId> drawn;
    w.scene.draw_order(drawn);
    ASSERT_EQ(drawn.size(), want.size() + 1) << after;
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(drawn[i + 1].index, want[i].index) << after << ", " << i;
    std::vector<std::uint32_t> in_order;
    for (const Sibling& s : there) in_order.push_back(s.index);
    std::vector<std::uint32_t> attached;
    w.scene.subtree(0, attached);
    std::erase_if(attached, [&](std::uint32_t k) { return k == 0 || !w.scene.present(k); });
    EXPECT_EQ(attached, in_order) << after;
  };
  for (int i = 0; i < 3000; ++i) enter(i % 3);  // layers 0, 1, 2, 0, ...
  check("3,000 entered");
  for (int i = 0; i < 2400; ++i) {
    leave((static_cast<std::size_t>(i) * 7) % there.size());
    if (i % 10 == 0) enter(1);  // enters the middle of the draw order
    if (i % 25 == 0) {          // one still there moves to the back
      Sibling& s = there[there.size() / 2];
      s.layer = -1;
      w.scene.store(s.index, Param::layer, -1);
    }
    if (i % 300 == 0) check("some left");
  }
  check("most left");
  for (Sibling& s : there) {  // the order turned over
    s.layer = 2 - s.layer;
    w.scene.store(s.index, Param::layer, s.layer);
  }
  for (int i = 0; i < 600; ++i) enter(0.5);
  check("turned over and more entered");
  while (there.size() > 1) leave(0);
  check("one left");
}

}  // namespace
}  // namespace bfx::ref
