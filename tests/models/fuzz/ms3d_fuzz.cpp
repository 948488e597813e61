// libFuzzer target for the MS3D loader: any bytes either load into a model whose
// every index fits, or are refused; the animation and skinning then run over it.
#include "models/ms3d_model.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Ms3dModel model;
    if (!model.loadFromBytes(std::span(data, size)).empty()) return 0;
    model.advanceAnimation();
    (void)model.currentFrame();
    for (const Mesh& mesh : model.meshes) {
        if (mesh.materialIndex >= static_cast<int32_t>(model.materials.size())) __builtin_trap();
        for (int32_t t : mesh.triangleIndices) {
            for (int k = 0; k < 3; ++k) (void)model.skinCorner(model.triangles.at(static_cast<size_t>(t)), k);
        }
    }
    return 0;
}
