// Every shared block.
#pragma once

#include "blocks/beam.h"
#include "blocks/emitters.h"
#include "blocks/eye_flash.h"
#include "blocks/figure.h"
#include "blocks/flicker.h"
#include "blocks/gather.h"
#include "blocks/heal.h"
#include "blocks/link.h"
#include "blocks/messages.h"
#include "blocks/squash.h"
#include "blocks/track.h"
#include "blocks/whirl.h"
