// Every shared block.
#pragma once

#include "blocks/beam.h"
#include "blocks/emitters.h"
#include "blocks/figure.h"
#include "blocks/flicker.h"
#include "blocks/gather.h"
#include "blocks/link.h"
#include "blocks/messages.h"
#include "blocks/track.h"
