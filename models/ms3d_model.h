#pragma once
#include "models/model.h"

// A model read from a MilkShape 3D file.
class Ms3dModel final : public Model {
public:
    bool load(const std::string& path) override;
};
