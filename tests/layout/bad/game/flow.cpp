#include "game/flow.h"
#include "audio/audio.h"
#include "models/model.h"
#include "physics/lane.h"
#include "models/gl_canvas.h"
#include "audio/mixer_audio.h"
#include "headless/headless_lane.h"
#include <thread>
#include <SDL.h>
# include <QDialog>
