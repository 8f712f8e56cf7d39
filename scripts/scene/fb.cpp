// The stage scripts of the numbered stages: a backdrop scene/fb_NNN and a
// particle layer scene/fb_NNN_bg, where the stage has them. There is no
// stage 005, stage 002 has no particle layer and stages 004 and 009 have no
// backdrop. From stage 006 on the image number is not the stage number, and
// stage 011 loads fb17_bg.
#include <array>

#include "scripts/units.h"
#include "scripts/stage.h"

namespace bfx {
namespace {

constexpr std::array<StageScript, 27> scripts{{
    {"scene/fb_001", StageForm::backdrop, "UI_bg_battle_01", 2},
    {"scene/fb_001_bg", StageForm::particle_layer, "partical/fb1_bg.xml", 4},
    {"scene/fb_002", StageForm::backdrop, "UI_bg_battle_02", 2},
    {"scene/fb_003", StageForm::backdrop, "UI_bg_battle_03", 2},
    {"scene/fb_003_bg", StageForm::particle_layer, "partical/fb3_bg.xml", 4},
    {"scene/fb_004_bg", StageForm::particle_layer, "partical/fb4_bg.xml", 4},
    {"scene/fb_006", StageForm::backdrop, "UI_bg_battle_09", 2},
    {"scene/fb_006_bg", StageForm::particle_layer, "partical/fb6_bg.xml", 4},
    {"scene/fb_007", StageForm::backdrop, "UI_bg_battle_05", 2},
    {"scene/fb_007_bg", StageForm::particle_layer, "partical/fb7_bg.xml", 4},
    {"scene/fb_008", StageForm::backdrop, "UI_bg_battle_06", 2},
    {"scene/fb_008_bg", StageForm::particle_layer, "partical/fb8_bg.xml", 4},
    {"scene/fb_009_bg", StageForm::particle_layer, "partical/fb9_bg.xml", 4},
    {"scene/fb_010", StageForm::backdrop, "UI_bg_battle_07", 2},
    {"scene/fb_010_bg", StageForm::particle_layer, "partical/fb10_bg.xml", 4},
    {"scene/fb_011", StageForm::backdrop, "UI_bg_battle_04", 2},
    {"scene/fb_011_bg", StageForm::particle_layer, "partical/fb17_bg.xml", 4},
    {"scene/fb_012", StageForm::backdrop, "UI_bg_battle_08", 2},
    {"scene/fb_012_bg", StageForm::particle_layer, "partical/fb12_bg.xml", 4},
    {"scene/fb_013", StageForm::backdrop, "UI_bg_battle_10", 2},
    {"scene/fb_013_bg", StageForm::particle_layer, "partical/fb13_bg.xml", 4},
    {"scene/fb_014", StageForm::backdrop, "UI_bg_battle_11", 2},
    {"scene/fb_014_bg", StageForm::particle_layer, "partical/fb14_bg.xml", 4},
    {"scene/fb_015", StageForm::backdrop, "UI_bg_battle_12", 2},
    {"scene/fb_015_bg", StageForm::particle_layer, "partical/fb15_bg.xml", 4},
    {"scene/fb_016", StageForm::backdrop, "UI_bg_battle_13", 2},
    {"scene/fb_016_bg", StageForm::particle_layer, "partical/fb16_bg.xml", 4},
}};

}  // namespace

BFX_SCRIPTS(scene_fb) {
  add_rows<scripts>(registry, []<std::size_t I>() -> const EffectScript& { return stage_script<scripts, I>; });
}

}  // namespace bfx
