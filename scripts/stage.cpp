// The stage scripts at the script root, and the two templates every stage
// script is built on: a backdrop stretched over the screen and a particle
// layer that never stops. Each puts one unnamed object on the stage root,
// with no life limit and no track, and posts "begin" only.
#include <array>
#include <cstddef>
#include <string_view>

#include "host/api.h"
#include "scripts/registration.h"

namespace bfx {

// Fits the image to the screen, each axis by itself; an axis whose image
// size is 0 (no content) keeps the factor 1.
void stage_backdrop(UserData ud, std::string_view image_key) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);
  const ObjId image = api_scene_obj_create(ud, kind::image);
  api_scene_image_init(ud, image, image_key, -1);
  api_scene_obj_set_param(ud, image, "posx", 0);
  api_scene_obj_set_param(ud, image, "posy", 0);
  const double w = api_scene_obj_get_width(ud, image);
  const double h = api_scene_obj_get_height(ud, image);
  const double screen_w = api_get_scr_w(ud);
  const double screen_h = api_get_scr_h(ud);
  double fx = 1.0;
  double fy = 1.0;
  if (h != 0) fy = screen_h / h;
  if (w != 0) fx = screen_w / w;
  api_scene_obj_set_param(ud, image, "scalex", fx);
  api_scene_obj_set_param(ud, image, "scaley", fy);
  api_scene_obj_set_param(ud, image, "visible", 1);
  api_obj_addto_obj(ud, 0, image, stage, 2);
}

void stage_particle_layer(UserData ud, std::string_view file, int layer) {
  api_post_msg(ud, 0, msg::begin);
  const ObjId stage = api_mgr_root(ud);
  const ObjId emitter = api_scene_obj_create(ud, kind::partical);
  api_scene_partical_init(ud, emitter, file);
  api_scene_obj_set_param(ud, emitter, "posx", 0);
  api_scene_obj_set_param(ud, emitter, "posy", 0);
  api_obj_addto_obj(ud, 0, emitter, stage, layer);
}

namespace {

enum class Template { backdrop, particle_layer };

struct StageScript {
  std::string_view key;
  Template form;
  std::string_view resource;  // image key or emitter file
  int layer;
};

constexpr std::array<StageScript, 3> scripts{{
    {"background", Template::backdrop, "UI_bg_battle", 2},
    {"bg_lizi", Template::particle_layer, "partical/par_xingxing.xml", 0},
    {"front_lizi", Template::particle_layer, "partical/par_front.xml", 0},
}};

consteval std::size_t row(std::string_view key) {
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    if (scripts[i].key == key) return i;
  }
  throw "no stage script has this key";
}

template <std::size_t I>
void obj_creat(UserData ud, double, double, double, double, double, double, double, double) {
  constexpr const StageScript& s = scripts[I];
  if constexpr (s.form == Template::backdrop) {
    stage_backdrop(ud, s.resource);
  } else {
    stage_particle_layer(ud, s.resource, s.layer);
  }
}

template <std::size_t I>
constexpr EffectScript stage_script{.obj_preload = nullptr, .obj_init = nullptr, .obj_creat = &obj_creat<I>};

}  // namespace

BFX_REGISTER_SCRIPT("background", stage_script<row("background")>);
BFX_REGISTER_SCRIPT("bg_lizi", stage_script<row("bg_lizi")>);
BFX_REGISTER_SCRIPT("front_lizi", stage_script<row("front_lizi")>);

}  // namespace bfx
