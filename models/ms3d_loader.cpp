#include "models/ms3d_model.h"

bool Ms3dModel::load(const std::string&) { return false; }
