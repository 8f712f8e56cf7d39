// The stage scripts at the script root, and the two stage templates.
#include <array>

#include "scripts/stage.h"
#include "scripts/units.h"

namespace bfx {

// The image is loaded before its size is read, because each scale factor is the screen size
// divided by the image size: on a screen 960 px wide, an image 480 px wide gets "scalex" 2.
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
  // Without the two checks an empty image would divide by zero and put an infinite factor into the
  // scale.
  if (h != 0) fy = screen_h / h;
  if (w != 0) fx = screen_w / w;
  api_scene_obj_set_param(ud, image, "scalex", fx);
  api_scene_obj_set_param(ud, image, "scaley", fy);
  api_scene_obj_set_param(ud, image, "visible", 1);
  // Attached last, once position and scale are set. The layer is the constant 2, so the `layer` of
  // a backdrop row is not read.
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

constexpr std::array<StageScript, 3> scripts{{
    {"background", StageForm::backdrop, "UI_bg_battle", 2},
    {"bg_lizi", StageForm::particle_layer, "partical/par_xingxing.xml", 0},
    {"front_lizi", StageForm::particle_layer, "partical/par_front.xml", 0},
}};

}  // namespace

// The row index is a template argument, so each row gets an obj_creat of its own: row 1 calls
// stage_particle_layer with its emitter file and layer 0.
BFX_SCRIPTS(stage) {
  add_rows<scripts>(registry, []<std::size_t I>() -> const EffectScript& { return stage_script<scripts, I>; });
}

}  // namespace bfx
